// The report dialog by period's per-day titles and the titles opened modeless from the rental,
// benefit and discharge menus: the walk over the days (one question, then per day the export
// offer and the printer or a viewer), the prooflist's statement, subreports and own export, an
// error on a later day, the titles that close the dialog and the frames kept between callers.
#include "../../app/report_fixture.h"
#include "app/commands.h"
#include "app/report_viewers.h"
#include "platform/suite/file_system.h"
#include "reports/period/register_commands.h"
#include "reports/period/report_period.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QRegularExpression>
#include <QPointer>
#include <QRadioButton>
#include "platform/report/format.h"

using period::frmReportPeriod;

namespace {

const QString kPrintQuestion = QStringLiteral("Do you want to directly print the detailed receivable discharges?");

class PeriodWalkTest : public reporttest::ReportOutputTest {
protected:
    PeriodWalkTest()
    {
        ModVELK::FileSystem = &fs;
        ModVELK::HospitalInfo.ClientName = QStringLiteral("DEMO");
        app::commands::clear();
        period::registerCommands();
        qputenv("USERPROFILE", profile.path().toLocal8Bit());
        QDir(profile.path()).mkpath(QStringLiteral("My Documents"));
        desktop.clock.set(QDateTime(QDate(2026, 12, 10), QTime(14, 5, 9)));
    }
    ~PeriodWalkTest() override
    {
        app::commands::clear();
        qunsetenv("USERPROFILE");
    }

    // What each day's viewer showed.
    struct Viewed {
        QString file, caption, text;
        QStringList values;
        bool groupTree = true;
        ui::Pointer pointer = ui::Pointer::Default;
        std::map<QString, QStringList> subreports;
    };
    void watchViewers(int count, std::vector<Viewed>& seen, const std::function<void(int)>& during = {})
    {
        for (int i = 0; i < count; ++i)
            desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [this, &seen, during, i](QWidget& w) {
                auto& v = static_cast<frmReportViewervbModal&>(w);
                Viewed d;
                d.file = v.shownReport()->name();
                d.caption = v.windowTitle();
                d.values = values(*v.shownReport());
                d.text = reporttest::allText(*v.preview()->document());
                d.groupTree = v.ShowGroupTree;
                d.pointer = desktop.pointer.current(&ui::form<frmReportPeriod>());
                for (const char* sub : {"SUMMARY", "ADJUSTMENT"})
                    if (d.file.contains(QLatin1String("Prooflist")))
                        d.subreports[QLatin1String(sub)] = values(v.shownReport()->openSubreport(QLatin1String(sub)));
                seen.push_back(d);
                if (during)
                    during(i);
            });
    }
    frmReportPeriod& dialog(const QString& title, const QDate& start, const QDate& end)
    {
        auto& f = ui::form<frmReportPeriod>();
        f.setReportType(title);
        f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 0)->setDate(start);
        f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 1)->setDate(end);
        return f;
    }
    QString documents() const { return QDir(profile.path()).filePath(QStringLiteral("My Documents")); }

    suite::FileSystemObject fs;
    QTemporaryDir profile;
};

QStringList mmddyyyy(const std::vector<QDate>& days)
{
    QStringList out;
    for (const QDate& d : days)
        out << d.toString(QStringLiteral("MM/dd/yyyy"));
    return out;
}

