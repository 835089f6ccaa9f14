// Every shipped report file's first page, as the viewer waits for it, on a copy of the
// 100,000-patient demo hospital (target: each at or under 500 ms). Each file is given what a clerk asks
// for when the request is heaviest: the last year up to the demo's today, every account, company,
// doctor and user where the file takes an empty one (else the one with the most lines), the
// demo's longest admission where the file prints one account. Where the dialog fills a work
// table just before opening the file, that statement runs first and counts in the wait.
//
// Prints one line a file, slowest first: wall and CPU time (median of the runs), the time of
// the preparation, the pages ready when the first page is shown and the detail lines on them.
//
//   bench_first_page_sweep_bench [--patients=N] [--runs=N] [--only=TEXT[,TEXT...]] [--out=FILE]
//       [--root=FOLDER] [--text=FOLDER] [--start=MM/dd/yyyy] [--end=MM/dd/yyyy] [--account=CODE]
//       [--ptype=I|O|A] [--trace=MS]
// --root reads the report files from another folder (an older copy, to compare); --text writes
// each file's whole laid-out document there, so that two folders of texts show whether a mended
// file prints what it printed; --start, --end, --account and --ptype give other requests (an
// account or patient type where the file leaves it open); --trace prints every statement of a
// file's first page that took MS or more, as the server ran it, with its plan (where the time goes).
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/report/definition.h"
#include "platform/report/document.h"
#include "platform/report/report.h"
#include "demo_database.h"
#include "support/report_pages.h"
#include "platform/server/engine/server.h"
#include <sqlite3.h>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace {

// Measures the wait for the first page of each report file found under one root folder and writes
// a table sorted by that wait. The main function opens a demo copy, reads from it the keys with
// the most rows, then picks each file's values from a special request, a table by position or the
// parameter names, in that order. Each run repeats any preparing statement, opens the report
// afresh and stops its clock at the first page's text. The root folder is shared state: it must be
// set before the tables are first built, since some of their entries come from the files found
// there.
QString& sweepRootFolder()
{
    static QString root = QStringLiteral(TALMERON_BENCH_SOURCE_DIR) + QStringLiteral("/../reports/files");
    return root;
}
QString sweepRoot() { return sweepRootFolder(); }

