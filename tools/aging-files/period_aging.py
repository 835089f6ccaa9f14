#!/usr/bin/env python3
"""Writes the period agings of the aging dialog (the detail files and their summaries) from one
template: common/Aging_Ver2.rpt and its kin, VEQ's Aging.rpt and AgingSummary.rpt.

Run from the top of the tree after changing the template: python3 tools/aging-files/period_aging.py
(--check compares the files in the tree with what the template writes and names those that
differ, writing nothing). Each file is checked in whole; edit this template, never the files, so
that the family reads the accounts alike.

A file's choice: detail (an admission a line under its account) or summary (an account a line),
the patient's address printed or not (detail only), and how the doctors' fees stand in it:
  "flag"    one balance, the fees counted in it when the dialog sends "1" (value 5);
  "always"  the hospital bill and the fees apart beside the balance, the fees always counted
            (the dialog picks these files for the fees);
  "veq"     VEQ's layout: the hospital bill and the fees apart before the buckets, the fees
            counted when value 5 is "1".
Whatever the choice, an account is listed by its whole balance, the fees included: one whose
hospital bill is in credit by just the fees still unpaid is settled, and one that owes only fees
owes (its hospital side is what a file without the fees prints).
Every file receives the same eight values: 0 beginning date, 1 ending date
("mm/dd/yyyy 23:59:59.99"), 2 hospital address, 3 company code (empty: every account),
4 business-class code (empty: every class), 5 with the doctors' fees, 6 with cut-off ("1": only
lines posted up to the ending date), 7 with address (detail files; not read) or the printing
user's code (summaries).
"""
import os
import sys
import textwrap

import name_runs

AMOUNT = "#,##0.00;(#,##0.00)"
END = "dateadd(day, 1, convert(datetime, left({?EndDate}, 10), 101))"

# name, folder, summary, address, fees, title, heading, what the file is (its first comment lines)
FILES = [
    ("Aging_Ver2.rpt", "common", False, False, "flag", "Aging - Detail Report", "AGING - DETAIL REPORT",
     "the aging of the receivable accounts discharged in the period, in detail"),
    ("AgingWAdd_Ver2.rpt", "common", False, True, "flag", "Aging - Detail Report (with Address)", "AGING - DETAIL REPORT",
     "the aging of the receivable accounts discharged in the period, in detail, with each patient's\n"
     "# address (house and street, barangay)"),
    ("Aging_PF_Ver2.rpt", "common", False, False, "always", "Aging - Detail Report (with Prof. Fee)",
     "AGING - DETAIL REPORT (WITH PROF. FEE)",
     "the aging of the receivable accounts discharged in the period, in detail, with the doctors'\n"
     "# fees beside the hospital bill"),
    ("Aging_WAdd_Ver2_PFNew.rpt", "common", False, True, "always", "Aging - Detail Report (with Address and Prof. Fee)",
     "AGING - DETAIL REPORT (WITH PROF. FEE)",
     "the aging of the receivable accounts discharged in the period, in detail, with each patient's\n"
     "# address and the doctors' fees beside the hospital bill"),
    ("Aging.rpt", "VEQ", False, False, "veq", "Aging - Detail Report", "AGING OF ACCOUNTS RECEIVABLE - DETAIL",
     "the aging of the receivable accounts discharged in the period, in detail, as the VEQ office\n"
     "# reads it, the hospital bill and the doctors' fees apart, whatever the dialog's format and fee\n"
     "# boxes say (at VEQ the never-shown \"Aging by Company\" opens this file too; its values do not\n"
     "# fit it)"),
    ("AgingSummary_Ver2.rpt", "common", True, False, "flag", "Aging - Summary Report", "AGING - SUMMARY REPORT",
     "the aging of the receivable accounts discharged in the period, one line per account"),
    ("AgingSummary_PF_Ver2.rpt", "common", True, False, "always", "Aging - Summary Report (with Prof. Fee)",
     "AGING - SUMMARY REPORT (WITH PROF. FEE)",
     "the aging of the receivable accounts discharged in the period with the doctors' fees beside\n"
     "# the hospital bill, one line per account"),
    ("AgingSummary.rpt", "VEQ", True, False, "veq", "Aging - Summary Report", "AGING OF ACCOUNTS RECEIVABLE - SUMMARY",
     "the aging of the receivable accounts discharged in the period, one line per account, as the\n"
     "# VEQ office reads it, the hospital bill and the doctors' fees apart"),
]