// The walk as a table: periods (one day, the 30th to the 2nd over a month end, a start after
// the end) x the answer to the print question x the site. One question for the walk; then each
// calendar day in order gets its report with the day twice, at KTV after the export question,
// printed straight away on Yes (no viewer) or shown in a modal viewer on No; the hourglass
// stays until the walk ends.
TEST_F(PeriodWalkTest, TheDischargesAreWalkedDayByDay)
{
    struct Period {
        QDate start, end;
        std::vector<QDate> days;
    };
    const Period periods[] = {
        {QDate(2026, 3, 10), QDate(2026, 3, 10), {QDate(2026, 3, 10)}},
        {QDate(2026, 1, 30), QDate(2026, 2, 2), {QDate(2026, 1, 30), QDate(2026, 1, 31), QDate(2026, 2, 1), QDate(2026, 2, 2)}},
        {QDate(2026, 3, 5), QDate(2026, 3, 4), {}},
    };
    for (const Period& p : periods)
        for (const bool print : {true, false})
            for (const char* site : {"KTV", "DEMO"}) {
                SCOPED_TRACE(QStringLiteral("%1 to %2, %3, %4")
                                 .arg(p.start.toString(Qt::ISODate), p.end.toString(Qt::ISODate), print ? "print" : "view",
                                      QLatin1String(site))
                                 .toStdString());
                ModVELK::HospitalInfo.ClientName = QLatin1String(site);
                const bool ktv = ModVELK::HospitalInfo.ClientName == QLatin1String("KTV");
                desktop.boxes.shown.clear();
                desktop.printer.documents.clear();
                recorder->clear();
                auto& f = dialog(QStringLiteral("Receivable Discharges"), p.start, p.end);
                if (p.days.empty()) {
                    // A period that ends before it starts walks no day: refused before the
                    // question, where it once asked and then printed nothing without a word.
                    f.cmdOK_Click();
                    EXPECT_EQ(desktop.boxes.texts(), QStringList{QStringLiteral("Start Date should not be greater than End date.")});
                    EXPECT_TRUE(sent().isEmpty());
                    EXPECT_TRUE(desktop.printer.documents.empty());
                    EXPECT_TRUE(f.isLoaded());
                    continue;
                }
                desktop.boxes.answer(print ? ui::Answer::Yes : ui::Answer::No);
                for (size_t i = 0; ktv && i < p.days.size(); ++i)
                    desktop.boxes.answer(ui::Answer::No);
                std::vector<Viewed> seen;
                if (!print)
                    watchViewers(int(p.days.size()), seen);
                f.cmdOK_Click();

                ASSERT_FALSE(desktop.boxes.shown.empty());
                const ui::MessageBoxRequest& q = desktop.boxes.shown[0];
                EXPECT_EQ(q.text, kPrintQuestion);
                EXPECT_EQ(q.title, "Verification");
                EXPECT_EQ(q.icon, ui::Icon::Question);
                EXPECT_EQ(q.buttons, ui::Buttons::YesNo);
                EXPECT_EQ(q.defaultButton, 1); // No
                ASSERT_EQ(desktop.boxes.shown.size(), 1 + (ktv ? p.days.size() : 0));
                for (size_t i = 1; i < desktop.boxes.shown.size(); ++i)
                    EXPECT_EQ(desktop.boxes.shown[i].text, "Do you wish to export the report?");

                // Each day's statement carries that day, in date order.
                QStringList daysRun;
                for (const QString& s : sent())
                    if (s.contains(QLatin1String("vwVelkReceivableLines")))
                        daysRun << s.section(QLatin1String("convert(datetime, '"), 1, 1).left(10);
                EXPECT_EQ(daysRun, mmddyyyy(p.days));
                if (print) {
                    EXPECT_EQ(desktop.printer.documents.size(), p.days.size());
                    for (const auto& d : desktop.printer.documents)
                        EXPECT_TRUE(d.finished);
                } else {
                    EXPECT_TRUE(desktop.printer.documents.empty());
                    ASSERT_EQ(seen.size(), p.days.size());
                    for (size_t i = 0; i < seen.size(); ++i) {
                        EXPECT_EQ(seen[i].file, "ReceivableDischarges_CutOff.rpt");
                        EXPECT_EQ(seen[i].values, QStringList({mmddyyyy(p.days)[int(i)], mmddyyyy(p.days)[int(i)]}));
                        EXPECT_EQ(seen[i].caption, "Receivable Discharges");
                        EXPECT_FALSE(seen[i].groupTree);
                        EXPECT_EQ(seen[i].pointer, ui::Pointer::Hourglass);
                    }
                }
                EXPECT_EQ(desktop.pointer.current(&f), ui::Pointer::Default);
                EXPECT_TRUE(f.isLoaded());
            }
}

