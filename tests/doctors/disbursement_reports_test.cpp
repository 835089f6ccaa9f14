// The report views of the disbursement window: the file each view opens from the window's options
// and the values of its parameter fields by position.
#include "doctors/disbursement_reports.h"
#include <gtest/gtest.h>

namespace {

using namespace doctors;

// The three periods differ so that a view reading the wrong pair of dates is caught: March for the
// main options, February for card and January for check. What is not set here keeps its default,
// and the tables rely on those defaults for the in-patient type, the local copy and the detailed
// layouts.
DisbursementOptions base()
{
    DisbursementOptions o;
    o.start = QDate(2026, 3, 1);
    o.end = QDate(2026, 3, 15);
    o.cardStart = QDate(2026, 2, 1);
    o.cardEnd = QDate(2026, 2, 28);
    o.checkStart = QDate(2026, 1, 1);
    o.checkEnd = QDate(2026, 1, 31);
    o.hospitalName = QStringLiteral("KTV MEDICAL CENTER");
    o.hospitalAddress = QStringLiteral("1 MAIN ST");
    o.userName = QStringLiteral("ANA REYES");
    return o;
}

// Turns the values into text so that whole lists can be compared at once. The conversion hides a
// value's type, which is why the test of the files checks separately that the copy code is an
// integer.
QStringList texts(const DisbursementReport& r)
{
    QStringList out;
    for (const db::Value& v : r.values)
        out << v.text();
    return out;
}

// The set member changes the base options for one row. It is a plain function pointer, to which a
// lambda converts as long as it captures nothing, so a row can work on its argument but not on
// local variables of the test.
struct FileCase {
    const char* what;
    DisbursementView view;
    void (*set)(DisbursementOptions&);
    const char* file;
    const char* copyCode; // position 4
};

// The view, the mode (2 gives the summaries) and the options choose the layout together. The card
// and check views read their own group and copy options, not the main ones. The payroll layout
// needs both the per-doctor option and a code; with either missing the details view opens its
// ordinary layout. For AR patients the details layout stays the AR one even when grouping by WTax
// is chosen.
TEST(DisbursementReports, EachViewChoosesItsFileAndCopyCodeFromTheOptions)
{
    // Copy codes 1, 2 and 3 follow the copy option, with two exceptions. The payroll layout opened
    // from the details view passes 4 although the bank copy is chosen, and the same layout opened
    // as the local copy passes 1 although the bank copy is chosen there too.
    const FileCase cases[] = {
        {"details", DisbursementView::DetailsSummary, [](DisbursementOptions&) {}, "rptDoctorsReportDetails.rpt", "1"},
        {"details, per doctor without a code", DisbursementView::DetailsSummary,
         [](DisbursementOptions& o) { o.perDoctor = true; o.copy = CopyChoice::Bank; }, "rptDoctorsReportDetails.rpt", "2"},
        {"details, a code under all doctors", DisbursementView::DetailsSummary,
         [](DisbursementOptions& o) { o.doctorCode = QStringLiteral("D1"); }, "rptDoctorsReportDetails.rpt", "1"},
        {"details, per doctor with a code", DisbursementView::DetailsSummary,
         [](DisbursementOptions& o) { o.perDoctor = true; o.doctorCode = QStringLiteral("D1"); o.copy = CopyChoice::Bank; },
         "rptDoctorsReportDetailsPayroll.rpt", "4"},
        {"details, AR", DisbursementView::DetailsSummary,
         [](DisbursementOptions& o) { o.patient = PatientChoice::AR; o.group = GroupChoice::ByWTax; }, "rptDoctorsReportDetailsAR.rpt", "1"},
        {"summary", DisbursementView::DetailsSummary, [](DisbursementOptions& o) { o.mode = 2; o.copy = CopyChoice::All; },
         "rptDoctorsReport.rpt", "3"},
        {"summary by day", DisbursementView::DetailsSummary,
         [](DisbursementOptions& o) { o.mode = 2; o.group = GroupChoice::ByDay; }, "rptDoctorsReportGroupByDay.rpt", "1"},
        {"summary by day, AR", DisbursementView::DetailsSummary,
         [](DisbursementOptions& o) { o.mode = 2; o.group = GroupChoice::ByDay; o.patient = PatientChoice::AR; },
         "rptDoctorsReportGroupByDayAR.rpt", "1"},
        {"summary AR by WTax", DisbursementView::DetailsSummary,
         [](DisbursementOptions& o) { o.mode = 2; o.group = GroupChoice::ByWTax; o.patient = PatientChoice::AR; },
         "rptDoctorsReportAR_GroupbyWTax.rpt", "1"},
        {"summary AR", DisbursementView::DetailsSummary,
         [](DisbursementOptions& o) { o.mode = 2; o.patient = PatientChoice::AR; }, "rptDoctorsReportAR.rpt", "1"},
        {"summary by WTax", DisbursementView::DetailsSummary,
         [](DisbursementOptions& o) { o.mode = 2; o.group = GroupChoice::ByWTax; }, "rptDoctorsReport_GroupbyWTax.rpt", "1"},
        {"card by day", DisbursementView::Card, [](DisbursementOptions& o) { o.cardGroup = GroupChoice::ByDay; },
         "rptDoctorsReportDetails_CardbyDay.rpt", "1"},
        {"card, summary by WTax", DisbursementView::Card,
         [](DisbursementOptions& o) { o.mode = 2; o.cardGroup = GroupChoice::ByWTax; o.cardCopy = CopyChoice::Bank; },
         "rptDoctorsReport_Card_GroupbyWTax.rpt", "2"},
        {"card, summary", DisbursementView::Card, [](DisbursementOptions& o) { o.mode = 2; }, "rptDoctorsReport_Card.rpt", "1"},
        {"card, details", DisbursementView::Card, [](DisbursementOptions&) {}, "rptDoctorsReportDetails_Card.rpt", "1"},
        {"check by day", DisbursementView::Check, [](DisbursementOptions& o) { o.checkGroup = GroupChoice::ByDay; },
         "rptDoctorsReport_CheckGroupbyDay.rpt", "1"},
        {"check, summary by WTax", DisbursementView::Check,
         [](DisbursementOptions& o) { o.mode = 2; o.checkGroup = GroupChoice::ByWTax; o.checkCopy = CopyChoice::All; },
         "rptDoctorsReport_Check_GroupbyWTax.rpt", "3"},
        {"check, summary", DisbursementView::Check, [](DisbursementOptions& o) { o.mode = 2; }, "rptDoctorsReport_Check.rpt", "1"},
        {"check, details", DisbursementView::Check, [](DisbursementOptions&) {}, "rptDoctorsReportDetails_Check.rpt", "1"},
        {"posted, summary", DisbursementView::Posted, [](DisbursementOptions& o) { o.mode = 5; }, "rptDoctorsReportPosted.rpt", "1"},
        {"posted, detailed", DisbursementView::Posted, [](DisbursementOptions& o) { o.mode = 5; o.detailed = true; },
         "rptDoctorsReportDetailsPosted.rpt", "1"},
        {"accounting", DisbursementView::Accounting, [](DisbursementOptions& o) { o.mode = 6; }, "rptDoctorsReport_AR_POSTED.rpt", "1"},
        {"accounting by WTax", DisbursementView::Accounting,
         [](DisbursementOptions& o) { o.mode = 6; o.group = GroupChoice::ByWTax; }, "rptDoctorsReport_AR_POSTED_GroupbyWTax.rpt", "1"},
        {"accounting detailed", DisbursementView::Accounting,
         [](DisbursementOptions& o) { o.mode = 6; o.detailed = true; }, "rptDoctorsReport_AR_POSTED_Details.rpt", "1"},
        {"accounting detailed by WTax", DisbursementView::Accounting,
         [](DisbursementOptions& o) { o.mode = 6; o.detailed = true; o.group = GroupChoice::ByWTax; },
         "rptDoctorsReport_AR_POSTED_Details_GroupbyWTax.rpt", "1"},
        {"local copy", DisbursementView::LocalCopy,
         [](DisbursementOptions& o) { o.mode = 8; o.perDoctor = true; o.doctorCode = QStringLiteral("D1"); o.copy = CopyChoice::Bank; },
         "rptDoctorsReportDetailsPayroll.rpt", "1"},
    };
    for (const FileCase& c : cases) {
        // A row starts from new base options, so what one row sets cannot carry over into the
        // next.
        DisbursementOptions o = base();
        c.set(o);
        const auto r = disbursementReport(c.view, o);
        // ASSERT leaves the test when the view gives no report, because the lines below
        // dereference the result.
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->file, QLatin1String(c.file)) << c.what;
        EXPECT_EQ(r->values.at(4).text(), QLatin1String(c.copyCode)) << c.what;
        // The comparison of texts would also accept a string holding the same digit, so the type
        // is checked as well.
        EXPECT_EQ(r->values.at(4).type(), db::VarType::Integer) << c.what;
    }
}