// The processor time of the whole process, all threads together, in milliseconds. Only the
// difference of two readings means anything here; it can exceed the wall time when several threads
// work at once.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// Month first, the form in which the dates go into the statements and the text parameters. The
// functions below parse the same pattern back, so the two must change together.
QString mdy(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

// What the demo gives the requests: the period, and the keys with the most rows behind them.
struct SweepKeys {
    // Dates are kept as MM/dd/yyyy text. The start and end can be replaced from the command line,
    // while today stays the demo's own day.
    QString start, end, today, endOfDay;
    QString admission, admissionOwner, visit;
    QString company, doctor, businessClass, user = QStringLiteral("DEMO");
    QString receiptDay, dischargeDay, zone, slip, receipt;
};

// The first column of the first row as text. A query without a result or without rows gives an
// empty string, so a demo lacking some kind of record still yields a set of keys.
QString firstText(server::Server& s, const QString& sql)
{
    const auto rs = s.execute(sql);
    if (rs.empty() || rs.front().rows().empty())
        return {};
    return rs.front().rows().front()[0].text();
}

// Reads the keys once, before any file is timed. Most queries count the rows behind each candidate
// and take the largest group; where the key itself is a second sort column, a tie falls to the
// lowest key, so the same data gives the same request on the next sweep.
SweepKeys sweepKeys(server::Server& s)
{
    SweepKeys k;
    const QDate today = s.now().date();
    // One year back from the demo's today rather than the computer's, so the period stays on the
    // demo's data whenever the sweep is run.
    k.start = mdy(today.addYears(-1));
    k.end = mdy(today);
    k.today = mdy(today);
    // The last day up to its final hundredths, for statements that compare a date with a time: a
    // bare date would mean midnight and drop the rest of that day.
    k.endOfDay = k.end + QStringLiteral(" 23:59:59.99");
    // Numbers beginning with P are left out here and are the only ones taken for the visit below,
    // so the two keys can never be the same.
    k.admission = firstText(s, QStringLiteral("Select top 1 IDNum From Billing..tbVelkTransactions Where IDNum not like 'P%' "
                                              "Group By IDNum Order By count(*) desc, IDNum"));
    // Needs the admission found just above; the patient number must belong to that same admission
    // for requests that use both.
    k.admissionOwner = firstText(s, QStringLiteral("Select HospNum From Billing..tbVelkMaster Where IDNum = '%1'").arg(k.admission));
    k.visit = firstText(s, QStringLiteral("Select top 1 IDNum From Billing..tbVelkTransactions Where IDNum like 'P%' "
                                          "Group By IDNum Order By count(*) desc, IDNum"));
    // Limited to accounts that are in the company table, so an account number outside it cannot
    // win even if it has more admissions.
    k.company = firstText(s, QStringLiteral("Select top 1 AccountNum From Billing..tbVelkMaster Where AccountNum in "
                                            "(Select AccountNum From Build_File..tbCoCompany) Group By AccountNum "
                                            "Order By count(*) desc, AccountNum"));
    // Classes are counted by admissions, not by companies: a class with one company and 900
    // admissions comes before one with ten companies and 500.
    k.businessClass = firstText(s, QStringLiteral("Select top 1 C.Class From Billing..tbVelkMaster V Join Build_File..tbCoCompany C "
                                                  "On C.AccountNum = V.AccountNum Group By C.Class Order By count(*) desc, C.Class"));
    // A doctor's fee is a line of the doctor's side ('P') under the doctor's code.
    k.doctor = firstText(s, QStringLiteral("Select top 1 ItemID From Billing..tbVelkTransactions Where DrCr = 'P' "
                                           "Group By ItemID Order By count(*) desc, ItemID"));
    // With no fee lines at all the lowest doctor code is used instead, so that the files asking
    // for one doctor still get a code from the doctor table.
    if (k.doctor.isEmpty())
        k.doctor = firstText(s, QStringLiteral("Select min(DoctorID) From Build_File..tbCoDoctor"));
    // Style 101 writes the date as mm/dd/yyyy, the same form as the other keys. Grouping by that
    // text drops the time of day, so the receipts of one day count together.
    k.receiptDay = firstText(s, QStringLiteral("Select top 1 convert(varchar(10), TransDate, 101) From Billing..tbCashORMaster "
                                               "Group By convert(varchar(10), TransDate, 101) Order By count(*) desc"));
    // The maximum passes over admissions without a discharge date, so this is the latest day on
    // which someone was discharged.
    k.dischargeDay = firstText(s, QStringLiteral("Select convert(varchar(10), max(DcrDate), 101) From Billing..tbVelkMaster"));
    // Null and blank reference numbers are kept out; otherwise the lines without a slip would form
    // one group and could win the count.
    k.slip = firstText(s, QStringLiteral("Select top 1 RefNum From Billing..tbVelkTransactions Where DrCr = 'D' And isnull(RefNum, '') <> '' "
                                         "Group By RefNum Order By count(*) desc, RefNum"));
    k.receipt = firstText(s, QStringLiteral("Select top 1 RefNum From Billing..tbVelkTransactions Where RevenueID = 'CP' "
                                            "Group By RefNum Order By count(*) desc, RefNum"));
    k.zone = firstText(s, QStringLiteral("Select top 1 Zone From Billing..tbVelkBarangay Where isnull(Zone, '') <> '' "
                                         "Group By Zone Order By count(*) desc, Zone"));
    return k;
}

// A value by the parameter's name; nullopt for a key whose empty value means "every one".
db::Value byName(const SweepKeys& k, const QString& file, const report::ParamDef& p)
{
    // The type decides first, and only text goes on to the name tests. A number gets 1 because a
    // zero could switch a part of the report off; the credit line alone gets 0. A date gets the
    // period's last day at midnight.
    switch (p.type) {
    case report::ParamType::Int16: return db::Value(std::int16_t(1));
    case report::ParamType::Double: return db::Value(p.name.compare(QLatin1String("creditline"), Qt::CaseInsensitive) == 0 ? 0.0 : 1.0);
    case report::ParamType::Currency: return db::Value(db::Currency::fromWhole(1));
    case report::ParamType::Date: return db::Value(QDateTime(QDate::fromString(k.end, QStringLiteral("MM/dd/yyyy")), QTime(0, 0)));
    case report::ParamType::Boolean: return db::Value(true);
    case report::ParamType::Text: break;
    }
    // Names are compared in lower case, so the lists below must hold lower-case entries only; one
    // with a capital would never match.
    const QString n = p.name.toLower();
    // The caller passes the bare file name, so the prefix is recognised in a subfolder too.
    const bool visitFile = file.startsWith(QLatin1String("OPD_"), Qt::CaseInsensitive);
    // Each list gathers the spellings of one meaning. The tests run from top to bottom and the
    // first match wins, so a name put in two lists takes the value of the earlier test.
    static const QStringList starts = {"startdate", "begindate", "fromdate", "firstdate", "firstday", "interestfrom"};
    static const QStringList ends = {"enddate", "todate", "lastday", "interestto", "cutoffdate", "reportdate", "reportday",
                                     "remittancedate", "receiveddate", "noticedate", "duedate", "billingdate", "issuedate",
                                     "rundate", "notedate"};
    static const QStringList asOf = {"asof", "totalasof", "accountasof"};
    // Names whose empty text asks for everything. They get the empty string on purpose, which
    // makes the heaviest request; the main function may later put the busiest company or doctor
    // there if nothing is printed.
    static const QStringList every = {"account", "accountnum", "accountcode", "companycode", "doctorid", "doctor", "usercode",
                                      "user", "classcode", "businessclass", "class", "revenuecode", "revenueid", "deptcode",
                                      "employeecode", "zone", "category", "discountcode", "transcode", "code", "guarantorid",
                                      "account2", "selected"};
    if (starts.contains(n))
        return db::Value(k.start);
    if (ends.contains(n))
        return db::Value(k.end);
    if (asOf.contains(n))
        return db::Value(k.endOfDay);
    // One account is printed, so a real number is needed: the longest visit for OPD_ files, the
    // longest admission for the others.
    if (n == QLatin1String("idnum") || n == QLatin1String("admnum") || n == QLatin1String("idnum2"))
        return db::Value(visitFile ? k.visit : k.admission);
    // The same parameter name stands for two kinds of number: files with Allocation in their name
    // get a receipt, the others a charge slip.
    if (n == QLatin1String("refnum"))
        return db::Value(file.contains(QLatin1String("Allocation"), Qt::CaseInsensitive) ? k.receipt : k.slip);
    if (n == QLatin1String("hospnum"))
        return db::Value(k.admissionOwner);
    // The summarized statements read the rows prepared under the user's code.
    if (n == QLatin1String("usercode") && file.startsWith(QLatin1String("SOA_Summarized"), Qt::CaseInsensitive))
        return db::Value(k.user);
    if (every.contains(n))
        return db::Value(QString());
    // The last four characters of the MM/dd/yyyy end date, so the year follows an end date given
    // on the command line.
    if (n == QLatin1String("year"))
        return db::Value(k.end.right(4));
    // Headings, names and flags that no key supplies. They are fixed, so two sweeps print the same
    // text and their documents can be compared.
    static const std::map<QString, QString> texts = {
        {"address", "12 Rizal Street"}, {"hospitaladdress", "12 Rizal Street"}, {"patientaddress", "12 Rizal Street, Quezon City"},
        {"companyaddress", "45 Ayala Avenue, Makati City"}, {"accountaddress", "45 Ayala Avenue, Makati City"},
        {"company", "KORVANE MEDICAL CENTER"}, {"companyname", "KORVANE MEDICAL CENTER"}, {"accountname", "KORVANE MEDICAL CENTER"},
        {"hospital", "KORVANE MEDICAL CENTER"}, {"hospitalname", "KORVANE MEDICAL CENTER"}, {"patientname", "DELA CRUZ, JUAN"},
        {"username", "A CLERK"}, {"preparedby", "A CLERK"}, {"collectionhead", "A COLLECTION HEAD"}, {"signatory", "A SIGNATORY"},
        {"head", "A COLLECTION HEAD"}, {"headname", "A COLLECTION HEAD"}, {"officer", "AN OFFICER"}, {"sorttype", "D"},
        {"patienttype", "A"}, {"reporttype", "A"}, {"reportorder", "A"}, {"letterhead", "N"}, {"withpf", "1"}, {"kind", "1"},
        {"withcutoff", "0"}, {"complete", "Y"}};
    if (const auto it = texts.find(n); it != texts.end())
        return db::Value(it->second);
    // A name found nowhere above gets empty text and raises no error. When a new report comes out
    // with no detail line, look here first for a parameter that needs a value.
    return db::Value(QString());
}


// The values a dialog gives a file by position, where a flag or a code chooses what it prints:
// "$S" and "$E" the period, "$EOD" its last day to the second, "$DDAY" the demo's last day of
// discharges, "$RDAY" its busiest day of receipts, "$CO" the company with the most admissions,
// "$CLS" its business class, "$ADM" the longest admission, "$HOSP" its patient, "$DOC" the
// doctor with the most fees, "$ZONE" the zone with the most barangays, "$ADDR" and "$NAME" the
// headings, "$USER" the demo user, "$YEAR" and "$QTR" today's; "i:" an int16, "f:" a double.
const std::map<QString, QStringList>& positionalValues()
{
    // The lists shared by several files. A list's order is the order of the file's parameters, so
    // inserting or removing one entry shifts every value after it. An empty entry is passed as
    // empty text.
    static const QStringList disbursement = {"$S", "$E", "", "$NAME", "i:3", "$ADDR", "A CLERK", "W", " - BOTH BANK & LOCAL", "I",
                                             "IN-PATIENT TRANSACTIONS (CASH)"};
    static const QStringList arFees = {"$S", "$E", "", "$NAME", "i:3", "$ADDR", "A CLERK", "W", " - BOTH BANK & LOCAL", "A", "AR TRANSACTIONS"};
    static const QStringList cardFees = {"$S", "$E", "", "$NAME", "i:3", "$ADDR", "A CLERK", "W", "I", "BOTH BANK & LOCAL",
                                         "IN-PATIENT TRANSACTIONS (CARD)"};
    static const QStringList checkFees = {"$S", "$E", "", "$NAME", "i:3", "$ADDR", "A CLERK", "W", "BOTH BANK & LOCAL", "I"};
    static const QStringList postedFees = {"$S", "$E", "", "$NAME", "i:3", "$ADDR", "A CLERK", "W", "", "I"};
    // Twelve values, two more than the posted list above: a code and the title follow the I.
    static const QStringList accountingFees = {"$S", "$E", "", "$NAME", "i:3", "$ADDR", "A CLERK", "W", "", "I", "CC",
                                               "IN-PATIENT TRANSACTION - CASH"};
    // The period's end is passed twice, first and last, with its start next to last.
    static const QStringList consolidatedFees = {"$E", "$NAME", " - BANK COPY", "$S", "$E"};
    static const QStringList doctorsCharges = {"", "$S", "$E", "$NAME", "$ADDR"};
    static const QStringList dailyCharges = {"", "$ADDR", "", "", "A COLLECTION HEAD", "Section Head", "$S", "$E", "A", ""};
    // The end goes in twice, as a bare date and as the same day up to its last moment.
    static const QStringList agingAsOf = {"$E", "$EOD", "", "Korvane Medical Center", "$ADDR"};
    static const QStringList signedPeriod = {"$S", "$E", "", "$NAME", "$ADDR", "A SIGNATORY", "A CLERK"};
    static const QStringList ledger = {"$S", "$E", "", "", "$NAME", "$ADDR", "", "A SIGNATORY", "A CLERK", "$USER"};
    // The end of the period is the fourth value here, not the second as in most of the lists.
    static const QStringList revenueDays = {"$S", "ALL", "A", "$E", "N"};
    static const QStringList byPeriod = {"$S", "$E", "$CLS", "$ADDR", "A BUSINESS CLASS", "A CLERK", "A COLLECTION HEAD", "$S"};
    // The same list without its eighth value, the repeated start date, for files that take seven.
    // A change to the first seven entries reaches both.
    static const QStringList byPeriod7 = byPeriod.mid(0, 7);
    static const QStringList summaryOfAccounts = {"$E", "$EOD", "", "Korvane Medical Center", "$ADDR", "$E", "A CLERK"};
    // Differs from the list above only in its third value, the busiest company in place of the
    // empty text.
    static const QStringList summaryOfCompany = {"$E", "$EOD", "$CO", "Korvane Medical Center", "$ADDR", "$E", "A CLERK"};
    // Five values common to the aging files. Each file adds three flags of its own in the table,
    // which makes eight.
    static const QStringList aging = {"$S", "$EOD", "$ADDR", "", ""};
    // These three lists differ only in the first value: empty, a business class or one company.
    // The files that use them are found on disk below.
    static const QStringList pxfAging = {"", "$S", "$E", "1"};
    static const QStringList pxfScoped = {"$CLS", "$S", "$E", "1"};
    static const QStringList pxfCompany = {"$CO", "$S", "$E", "1"};
    // Builds the value lists of the receivable movement files, whose title is last. A detailed
    // file gets eight values and the title, nine in all; a summary has a date and three empty
    // texts put before the title, thirteen in all.
    auto movement = [](const char* kind, const char* title, bool summary) {
        QStringList v{"$CO", "$S", "$E", kind, "From: $S - $E", "A COMPANY", "8 REGENCY TOWER, SAN ANTONIO", "QUEZON CITY, METRO MANILA"};
        if (summary)
            v << "January 31, 2031" << "" << "" << "";
        v << title;
        return v;
    };
    // Keys are lower-case file names, with the folder in front where a file in a subfolder needs
    // values of its own, as the veq entries do. The main function looks for the path first and for
    // the bare name second.
    static const std::map<QString, QStringList> m = {
        {"paymentreport.rpt", {"", "$ADDR", "$S", "$E", "", "", "Y", "N"}},
        {"overallcollection.rpt", {"$S", "$E", "1", "$NAME", "$ADDR", "1"}},
        {"overallcollectionsummary.rpt", {"$S", "$E", "0", "$NAME", "$ADDR", "2"}},
        {"overallcollectionbyyear.rpt", {"$S", "$E", "1", "$NAME", "$ADDR", "5"}},
        {"overallcollectionbymonth.rpt", {"$S", "$E", "0", "$NAME", "$ADDR", "1"}},
        {"reportrefund.rpt", {"", "$ADDR", "", "", "2"}},
        {"reportrefundwd.rpt", {"", "$S", "$E", "$ADDR", "", "", "1"}},
        {"openitem.rpt", {"$CO", "A", "$ADDR", "f:0.02", "f:0.25", "A COLLECTION HEAD", "Section Head", "A COMPANY", ""}},
        {"receivableledger.rpt", {"$HOSP", "P", "$ADDR", "PERSONAL", ""}},
        {"confinementbalances.rpt", {"$HOSP", "$ADDR", "DELA CRUZ, JUAN", "12 Rizal Street", "", "FALSE"}},
        {"dailyopdcharges.rpt", dailyCharges},
        {"dailyopdcharges_summary.rpt", dailyCharges},
        {"dailyopdchargesbc.rpt", dailyCharges},
        {"dailyopdchargesbc_summary.rpt", dailyCharges},
        {"accountsreceivable.rpt", {"$S", "$E", "$ADDR", "", "", "i:1"}},
        {"accountsreceivable_withpf.rpt", {"$S", "$E", "$ADDR", "", "", "i:1"}},
        {"monthlypersonalaccounts5tup.rpt", {"$S", "$E", "$ADDR", "f:5000"}},
        {"monthlypersonalaccounts5tup_cutoff.rpt", {"$S", "$E", "$ADDR", "f:5000"}},
        {"overallstatementofaccountall.rpt", {"", "$S", "$E", "J", "$ADDR", "A CLERK"}},
        {"overallstatementofaccountall_cutoff.rpt", {"", "$S", "$E", "J", "$ADDR", "A CLERK"}},
        {"summaryofaccountsagingdetails.rpt", agingAsOf},
        {"summaryofaccountsagingsummary.rpt", agingAsOf},
        {"receivabledischarges.rpt", {"$DDAY", "$DDAY"}},
        {"receivabledischarges_cutoff.rpt", {"$DDAY", "$DDAY"}},
        {"receivabledischargessummaryrpt.rpt", {"$S", "$E", "A CLERK", "AN OFFICER"}},
        {"receivabledischargessummaryrpt_cutoff.rpt", {"$S", "$E", "A CLERK", "AN OFFICER"}},
        {"scheduleofdiscounts.rpt", {"$S", "$E", "ALL", "$NAME", "$ADDR"}},
        {"summaryofdiscounts.rpt", {"$S", "$E", "ALL", "$NAME", "$ADDR"}},
        {"monthlycensus.rpt", {"$DDAY", "$DDAY", "$ADDR"}},
        {"listofpromisory.rpt", {"$S", "$E", "P", "$ADDR", "Y"}},
        {"rptdoctorsreport.rpt", disbursement},
        {"rptdoctorsreportdetails.rpt", disbursement},
        {"rptdoctorsreportgroupbyday.rpt", disbursement},
        {"rptdoctorsreport_groupbywtax.rpt", disbursement},
        {"rptdoctorsreportdetailspayroll.rpt", {"$S", "$E", "$DOC", "$NAME", "i:4", "$ADDR", "A CLERK", "W", " - BANK COPY", "I",
                                                "IN-PATIENT TRANSACTIONS (CASH)"}},
        {"rptdoctorsreportdetailsar.rpt", arFees},
        {"rptdoctorsreportar.rpt", arFees},
        {"rptdoctorsreportgroupbydayar.rpt", arFees},
        {"rptdoctorsreportar_groupbywtax.rpt", arFees},
        {"rptdoctorsreportdetails_card.rpt", cardFees},
        {"rptdoctorsreportdetails_cardbyday.rpt", cardFees},
        {"rptdoctorsreport_card.rpt", cardFees},
        {"rptdoctorsreport_card_groupbywtax.rpt", cardFees},
        {"rptdoctorsreportmbtc.rpt", {"$S", "$E", "I"}},
        {"rptdoctorsreportdetails_check.rpt", checkFees},
        {"rptdoctorsreport_checkgroupbyday.rpt", checkFees},
        {"rptdoctorsreport_check.rpt", checkFees},
        {"rptdoctorsreport_check_groupbywtax.rpt", checkFees},
        {"rptdoctorsreportdetailsposted.rpt", postedFees},
        {"rptdoctorsreportposted.rpt", postedFees},
        {"rptdoctorsreport_ar_posted.rpt", accountingFees},
        {"rptdoctorsreport_ar_posted_details.rpt", accountingFees},
        {"rptdoctorsreport_ar_posted_groupbywtax.rpt", accountingFees},
        {"rptdoctorsreport_ar_posted_details_groupbywtax.rpt", accountingFees},
        {"rptdoctorsreport_acctng_consolidated.rpt", consolidatedFees},
        {"rptdoctorsreport_acctng_consolidated_wtax.rpt", consolidatedFees},
        {"rptdoctorsreport_acctng_consolidated_details.rpt", consolidatedFees},
        {"rptdoctorsreport_acctng_consolidated_details_wtax.rpt", consolidatedFees},
        {"doctorsreport.rpt", doctorsCharges},
        {"doctorsreport_wbalances.rpt", doctorsCharges},
        {"doctorsreportdetailed.rpt", doctorsCharges},
        {"doctorsreportdetailed_wbalances.rpt", doctorsCharges},
        {"doctorspayment.rpt", {"", "$S", "$E", "1", "", ""}},
        {"doctorspaymentdetail.rpt", {"", "$S", "$E", "2", "", ""}},
        {"doctorspaymentsummary.rpt", {"", "$S", "$E", "2", "", ""}},
        {"doctorsreferraldiscountreportsummary.rpt", {"$S", "$E", "", "1"}},
        {"doctorsreferraldiscountreportdetailed.rpt", {"$S", "$E", "1", ""}},
        {"medicalfeecollection.rpt", {"$S", "$E", "$ADDR", "DR. A CERTIFIER", "CHIEF", "A HEAD", "HEAD, CREDIT AND COLLECTION", "ALL",
                                      "ALL USERS", "7", ""}},
        {"aging_ver2.rpt", aging + QStringList{"0", "0", "0"}},
        {"agingwadd_ver2.rpt", aging + QStringList{"1", "0", "0"}},
        {"aging_pf_ver2.rpt", aging + QStringList{"1", "0", "0"}},
        {"aging_wadd_ver2_pfnew.rpt", aging + QStringList{"1", "0", "1"}},
        {"agingsummary_ver2.rpt", aging + QStringList{"0", "0", "$USER"}},
        {"agingsummary_pf_ver2.rpt", aging + QStringList{"0", "0", "$USER"}},
        {"veq/aging.rpt", aging + QStringList{"1", "0", "0"}},
        {"veq/agingsummary.rpt", aging + QStringList{"1", "0", "$USER"}},
        {"agingbyyear.rpt", {"$S", "$E", "", "", "$ADDR", "A CLERK"}},
        {"summaryofpatientwithdiagnosis.rpt", {"$S", "$E", "$ADDR", "", "", "c:1000"}},
        {"paymentsummaryreport.rpt", {"$RDAY", "$ADDR"}},
        {"dailycollection.rpt", {"$RDAY", "$ADDR"}},
        {"breakdownanalysis.rpt", {"$RDAY", "$ADDR"}},
        {"yearendcomparativereport.rpt", {"$USER", "$E", "i:0", "i:0", "Korvane Medical Center", "$ADDR"}},
        {"velkqapart1.rpt", {"$DDAY"}},
        {"velkqapart2.rpt", {"$E"}},
        {"qa_summaryofaccountaging.rpt", {"$E", "Korvane Medical Center", "$ADDR"}},
        {"summaryofaccounts.rpt", summaryOfAccounts},
        {"summaryofaccountscompany.rpt", summaryOfCompany},
        {"summaryofaccountscompanypfpayment.rpt", summaryOfCompany},
        {"agingspecification.rpt", {"$CLS", "$S", "$E", "3"}},
        {"agingspecification_summary.rpt", {"$CLS", "$S", "$E", "3", ""}},
        {"listdoctors.rpt", {"", "1", "1", "1", "4", "$ADDR", ""}},
        {"listdoctors_active.rpt", {"", "1", "1", "1", "4", "$ADDR", ""}},
        {"listdoctors_inactive.rpt", {"", "1", "1", "1", "4", "$ADDR", ""}},
        {"wtaxquarter.rpt", {"i:$YEAR", "i:$QTR", "Korvane Medical Center", "$ADDR"}},
        {"unpaidbills_byperiod.rpt", byPeriod},
        {"unpaidbills_byperiodconsolidated.rpt", byPeriod},
        {"unpaidbills_byperiod_veq.rpt", byPeriod7},
        {"unpaidbills_companysummaryconsolidated_classveq.rpt", byPeriod7},
        {"unpaidbills_companysummaryconsolidated_perclass.rpt", byPeriod7},
        {"postedtransactions.rpt", {"$S", "$E", "", "", "A", "$ADDR", ""}},
        {"refundvouchersummary.rpt", {"$S", "$E", "", "A", "A", "Excess of Hospital Payment"}},
        {"collectorsassignedarea.rpt", {"$S", "$E", "$ZONE", "f:0", "$ADDR"}},
        {"transactionreportbyrevenue.rpt", {"$S", "$E", "$ADDR", "N", "", "", "", ""}},
        {"transactionreportbyrevenue_summary.rpt", {"$S", "$E", "$ADDR", "Y", "", "", "", ""}},
        {"subsidiaryledgerunpaid.rpt", {"$S", "$E", "$CO", "$NAME", "$ADDR", "A COMPANY", "45 Ayala Avenue, Makati City"}},
        {"subsidiaryledgerfullpaid.rpt", {"$S", "$E", "$CO", "$NAME", "$ADDR", "A COMPANY", "45 Ayala Avenue, Makati City"}},
        {"employees.rpt", {"$E", "EMP", "HOSPITAL EMPLOYEES", "$ADDR"}},
        {"employees_all.rpt", {"$E", "", "$ADDR"}},
        {"unpaidbillsmonthlysummary.rpt", {"$S", "$E", "$ADDR", "f:1500.25", "A CLERK"}},
        {"accountsreceivabledetail.rpt", {"$S", "$E", "", "$ADDR", "i:3"}},
        {"accountsreceivabledetail_withpf.rpt", {"$S", "$E", "", "$ADDR", "i:3"}},
        {"companypaymentdetailed.rpt", {"$S", "$E", "", "i:0"}},
        {"companypaymentsummary.rpt", {"$S", "$E", "", "i:1"}},
        {"healthcare.rpt", {"$S", "$E", "", "", "f:20000"}},
        {"rptarcollectionsummary.rpt", {"$S", "$E", "", "$NAME"}},
        {"rptarcollectiondetailed.rpt", {"$S", "$E", "", "$NAME"}},
        {"hmodetailedaccountreceivablereport.rpt", signedPeriod},
        {"hmoaccountreceivablesummary.rpt", {"$S", "$E", "", "", "$NAME", "$ADDR", "A SIGNATORY", "A CLERK"}},
        {"untransmittedaccountssummary.rpt", signedPeriod},
        {"untransmittedaccountsdetailed.rpt", signedPeriod},
        {"accountledgerreport.rpt", ledger},
        {"accountledgerreport_transdate.rpt", ledger},
        {"doctorsallocatedpayment.rpt", signedPeriod},
        {"receivablemovementsummaryall.rpt", movement("2", "Over-all Statement of Accounts (Summary)", true)},
        {"receivablemovementsummarycredit.rpt", movement("3", "Summary Of Overpayments (PHIC/Company)", true)},
        {"receivablemovementsummaryallwithoutpf.rpt", movement("5", "Over-all Statement of Accounts (Summary)", true)},
        {"receivablemovementdetailedall.rpt", movement("7", "Medicare Underpayment (Detailed)", false)},
        {"dailyrevenuecharges.rpt", revenueDays},
        {"dailyrevenuechargesgross.rpt", revenueDays},
        {"dailyrevenuechargesoc.rpt", revenueDays},
        {"dailyrevenuechargesgrossoc.rpt", revenueDays},
        {"dailyrevenuechargessummary.rpt", revenueDays},
        {"dailyrevenuechargessummarygross.rpt", revenueDays},
    };
    // Built once, on the first call, from the table above and the folder's contents. A root folder
    // changed after that call would not be noticed, which is why the options are read before.
    static std::map<QString, QStringList> all = [&] {
        std::map<QString, QStringList> a = m;
        // PXF's agings: the personal accounts, a business class, or the busiest company.
        QDirIterator pxf(sweepRoot() + QStringLiteral("/PXF"), {QStringLiteral("aging*_PXF.rpt")}, QDir::Files);
        while (pxf.hasNext()) {
            // Stored under the bare lower-case name, without the PXF folder, so these files are
            // found by the second lookup in the main function. An entry of the same name in the
            // fixed table would be replaced.
            const QString name = QFileInfo(pxf.next()).fileName().toLower();
            a[name] = name.startsWith(QLatin1String("agingcompany"))         ? pxfCompany
                      : name.startsWith(QLatin1String("agingspecification")) ? pxfScoped
                                                                             : pxfAging;
        }
        return a;
    }();
    return all;
}

// Turns one entry of the lists into a value: the keys are replaced first, wherever they stand in
// the text, then a prefix picks the type. In a third quarter "i:$QTR" becomes "i:3" and then the
// int16 3, while "From: $S - $E" stays text with both dates in it.
db::Value positional(const SweepKeys& k, QString token)
{
    // The year and quarter come from the demo's today and not from the period's end. The quarter
    // is whole-number division: month 8 gives (8 - 1) / 3 + 1 = 3, and month 12 gives 4.
    const QDate today = QDate::fromString(k.today, QStringLiteral("MM/dd/yyyy"));
    const std::vector<std::pair<QString, QString>> keys = {
        {"$EOD", k.endOfDay}, {"$S", k.start}, {"$E", k.end}, {"$DDAY", k.dischargeDay}, {"$RDAY", k.receiptDay}, {"$CO", k.company},
        {"$CLS", k.businessClass}, {"$ADM", k.admission}, {"$HOSP", k.admissionOwner}, {"$DOC", k.doctor}, {"$ZONE", k.zone},
        {"$ADDR", "12 Rizal Street"}, {"$NAME", "KORVANE MEDICAL CENTER"}, {"$USER", k.user},
        {"$YEAR", QString::number(today.year())}, {"$QTR", QString::number((today.month() - 1) / 3 + 1)}};
    // Longest first: "$EOD" before "$E".
    for (const auto& [key, value] : keys)
        token.replace(key, value);
    // Tested after the replacement, because the number may itself have been a key. Text that
    // merely starts with one of these prefixes would be turned into a number too.
    if (token.startsWith(QLatin1String("i:")))
        return db::Value(std::int16_t(token.mid(2).toInt()));
    if (token.startsWith(QLatin1String("f:")))
        return db::Value(token.mid(2).toDouble());
    if (token.startsWith(QLatin1String("c:")))
        return db::Value(db::Currency::fromWhole(token.mid(2).toLongLong()));
    return db::Value(token);
}

// Files whose values the dialogs give by position rather than as their names say.
using Values = std::function<std::vector<db::Value>(const SweepKeys&)>;
// The statements a dialog runs just before it opens the file.
using Preparation = std::function<QStringList(const SweepKeys&)>;

// What a file needs beyond the tables. Without values, the file falls back to the table by
// position and then to its parameter names; without a preparation, nothing runs before it is
// opened. Either can be present alone.
struct Request {
    std::optional<Values> values;
    std::optional<Preparation> prepare;
};

// The special requests by bare lower-case file name. The functions only hold the recipe: the main
// function calls them with the keys when a file's turn comes, so dates changed on the command line
// are taken into account.
std::map<QString, Request> sweepRequests()
{
    std::map<QString, Request> r;
    // Captured by copy in the functions below. They are called long after this function has
    // returned, so a reference to these two would dangle.
    const db::Value address(QStringLiteral("12 Rizal Street")), name(QStringLiteral("KORVANE MEDICAL CENTER"));
    // The unpaid bills read what the procedure left for the connection.
    for (const char* f : {"unpaidbills.rpt", "unpaidbills_sortedbypxname.rpt", "unpaidbills_nonegativeamounts.rpt",
                          "unpaidbills_nonegativeamountssortedbypxname.rpt"})
        r[QLatin1String(f)] = {Values([=](const SweepKeys&) {
                                   // Seven values in the order of the file's parameters, with the
                                   // rate as a double and the rest as text.
                                   return std::vector<db::Value>{address, db::Value("A SIGNATORY"), db::Value(""), db::Value("A TITLE"),
                                                                 db::Value("MAKATI CITY"), db::Value(0.02), db::Value("A CLERK")};
                               }),
                               Preparation([](const SweepKeys&) { return QStringList{QStringLiteral("Billing..sp_Velk_RepUnpaidBills '', 'A'")}; })};
    r[QStringLiteral("receivableschedule_patient.rpt")] = {
        Values([=](const SweepKeys& k) {
            // The user code stands both here and in the statement below, so the file asks for the
            // rows that were prepared under that code. The period's end is passed twice in both
            // places.
            return std::vector<db::Value>{db::Value(k.start), db::Value(k.end), db::Value(k.end), db::Value(k.user), name, address};
        }),
        Preparation([](const SweepKeys& k) {
            return QStringList{QStringLiteral("BILLING..sp_VELK_Load_ReceivableSchedule_Cutoff_Current '%1', '%2','%3','%4'")
                                   .arg(k.start, k.end, k.end, k.user)};
        })};
    r[QStringLiteral("receivabledischarges_ktvprooflist.rpt")] = {
        Values([](const SweepKeys& k) { return std::vector<db::Value>{db::Value(k.dischargeDay), db::Value(k.dischargeDay), db::Value(k.user)}; }),
        Preparation([](const SweepKeys& k) {
            // One day serves as both ends of the range, through the repeated first marker. The
            // file is given that same day twice and the same user.
            return QStringList{QStringLiteral("Billing..DichargeProoflist_DumpData '%1', '%1','%2'").arg(k.dischargeDay, k.user)};
        })};
    r[QStringLiteral("summaryofaccountscompanybeginbal_withdumptable.rpt")] = {
        Values([=](const SweepKeys& k) {
            return std::vector<db::Value>{name, address, db::Value(k.end), db::Value("A CLERK"), db::Value(k.user), db::Value(k.endOfDay)};
        }),
        Preparation([](const SweepKeys& k) {
            // The date, its last moment and the user must agree with the file's values above, or
            // the file would ask for something other than what was dumped.
            return QStringList{QStringLiteral("Billing..sp_VELK_SummaryOfAccounts_Balance_DumpTable '%1', '%2', '', '%3'")
                                   .arg(k.end, k.endOfDay, k.user)};
        })};
    r[QStringLiteral("arsummaryreport.rpt")] = {
        Values([=](const SweepKeys& k) {
            return std::vector<db::Value>{db::Value(k.user), db::Value(k.end), db::Value(""), db::Value(std::int16_t(1)),
                                          db::Value("Korvane Medical Center"), address};
        }),
        Preparation([](const SweepKeys& k) {
            return QStringList{QStringLiteral("Billing..VELK_GenerateARSummaryReport '%1', '%2', 1").arg(k.end, k.user)};
        })};
    r[QStringLiteral("consolidatedarpatients.rpt")] = {
        std::nullopt, Preparation([](const SweepKeys& k) {
            // No values are given here, so they are found by name. A hospnum parameter then gets
            // the same patient number that the statement is run for.
            return QStringList{QStringLiteral("Billing..sp_Velk_RepConsolidatedPatientsAR '%1'").arg(k.admissionOwner)};
        })};
    r[QStringLiteral("subjectforinterestcharging.rpt")] = {
        Values([=](const SweepKeys& k) {
            // The RPT here and the RPT in the statement below are the same mark and must be
            // changed together.
            return std::vector<db::Value>{db::Value("RPT"), db::Value(2.0), db::Value("Korvane Medical Center"), address,
                                          db::Value("PERSONAL"), db::Value("PERSONAL"), db::Value(k.start), db::Value(k.end), db::Value("2")};
        }),
        Preparation([](const SweepKeys& k) {
            // The time is written into the statement after the end date, so the range takes in the
            // whole last day.
            return QStringList{QStringLiteral("Billing..VELK_InsertUnpaidBills 'PERSONAL', 'RPT', '%1', '%2 23:59:59.99'").arg(k.start, k.end)};
        })};
    // The bank files print what the remittance procedure of their tab left.
    for (const auto& [file, suffix] : std::vector<std::pair<const char*, const char*>>{{"diskstringreport.rpt", ""},
                                                                                       {"diskstringreportcard.rpt", "_Card"},
                                                                                       {"diskstringreportop.rpt", "_OP"},
                                                                                       {"diskstringreportcash.rpt", "_Cash"},
                                                                                       {"diskstringreportar.rpt", "_AR"}}) {
        // The suffix completes the procedure's name: "_Card" makes
        // sp_Report_BankRemittance_Disk_Card, and the empty one leaves the plain name. It is
        // copied into the function, since the loop's variables are gone when it is called.
        const QString s = QLatin1String(suffix);
        r[QLatin1String(file)].prepare = Preparation([s](const SweepKeys& k) {
            return QStringList{QStringLiteral("Billing..sp_Report_BankRemittance_Disk%1 '%2', '%3'").arg(s, k.start, k.end)};
        });
    }
    // The summarized statements read the rows the statement procedure left for the user.
    QDirIterator soa(sweepRoot(), {QStringLiteral("SOA_Summarized*.rpt")}, QDir::Files, QDirIterator::Subdirectories);
    // The files are looked up on disk, so a new one with this name pattern gets its preparation
    // without an entry here. The root folder must already be set.
    while (soa.hasNext())
        r[QFileInfo(soa.next()).fileName().toLower()].prepare = Preparation([](const SweepKeys& k) {
            // The rows are stored under the demo user, the same code that the name lookup gives
            // these files for their usercode parameter.
            return QStringList{QStringLiteral("BILLING..sp_VELK_LoadSOA '%1','','Y','%2'").arg(k.admission, k.user)};
        });
    // The one-company aging reads the rows its recompute left for the company.
    r[QStringLiteral("aging.rpt")].prepare = Preparation([](const SweepKeys& k) {
        // Recomputed for the busiest company. The file's own account parameter starts out empty by
        // name and becomes this same company when the main function tries again after a first run
        // without detail lines.
        return QStringList{QStringLiteral("Billing..sp_BILLING_RepAgingRecompute_ByAccount '%1', '%2', '%3'").arg(k.start, k.end, k.company)};
    });
    return r;
}

// One line of the final table. The preparation is already contained in the wall and CPU times, so
// the figures must not be added together. A file that fails before its medians are taken keeps
// zero times and has its error in the note.
struct Outcome {
    QString file;
    double wall = 0, cpu = 0, prep = 0;
    int pages = 0, rows = 0;
    bool complete = true, prepared = false, parts = false;
    QString note;
};

// Counts the detail rows on the pages laid out so far. Only those with run 0 count. Zero is what
// makes the main function try again with the busiest key.
int detailRows(const report::Document& doc)
{
    int n = 0;
    for (const auto& page : doc.pages)
        for (const auto& row : page.rows)
            n += row.detail && row.run == 0 ? 1 : 0;
    return n;
}

// The figures of a single pass; several of them are reduced to one outcome by their medians.
struct Run {
    double wall = 0, cpu = 0, prep = 0;
    int pages = 0, rows = 0;
    bool complete = true;
};

// The statements the server ran slower than a threshold, while a file's first page is read.
struct SlowStatements {
    // A negative threshold switches the tracing off. Zero is a valid value and records every
    // statement.
    double thresholdMs = -1;
    std::vector<std::pair<double, QString>> seen;

    // Static because SQLite calls a plain C function; the object comes back through the pointer
    // that was registered with it. Only the profile event is asked for, and for that one the last
    // argument points to the elapsed nanoseconds: 2,500,000 becomes 2.5 ms.
    static int profile(unsigned type, void* self, void* stmt, void* ns)
    {
        auto* s = static_cast<SlowStatements*>(self);
        const double ms = double(*static_cast<sqlite3_int64*>(ns)) / 1e6;
        if (type == SQLITE_TRACE_PROFILE && ms >= s->thresholdMs) {
            // The text has the bound values filled in, so it can be explained later on its own.
            // SQLite allocates it, and it must go back through sqlite3_free once it has been
            // copied.
            char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt));
            s->seen.emplace_back(ms, QString::fromUtf8(sql));
            sqlite3_free(sql);
        }
        return 0;
    }
    // Registers the address of this object, which must therefore neither move nor die while the
    // connection can still run statements.
    void watch(sqlite3* h)
    {
        if (thresholdMs >= 0)
            sqlite3_trace_v2(h, SQLITE_TRACE_PROFILE, &SlowStatements::profile, this);
    }
    // Each statement, its time and its plan; then forgets them.
    void print(sqlite3* h, const QString& file)
    {
        if (thresholdMs < 0)
            return;
        // Tracing is off while the plans are read. Otherwise the explaining statements would be
        // recorded too, and adding to the list during the loop over it would invalidate the loop.
        sqlite3_trace_v2(h, 0, nullptr, nullptr);
        for (const auto& [ms, sql] : seen) {
            std::fprintf(stderr, "--- %s: %.1f ms\n%s\n", qPrintable(file), ms, qPrintable(sql));
            sqlite3_stmt* plan = nullptr;
            // A statement that cannot be explained is printed without a plan. The pointer then
            // stays null, which sqlite3_finalize accepts. Columns 0, 1 and 3 are the step's
            // number, its parent and its description, so the tree can be rebuilt from the pairs.
            if (sqlite3_prepare_v2(h, ("EXPLAIN QUERY PLAN " + sql).toUtf8().constData(), -1, &plan, nullptr) == SQLITE_OK)
                while (sqlite3_step(plan) == SQLITE_ROW)
                    std::fprintf(stderr, "  plan %d<%d: %s\n", sqlite3_column_int(plan, 0), sqlite3_column_int(plan, 1),
                                 reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
            sqlite3_finalize(plan);
        }
        seen.clear();
        // Switched on again for the next file, which starts with an empty list.
        watch(h);
    }
};