// Each day's viewer lists that day's discharged accounts; unticking the cut-off box gives the
// plain layout for every day.
TEST_F(PeriodWalkTest, EachDayListsThatDaysDischargedAccounts)
{
    const QDate last = db.scalar(QStringLiteral("Select max(DcrDate) From Billing..tbVelkMaster")).toDate().date();
    const QDate first = last.addDays(-2);
    auto& f = dialog(QStringLiteral("Receivable Discharges"), first, last);
    f.control<QCheckBox>(QStringLiteral("chkCutOff"))->setChecked(false);
    desktop.boxes.answer(ui::Answer::No);
    std::vector<Viewed> seen;
    watchViewers(3, seen);
    f.cmdOK_Click();
    ASSERT_EQ(seen.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const QDate day = first.addDays(i);
        EXPECT_EQ(seen[size_t(i)].file, "ReceivableDischarges.rpt");
        const int discharged = db.count("Billing..tbVelkMaster",
                                        QStringLiteral("DcrDate >= '%1' And DcrDate < '%2' And IDNum In (Select IDNum From "
                                                       "Billing..tbVelkTransactions)")
                                            .arg(day.toString(Qt::ISODate), day.addDays(1).toString(Qt::ISODate)));
        EXPECT_TRUE(seen[size_t(i)].text.contains(QStringLiteral("Discharged on ") + day.toString(QStringLiteral("MM/dd/yyyy"))));
        if (discharged > 0) {
            EXPECT_TRUE(seen[size_t(i)].text.contains(QStringLiteral("%1 admission").arg(discharged))) << seen[size_t(i)].text.toStdString();
        }
    }
}

// The KTV prooflist: per day the procedure's statement exactly, the report with the user's
// rows and its two subreports' values, its own export question ("Do you want to export the
// file?"), the workbook named after the file and the time; two days exported in the same
// second keep each their own file.
TEST_F(PeriodWalkTest, TheProoflistPreparesEachDayAndOffersItsOwnExport)
{
    ModVELK::HospitalInfo.ClientName = QStringLiteral("KTV");
    const QDate last = db.scalar(QStringLiteral("Select max(DcrDate) From Billing..tbVelkMaster")).toDate().date();
    const QDate first = last.addDays(-1);
    auto& f = dialog(QStringLiteral("Receivable Discharges - KTV"), first, last);
    desktop.boxes.answer(ui::Answer::No);
    desktop.boxes.answer(ui::Answer::Yes); // export the first day
    desktop.boxes.answer(ui::Answer::Yes); // and the second, within the same second
    std::vector<Viewed> seen;
    int rowsOfTheDay = -1;
    watchViewers(2, seen, [&](int i) {
        if (i == 1)
            rowsOfTheDay = db.count("Billing..tbVelkDischargeProoflist", "UserID = 'DEMO' And RowKind = 'D'");
    });
    f.cmdOK_Click();

    const QString a = first.toString(QStringLiteral("MM/dd/yyyy")), b = last.toString(QStringLiteral("MM/dd/yyyy"));
    EXPECT_EQ(sent().filter(QStringLiteral("DichargeProoflist_DumpData")),
              QStringList({QStringLiteral("Billing..DichargeProoflist_DumpData '%1', '%1','DEMO'").arg(a),
                           QStringLiteral("Billing..DichargeProoflist_DumpData '%1', '%1','DEMO'").arg(b)}));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].file, "ReceivableDischarges_KTVProoflist.rpt");
    EXPECT_EQ(seen[1].values, QStringList({b, b, "DEMO"}));
    EXPECT_EQ(seen[1].subreports["SUMMARY"], QStringList({b, b, "DEMO"}));
    EXPECT_EQ(seen[1].subreports["ADJUSTMENT"], QStringList({b, b}));
    EXPECT_EQ(seen[1].caption, "Receivable Discharges - KTV");
    const int discharged = db.count("Billing..tbVelkMaster",
                                    QStringLiteral("DcrDate >= '%1' And DcrDate < '%2' And IDNum In (Select IDNum From "
                                                   "Billing..tbVelkTransactions)")
                                        .arg(last.toString(Qt::ISODate), last.addDays(1).toString(Qt::ISODate)));
    ASSERT_GT(discharged, 0);
    EXPECT_EQ(rowsOfTheDay, discharged);
    EXPECT_TRUE(seen[1].text.contains(QStringLiteral("%1 admission").arg(discharged))) << seen[1].text.toStdString();
    EXPECT_TRUE(seen[1].text.contains(QStringLiteral("SUMMARY")));
    EXPECT_TRUE(seen[1].text.contains(QStringLiteral("ADJUSTMENT")));

    const QString firstFile = QDir(documents()).filePath(QStringLiteral("ReceivableDischarges_KTVProoflist.2026.12.10.14.05.09.xlsx"));
    const QString secondFile = QDir(documents()).filePath(QStringLiteral("ReceivableDischarges_KTVProoflist.2026.12.10.14.05.09-2.xlsx"));
    EXPECT_TRUE(QFileInfo::exists(firstFile));
    EXPECT_TRUE(QFileInfo::exists(secondFile));
    QStringList texts;
    for (const auto& box : desktop.boxes.shown)
        texts << box.text;
    EXPECT_EQ(texts, QStringList({kPrintQuestion, "Do you want to export the file?", "Report was successfully exported to " + firstFile,
                                  "Do you want to export the file?", "Report was successfully exported to " + secondFile}));
    EXPECT_EQ(desktop.boxes.shown[1].icon, ui::Icon::Information);
    EXPECT_EQ(desktop.boxes.shown[1].title, ui::programTitle);
    EXPECT_EQ(desktop.boxes.shown[2].title, "Information");
}

