// Report output: the program's one report object, its preparation (headings, relocation to
// Billing, parameters by position, subreports), direct printing and the two viewers.
#include <QCoreApplication>
#include <QEvent>
#include "app/modar.h"
#include "report_fixture.h"
#include "platform/db/error.h"
#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QApplication>
#include <QTest>
#include <QTreeWidget>
#include "support/report_pages.h"
#include "support/settle.h"

using namespace reporttest;

namespace {

// Three parameter fields, tables of three databases, a subreport: prints the heading texts,
// the parameter values and the companies of one class.
const char* kProbe = R"([report]
title = Probe
[parameters]
Class   = text
Label   = text
Count   = int16
[table Companies]
location = Build_File..tbCoCompany
query = SELECT AccountNum, Company FROM {table} WHERE Class = {?Class} ORDER BY AccountNum
[table Accounts]
location = Patient_Data..tbVelkMaster
query = SELECT count(*) AS Accounts FROM {table}
[table Owner]
location = Billing.dbo.tbVelkMaster
query = SELECT count(*) AS Owned FROM {table}
[columns]
Code    = 1in
Company = *
[page header]
left: H1=[{@heading1}] H2=[{@heading2}]
left: Class=[{?Class}] Label=[{?Label}] Count=[{?Count}] Accounts={Accounts.Accounts}
[detail]
Code: {AccountNum} | Company: {Company}
)";

// The probe with a subreport in its footer, whose table is in Billing only after relocation.
const char* kSlipSubreport = R"([report footer]
subreport Slip
[subreport Slip]
[parameters]
RefNum = text
[table Lines]
location = Patient_Data..vwVelkReportLines
query = SELECT RefNum, Amount FROM {table} WHERE RefNum = {?RefNum}
[detail]
left: Slip line {RefNum} {Amount:0.00}
)";

// Both helpers write into the fixture's temporary folder and give back the path. A second call in
// the same test rewrites the file with the same text, so a report can be loaded again from a fresh
// probe() at any point.
class ReportObjectTest : public ReportOutputTest {
protected:
    QString probe() { return write(QStringLiteral("Probe.rpt"), QString::fromUtf8(kProbe)); }
    // The subreport text is appended to the probe text. That works because kProbe ends with a
    // newline, so the [report footer] header starts on a line of its own.
    QString probeWithSlip()
    {
        return write(QStringLiteral("ProbeSlip.rpt"), QString::fromUtf8(kProbe) + QString::fromUtf8(kSlipSubreport));
    }
};