// The fields are filled by position, so a right value in the wrong place is still an error. The
// first eight positions have one order in all these views: start, end, doctor code, hospital, copy
// code, address, user and tax criterion. What follows depends on the view, from two more values
// for check and posted to four for accounting, which gives lists of ten to twelve.
TEST(DisbursementReports, EachViewFillsItsPositionsInItsOwnOrder)
{
    // Positions 0 to 3 for the views that read the main period. The card, check and posted rows
    // write out their own, because their dates differ.
    const QStringList head{QStringLiteral("03/01/2026"), QStringLiteral("03/15/2026"), QStringLiteral("D1"),
                           QStringLiteral("KTV MEDICAL CENTER")};
    struct Case {
        const char* what;
        DisbursementView view;
        void (*set)(DisbursementOptions&);
        QStringList values;
        DisbursementExport offer;
    };
    // Positions 4 to 7. Address and user are the same throughout, so the copy code and the tax
    // criterion are the arguments: a copy of 4 and a tax of W give 4, the address, the user's name
    // and W.
    auto tail = [](const char* copy, const char* tax) {
        return QStringList{QLatin1String(copy), QStringLiteral("1 MAIN ST"), QStringLiteral("ANA REYES"), QLatin1String(tax)};
    };
    // The trailing values are easy to mix up. The details view puts the copy text, led by a dash,
    // before the patient letter; card puts the letter first and the copy text without the dash;
    // check has no transaction text. With both copies chosen, posted and accounting pass an empty
    // copy text where the details view spells it out. The export offer goes with the view: File
    // for check, None for posted and Report for the others here.
    const Case cases[] = {
        // The pay slip's copy code replaces the option's, but the text of the option stays.
        {"payroll", DisbursementView::DetailsSummary,
         [](DisbursementOptions& o) { o.perDoctor = true; o.copy = CopyChoice::Bank; },
         head + tail("4", "W") + QStringList{" - BANK COPY", "I", "IN-PATIENT TRANSACTIONS (CASH)"}, DisbursementExport::Report},
        {"summary of cash patients, both copies", DisbursementView::DetailsSummary,
         [](DisbursementOptions& o) { o.mode = 2; o.patient = PatientChoice::Cash; o.copy = CopyChoice::All; },
         head + tail("3", "W") + QStringList{" - BOTH BANK & LOCAL", "C", "CASH TRANSACTIONS"}, DisbursementExport::Report},
        {"card of out-patients", DisbursementView::Card,
         [](DisbursementOptions& o) { o.cardOutPatient = true; o.cardCopy = CopyChoice::Bank; },
         QStringList{"02/01/2026", "02/28/2026", "D1", "KTV MEDICAL CENTER"} + tail("2", "W") +
             QStringList{"O", "BANK COPY", "OUT-PATIENT TRANSACTIONS (CARD)"},
         DisbursementExport::Report},
        {"check", DisbursementView::Check, [](DisbursementOptions& o) { o.checkCopy = CopyChoice::All; },
         QStringList{"01/01/2026", "01/31/2026", "D1", "KTV MEDICAL CENTER"} + tail("3", "W") +
             QStringList{"BOTH BANK & LOCAL", "I"},
         DisbursementExport::File},
        // One report date in both date positions; "Cash Patient" reads as in-patient here.
        {"posted", DisbursementView::Posted,
         [](DisbursementOptions& o) { o.mode = 5; o.patient = PatientChoice::Cash; o.copy = CopyChoice::All; },
         QStringList{"03/01/2026", "03/01/2026", "D1", "KTV MEDICAL CENTER"} + tail("3", "W") + QStringList{"", "I"},
         DisbursementExport::None},
        {"accounting, in-patient card", DisbursementView::Accounting,
         [](DisbursementOptions& o) { o.mode = 6; o.transaction = TransactionChoice::Card; o.copy = CopyChoice::All; },
         head + tail("3", "W") + QStringList{"", "I", "CD", "CARD TRANSACTION"}, DisbursementExport::Report},
        {"accounting, in-patient check", DisbursementView::Accounting,
         [](DisbursementOptions& o) { o.mode = 6; o.transaction = TransactionChoice::Check; },
         head + tail("1", "W") + QStringList{" - LOCAL COPY", "I", "CH", "CHECK TRANSACTION"}, DisbursementExport::Report},
        {"accounting, in-patient cash", DisbursementView::Accounting, [](DisbursementOptions& o) { o.mode = 6; },
         head + tail("1", "W") + QStringList{" - LOCAL COPY", "I", "CC", "IN-PATIENT TRANSACTION - CASH"}, DisbursementExport::Report},
        // The patient type wins over the transaction type.
        {"accounting, AR", DisbursementView::Accounting,
         [](DisbursementOptions& o) { o.mode = 6; o.patient = PatientChoice::AR; o.transaction = TransactionChoice::Check; },
         head + tail("1", "W") + QStringList{" - LOCAL COPY", "A", "AR", "AR TRANSACTION"}, DisbursementExport::Report},
        {"accounting, cash patients", DisbursementView::Accounting,
         [](DisbursementOptions& o) { o.mode = 6; o.patient = PatientChoice::Cash; o.copy = CopyChoice::Bank; },
         head + tail("2", "W") + QStringList{" - BANK COPY", "C", "CA", "CASH TRANSACTION"}, DisbursementExport::Report},
        {"accounting, out-patients", DisbursementView::Accounting,
         [](DisbursementOptions& o) { o.mode = 6; o.patient = PatientChoice::OutPatient; },
         head + tail("1", "W") + QStringList{" - LOCAL COPY", "O", "CC", "OUT-PATIENT TRANSACTION"}, DisbursementExport::Report},
        // The local copy is always the local copy, and passes no tax criterion.
        {"local copy", DisbursementView::LocalCopy,
         [](DisbursementOptions& o) { o.mode = 8; o.perDoctor = true; o.copy = CopyChoice::Bank; o.patient = PatientChoice::AR; },
         head + tail("1", "") + QStringList{" - LOCAL COPY", "A", "AR TRANSACTIONS"}, DisbursementExport::Report},
    };
    for (const Case& c : cases) {
        DisbursementOptions o = base();
        // The code is set before the row's own changes, so a row reaches the payroll values by
        // adding the per-doctor option alone.
        o.doctorCode = QStringLiteral("D1");
        c.set(o);
        const auto r = disbursementReport(c.view, o);
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(texts(*r), c.values) << c.what;
        EXPECT_EQ(r->exportOffer, c.offer) << c.what;
    }
}

// This view needs two things, the per-doctor option and a code. The first half leaves out the code
// and the second leaves out the option; in both the function returns an empty optional instead of
// a report, so a caller has to test the result before using it.
TEST(DisbursementReports, TheLocalCopyWithoutADoctorsCodeOpensNoReport)
{
    DisbursementOptions o = base();
    o.mode = 8;
    o.perDoctor = true;
    EXPECT_FALSE(disbursementReport(DisbursementView::LocalCopy, o));
    o.doctorCode = QStringLiteral("D1");
    o.perDoctor = false;
    EXPECT_FALSE(disbursementReport(DisbursementView::LocalCopy, o));
}

} // namespace
