#!/usr/bin/env python3
"""Writes PXF's 36 receivable aging files into reports/files/PXF/ from one template.

Run from the top of the tree after changing the template: python3 tools/aging-files/pxf_aging.py
(--check compares the files in the tree with what the template writes, writing nothing).
Each file is checked in whole; edit this template, never the files, so that the 36 stay alike.

A file's choice: the scope (one company, one business class, the personal accounts), the
layout (detailed: an account a line; summary: a patient a line, or a company a line for a
business class), the side (accounts owing, accounts in credit, or both) and whether the
doctors' fees count in the balance. Every file receives the same four values: 0 the company
account or business-class code (empty for the personal accounts), 1 start, 2 end (mm/dd/yyyy),
3 the dialog's kind code (one of 1, 2, 4 to 8, 10 to 12; the file itself is the choice, so
nothing depends on it).
"""
import os
import sys
import textwrap

import name_runs

# The scope keys are the words the hospital's file names use; "specification" is its word for
# the aging of a business class's companies (as in program/agingspecification.rpt).
SCOPES = {
    "company": ("one company", "L.AccountNum = {?Account}"),
    "specification": ("the companies of a business class", "L.IsCompany = 1 AND L.Class = {?Account}"),
    "personal": ("the personal accounts", "L.IsCompany = 0"),
}
SIDES = {
    "": ("debit and credit balances", "<> 0"),
    "debitonly": ("debit balances only", "> 0"),
    "creditonly": ("credit balances only", "< 0"),
}
AMOUNT = "#,##0.00;(#,##0.00)"
BUCKETS = [("B1", "0-29 days"), ("B2", "30-59 days"), ("B3", "60-89 days"), ("B4", "90-119 days"), ("B5", "120 days & over")]


def file_name(scope, summary, side, pf):
    return "aging" + scope + ("summary" if summary else "") + side + ("WithPF" if pf else "") + "_PXF.rpt"


SCOPE_BY_ADMISSION = {
    "company": "B.AccountNum = {?Account}",
    "specification": "C.AccountNum IS NOT NULL AND C.Class = {?Account}",
    "personal": "C.AccountNum IS NULL",
}


def by_admission(scope, summary):
    """Whether the file sums the lines per admission before it takes names and companies.

    Summing per admission pays where the scope holds many accounts (a business class, the
    personal accounts) but not for one company, whose lines the statement lines find by its
    account."""
    return scope != "company"


def parts_by_company(scope, summary):
    """The detailed aging of a business class prints its companies by name: the viewer shows the
    first company's pages while the others are read."""
    return scope == "specification" and not summary


def parts_by_patient_group(scope, summary):
    """The detailed personal aging prints the in-patients, then the out-patients: the viewer shows
    the in-patients' pages while the out-patients are read."""
    return scope == "personal" and not summary


def parts_by_name(scope, summary):
    """The personal agings print their patients by name (the detailed ones the in-patients first,
    then the out-patients): the viewer shows the first names' pages while the others are read."""
    return scope == "personal"


GROUPS = "(SELECT 'IN-PATIENTS' AS PatientGroup UNION ALL SELECT 'OUT-PATIENTS') G"


def groups(scope, summary):
    """The patient groups a personal aging reads each run under: the detailed ones print the
    in-patients, then the out-patients (a patient may have accounts in both)."""
    return GROUPS if parts_by_patient_group(scope, summary) else None


def account_query(scope, summary, side, pf):
    """The accounts of the scope with a balance of the side, aged at the end date."""
    if by_admission(scope, summary):
        return admission_query(scope, summary, side, pf)
    return line_query(scope, side, pf)