// The first character keeps its case and the others go to lower case, except after a comma, hyphen
// or blank. So "aBC-DEF GHI,jKL" gives "abc-Def Ghi,Jkl". A full stop or an apostrophe starts no
// new word, as "St.luke's" shows.
TEST(ProperCase, LeavesTheFirstCharacterAndCapitalisesAfterCommaHyphenAndBlank)
{
    const std::pair<const char*, const char*> cases[] = {
        {"aBC-DEF GHI,jKL", "abc-Def Ghi,Jkl"},
        {"12 RIZAL STREET, QUEZON CITY", "12 Rizal Street, Quezon City"},
        {"", ""},
        {"x", "x"},
        {"  two  blanks", "  Two  Blanks"},
        {"ST.LUKE'S", "St.luke's"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ModAR::ProperCase(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST_F(ReportObjectTest, LoadReportPreparesHeadingsTablesAndParametersByPosition)
{
    // Values are matched to fields by position: "HMO" to Class, "first" to Label, 3 to Count.
    ModVELK::LoadReport(probe(), {db::Value("HMO"), db::Value("first"), db::Value(3), db::Value("surplus")});
    const auto r = ModVELK::CurrentReport();
    ASSERT_TRUE(r);
    // The headings come from the fixture's HospitalInfo: the company in upper case, the address as
    // ProperCase would give it. "12 rIZAL STREET, quezon-city" becomes "12 Rizal Street,
    // Quezon-City", with the C raised after the hyphen.
    EXPECT_EQ(r->heading1(), "KORVANE MEDICAL CENTER");
    EXPECT_EQ(r->heading2(), "12 Rizal Street, Quezon-City");
    // Every table in Billing, the owner kept; one that is there already stays.
    EXPECT_EQ(r->tableLocations(),
              QStringList({"Billing..tbCoCompany", "Billing..tbVelkMaster", "Billing.dbo.tbVelkMaster"}));
    // The fourth value has no field: ignored.
    EXPECT_EQ(values(*r), QStringList({"HMO", "first", "3"}));

    // The tables are read from Billing on the program's connection.
    const QString text = allText(*r->document());
    // The getters above show what the report holds; the page text shows that the same values reach
    // the printed header.
    EXPECT_TRUE(text.contains("H1=[KORVANE MEDICAL CENTER] H2=[12 Rizal Street, Quezon-City]")) << text.toStdString();
    EXPECT_TRUE(text.contains("Class=[HMO] Label=[first] Count=[3]")) << text.toStdString();
    EXPECT_TRUE(text.contains("H001")) << text.toStdString();
    EXPECT_FALSE(text.contains("C001")) << "only the class asked for";
    // The exact statement proves two substitutions at once: {table} became the relocated name and
    // {?Class} became the quoted literal. The recorder was cleared after the fixture's login, so
    // the login's own statements are not in the list.
    EXPECT_TRUE(sent().contains("SELECT AccountNum, Company FROM Billing..tbCoCompany WHERE Class = 'HMO' ORDER BY AccountNum"))
        << sent().join("\n").toStdString();
}

TEST_F(ReportObjectTest, OpenMainReportDBGivesTheDatabaseAndTheNameAsStoredWithoutAnAddress)
{
    // The database name is passed in upper case on purpose, to see that it goes into the locations
    // exactly as the caller wrote it.
    ModVELK::OpenMainReportDB(probe(), QStringLiteral("BILLING"), {db::Value("HMO")});
    const auto r = ModVELK::CurrentReport();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->heading1(), ModVELK::HospitalInfo.Company);
    EXPECT_EQ(r->heading2(), QString());
    // The database part alone is exchanged. Build_File..tbCoCompany keeps its empty owner and
    // becomes BILLING..tbCoCompany, while Billing.dbo.tbVelkMaster keeps dbo.
    EXPECT_EQ(r->tableLocations(), QStringList({"BILLING..tbCoCompany", "BILLING..tbVelkMaster", "BILLING.dbo.tbVelkMaster"}));
    EXPECT_EQ(values(*r), QStringList({"HMO", "<none>", "<none>"})); // the fields beyond the values get none
    EXPECT_TRUE(allText(*r->document()).contains("H001"));
}

TEST_F(ReportObjectTest, FewerValuesThanFieldsLeaveTheRestWithoutAValue)
{
    struct Case {
        std::vector<db::Value> given;
        QStringList held;
    };
    const Case cases[] = {
        {{db::Value("HMO")}, {"HMO", "<none>", "<none>"}},
        {{}, {"<none>", "<none>", "<none>"}},
        {{db::Value("CORP"), db::Value("x"), db::Value(7)}, {"CORP", "x", "7"}},
    };
    // Each round loads over the report of the round before. The empty list follows the "HMO" case,
    // so a value carried over from the earlier load would show up here.
    for (const Case& c : cases) {
        ModVELK::LoadReport(probe(), c.given);
        ASSERT_TRUE(ModVELK::CurrentReport());
        EXPECT_EQ(values(*ModVELK::CurrentReport()), c.held);
    }
    // A field without a value enters the statement as NULL and prints as nothing.
    ModVELK::LoadReport(probe(), {});
    // The three values print in the page header, so this check does not depend on the Companies
    // query finding a row.
    const QString text = allText(*ModVELK::CurrentReport()->document());
    EXPECT_TRUE(text.contains("Class=[] Label=[] Count=[]")) << text.toStdString();
}

TEST_F(ReportObjectTest, EachLoadReplacesTheReportAndAFailedOneLeavesNone)
{
    ModVELK::LoadReport(probe(), {db::Value("HMO")});
    // A weak pointer is needed here: a shared one held by the test would keep the first report
    // alive, and expired() could not become true.
    const std::weak_ptr<report::Report> first = ModVELK::CurrentReport();
    ModVELK::LoadReport(probe(), {db::Value("CORP")});
    EXPECT_TRUE(first.expired()) << "the report before is released";
    ASSERT_TRUE(ModVELK::CurrentReport());

    // A missing file, a location that cannot be relocated, a value of the wrong type: the
    // caller gets the engine's error and the program has no report afterwards.
    const QString noDot = write(QStringLiteral("NoDot.rpt"), QStringLiteral("[table T]\nlocation = tbCoCompany\n"));
    // The field says is a piece of text the error must contain, so that a load failing for some
    // other reason does not pass for the expected failure.
    struct Case {
        QString path;
        std::vector<db::Value> values;
        const char* says;
    };
    // tbCoCompany has no dot, hence no database part to exchange. In the last case "HMO" and "x"
    // fit their text fields, so the load gets as far as the third value, where "three" does not
    // fit the int16 field Count.
    const Case cases[] = {
        {dir.filePath(QStringLiteral("Missing.rpt")), {}, "does not exist"},
        {noDot, {}, "tbCoCompany"},
        {probe(), {db::Value("HMO"), db::Value("x"), db::Value("three")}, "Count"},
    };
    for (const Case& c : cases) {
        // A good report is loaded first in each round. Without it the program would already be
        // without a report from the second round on, and the check after the failure would prove
        // nothing.
        ModVELK::LoadReport(probe(), {db::Value("HMO")});
        try {
            ModVELK::LoadReport(c.path, c.values);
            ADD_FAILURE() << "no error for " << c.says;
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.description().contains(QLatin1String(c.says))) << e.description().toStdString();
        }
        EXPECT_FALSE(ModVELK::CurrentReport()) << c.says;
    }
}

TEST_F(ReportObjectTest, FilesAreFoundWhateverTheCaseOfTheirName)
{
    // The name is given in upper case, while the title shows which file was really opened. This
    // matters on file systems that tell upper from lower case.
    ModVELK::LoadReport(ModVELK::ReportFile(QStringLiteral("LISTCOMPANY.RPT")), {});
    ASSERT_TRUE(ModVELK::CurrentReport());
    EXPECT_EQ(ModVELK::CurrentReport()->definition().title, "List of Company");
    // A path written with the office's separators.
    ModVELK::LoadReport(ModVELK::ReportPath + QStringLiteral("\\verification.rpt"), {});
    // This path did not go through ReportFile, so LoadReport itself has to cope with the backslash
    // and the lower-case name.
    EXPECT_EQ(ModVELK::CurrentReport()->definition().title, "Charge Slip Verification");
}

TEST_F(ReportObjectTest, LoadSubreportPreparesTheSubreportOfTheLoadedReport)
{
    // The fixture starts without a report, so there is no main report in which to look up the
    // subreport.
    EXPECT_THROW(ModVELK::LoadSubreport(QStringLiteral("Slip"), {}), db::Error) << "no report loaded";

    const QString slip = someSlip();
    ModVELK::LoadReport(probeWithSlip(), {db::Value("HMO")});
    // The lower-case "slip" must find [subreport Slip]. As with the main report, a value beyond
    // the last field is dropped.
    ModVELK::LoadSubreport(QStringLiteral("slip"), {db::Value(slip), db::Value("surplus")});
    // openSubreport has to give back the instance that LoadSubreport prepared, which the location
    // and the value below confirm. The reference is used while the program still holds the main
    // report.
    report::Report& sub = ModVELK::CurrentReport()->openSubreport(QStringLiteral("Slip"));
    EXPECT_EQ(sub.tableLocations(), QStringList({"Billing..vwVelkReportLines"}));
    EXPECT_EQ(values(sub), QStringList({slip}));
    // No heading texts of its own: it prints its main report's.
    EXPECT_EQ(sub.heading1(), "KORVANE MEDICAL CENTER");
    // Laying out the main report also lays out the subreport in its footer, so the slip's line
    // appears in the main document's text.
    const QString text = allText(*ModVELK::CurrentReport()->document());
    EXPECT_TRUE(text.contains("Slip line " + slip)) << text.toStdString();

    try {
        ModVELK::LoadSubreport(QStringLiteral("Nothing"), {});
        ADD_FAILURE() << "no error for a missing subreport";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.description().contains("Nothing")) << e.description().toStdString();
    }
}

TEST_F(ReportObjectTest, DirectPrintPrintsOnceReleasesTheReportAndOpensNoWindow)
{
    ModVELK::LoadReport(probe(), {db::Value("HMO")});
    const std::weak_ptr<report::Report> loaded = ModVELK::CurrentReport();
    // The arguments are the group tree, the caption, direct printing and modal display. With
    // direct printing on, asking for the tree and a modal window still opens none.
    ModVELK::ShowReport(true, QStringLiteral("Probe"), true, true);
    ASSERT_EQ(desktop.printer.documents.size(), 1u);
    EXPECT_TRUE(desktop.printer.documents.front().finished);
    EXPECT_GE(desktop.printer.documents.front().pageCount(), 1);
    EXPECT_TRUE(desktop.windows.shown.empty());
    EXPECT_FALSE(ModVELK::CurrentReport());
    EXPECT_TRUE(loaded.expired());
    EXPECT_TRUE(desktop.boxes.shown.empty());

    // Nothing loaded any more: showing again is the caller's error.
    EXPECT_THROW(ModVELK::ShowReport(false, QStringLiteral("Probe"), true, true), db::Error);

    // No printer: the error reaches the caller, and the report is released all the same.
    desktop.printer.available = false;
    // The successful print above released the report, so a new one is loaded. Otherwise the error
    // would come from the missing report and not from the printer.
    ModVELK::LoadReport(probe(), {db::Value("HMO")});
    EXPECT_THROW(ModVELK::ShowReport(false, QStringLiteral("Probe"), true, false), db::Error);
    EXPECT_FALSE(ModVELK::CurrentReport());
}

TEST_F(ReportObjectTest, AFailingStatementReachesTheCallerBeforeAnyViewerOpens)
{
    // The location has a database part, so relocation succeeds and the load goes through. The
    // missing table shows up when the statement runs, which is inside ShowReport.
    const QString bad = write(QStringLiteral("Bad.rpt"),
                              QStringLiteral("[table T]\nlocation = Build_File..tbNoSuchTable\n[detail]\nleft: x\n"));
    ModVELK::LoadReport(bad, {});
    EXPECT_THROW(ModVELK::ShowReport(false, QStringLiteral("Bad"), false, true), db::Error);
    EXPECT_TRUE(desktop.windows.shown.empty());
    // No window shown is not enough: a form created but left hidden would still be among the
    // loaded ones.
    EXPECT_TRUE(ui::loadedForms().isEmpty());
}

TEST_F(ReportObjectTest, TheModalViewerShowsTheReportAndItsCloseReleasesIt)
{
    ModVELK::LoadReport(probe(), {db::Value("HMO")});
    // This shared pointer keeps the report alive past the viewer's close, so the release is
    // checked below through CurrentReport() and not through expiry.
    const auto loaded = ModVELK::CurrentReport();
    bool ran = false;
    // The callback has to be registered before ShowReport, because it runs while the modal viewer
    // is up. The flag ran guards against a viewer that never opened, in which case the checks
    // inside would be skipped silently.
    desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&](QWidget& w) {
        ran = true;
        auto& v = static_cast<frmReportViewervbModal&>(w);
        EXPECT_EQ(v.windowTitle(), "Companies");
        EXPECT_EQ(v.shownReport(), loaded);
        EXPECT_EQ(v.preview()->document(), loaded->document());
        EXPECT_GE(v.preview()->pageCount(), 1);
        // Pages are counted from 0, so this is the first page.
        EXPECT_EQ(v.preview()->currentPage(), 0);
        EXPECT_EQ(v.preview()->zoomMode(), report::PreviewWidget::ZoomMode::PageWidth);
        EXPECT_FALSE(v.preview()->isGroupTreeVisible());
        // The export panel starts hidden.
        EXPECT_TRUE(v.control<QFrame>(QStringLiteral("pctMore"))->isHidden());
    });
    ModVELK::ShowReport(false, QStringLiteral("Companies"), false, true);
    EXPECT_TRUE(ran);
    ASSERT_EQ(desktop.windows.shown.size(), 1u);
    EXPECT_TRUE(desktop.windows.shown[0].modal);
    EXPECT_EQ(desktop.windows.shown[0].caption, "Companies");
    EXPECT_FALSE(ModVELK::CurrentReport()) << "the viewer's unload released the report object";
    EXPECT_TRUE(desktop.printer.documents.empty());
}