// An error on the second day ends the walk there: the first day's report was shown, the
// error is told with the server's text, the pointer is normal again and no later day follows.
TEST_F(PeriodWalkTest, AnErrorOnTheSecondDayEndsTheWalkAndKeepsTheFirst)
{
    struct Case {
        const char* title;
        const char* site;
        std::function<void()> breakIt; // during the first day's viewer
        const char* why;
    };
    QTemporaryDir folder;
    QFile::copy(QDir(reporttest::sourceReportFiles()).filePath(QStringLiteral("common/ReceivableDischarges_CutOff.rpt")),
                folder.filePath(QStringLiteral("ReceivableDischarges_CutOff.rpt")));
    QFile::copy(QDir(reporttest::sourceReportFiles()).filePath(QStringLiteral("common/ReceivableDischarges_KTVProoflist.rpt")),
                folder.filePath(QStringLiteral("ReceivableDischarges_KTVProoflist.rpt")));
    ModVELK::ReportPath = QDir::toNativeSeparators(folder.path());
    const Case cases[] = {
        {"Receivable Discharges", "DEMO",
         [&] { QFile::remove(folder.filePath(QStringLiteral("ReceivableDischarges_CutOff.rpt"))); }, "does not exist"},
        {"Receivable Discharges - KTV", "KTV",
         [&] { db.server().execute("Drop Table Billing..tbVelkDischargeProoflist"); }, "tbVelkDischargeProoflist"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.title);
        ModVELK::HospitalInfo.ClientName = QLatin1String(k.site);
        desktop.boxes.shown.clear();
        auto& f = dialog(QLatin1String(k.title), QDate(2026, 3, 1), QDate(2026, 3, 3));
        desktop.boxes.answer(ui::Answer::No);
        if (QLatin1String(k.site) == QLatin1String("KTV"))
            desktop.boxes.answer(ui::Answer::No); // the first day's export
        std::vector<Viewed> seen;
        watchViewers(1, seen, [&](int) { k.breakIt(); });
        f.cmdOK_Click();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].values.value(0), "03/01/2026");
        const ui::MessageBoxRequest& told = desktop.boxes.shown.back();
        EXPECT_TRUE(told.text.startsWith(QStringLiteral("The report could not be prepared."))) << told.text.toStdString();
        EXPECT_TRUE(told.text.contains(QLatin1String(k.why), Qt::CaseInsensitive)) << told.text.toStdString();
        EXPECT_EQ(told.icon, ui::Icon::Critical);
        EXPECT_EQ(desktop.pointer.current(&f), ui::Pointer::Default);
        EXPECT_TRUE(f.isLoaded());
    }
}