def admission_query(scope, summary, side, pf):
    """As line_query, but the lines summed per admission straight from their cut-off index and put
    under the admission's account beside the split accounts' shares; the company, the name and
    the bucket are then taken once per account instead of once per line. Only the admissions
    discharged in the period that can hold an account of the scope are read: a business class's
    companies' (a part: one company's), found by the class index; for the personal accounts, those
    of a part's patients (a run of names), found by the names' index.

    With `patient_group`, an account is an out-patient's when any of its lines (or its share's
    visit) is, as line_query reads each line's patient type: the lines themselves are read, not
    their index, and then only those of the admissions discharged in the period that can owe a
    personal account."""
    patient_group = parts_by_patient_group(scope, summary)
    end = "dateadd(day, 1, convert(datetime, {?EndDate}, 101))"
    # The admissions discharged in the period whose lines can fall to a personal account: their
    # own account is none of the companies, or they are split (a share may be a personal one).
    period = ("IDNum IN (SELECT V.IDNum FROM Billing..tbVelkMaster V\n"
              "                                            WHERE V.DcrDate >= convert(datetime, {?StartDate}, 101)\n"
              "                                              AND V.DcrDate < " + end + "\n"
              "                                              AND (NOT EXISTS (SELECT 1 FROM Build_File..tbCoCompany C\n"
              "                                                               WHERE C.AccountNum = V.AccountNum)\n"
              "                                                   OR EXISTS (SELECT 1 FROM Billing..tbVelkMultipleCompanyMaster S\n"
              "                                                              WHERE S.IDNum = V.IDNum)))")
    # A share is a split admission's, which can always fall to a personal account: the period's
    # split admissions, a few hundred, are named from the splits (read first: CROSS JOIN keeps
    # that order) rather than the share rows looked up among every admission of the period.
    split_period = ("IDNum IN (SELECT M.IDNum FROM Billing..tbVelkMultipleCompanyMaster M\n"
                    "                                        CROSS JOIN Billing..tbVelkMaster V\n"
                    "                                        WHERE V.IDNum = M.IDNum\n"
                    "                                          AND V.DcrDate >= convert(datetime, {?StartDate}, 101)\n"
                    "                                          AND V.DcrDate < " + end + ")")
    if parts_by_name(scope, summary):
        # A part's patients' admissions, looked up by the patient's number instead of every
        # admission of the period being read. The shares are kept to the part's patients by the
        # part's condition on the accounts' names (run_of_account), as the lines are in the end.
        ind = "                                              "
        period = period[:-1] + "\n" + ind + "AND V.HospNum IN " + name_runs.part_patients(groups(scope, summary), ind + "                ") + ")"
    if scope == "specification":
        # A class's accounts are its companies' (a part: one company): only their
        # admissions' lines and the shares they hold are summed, found by the class index rather
        # than by reading every line of the hospital.
        companies = ("AccountNum IN (SELECT AccountNum FROM Build_File..tbCoCompany\n"
                     "                                                    WHERE Class = {?Account}" + (
                         " AND {part}" if parts_by_company(scope, summary) else "") + ")")
        period = ("IDNum IN (SELECT V.IDNum FROM Billing..tbVelkMaster V\n"
                  "                                           WHERE V." + companies + "\n"
                  "                                             AND V.DcrDate >= convert(datetime, {?StartDate}, 101)\n"
                  "                                             AND V.DcrDate < " + end + ")")
        split_period = companies
    sign = "T.Amount * CASE WHEN R.Sign < 0 THEN -1 WHEN R.Sign > 0 THEN 1 WHEN T.DrCr = 'C' THEN -1 ELSE 1 END"
    if patient_group:
        lines = (
            "                      FROM (SELECT T.IDNum, sum(CASE WHEN T.DrCr = 'P' THEN 0 ELSE " + sign + " END) AS Hospital,\n"
            "                                   sum(CASE WHEN T.DrCr = 'P' THEN " + sign + " ELSE 0 END) AS Fee,\n"
            "                                   max(CASE WHEN T.PatientType = 'O' THEN 1 ELSE 0 END) AS OutPatient\n"
            "                            FROM {table} T\n"
            "                            LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = T.RevenueID\n"
            "                            WHERE T.TransDate < " + end + "\n"
            "                              AND T." + period + "\n"
            "                            GROUP BY T.IDNum) L\n")
        shares = ("S.IDNum, S.AccountNum, S.AgingDate, S.HospitalAmount, S.FeeAmount,\n"
                  "                             CASE WHEN EXISTS (SELECT 1 FROM Patient_Data..tbPatient P WHERE P.IDNum = S.IDNum)"
                  " THEN 0 ELSE 1 END\n"
                  "                      FROM Billing..vwVelkCompanyShares S\n"
                  "                      WHERE S.TransDate < " + end + "\n"
                  "                        AND S." + split_period + ") X")
        carried, summed, group_col = ", L.OutPatient", ",\n                       max(X.OutPatient) AS OutPatient", (
            "                 CASE WHEN B.OutPatient = 1 THEN 'OUT-PATIENTS' ELSE 'IN-PATIENTS' END AS PatientGroup,\n"
            )
    else:
        lines = (
            "                      FROM (SELECT IDNum, sum(CASE WHEN DrCr = 'P' THEN 0 ELSE SignedAmount END) AS Hospital,\n"
            "                                   sum(CASE WHEN DrCr = 'P' THEN SignedAmount ELSE 0 END) AS Fee\n"
            "                            FROM {table}\n"
            "                            WHERE TransDate < " + end + "\n"
            "                              AND " + period + "\n"
            "                            GROUP BY IDNum) L\n")
        shares = ("IDNum, AccountNum, AgingDate, HospitalAmount, FeeAmount\n"
                  "                      FROM Billing..vwVelkCompanyShares\n"
                  "                      WHERE TransDate < " + end + "\n"
                  "                        AND " + split_period + ") X")
        carried, summed, group_col = "", "", ""
    balance = "sum(X.Hospital + X.Fee)" if pf else "sum(X.Hospital)"
    # An account owes, is in credit or is settled by its whole balance, the doctors' fees too;
    # a file of the hospital bill prints that account's hospital side, but never lists a settled
    # account, nor one that owes among the credits.
    owing = "sum(X.Hospital + X.Fee)"
    by_class = scope == "specification"
    class_name = "isnull(K.BusinessClass, isnull(C.Class, ''))" if by_class else "isnull(C.Class, '')"
    class_join = "          LEFT JOIN Build_File..tbCoBusinessClass K ON K.Code = C.Class\n" if by_class else ""
    return (
        "SELECT A.IDNum, A.HospNum, A.PatientName, A.AccountNum, A.Company, A.BusinessClass," + (
            " A.PatientGroup," if patient_group else "") + "\n"
        "           A.AgingDate, A.Hospital, A.Fee, A.Balance,\n" + ",\n".join(
            "           CASE WHEN A.Bucket = %d THEN A.Balance ELSE 0 END AS Bucket%d" % (i, i) for i in range(1, 6)) + "\n"
        "    FROM (SELECT B.IDNum, V.HospNum,\n"
        "                 isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,\n"
        "                 B.AccountNum, isnull(C.Company, 'PERSONAL') AS Company, " + class_name + " AS BusinessClass,\n" + group_col +
        "                 B.AgingDate, B.Hospital, B.Fee, B.Balance,\n"
        "                 Billing.dbo.fnVelkAgingBucket(B.AgingDate, convert(datetime, {?EndDate}, 101)) AS Bucket\n"
        "          FROM (SELECT X.IDNum, X.AccountNum, max(X.AgingDate) AS AgingDate, sum(X.Hospital) AS Hospital,\n"
        "                       sum(X.Fee) AS Fee, " + balance + " AS Balance" + summed + "\n"
        "                FROM (SELECT L.IDNum, V.AccountNum, V.DcrDate AS AgingDate, L.Hospital, L.Fee" + carried + "\n" +
        lines +
        "                      JOIN Billing..tbVelkMaster V ON V.IDNum = L.IDNum\n"
        "                      UNION ALL\n"
        "                      SELECT " + shares + "\n"
        "                GROUP BY X.IDNum, X.AccountNum\n"
        "                HAVING " + owing + " " + SIDES[side][1] + ") B\n"
        "          JOIN Billing..tbVelkMaster V ON V.IDNum = B.IDNum\n"
        "          LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = V.HospNum\n"
        "          LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = B.AccountNum\n" + class_join +
        "          WHERE B.AgingDate >= convert(datetime, {?StartDate}, 101)\n"
        "            AND B.AgingDate < " + end + "\n"
        "            AND V.DcrDate IS NOT NULL\n"
        "            AND " + SCOPE_BY_ADMISSION[scope] + ") A")