FEE_VALUE = {
    "flag": "with the doctors' fees (\"1\": counted in the balance and the buckets)",
    "always": "with the doctors' fees (not read: the fees are always counted here)",
    "veq": "with the doctors' fees (\"1\": counted in the balance and the buckets)",
}


def header(name, folder, summary, address, fees, what):
    site = " (VEQ)" if folder == "VEQ" else ""
    text = "%s%s: %s: " % (name, site, what.replace("\n# ", " "))
    if summary:
        text += "what each account (company, or the personal accounts as one) owes, each admission's balance"
    else:
        text += ("each admission that owes or is owed under its account (company, or the personal accounts "
                 "as one), its balance")
    text += (" summed from its lines and placed in the bucket of its age at the ending date "
             "(Billing.dbo.fnVelkAgingBucket, the one aging rule), %s. " %
             ("the number of admissions and the totals" if summary else "with totals per account and overall"))
    text += ("An account is listed by its whole balance, doctors' fees included, whatever this file prints: "
             "a hospital bill in credit by just the fees still unpaid is settled, not listed.")
    values = ("Values: 0 beginning date, 1 ending date (\"mm/dd/yyyy 23:59:59.99\"), 2 hospital address, "
              "3 company code (empty: every account), 4 business-class code (empty: every class), 5 %s, "
              "6 with cut-off (\"1\": only lines posted up to the ending date), 7 %s." %
              (FEE_VALUE[fees], "the printing user's code" if summary else
               "with address (%s)" % ("the address is printed whatever it says" if address else "not printed by this layout")))
    lines = []
    for paragraph in (text, values, "Written by tools/aging-files/period_aging.py: edit the template, not this file."):
        lines += textwrap.wrap(paragraph, 96, initial_indent="# ", subsequent_indent="# ", break_on_hyphens=False)
    return lines


def split(fees):
    """Whether the file prints the hospital bill and the fees apart."""
    return fees != "flag"


def line_sums():
    """Each admission's hospital side and its fees, summed from its lines: both whatever the file
    prints, for the whole balance decides whether the admission is listed."""
    return ["sum(CASE WHEN S.DrCr = 'P' THEN 0 ELSE S.SignedAmount END) AS Hosp,",
            "sum(CASE WHEN S.DrCr = 'P' THEN S.SignedAmount ELSE 0 END) AS Fee"]


def fee_sum(fees):
    """The fees an admission's row prints: always, or only when the dialog asks for them."""
    if fees == "always":
        return "sum(X.Fee)"
    return "CASE WHEN {?WithPF} = '1' THEN sum(X.Fee) ELSE 0 END"


def share_amounts(h):
    """A split account's share, the hospital side and the fees, as the lines give them."""
    if h:
        return "H.HospitalAmount AS Hosp, H.FeeAmount AS Fee"
    return "HospitalAmount, FeeAmount"


def kept():
    """The condition that lists an admission: its whole balance, the fees included, is not nil."""
    return "sum(X.Hosp + X.Fee) <> 0"


def admission_sums(fees):
    """The sums per admission and account: its balance as the file prints it; grouped rows."""
    if split(fees):
        return "sum(X.Hosp) AS HospBal, %s AS FeeBal, sum(X.Hosp) + %s AS Balance" % (fee_sum(fees), fee_sum(fees))
    return "sum(X.Hosp) + %s AS Balance" % fee_sum(fees)