// "Monthly Census" and "Unallocated Collections" close the dialog once their report is loaded,
// so that the viewer stands over the main window; the others keep it for another run.
TEST_F(PeriodWalkTest, TheCensusAndTheUnallocatedCollectionsCloseTheDialogFirst)
{
    const struct {
        const char* command;
        const char* file;
        bool closes;
    } cases[] = {
        {"mnuMonthlyCensus", "MonthlyCensus.rpt", true},
        {"mnuUnallocatedCollection", "UnallocatedPayments.rpt", true},
        {"mnuDoubtfulAccountPayments", "DoubtfulPayments.rpt", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.command);
        bool loadedUnderViewer = false;
        QString file;
        desktop.windows.whileModal(QStringLiteral("frmReportPeriod"), [&](QWidget& w) {
            auto& f = static_cast<frmReportPeriod&>(w);
            f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 0)->setDate(QDate(2026, 2, 1));
            f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 1)->setDate(QDate(2026, 2, 28));
            desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&](QWidget& v) {
                file = static_cast<frmReportViewervbModal&>(v).shownReport()->name();
                loadedUnderViewer = ui::loadedForm<frmReportPeriod>() != nullptr;
            });
            f.cmdOK_Click();
        });
        app::commands::run(QLatin1String(k.command));
        EXPECT_EQ(file, QLatin1String(k.file));
        EXPECT_EQ(loadedUnderViewer, !k.closes);
        ui::discardForms();
    }
}

// The rental, benefit and other modeless items each get a dialog of their own title and frames:
// the one open for the item before is closed, so that no frame it showed (and no OK of its
// report) carries over. Once the items shared the open dialog, frames and all.
TEST_F(PeriodWalkTest, EachModelessItemGetsItsOwnDialogAndFrames)
{
    auto frames = [] {
        auto& f = ui::form<frmReportPeriod>();
        return std::pair<bool, bool>(f.control<QGroupBox>(QStringLiteral("fraRentals"))->isVisible(),
                                     f.control<QGroupBox>(QStringLiteral("fraFooter"))->isVisible());
    };
    const struct {
        const char* command;
        const char* title;
        bool rentals, footer;
    } steps[] = {
        {"mnuKTVRentalReport", "KTV Rentals", true, true},
        {"mnuRentalReport", "Rentals", true, false},
        {"mnuMonthlyRentalReport", "Monthly Rentals", false, false},
        {"mnuFringeBenefit", "Fringe Benefit", true, false},
        {"mnuOPDSOABatchDetailed", "Detailed OPD SOA", false, false},
        {"mnuReceivableDischargesSummary", "Receivable Discharges Summary", false, false},
    };
    QPointer<frmReportPeriod> before;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.command);
        app::commands::run(QLatin1String(s.command));
        auto& f = ui::form<frmReportPeriod>();
        EXPECT_NE(&f, before.data());
        EXPECT_TRUE(!before || !before->isVisible()) << "the dialog of the item before is closed";
        before = &f;
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.reportType(), QLatin1String(s.title));
        EXPECT_EQ(frames(), (std::pair<bool, bool>(s.rentals, s.footer)));
    }
    ASSERT_EQ(desktop.windows.shown.size(), std::size(steps));
    for (const auto& w : desktop.windows.shown)
        EXPECT_FALSE(w.modal);

    // The prooflist: the KTV title at KTV, the detailed discharges elsewhere, the cut-off box
    // out of sight but ticked.
    for (const char* site : {"KTV", "DEMO"}) {
        ModVELK::HospitalInfo.ClientName = QLatin1String(site);
        app::commands::run(QStringLiteral("mnuProoflist"));
        auto& f = ui::form<frmReportPeriod>();
        EXPECT_EQ(f.reportType(), QLatin1String(site) == QLatin1String("KTV") ? "Receivable Discharges - KTV"
                                                                            : "Receivable Discharges");
        EXPECT_FALSE(f.control<QCheckBox>(QStringLiteral("chkCutOff"))->isVisible());
        EXPECT_TRUE(f.control<QCheckBox>(QStringLiteral("chkCutOff"))->isChecked() || site == QLatin1String("KTV"));
    }
}