using SubValues = std::map<QString, std::vector<db::Value>>;

// The file opened as the viewer opens it, with the request's values.
std::unique_ptr<report::Report> openAsViewer(db::Connection& c, const QString& path, const std::vector<db::Value>& values,
                                             const SubValues& subValues)
{
    // The steps are kept in one place so that the timed runs and the text output open a file
    // alike. Each subreport has its tables relocated and its own values set, and the connection is
    // attached after all of that.
    auto r = report::Report::open(path);
    r->setHeadings(QStringLiteral("KORVANE MEDICAL CENTER"), QStringLiteral("12 Rizal Street"));
    r->relocateTables();
    r->setParameters(values);
    for (const auto& [name, v] : subValues) {
        auto& sub = r->openSubreport(name);
        sub.relocateTables();
        sub.setParameters(v);
    }
    r->setConnection(&c);
    return r;
}

// One complete wait from the beginning: preparation, opening, reading and the first page. Nothing
// is carried over from the previous run except the connection and what the database itself keeps.
// An error in any step leaves by exception, with no partial figures.
Run runOnce(db::Connection& c, const QString& path, const std::vector<db::Value>& values,
            const std::map<QString, std::vector<db::Value>>& subValues, const QStringList& prepare)
{
    Run out;
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = cpuMs();
    for (const QString& s : prepare)
        c.execute(s);
    // Read from the same running clock, which is not restarted, so the preparation is part of the
    // wall time: 120 ms here and 400 ms at the end mean 280 ms for the report itself.
    out.prep = double(wall.nsecsElapsed()) / 1e6;
    auto r = openAsViewer(c, path, values, subValues);
    const auto doc = r->startDocument();
    // Taken right after the start, so it tells how many pages were ready when the first could be
    // shown, not how many the document will have.
    out.pages = doc->finishedPages();
    (void)doc->pageText(0);
    // The clock stops after the first page's text has been fetched and before the rows are
    // counted, so the counting does not burden the figure.
    out.wall = double(wall.nsecsElapsed()) / 1e6;
    out.cpu = cpuMs() - cpu0;
    out.rows = detailRows(*doc);
    out.complete = doc->complete;
    return out;
}