def detail_lines(ind):
    """The lines of the period's admissions summed per admission, in three halves for the parts:
    the companies' admissions, a run of names' patients, the patients in no run."""
    out = []
    sums = line_sums()

    def head():
        out.append(ind + "SELECT V.IDNum, V.AccountNum, max(V.DcrDate) AS AgingDate,")
        for s in sums:
            out.append(ind + "       " + s)

    def period():
        out.append(ind + "WHERE V.DcrDate >= convert(datetime, {?BeginDate}, 101)")
        out.append(ind + "  AND V.DcrDate < " + END)
        out.append(ind + "  AND ({?WithCutOff} <> '1' OR S.TransDate < " + END + ")")
        out.append(ind + "  AND ({?CompanyCode} = '' OR V.AccountNum = {?CompanyCode})")

    head()
    out.append(ind + "FROM Billing..tbVelkMaster V")
    out.append(ind + "JOIN (SELECT AccountNum AS PartAccount FROM Build_File..tbCoCompany) PartCo ON PartCo.PartAccount = V.AccountNum")
    out.append(ind + "JOIN {table} S ON S.IDNum = V.IDNum")
    period()
    out.append(ind + "  AND {part}")
    out.append(ind + "GROUP BY V.IDNum, V.AccountNum")
    out.append(ind + "UNION ALL")
    head()
    out += [ind + t for t in name_runs.run_patients("PartAccount")]
    out.append(ind + "JOIN Billing..tbVelkMaster V ON V.HospNum = PartRun.HospNum")
    out.append(ind + "JOIN {table} S ON S.IDNum = V.IDNum")
    period()
    out.append(ind + "  AND NOT EXISTS (SELECT 1 FROM Build_File..tbCoCompany K WHERE K.AccountNum = V.AccountNum)")
    out.append(ind + "  AND {part}")
    out.append(ind + "GROUP BY V.IDNum, V.AccountNum")
    out.append(ind + "UNION ALL")
    head()
    out.append(ind + "FROM (SELECT NULL AS PartAccount) PartNone")
    out.append(ind + "CROSS JOIN Billing..tbVelkMaster V")
    out.append(ind + "JOIN {table} S ON S.IDNum = V.IDNum")
    period()
    out.append(ind + "  AND NOT EXISTS (SELECT 1 FROM Build_File..tbCoCompany K WHERE K.AccountNum = V.AccountNum)")
    out += [ind + "  " + t for t in name_runs.outside_runs("V.HospNum")]
    out.append(ind + "  AND {part}")
    out.append(ind + "GROUP BY V.IDNum, V.AccountNum")
    return out


SPLIT_DISCHARGED = ("IDNum IN (SELECT S.IDNum FROM Billing..tbVelkMultipleCompanyMaster S WHERE EXISTS "
                    "(SELECT 1 FROM Billing..tbVelkMaster D WHERE D.IDNum = S.IDNum AND D.DcrDate IS NOT NULL))")


def share_period(ind, h):
    return [ind + "WHERE %sAgingDate >= convert(datetime, {?BeginDate}, 101)" % h,
            ind + "  AND %sAgingDate < %s" % (h, END),
            ind + "  AND ({?WithCutOff} <> '1' OR %sTransDate < %s)" % (h, END),
            ind + "  AND ({?CompanyCode} = '' OR %sAccountNum = {?CompanyCode})" % h,
            ind + "  AND " + h + SPLIT_DISCHARGED]


def detail_shares(ind):
    """The split accounts' shares, under the same parts as the lines."""
    out = [ind + "UNION ALL",
           ind + "SELECT H.IDNum, H.AccountNum, H.AgingDate, " + share_amounts("H."),
           ind + "FROM Billing..vwVelkCompanyShares H",
           ind + "JOIN (SELECT AccountNum AS PartAccount FROM Build_File..tbCoCompany) PartCo ON PartCo.PartAccount = H.AccountNum"]
    out += share_period(ind, "H.")
    out.append(ind + "  AND {part}")
    out += [ind + "UNION ALL",
            ind + "SELECT H.IDNum, H.AccountNum, H.AgingDate, " + share_amounts("H."),
            ind + "FROM Billing..vwVelkCompanyShares H"]
    out += share_period(ind, "H.")
    out.append(ind + "  AND NOT EXISTS (SELECT 1 FROM Build_File..tbCoCompany K WHERE K.AccountNum = H.AccountNum)")
    out += [ind + "  " + t for t in name_runs.shares_by_run("PartAccount", "H")]
    out[-1] += ") X"
    return out


def summary_lines(ind):
    out = [ind + "SELECT V.IDNum, V.AccountNum, max(V.DcrDate) AS AgingDate,"]
    out += [ind + "       " + s for s in line_sums()]
    out += [ind + "FROM Billing..tbVelkMaster V",
            ind + "JOIN {table} S ON S.IDNum = V.IDNum",
            ind + "WHERE V.DcrDate >= convert(datetime, {?BeginDate}, 101)",
            ind + "  AND V.DcrDate < " + END,
            ind + "  AND ({?WithCutOff} <> '1' OR S.TransDate < " + END + ")",
            ind + "  AND ({?CompanyCode} = '' OR V.AccountNum = {?CompanyCode})",
            ind + "GROUP BY V.IDNum, V.AccountNum",
            ind + "UNION ALL",
            ind + "SELECT IDNum, AccountNum, AgingDate, " + share_amounts(""),
            ind + "FROM Billing..vwVelkCompanyShares"]
    out += share_period(ind, "")
    out[-1] += ") X"
    return out