// The two posted referral-discount listings, from the second report menu's openers: one caption
// for both, the group tree shown, and the total of the discounts that standing documents fix.
TEST_F(PeriodWalkTest, ThePostedReferralListingsShowTheStandingDocuments)
{
    const db::Value total = db.scalar(QStringLiteral(
        "Select sum(R.Amount) From Billing..TbDoctorsReferral R Join Billing..tbDoctorsReferralHeader H On H.DocNum = R.DocNum "
        "Where H.Status = 'P'"));
    ASSERT_FALSE(total.isNull()) << "the demo's posted documents";
    const QString figure = report::formatValue(db::Value(total.toCurrency()), QStringLiteral("#,##0.00;(#,##0.00)"));
    for (const char* command : {"OpenPostedTransactionSummary", "OpenPostedTransactionDetailed"}) {
        SCOPED_TRACE(command);
        std::vector<Viewed> seen;
        desktop.windows.whileModal(QStringLiteral("frmReportPeriod"), [&](QWidget& w) {
            auto& f = static_cast<frmReportPeriod&>(w);
            f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 0)->setDate(QDate(2000, 1, 1));
            f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 1)->setDate(QDate(2030, 12, 31));
            watchViewers(1, seen);
            f.cmdOK_Click();
            f.cmdCancel_Click();
        });
        app::commands::run(QLatin1String(command));
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].caption, "Doctors Referral Discount Detailed Report");
        EXPECT_TRUE(seen[0].groupTree);
        EXPECT_EQ(seen[0].values, QStringList({"01/01/2000", "12/31/2030", "Korvane Medical Center", "12 rIZAL STREET, quezon-city"}));
        bool totalled = false;
        for (const QString& line : seen[0].text.split(u'\n'))
            totalled = totalled || (line.startsWith(QLatin1String("Total:")) && line.endsWith(figure));
        EXPECT_TRUE(totalled) << figure.toStdString() << "\n" << seen[0].text.toStdString();
    }
}

// "Rental Report", Summary, over the last six months: one line per renting doctor with what was
// assessed, paid and is still open, each the sum of that doctor's assessment lines (a
// withholding takes away; a revoked or carried line is no longer assessed).
TEST_F(PeriodWalkTest, TheRentalSummaryComesToEachDoctorsAssessmentLines)
{
    const QDate today = testsupport::DemoDatabase::demoNow().date();
    const QDate start = today.addMonths(-6);
    db::Recordset rs = db.connection().open(QStringLiteral(
        "Select HospNum, "
        "sum(CASE WHEN isnull(ORNumber, '') = '' Or RecordStatus = '1' THEN CASE WHEN RevenueID = 'WT' THEN -Amount ELSE Amount END ELSE 0 END), "
        "sum(CASE WHEN isnull(ORNumber, '') <> '' And RecordStatus = '1' THEN CASE WHEN RevenueID = 'WT' THEN -Amount ELSE Amount END ELSE 0 END), "
        "sum(CASE WHEN isnull(ORNumber, '') = '' THEN CASE WHEN RevenueID = 'WT' THEN -Amount ELSE Amount END ELSE 0 END) "
        "From Billing..tbCashassessment Where TransDate >= '%1' And TransDate < '%2' Group By HospNum Order By HospNum")
                                                 .arg(start.toString(Qt::ISODate), today.addDays(1).toString(Qt::ISODate)));
    QStringList expected;
    auto money = [](const db::Value& v) { return report::formatValue(db::Value(v.toCurrency()), QStringLiteral("#,##0.00;(#,##0.00)")); };
    for (const auto& row : rs.rows())
        expected << QStringLiteral("%1 %2 %3").arg(money(row[1]), money(row[2])).arg(money(row[3]));
    ASSERT_GE(expected.size(), 2) << "the demo's renters";

    app::commands::run(QStringLiteral("mnuRentalReport"));
    auto& f = ui::form<frmReportPeriod>();
    f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 0)->setDate(start);
    f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 1)->setDate(today);
    f.control<QRadioButton>(QStringLiteral("optSummary"))->setChecked(true);
    std::vector<Viewed> seen;
    watchViewers(1, seen);
    f.cmdOK_Click();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].file, "RentalSummary.rpt");
    EXPECT_EQ(seen[0].caption, "Rentals");
    // Each doctor's line: assessed, paid, revoked, open; the revoked column stands between.
    QString text = seen[0].text;
    text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    for (const QString& figures : expected) {
        const QStringList f3 = figures.split(u' ');
        const QRegularExpression line(QRegularExpression::escape(f3[0] + u' ' + f3[1] + u' ') + QStringLiteral("\\S+ ")
                                      + QRegularExpression::escape(f3[2]));
        EXPECT_TRUE(text.contains(line)) << figures.toStdString() << "\n" << text.toStdString();
    }
}

} // namespace