// The middle value after sorting a copy. 400, 450 and 900 give 450; with an even count the upper
// of the two middle ones is taken, so 400 and 900 give 900. An empty list gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The path below the root, which tells apart files of the same name in different folders and reads
// the same when another root is compared.
QString relativeName(const QString& path) { return QDir(sweepRoot()).relativeFilePath(path); }

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which settles on its platform while it is being
    // built.
    bench::useOffscreenPlatform();
    QGuiApplication app(argc, argv);
    int patients = 100000, runs = 3;
    QStringList only;
    QString out = QStringLiteral("first_page_sweep.txt"), textDir, start, end, account, ptype;
    SlowStatements slow;
    // Each number passed to mid is the length of the option's own text, so both change together.
    // An unknown option is passed over without a message. At least one run is kept, and the root
    // folder is set here, before anything lists its files.
    for (const QString& a : app.arguments().mid(1)) {
        if (a.startsWith(QLatin1String("--patients=")))
            patients = a.mid(11).toInt();
        else if (a.startsWith(QLatin1String("--runs=")))
            runs = std::max(1, a.mid(7).toInt());
        else if (a.startsWith(QLatin1String("--only=")))
            only = a.mid(7).split(QLatin1Char(','), Qt::SkipEmptyParts);
        else if (a.startsWith(QLatin1String("--out=")))
            out = a.mid(6);
        else if (a.startsWith(QLatin1String("--root=")))
            sweepRootFolder() = a.mid(7);
        else if (a.startsWith(QLatin1String("--text=")))
            textDir = a.mid(7);
        else if (a.startsWith(QLatin1String("--start=")))
            start = a.mid(8);
        else if (a.startsWith(QLatin1String("--end=")))
            end = a.mid(6);
        else if (a.startsWith(QLatin1String("--account=")))
            account = a.mid(10);
        else if (a.startsWith(QLatin1String("--ptype=")))
            ptype = a.mid(8);
        else if (a.startsWith(QLatin1String("--trace=")))
            slow.thresholdMs = a.mid(8).toDouble();
    }
    // The order of these declarations matters at the end: the connection goes first, then the
    // server, and the folder with the database last. The statement recorder is declared earlier
    // still, so it outlives the server that calls it.
    QTemporaryDir dir;
    const auto srv = bench::openDemoCopy(dir, patients);
    server::EmbeddedConnection c(srv);
    // Read before the tracing is switched on, so the key queries do not appear among the slow
    // statements of the first file.
    SweepKeys keys = sweepKeys(*srv);
    slow.watch(srv->handle());
    if (!start.isEmpty())
        keys.start = start;
    if (!end.isEmpty()) {
        // The end of day is derived from the end date and must follow it. The keys stay those of
        // the whole demo; they are not chosen again for the new period.
        keys.end = end;
        keys.endOfDay = end + QStringLiteral(" 23:59:59.99");
    }
    std::fprintf(stderr, "period %s - %s, admission %s, company %s, doctor %s\n", qPrintable(keys.start), qPrintable(keys.end),
                 qPrintable(keys.admission), qPrintable(keys.company), qPrintable(keys.doctor));
    const auto requests = sweepRequests();
    if (!textDir.isEmpty())
        QDir().mkpath(textDir);

    QStringList files;
    QDirIterator it(sweepRoot(), {QStringLiteral("*.rpt")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // A fixed order, whatever order the folder lists its files in, so the progress lines of two
    // sweeps can be laid side by side.
    files.sort();

    std::vector<Outcome> outcomes;
    for (const QString& path : files) {
        const QString file = QFileInfo(path).fileName();
        // Any one of the given texts is enough, in any case and anywhere in the relative path, so
        // a folder's name selects the files in it.
        if (!only.isEmpty() && std::none_of(only.begin(), only.end(), [&](const QString& o) {
                return relativeName(path).contains(o, Qt::CaseInsensitive);
            }))
            continue;
        Outcome o;
        o.file = relativeName(path);
        try {
            // Opened once outside the timing, only for its definition: the parameters, the
            // subreports and whether it is read in parts. The runs open the file again.
            const auto parsed = report::Report::open(path);
            const auto req = requests.find(file.toLower());
            std::vector<db::Value> values;
            // A reference to the one static table, so the two lookups and the comparisons with its
            // end refer to the same map.
            const auto& table = positionalValues();
            auto pos = table.find(o.file.toLower());
            if (pos == table.end())
                pos = table.find(file.toLower());
            // A request's own values win over the table by position, and the names are used only
            // when neither has the file. A request that only prepares does not stop the other two
            // from being consulted.
            if (req != requests.end() && req->second.values)
                values = (*req->second.values)(keys);
            else if (pos != table.end())
                for (const QString& token : pos->second)
                    values.push_back(positional(keys, token));
            else
                for (const auto& p : parsed->definition().params)
                    values.push_back(byName(keys, file, p));
            // Another request: the account or patient type where the file leaves it open.
            for (size_t i = 0; i < parsed->definition().params.size() && i < values.size(); ++i) {
                const QString n = parsed->definition().params[i].name.toLower();
                const bool accountParam = n == QLatin1String("account") || n == QLatin1String("accountnum") ||
                                          n == QLatin1String("accountcode") || n == QLatin1String("companycode");
                if (!account.isEmpty() && accountParam && values[i].text().isEmpty())
                    values[i] = db::Value(account);
                if (!ptype.isEmpty() && n == QLatin1String("patienttype"))
                    values[i] = db::Value(ptype);
            }
            // A subreport's parameter named as one of the report's own takes what the report was
            // given (the dialogs pass one company to both); the others go by their names.
            const auto& mainParams = parsed->definition().params;
            // The values by subreport name, as the opening step expects them. Names are compared
            // without regard to case, and an empty value of the report does not count as shared:
            // the parameter then goes through the name lookup under the main file's name.
            std::map<QString, std::vector<db::Value>> subValues;
            for (const auto& sub : parsed->definition().subreports) {
                std::vector<db::Value> sv;
                for (const auto& p : sub->params) {
                    std::optional<db::Value> shared;
                    for (size_t i = 0; i < mainParams.size() && i < values.size(); ++i)
                        if (mainParams[i].name.compare(p.name, Qt::CaseInsensitive) == 0 && !values[i].text().isEmpty())
                            shared = values[i];
                    sv.push_back(shared ? *shared : byName(keys, file, p));
                }
                subValues[sub->name] = sv;
            }
            QStringList prepare;
            if (req != requests.end() && req->second.prepare) {
                prepare = (*req->second.prepare)(keys);
                o.prepared = true;
            }
            // This pass is also the first of the measurements, unless the busiest key replaces it
            // below.
            Run first = runOnce(c, path, values, subValues, prepare);
            // Where every account prints nothing, the clerk would name the busiest one.
            if (first.rows == 0 && !(req != requests.end() && req->second.values) && pos == table.end()) {
                bool changed = false;
                for (size_t i = 0; i < parsed->definition().params.size() && i < values.size(); ++i) {
                    const QString n = parsed->definition().params[i].name.toLower();
                    if (values[i].text().isEmpty() && (n.startsWith(QLatin1String("account")) || n == QLatin1String("companycode"))) {
                        values[i] = db::Value(keys.company);
                        changed = true;
                    } else if (values[i].text().isEmpty() && n.startsWith(QLatin1String("doctor"))) {
                        values[i] = db::Value(keys.doctor);
                        changed = true;
                    }
                }
                if (changed) {
                    // The empty pass is thrown away and not averaged in, as a report without rows
                    // would be faster than the one the clerk waits for.
                    first = runOnce(c, path, values, subValues, prepare);
                    o.note = QStringLiteral("busiest key");
                }
            }
            std::vector<double> walls{first.wall}, cpus{first.cpu}, preps{first.prep};
            // Slow files once more only: their figure is what matters, and the sweep must end.
            const int more = first.wall > 20000 ? 0 : runs - 1;
            Run last = first;
            for (int i = 0; i < more; ++i) {
                last = runOnce(c, path, values, subValues, prepare);
                walls.push_back(last.wall);
                cpus.push_back(last.cpu);
                preps.push_back(last.prep);
            }
            // Each median is taken on its own, so the three times may come from different runs.
            // Pages, rows and completeness are those of the last run.
            o.wall = median(walls);
            o.cpu = median(cpus);
            o.prep = median(preps);
            o.pages = last.pages;
            o.rows = last.rows;
            o.complete = last.complete;
            // Printed after the timed runs, so neither the output nor the explaining is in the
            // figures. A statement that was slow in each of three runs appears three times.
            slow.print(srv->handle(), o.file);
            o.parts = parsed->definition().parts.has_value();
            if (!textDir.isEmpty()) {
                // The whole document, as the viewer has it once every part is read.
                auto r = openAsViewer(c, path, values, subValues);
                for (const QString& st : prepare)
                    c.execute(st);
                // The folder separators become underscores, so all the texts lie in one folder and
                // files of the same name stay apart: veq/Aging.rpt is written as
                // veq_Aging.rpt.txt.
                QString flat = o.file;
                QFile text(QDir(textDir).filePath(flat.replace(QLatin1Char('/'), QLatin1Char('_')) + QStringLiteral(".txt")));
                // Read as the viewer reads it: part by part where the file has parts.
                const auto doc = r->startDocument();
                // The call does the work and tells whether there is more, so the empty body is
                // intended. The text is written only once it returns false.
                while (r->layoutMore()) {
                }
                if (text.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    text.write(testsupport::documentText(*doc).toUtf8());
            }
            // Added to a note that is already there, as in "busiest key; no detail line", because
            // such a file's time says little about a real request.
            if (o.rows == 0)
                o.note += (o.note.isEmpty() ? "" : "; ") + QStringLiteral("no detail line");
        } catch (const db::Error& e) {
            // A failing file becomes a line in the table and the sweep goes on. The message is cut
            // to 160 characters and its line breaks are folded into spaces, so the table keeps one
            // line a file.
            o.note = QStringLiteral("error: ") + e.description().left(160).simplified();
        } catch (const std::exception& e) {
            o.note = QStringLiteral("error: ") + QString::fromUtf8(e.what()).left(160).simplified();
        }
        // Progress on the error stream while the sweep runs; the table itself is written only at
        // the end.
        std::fprintf(stderr, "%8.0f ms  %s %s\n", o.wall, qPrintable(o.file), qPrintable(o.note));
        outcomes.push_back(o);
    }
    // The slowest come first. A file that failed before it was measured has a time of 0 and so
    // ends up at the bottom.
    std::sort(outcomes.begin(), outcomes.end(), [](const Outcome& a, const Outcome& b) { return a.wall > b.wall; });

    QFile f(out);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    QTextStream t(&f);
    int under = 0;
    // An error has to be ruled out by its note, because its time of 0 would otherwise count as
    // under 500 ms.
    for (const Outcome& o : outcomes)
        under += o.wall <= 500 && !o.note.startsWith(QLatin1String("error")) ? 1 : 0;
    t << "First page of every shipped report, " << patients << "-patient demo, period " << keys.start << " - " << keys.end
      << ", " << runs << " run(s) each (median)\n";
    t << outcomes.size() << " files, " << under << " at or under 500 ms\n";
    t << "prepared: the dialog's work-table statement runs first and is included (prep column)\n\n";
    // A negative width aligns to the left and a positive one to the right. The widths are repeated
    // for the rows below, so a column must be changed in both places.
    t << QStringLiteral("%1 %2 %3 %4 %5 %6  %7\n")
             .arg(QStringLiteral("file"), -62)
             .arg(QStringLiteral("wall ms"), 9)
             .arg(QStringLiteral("cpu ms"), 9)
             .arg(QStringLiteral("prep ms"), 9)
             .arg(QStringLiteral("pages"), 6)
             .arg(QStringLiteral("rows"), 6)
             .arg(QStringLiteral("note"));
    for (const Outcome& o : outcomes) {
        QString note = o.note;
        // Remarks are put in front one after another, so a file with all of them reads "parts;
        // prepared; busiest key".
        if (o.prepared)
            note = QStringLiteral("prepared") + (note.isEmpty() ? QString() : QStringLiteral("; ") + note);
        // Pages still to come: read in parts, or laid out after the first page from rows read whole.
        if (!o.complete)
            note = (o.parts ? QStringLiteral("parts") : QStringLiteral("more pages after")) +
                   (note.isEmpty() ? QString() : QStringLiteral("; ") + note);
        // Files without a preparation show a dash in the prep column, which keeps them apart from
        // a preparation that took less than half a millisecond and rounds to 0.
        t << QStringLiteral("%1 %2 %3 %4 %5 %6  %7\n")
                 .arg(o.file, -62)
                 .arg(o.wall, 9, 'f', 0)
                 .arg(o.cpu, 9, 'f', 0)
                 .arg(o.prepared ? QString::number(o.prep, 'f', 0) : QStringLiteral("-"), 9)
                 .arg(o.pages, 6)
                 .arg(o.rows, 6)
                 .arg(note);
    }
    std::fprintf(stderr, "written %s\n", qPrintable(out));
    return 0;
}