def line_query(scope, side, pf):
    """The accounts grouped from the company statement lines, each line with its patient type."""
    balance = "sum(L.HospitalAmount + L.FeeAmount)" if pf else "sum(L.HospitalAmount)"
    owing = "sum(L.HospitalAmount + L.FeeAmount)"
    # Only a business class's files print the class's name: the others spare the look-up per line.
    by_class = scope == "specification"
    class_name = "max(isnull(B.BusinessClass, isnull(L.Class, '')))" if by_class else "max(isnull(L.Class, ''))"
    class_join = "          LEFT JOIN Build_File..tbCoBusinessClass B ON B.Code = L.Class\n" if by_class else ""
    buckets = ",\n".join(
        "           CASE WHEN Billing.dbo.fnVelkAgingBucket(A.AgingDate, convert(datetime, {?EndDate}, 101)) = %d "
        "THEN A.Balance ELSE 0 END AS Bucket%d" % (i, i) for i in range(1, 6))
    return (
        "SELECT A.IDNum, A.HospNum, A.PatientName, A.AccountNum, A.Company, A.BusinessClass, A.PatientGroup,\n"
        "           A.AgingDate, A.Hospital, A.Fee, A.Balance,\n" + buckets + "\n"
        "    FROM (SELECT L.IDNum, max(L.HospNum) AS HospNum, max(L.PatientName) AS PatientName, L.AccountNum,\n"
        "                 max(L.Company) AS Company, " + class_name + " AS BusinessClass,\n"
        "                 max(CASE WHEN L.PatientType = 'O' THEN 'OUT-PATIENTS' ELSE 'IN-PATIENTS' END) AS PatientGroup,\n"
        "                 max(L.DcrDate) AS AgingDate, sum(L.HospitalAmount) AS Hospital, sum(L.FeeAmount) AS Fee,\n"
        "                 " + balance + " AS Balance\n"
        "          FROM {table} L\n" + class_join +
        "          WHERE L.TransDate < dateadd(day, 1, convert(datetime, {?EndDate}, 101))\n"
        "            AND L.DcrDate >= convert(datetime, {?StartDate}, 101)\n"
        "            AND L.DcrDate < dateadd(day, 1, convert(datetime, {?EndDate}, 101))\n"
        "            AND " + SCOPES[scope][1] + "\n"
        "          GROUP BY L.IDNum, L.AccountNum\n"
        "          HAVING " + owing + " " + SIDES[side][1] + ") A")