BUCKET_NAMES = ["0-29 days", "30-59", "60-89", "90-119", "120 & over"]


def columns(summary, address, fees):
    veq = fees == "veq"
    out = []
    if summary:
        w, cw, hw, bw = ("0.6in ", "0.95in", "0.9in ", "1.0in ") if veq else ("0.7in ", "1.0in ", "0.95in", "1.1in ")
        out.append("Account  = *      left   \"Account\"")
        out.append("Count    = %s right  \"Adm.\"" % w)
    else:
        cw, hw, bw = ("0.95in", "0.85in", "1.0in ")
        out.append("IDNum    = 0.8in  left   \"Adm. #\"")
        out.append("Patient  = *      left   \"Patient's Name\"")
        if address:
            out.append("Address  = %s  left   \"Address\"" % ("2.0in" if split(fees) else "2.6in"))
        out.append("Aged     = 0.85in left   \"Discharged\"")
    money = ["HospBal  = %s right  \"Hosp. Bill\"" % cw, "FeeBal   = %s right  \"Prof. Fee\"" % cw] if split(fees) else []
    buckets = ["B%d       = %s right  \"%s\"" % (i + 1, hw, "Current" if veq and i == 0 else n) for i, n in enumerate(BUCKET_NAMES)]
    out += money + buckets if veq else buckets + money
    out.append("Balance  = %s right  \"Balance\"" % bw)
    return out


def cells(summary, address, fees, kind):
    """The figures of a band: kind "detail", "group" (an account's total) or "report" (the grand
    total)."""
    def fig(col, field):
        if kind == "detail":
            return "%s: {%s:%s}" % (col, field, AMOUNT)
        style = ", rule-above" if kind == "group" else ", bold"
        return "%s%s: {sum %s:%s}" % (col, style, field, AMOUNT)
    buckets = [fig("B%d" % i, "Bucket%d" % i) for i in range(1, 6)]
    money = [fig("HospBal", "HospBal"), fig("FeeBal", "FeeBal")] if split(fees) else []
    figures = (money + buckets if fees == "veq" else buckets + money) + [fig("Balance", "Balance")]
    if summary:
        if kind == "detail":
            first = ["Account: {Company} {AccountKey}", "Count: {Admissions}"]
        else:
            first = ["Account, right, bold: Grand total, {count:plural account/accounts}:", "Count, bold: {sum Admissions}"]
    elif kind == "detail":
        first = ["IDNum: {IDNum}", "Patient: {PatientName}"]
        if address:
            first.append("Address, wrap: {PatientAddress}")
        first.append("Aged: {AgingDate:mm/dd/yyyy}")
    else:
        first = ["Aged, right: Total:" if kind == "group" else "Aged, right, bold: Grand total:"]
    return " | ".join(first + figures)


def bucket_columns(a):
    return ["CASE WHEN %s.Bucket = %d THEN %s.Balance ELSE 0 END AS Bucket%d" % (a, i, a, i) for i in range(1, 6)]