TEST_F(ReportObjectTest, TheGroupTreeFollowsShowGroupTree)
{
    const QString slip = someSlip();
    for (bool tree : {true, false}) {
        // The report is loaded anew in each round, since closing the modal viewer releases it.
        ModVELK::LoadReport(ModVELK::ReportFile(QStringLiteral("Verification.rpt")), {db::Value(slip), db::Value("")});
        bool ran = false;
        // The callback refers to ran and tree of the current round, so it is registered again each
        // time round the loop.
        desktop.windows.whileModal([&](QWidget& w) {
            ran = true;
            auto& v = static_cast<ReportViewerWindow&>(w);
            EXPECT_EQ(v.preview()->isGroupTreeVisible(), tree);
            if (tree) {
                EXPECT_GE(v.preview()->groupTree()->topLevelItemCount(), 1);
            }
        });
        ModVELK::ShowReport(tree, QStringLiteral("Slip"), false, true);
        EXPECT_TRUE(ran);
    }
}

TEST_F(ReportObjectTest, ModelessViewersKeepTheirOwnReportsWhenAnotherCloses)
{
    ModVELK::LoadReport(probe(), {db::Value("HMO")});
    auto hmo = ModVELK::CurrentReport();
    ModVELK::ShowReport(false, QStringLiteral("HMOs"), false, false);
    ModVELK::LoadReport(probe(), {db::Value("CORP")});
    auto corp = ModVELK::CurrentReport();
    ModVELK::ShowReport(true, QStringLiteral("Corporations"), false, false);

    // The modeless viewers are picked by object name before the cast to ReportViewerWindow. They
    // are expected in the order they were opened, HMOs first.
    QList<ReportViewerWindow*> viewers;
    for (ui::Form* f : ui::loadedForms())
        if (f->objectName() == QLatin1String("frmReportViewer"))
            viewers << static_cast<ReportViewerWindow*>(f);
    ASSERT_EQ(viewers.size(), 2);
    EXPECT_EQ(viewers[0]->windowTitle(), "HMOs");
    EXPECT_EQ(viewers[1]->windowTitle(), "Corporations");
    EXPECT_EQ(viewers[0]->shownReport(), hmo) << "loading the next report did not take the first viewer's away";
    EXPECT_EQ(viewers[1]->shownReport(), corp);
    EXPECT_FALSE(viewers[0]->preview()->isGroupTreeVisible());
    EXPECT_TRUE(viewers[1]->preview()->isGroupTreeVisible());
    for (const auto& w : desktop.windows.shown)
        EXPECT_FALSE(w.modal);
    // The program holds one report object, and the second load replaced it. The first viewer lives
    // on its own reference.
    EXPECT_EQ(ModVELK::CurrentReport(), corp);

    // Closing the first viewer releases the program's report object (the second viewer's
    // report), while the second viewer still shows its own.
    const QPointer<ReportViewerWindow> second = viewers[1];
    // The weak pointers are taken now for the last checks. Until hmo and corp are reset further
    // down, the test itself keeps both reports alive.
    const std::weak_ptr<report::Report> hmoWatch = hmo;
    const std::weak_ptr<report::Report> corpWatch = corp;
    EXPECT_TRUE(viewers[0]->close());
    EXPECT_FALSE(ModVELK::CurrentReport());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->shownReport(), corp);
    EXPECT_GE(second->preview()->pageCount(), 1);
    EXPECT_TRUE(allText(*second->preview()->document()).contains("C001"));
    EXPECT_TRUE(second->isLoaded());

    // Closed viewers delete themselves and let their reports go.
    EXPECT_TRUE(second->close());
    hmo.reset();
    corp.reset();
    // No event loop runs here, so the viewers' deferred deletion has to be delivered by hand
    // before second can turn null and the reports can expire.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(second);
    EXPECT_TRUE(hmoWatch.expired());
    EXPECT_TRUE(corpWatch.expired());
}