def run_of_account(scope, summary):
    """A part's accounts, exactly: those whose printed name falls in the part's run (and group)."""
    if not parts_by_name(scope, summary):
        return ""
    return name_runs.run_of_name(groups(scope, summary), "A.PatientGroup", "A.PatientName")


def query(scope, summary, side, pf):
    inner = account_query(scope, summary, side, pf)
    if not summary:
        order = {"company": "A.PatientName, A.IDNum", "specification": "A.Company, A.PatientName, A.IDNum",
                 "personal": "A.PatientGroup, A.PatientName, A.IDNum"}[scope]
        return inner + run_of_account(scope, summary) + "\n    ORDER BY " + order
    # A line per patient (per company for a business class), over the accounts of the side.
    key = "S.AccountNum" if scope == "specification" else "S.HospNum"
    name = "max(S.Company) AS Company" if scope == "specification" else "max(S.PatientName) AS PatientName"
    sums = ", ".join("sum(S.%s) AS %s" % (c, c) for c in
                     ["Hospital", "Fee", "Balance", "Bucket1", "Bucket2", "Bucket3", "Bucket4", "Bucket5"])
    indented = (inner + run_of_account(scope, summary)).replace("\n", "\n    ")
    return ("SELECT " + key + " AS " + key[2:] + ", " + name + ", max(S.Company) AS CompanyName, "
            "max(S.BusinessClass) AS BusinessClass, count(*) AS Accounts,\n           " + sums + "\n"
            "    FROM (" + indented + ") S\n"
            "    GROUP BY " + key + "\n"
            "    ORDER BY " + ("max(S.Company)" if scope == "specification" else "max(S.PatientName)") + ", " + key)