def detail_query(address, fees):
    q = []
    money = "A.HospBal, A.FeeBal, A.Balance" if split(fees) else "A.Balance"
    q.append("query = SELECT A.Company, A.AccountKey, A.IDNum, A.PatientName, A.AgingDate, %s%s," %
             (money, ", A.PatientAddress" if address else ""))
    b = bucket_columns("A")
    q.append("           %s, %s," % (b[0], b[1]))
    q.append("           %s, %s," % (b[2], b[3]))
    q.append("           %s" % b[4])
    q.append("    FROM (SELECT isnull(C.Company, 'PERSONAL') AS Company, CASE WHEN C.AccountNum IS NULL THEN '' ELSE B.AccountNum END AS AccountKey, B.IDNum,")
    q.append("                 isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') AS PatientName,")
    if address:
        q.append("                 ltrim(isnull(M.Housestreet, '') + ' ' + isnull(M.Barangay, '')) AS PatientAddress,")
    q.append("                 B.AgingDate, B.Bucket, %s" % ("B.HospBal, B.FeeBal, B.Balance" if split(fees) else "B.Balance"))
    q.append("          FROM (SELECT X.IDNum, X.AccountNum, max(X.AgingDate) AS AgingDate, %s," % admission_sums(fees))
    q.append("                       Billing.dbo.fnVelkAgingBucket(max(X.AgingDate), convert(datetime, left({?EndDate}, 10), 101)) AS Bucket")
    ind = "                      "
    body = detail_lines(ind) + detail_shares(ind)
    body[0] = "                FROM (" + body[0][len(ind):]
    q += body
    q.append("                GROUP BY X.IDNum, X.AccountNum")
    q.append("                HAVING %s) B" % kept())
    q.append("          JOIN Billing..tbVelkMaster V ON V.IDNum = B.IDNum")
    q.append("          LEFT JOIN Patient_Data..tbMaster M ON M.HospNum = V.HospNum")
    q.append("          LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = B.AccountNum")
    q.append("          WHERE {?ClassCode} = '' OR C.Class = {?ClassCode}) A")
    q.append("    ORDER BY A.AccountKey, A.PatientName, A.IDNum")
    return q


def summary_query(fees):
    q = []
    money = "sum(B.HospBal) AS HospBal, sum(B.FeeBal) AS FeeBal, " if split(fees) else ""
    q.append("query = SELECT B.Company, B.AccountKey, count(*) AS Admissions,")
    for i in range(1, 6):
        q.append("           sum(CASE WHEN B.Bucket = %d THEN B.Balance ELSE 0 END) AS Bucket%d," % (i, i))
    q.append("           %ssum(B.Balance) AS Balance" % money)
    q.append("    FROM (SELECT isnull(C.Company, 'PERSONAL') AS Company, CASE WHEN C.AccountNum IS NULL THEN '' ELSE A.AccountNum END AS AccountKey,")
    q.append("                 %sA.Balance, A.Bucket" % ("A.HospBal, A.FeeBal, " if split(fees) else ""))
    q.append("          FROM (SELECT X.IDNum, X.AccountNum, max(X.AgingDate) AS AgingDate, %s," % admission_sums(fees))
    q.append("                       Billing.dbo.fnVelkAgingBucket(max(X.AgingDate), convert(datetime, left({?EndDate}, 10), 101)) AS Bucket")
    ind = "                      "
    body = summary_lines(ind)
    body[0] = "                FROM (" + body[0][len(ind):]
    q += body
    q.append("                GROUP BY X.IDNum, X.AccountNum")
    q.append("                HAVING %s) A" % kept())
    q.append("          LEFT JOIN Build_File..tbCoCompany C ON C.AccountNum = A.AccountNum")
    q.append("          WHERE {?ClassCode} = '' OR C.Class = {?ClassCode}) B")
    q.append("    GROUP BY B.Company, B.AccountKey")
    q.append("    ORDER BY B.Company, B.AccountKey")
    return q


TABLE_COMMENT = """# Only the admissions discharged (a visit: dated) in the period are read: their lines summed per
# admission straight from the signed lines, in the admissions' own order (no sort of the lines),
# the hospital bill and the doctors' fees apart, put under the admission's account beside the
# split accounts' shares, the company (and the name) looked up once per admission. These are the
# sums of Billing..vwVelkCompanyStatementLines per account and admission, without a company and a
# name taken for every line of the hospital first. An admission is kept by its whole balance; the
# fees it prints follow the file. The bucket is taken once per admission, where the rows are
# grouped: taken above, it would be called again for each bucket column. Every share is a split
# admission's: said again, it has the shares read from the few split admissions rather than from
# every admission (the split table read first: read from the admissions, every admission was read
# for them); a patient still in the house has no discharge and is aged by none."""

PARTS_COMMENT = """# A part (below) is a company or a run of the patients' names: the companies' admissions are
# found by PartCo, where the admissions' account index finds a part's company; the personal
# accounts' from the run's patients (PartRun), by the index of the last names; those of a patient
# in no run (PartNone, whose key is Null) only when the file is read whole. The shares are put
# under the same parts, a personal account's by its admission's patient."""