// A long report read whole shows its first page at once and is laid out between the reader's
// own events; a viewer closed before the end lays out no more.
TEST_F(ReportObjectTest, AReportReadWholeIsLaidOutBetweenEventsAndStopsWhenClosed)
{
    // The small paper spreads the 200 rows over several pages. The group sum in the header and the
    // page total in the footer both depend on data that comes after them, so a layout done in
    // steps could easily get them wrong.
    const QString file = write(QStringLiteral("Lines.rpt"), QStringLiteral(R"([report]
title = Lines
paper = 5x4in
margins = 0.25in
[table Lines]
location = Patient_Data..tbVelkTransactions
query = SELECT TOP 200 IDNum, RevenueID, Amount FROM {table} ORDER BY LineID
[columns]
Admission = 1.2in
Revenue = 1in
Amount = * right
[group header Admission]
by = IDNum
left, bold: {IDNum}: {sum Amount:#,##0.00}
[detail]
Revenue: {RevenueID} | Amount: {Amount:#,##0.00}
[page footer]
right: Page {@page} of {@pages}
)"));
    ModVELK::LoadReport(file, {});
    // This text, from a document laid out without a viewer, is the yardstick for the stepwise
    // layout below. More than three pages ensures there is work left after the first one.
    const QString whole = testsupport::documentText(*ModVELK::CurrentReport()->document());
    ASSERT_GT(ModVELK::CurrentReport()->document()->pageCount(), 3);
    // The step size is set between load and show, because ShowReport starts the layout. Five lines
    // a step keep it unfinished when the viewer opens. The search returns the first
    // frmReportViewer it meets, so the viewer of an earlier call must be closed before the next.
    auto viewer = [&] {
        ModVELK::LoadReport(file, {});
        ModVELK::CurrentReport()->setLinesPerStep(5);
        ModVELK::ShowReport(false, QStringLiteral("Lines"), false, false);
        for (ui::Form* f : ui::loadedForms())
            if (f->objectName() == QLatin1String("frmReportViewer"))
                return QPointer<ReportViewerWindow>(static_cast<ReportViewerWindow*>(f));
        return QPointer<ReportViewerWindow>();
    };

    QPointer<ReportViewerWindow> v = viewer();
    ASSERT_TRUE(v);
    auto r = v->shownReport();
    ASSERT_TRUE(r->isLayingOut()) << "the viewer opened on the first page, not on all of them";
    auto* label = v->preview()->findChild<QLabel*>(QStringLiteral("pageLabel"));
    // The total stays a question mark until the last page is laid out.
    EXPECT_EQ(label->text(), QStringLiteral("Page 1 of ?"));
    EXPECT_TRUE(testsupport::settles([&] { return !r->isLayingOut(); }));
    // One more round of events lets the preview take in the end of the layout before its label is
    // read.
    QApplication::processEvents();
    EXPECT_EQ(testsupport::documentText(*v->preview()->document()), whole);
    EXPECT_EQ(label->text(), QStringLiteral("Page 1 of %1").arg(v->preview()->document()->pageCount()));
    EXPECT_TRUE(v->close());
    // The first viewer is deleted and its report let go before the second run, so that viewer()
    // finds the new window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    r.reset();

    v = viewer();
    ASSERT_TRUE(v);
    r = v->shownReport();
    ASSERT_TRUE(r->isLayingOut());
    const auto doc = v->preview()->document();
    const int pages = doc->pageCount();
    EXPECT_TRUE(v->close());
    // Twenty rounds give a layout that was still running plenty of chances to go on: at one step a
    // round, 5 lines each, that would be 100 more lines and a higher page count.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(doc->pageCount(), pages) << "the closed viewer went on laying out";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(v);
    // r is the test's own hold on the report. Once it is reset, with the viewer deleted, any
    // remaining owner would keep the weak pointer from expiring.
    const std::weak_ptr<report::Report> watch = r;
    r.reset();
    EXPECT_TRUE(watch.expired()) << "the half laid-out report outlived its viewer";
}

} // namespace