def columns(scope, summary, pf):
    cols = []
    if summary:
        if scope == "specification":
            cols += [("Company", "*", "left", "Company"), ("AccountNum", "0.9in", "left", "Acct. No.")]
        else:
            cols += [("Patient", "*", "left", "Patient's Name"), ("HospNum", "0.9in", "left", "Hosp. #")]
        cols += [("Accounts", "0.7in", "right", "Admissions")]
    else:
        cols += [("IDNum", "0.9in", "left", "Adm. #"), ("Patient", "*", "left", "Patient's Name"),
                 ("Aged", "0.85in", "left", "Discharged")]
    if pf:
        cols += [("Hospital", "1.0in", "right", "Hospital Bill"), ("Fees", "1.0in", "right", "Prof. Fees")]
    cols += [(b, "1.0in", "right", h) for b, h in BUCKETS]
    cols += [("Balance", "1.1in", "right", "Balance")]
    return cols


def amounts(pf, fmt):
    """The amount cells of a line: `fmt` takes the column and the field."""
    cells = []
    if pf:
        cells += [fmt("Hospital", "Hospital"), fmt("Fees", "Fee")]
    cells += [fmt("B%d" % i, "Bucket%d" % i) for i in range(1, 6)]
    cells += [fmt("Balance", "Balance")]
    return cells


def total_line(label_cells, pf, options, aggregate="sum"):
    return " | ".join([label_cells] + amounts(pf, lambda c, f: "%s%s: {%s %s:%s}" % (c, options, aggregate, f, AMOUNT)))