PARTS_COMMENT_LIST = """# Every account's admissions make the first page wait for all of them: read an account at a
# time, in the order the accounts print: the personal accounts first (all under one account key,
# by patient), a run of the patients' last names at a time (Patient_Data..tbNameRuns, those that
# begin with one letter), then each company. The statement puts each part's lines after the last
# part's (the runs follow the order of the names), so that the personal accounts' runs go on
# with one group. Where a run's key could name a company, or an admission's patient is in no run
# (no last name or no patient at all), the list is empty and the admissions are
# read whole."""


def parts():
    """The part list: the runs of names (the personal accounts) first, then each company."""
    out = PARTS_COMMENT_LIST.split("\n")
    out += ["[parts]", "location = Build_File..tbCoCompany", "query = SELECT P.PartAccount"]
    out += name_runs.run_list("    FROM (", "PartAccount", "0 AS Companies")
    out += ["          WHERE {?ClassCode} = ''",
            "          UNION ALL",
            "          SELECT AccountNum, 1 FROM {table}",
            "          WHERE ({?CompanyCode} = '' OR AccountNum = {?CompanyCode}) AND ({?ClassCode} = '' OR Class = {?ClassCode})) P"]
    out += ["    " + t for t in name_runs.runs_hold_everyone("WHERE", True)]
    out += ["    ORDER BY P.Companies, lower(P.PartAccount)", "key = PartAccount", "groups go on = yes"]
    return out


def build(name, folder, summary, address, fees, title, heading, what):
    out = header(name, folder, summary, address, fees, what)
    out += ["[report]", "title = " + title, "paper = legal", "orientation = landscape", "margins = 0.5in", "font = Arial 8", "",
            "[parameters]", "BeginDate   = text", "EndDate     = text", "Address     = text", "CompanyCode = text",
            "ClassCode   = text", "WithPF      = text", "WithCutOff  = text",
            "UserCode    = text" if summary else "WithAddress = text", "", "[table Aging]"]
    out += TABLE_COMMENT.split("\n")
    if not summary:
        out += PARTS_COMMENT.split("\n")
    out.append("location = Billing..vwVelkSignedLines")
    out += summary_query(fees) if summary else detail_query(address, fees)
    out.append("")
    if not summary:
        out += parts()
        out.append("")
    out.append("[columns]")
    out += columns(summary, address, fees)
    out += ["", "[page header]", "center, bold, 12pt: {@heading1}", "center: {?Address}", "blank",
            "center, bold, 11pt: " + heading,
            "left: Discharges from {?BeginDate} to {?EndDate:mm/dd/yyyy} | right: Page {@page} of {@pages}", "headings", ""]
    if summary:
        out += ["[detail]", cells(True, False, fees, "detail"), "", "[report footer]", "rule", cells(True, False, fees, "report")]
        printed = "left: Printed {@printdate:mm/dd/yyyy} by {?UserCode} | right: Page {@page} of {@pages}"
    else:
        out += ["[group header Account]", "by = AccountKey", "order = original", "tree = {Company}",
                "IDNum..Patient, bold: {Company}", "", "[detail]", cells(False, address, fees, "detail"), "",
                "[group footer Account]", cells(False, address, fees, "group"), "", "[report footer]", "rule",
                cells(False, address, fees, "report"), "left, italic: {count:plural admission/admissions}"]
        printed = "left: Printed {@printdate:mm/dd/yyyy} | right: Page {@page} of {@pages}"
    out += ["", "[page footer]", printed]
    return folder + "/" + name, "\n".join(out) + "\n"


def files():
    """Every file the template writes: its path under reports/files and its text."""
    for entry in FILES:
        yield build(*entry)


def main():
    check = "--check" in sys.argv[1:]
    top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    folder = os.path.join(top, "reports", "files")
    differing = []
    for path, text in files():
        full = os.path.join(folder, path)
        if check:
            try:
                with open(full, newline="") as f:
                    if f.read() == text:
                        continue
            except OSError:
                pass
            differing.append(path)
            continue
        with open(full, "w", newline="\n") as f:
            f.write(text)
    if check:
        for path in differing:
            print("%s differs from what tools/aging-files/period_aging.py writes" % path, file=sys.stderr)
        return 1 if differing else 0
    print("%d files written under %s" % (len(FILES), folder), file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