def build(scope, summary, side, pf):
    name = file_name(scope, summary, side, pf)
    layout = "SUMMARY" if summary else "DETAILED"
    what = {
        ("company", False): "each account of the company with a balance, a line per admission or visit",
        ("company", True): "the company's accounts with a balance, a line per patient",
        ("specification", False): "each account with a balance of the companies of one business class, under its company",
        ("specification", True): "the companies of one business class, a line per company over its accounts with a balance",
        ("personal", False): "each personal account with a balance, in-patients and out-patients apart",
        ("personal", True): "the personal accounts with a balance, a line per patient",
    }[(scope, summary)]
    side_text = SIDES[side][0]
    fee_text = "hospital bill and professional fees" if pf else "hospital bill only"
    out = []
    w = out.append
    head = "%s: PXF's receivable aging, %s: %s (%s; %s). Generated by tools/aging-files/pxf_aging.py: " \
           "edit the template there, not this file." % (name, layout.lower(), what, side_text, fee_text)
    for line in textwrap.wrap(head, 96):
        w("# " + line)
    w("# An account's balance is its share summed from the lines posted up to the end date")
    if parts_by_patient_group(scope, summary):
        w("# (Billing..vwVelkCompanyStatementLines' figures, read as the lines of the period's admissions")
        w("# summed per admission beside the split accounts' shares), aged from its discharge")
    elif by_admission(scope, summary):
        w("# (Billing..vwVelkCompanyStatementLines' figures, read as the lines summed per admission from")
        w("# Billing..vwVelkSignedLines beside the split accounts' shares), aged from its discharge")
    else:
        w("# (Billing..vwVelkCompanyStatementLines, the company agings' own reading), aged from its discharge")
    w("# (a visit from its date) to the end date in the buckets of Billing.dbo.fnVelkAgingBucket. The")
    w("# accounts are those discharged from the start to the end date (a patient still in the house has")
    w("# no discharge and is not aged); the side keeps the accounts whose")
    w("# balance owes (debit), is in credit, or either.")
    w("# Values: 0 account or business-class code (empty for the personal accounts), 1 start, 2 end")
    w("# (mm/dd/yyyy), 3 the dialog's kind code (not printed).")
    w("[report]")
    w("title = Receivable Aging - %s" % layout.title())
    w("paper = legal")
    w("orientation = landscape")
    w("margins = 0.5in")
    w("font = Arial 8")
    w("")
    w("[parameters]")
    w("Account   = text")
    w("StartDate = text")
    w("EndDate   = text")
    w("Kind      = text")
    w("")
    w("[table Accounts]")
    w("location = " + ("Billing..tbVelkTransactions" if parts_by_patient_group(scope, summary) else
                       "Billing..vwVelkSignedLines" if by_admission(scope, summary) else "Billing..vwVelkCompanyStatementLines"))
    w("query = " + query(scope, summary, side, pf))
    if parts_by_name(scope, summary):
        grouped = parts_by_patient_group(scope, summary)
        w("")
        w("# A run of names at a time (Patient_Data..tbNameRuns), in the order the statement prints them" + (
          " (the" if grouped else ":"))
        w("# in-patients, then the out-patients): each part's lines go on from the last part's. The runs that" if grouped else
          "# each part's lines go on from the last part's. The runs that no surname falls in are left out (but")
        w("# no surname falls in are left out (but the first, where the patients without one sort)." if grouped else
          "# the first, where the patients without one sort).")
        w("[parts]")
        w("location = Billing..tbVelkMaster")
        w("query = " + name_runs.grouped_run_list(groups(scope, summary)))
        w("key = PartRun")
        w("groups go on = yes")
    if parts_by_company(scope, summary):
        w("")
        w("# A company at a time, in the order the companies print: the statement orders the lines by company,")
        w("# so that the class's group goes on from one part into the next. Companies under one name print")
        w("# as one group, their lines mixed by patient: then (and for an empty code) the class is read whole.")
        w("[parts]")
        w("location = Build_File..tbCoCompany")
        w("query = SELECT AccountNum FROM {table}")
        w("    WHERE Class = {?Account}")
        w("      AND NOT EXISTS (SELECT 1 FROM {table} C WHERE C.Class = {?Account}")
        w("                      GROUP BY isnull(C.Company, 'PERSONAL')")
        w("                      HAVING count(*) > 1 OR min(rtrim(C.AccountNum)) = '')")
        w("    ORDER BY isnull(Company, 'PERSONAL'), AccountNum")
        w("key = AccountNum")
        w("groups go on = yes")
    if scope == "company":
        # The company's name for the heading, also when it has no account to print.
        w("")
        w("[table Company]")
        w("location = Build_File..tbCoCompany")
        w("query = SELECT Company FROM {table} WHERE AccountNum = {?Account}")
    w("")
    w("[columns]")
    cols = columns(scope, summary, pf)
    width = max(len(c[0]) for c in cols)
    for c in cols:
        w("%s = %-6s %-6s \"%s\"" % (c[0].ljust(width), c[1], c[2], c[3]))
    w("")
    w("[page header]")
    w("center, bold, 12pt: {@heading1}")
    w("center: {@heading2}")
    w("blank")
    w("center, bold, 11pt: RECEIVABLE AGING - %s" % layout)
    w("center, bold: " + {"company": "ONE COMPANY: {?Account} {Company.Company}",
                          "specification": "THE COMPANIES OF THE BUSINESS CLASS {?Account}",
                          "personal": "PERSONAL ACCOUNTS"}[scope])
    w("center: %s, %s" % (side_text.capitalize(), fee_text))
    w("center: Discharged {?StartDate} to {?EndDate}, aged as of {?EndDate}")
    w("right: Page {@page} of {@pages}")
    w("headings")
    w("")
    first = cols[0][0]
    label = cols[0][0] + ".." + cols[2][0] if summary else "IDNum..Aged"
    if scope == "specification":
        w("[group header Class]")
        w("by = BusinessClass")
        if parts_by_company(scope, summary):
            w("order = original")
        w("tree = {BusinessClass}")
        w("left, bold: BUSINESS CLASS: {BusinessClass} ({?Account})")
        w("")
        if not summary:
            w("[group header Company]")
            w("by = Company")
            w("order = original")
            w("tree = {Company}")
            w("left, bold, italic: {AccountNum} {Company}")
            w("")
    elif scope == "company":
        w("[group header Company]")
        w("by = %s" % ("CompanyName" if summary else "Company"))
        w("left, bold: {?Account} {%s}" % ("CompanyName" if summary else "Company"))
        w("")
    elif not summary:
        w("[group header Type]")
        w("by = PatientGroup")
        w("order = original")
        w("left, bold: {PatientGroup}")
        w("")
    w("[detail]")
    fmt = lambda c, f: "%s: {%s:%s}" % (c, f, AMOUNT)
    if summary:
        if scope == "specification":
            lead = ["Company: {Company}", "AccountNum: {AccountNum}"]
        else:
            lead = ["Patient: {PatientName}", "HospNum: {HospNum}"]
        lead.append("Accounts: {Accounts}")
    else:
        lead = ["IDNum: {IDNum}", "Patient: {PatientName}", "Aged: {AgingDate:mm/dd/yyyy}"]
    w(" | ".join(lead + amounts(pf, fmt)))
    w("")
    count_cell = ", Accounts: {sum Accounts}" if summary else ""
    label_to = cols[1][0] if summary else "Aged"
    label_from = cols[0][0]
    if scope == "specification" and not summary:
        w("[group footer Company]")
        w(total_line("%s..%s, right, italic: Total for {Company}:" % (label_from, label_to), pf, ", rule-above"))
        w("")
    if scope == "specification":
        w("[group footer Class]")
        line = "%s..%s, right, bold: Total for {BusinessClass}:" % (label_from, label_to)
        if summary:
            line += " | Accounts, bold, rule-above: {sum Accounts}"
        w(total_line(line, pf, ", bold, rule-above"))
        w("")
    elif scope == "company":
        w("[group footer Company]")
        line = "%s..%s, right, bold: Total for {%s}:" % (label_from, label_to, "CompanyName" if summary else "Company")
        if summary:
            line += " | Accounts, bold, rule-above: {sum Accounts}"
        w(total_line(line, pf, ", bold, rule-above"))
        w("")
    elif not summary:
        w("[group footer Type]")
        w(total_line("%s..%s, right, italic: Total for {PatientGroup}:" % (label_from, label_to), pf, ", rule-above"))
        w("")
    w("[report footer]")
    w("rule")
    line = "%s..%s, right, bold: Grand total:" % (label_from, label_to)
    if summary:
        line += " | Accounts, bold: {sum Accounts}"
    w(total_line(line, pf, ", bold"))
    if summary:
        w("left, italic: {count:plural %s/%s}" % (("company", "companies") if scope == "specification" else ("patient", "patients")))
    else:
        w("left, italic: {count:plural admission/admissions}")
    w("")
    w("[page footer]")
    w("left: Printed {@printdate:mm/dd/yyyy} | right: Page {@page} of {@pages}")
    return name, "\n".join(out) + "\n"


def files():
    """Every file the template writes: its path under reports/files and its text."""
    for scope in SCOPES:
        for summary in (False, True):
            for side in SIDES:
                for pf in (False, True):
                    name, text = build(scope, summary, side, pf)
                    yield "PXF/" + name, text


def main():
    check = "--check" in sys.argv[1:]
    top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    folder = os.path.join(top, "reports", "files", "PXF")
    if not check:
        os.makedirs(folder, exist_ok=True)
    written = 0
    differing = []
    for path, text in files():
        name = path[len("PXF/"):]
        full = os.path.join(folder, name)
        if check:
            try:
                with open(full, newline="") as f:
                    if f.read() == text:
                        continue
            except OSError:
                pass
            differing.append(name)
            continue
        with open(full, "w", newline="\n") as f:
            f.write(text)
        written += 1
    if check:
        for name in differing:
            print("PXF/%s differs from what tools/aging-files/pxf_aging.py writes" % name, file=sys.stderr)
        return 1 if differing else 0
    print("%d files written to %s" % (written, folder), file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
