// The modal viewer's own commands: printing, the export panel and the two exports, each read
// back by an independent program.
#include "report_fixture.h"
#include <QDir>
#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QRegularExpression>

using namespace reporttest;

namespace {

class ModalViewerTest : public ReportOutputTest {
protected:
    // The charge slip's verification report, shown in the modal viewer while `script` runs.
    void withViewer(const std::function<void(frmReportViewervbModal&)>& script)
    {
        slip = someSlip();
        ModVELK::LoadReport(ModVELK::ReportFile(QStringLiteral("Verification.rpt")),
                            {db::Value(slip), db::Value(ModVELK::HospitalInfo.Address1)});
        bool ran = false;
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&](QWidget& w) {
            ran = true;
            script(static_cast<frmReportViewervbModal&>(w));
        });
        ModVELK::ShowReport(false, QStringLiteral("Charge Slip Verification"), false, true);
        EXPECT_TRUE(ran);
    }
    static void click(frmReportViewervbModal& v, const char* name)
    {
        v.control<QAbstractButton>(QString::fromLatin1(name))->click();
    }
    QStringList filesIn(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QString slip;
};

TEST_F(ModalViewerTest, MoreShowsAndHidesTheExportPanel)
{
    withViewer([](frmReportViewervbModal& v) {
        auto* panel = v.control<QFrame>(QStringLiteral("pctMore"));
        EXPECT_EQ(v.control<QPushButton>(QStringLiteral("cmdPrint"))->text(), "&Print");
        EXPECT_EQ(v.control<QPushButton>(QStringLiteral("cmdMore"))->text(), "&More");
        EXPECT_EQ(v.control<QLabel>(QStringLiteral("lblPrint"))->text(), "Print report without closing the report window");
        EXPECT_EQ(v.control<QLabel>(QStringLiteral("lblExcel"))->text(), "Export Report to Microsoft Excel Document");
        EXPECT_EQ(v.control<QLabel>(QStringLiteral("lblRTF"))->text(), "Export Report to Rich Text Format");
        EXPECT_TRUE(panel->isHidden());
        click(v, "cmdMore");
        EXPECT_FALSE(panel->isHidden());
        EXPECT_TRUE(v.control<QWidget>(QStringLiteral("imgExcel"))->isVisible());
        click(v, "cmdMore");
        EXPECT_TRUE(panel->isHidden());
    });
}

// The keyboard reads the pages from the start and Escape closes the modal viewer, its only
// keyboard way out.
TEST_F(ModalViewerTest, ThePagesHaveTheKeysAndEscapeCloses)
{
    bool closed = false;
    withViewer([&](frmReportViewervbModal& v) {
        QApplication::processEvents();
        EXPECT_TRUE(v.preview()->pageArea()->hasFocus() || v.focusWidget() == v.preview()->pageArea());
        // Pressed on a button, Ctrl+End still goes to the last page.
        auto* print = v.control<QPushButton>(QStringLiteral("cmdPrint"));
        print->setFocus();
        QTest::keyClick(print, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(v.preview()->currentPage(), v.preview()->pageCount() - 1);
        QTest::keyClick(v.preview()->pageArea(), Qt::Key_Escape);
        closed = !v.isLoaded();
    });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(desktop.printer.documents.empty());
}

// By the keyboard alone: with the export panel shown, one Tab cycle reaches every command.
TEST_F(ModalViewerTest, TabReachesEveryCommand)
{
    withViewer([&](frmReportViewervbModal& v) {
        click(v, "cmdMore");
        QStringList chain;
        QWidget* w = v.control<QPushButton>(QStringLiteral("cmdPrint"));
        for (int i = 0; i < 20; ++i) {
            chain << w->objectName();
            do
                w = w->nextInFocusChain();
            while (!(w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) || w == &v);
            if (w->objectName() == "cmdPrint")
                break;
        }
        EXPECT_EQ(chain, QStringList({"cmdPrint", "cmdMore", "imgPrint", "imgExcel", "imgRTF", "zoom", "pageArea"}));
    });
}

TEST_F(ModalViewerTest, ThePrintImagePrintsAndKeepsTheWindowPrintPrintsAndClosesIt)
{
    withViewer([&](frmReportViewervbModal& v) {
        click(v, "cmdMore");
        click(v, "imgPrint");
        ASSERT_EQ(desktop.printer.documents.size(), 1u);
        EXPECT_TRUE(desktop.printer.documents[0].finished);
        EXPECT_EQ(desktop.printer.documents[0].name, "Charge Slip Verification");
        EXPECT_TRUE(v.isLoaded());
        EXPECT_TRUE(v.isVisible());

        click(v, "cmdPrint");
        EXPECT_EQ(desktop.printer.documents.size(), 2u);
        EXPECT_FALSE(v.isLoaded());
        EXPECT_FALSE(v.isVisible());
    });
    EXPECT_FALSE(ModVELK::CurrentReport());
    EXPECT_TRUE(desktop.boxes.shown.empty());
}

TEST_F(ModalViewerTest, APrinterThatFailsIsReportedAndTheWindowStays)
{
    desktop.printer.available = false;
    withViewer([&](frmReportViewervbModal& v) {
        click(v, "cmdPrint");
        EXPECT_TRUE(v.isLoaded()) << "nothing was printed: the window stays";
        ASSERT_EQ(desktop.boxes.shown.size(), 1u);
        EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Critical);
        EXPECT_TRUE(desktop.boxes.last().text.contains("cannot be printed")) << desktop.boxes.last().text.toStdString();
    });
}

TEST_F(ModalViewerTest, ExportsToExcelUnderTheXlsxEnding)
{
    // Typed with the old ending, and without any: both are workbooks ending in ".xlsx".
    desktop.files.answer(dir.filePath(QStringLiteral("slip.xls")));
    desktop.files.answer(dir.filePath(QStringLiteral("again")));
    withViewer([&](frmReportViewervbModal& v) {
        click(v, "cmdMore");
        click(v, "imgExcel");
        EXPECT_TRUE(v.isLoaded()) << "the window stays open after an export";
        click(v, "imgExcel");
    });
    ASSERT_EQ(desktop.files.requests.size(), 2u);
    EXPECT_EQ(desktop.files.requests[0].kind, ui::FileDialogRequest::Save);
    EXPECT_EQ(desktop.files.requests[0].filter, "Microsof Excel (*.xls)|*.xlsx;*.xls");
    EXPECT_EQ(desktop.files.requests[1].folder, dir.path()) << "the next export starts where the last went";
    EXPECT_EQ(filesIn(dir.path()), QStringList({"again.xlsx", "slip.xlsx"}));

    // The workbook, read by another program: the title block, the headings, the admission's
    // group lines, one row per line of the slip, the total.
    const QString csv = readBack(QStringLiteral("xlsx2csv"), {QStringLiteral("-f"), QStringLiteral("%m/%d/%Y"), dir.filePath("slip.xlsx")});
    QStringList rows = csv.trimmed().split('\n');
    for (QString& r : rows)
        r = r.trimmed();
    ASSERT_GE(rows.size(), 8) << csv.toStdString();
    EXPECT_TRUE(rows[0].startsWith("KORVANE MEDICAL CENTER")) << csv.toStdString();
    EXPECT_TRUE(rows.contains("Charge Slip Verification,,,,,,")) << csv.toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("Reference #: %1,,,,,,").arg(slip))) << csv.toStdString();
    const int heading = rows.indexOf("Date,Code,Item #,Description,Qty,Amount,User");
    ASSERT_GE(heading, 0) << csv.toStdString();
    db::Recordset first = db.connection().open(
        QStringLiteral("Select IDNum, PatientName, RevenueID, UserID, TransDate, AccountName From Billing..vwVelkReportLines "
                       "Where RefNum = '%1' Order By LineID")
            .arg(slip));
    EXPECT_TRUE(rows[heading + 1].contains(first["IDNum"].toString() + "  " + first["PatientName"].toString()))
        << "the admission's group line: " << rows[heading + 1].toStdString();
    EXPECT_EQ(rows[heading + 2], QStringLiteral(",Account: %1,,,,,").arg(first["AccountName"].toString()));
    EXPECT_TRUE(rows[heading + 3].startsWith(first["TransDate"].toDate().toString("MM/dd/yyyy") + "," + first["RevenueID"].toString()))
        << rows[heading + 3].toStdString();
    EXPECT_TRUE(rows[heading + 3].endsWith("," + first["UserID"].toString())) << rows[heading + 3].toStdString();
    const int lines = db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("RefNum = '%1'").arg(slip));
    const double total = db.scalar(QStringLiteral("Select Sum(Amount) From Billing..tbVelkTransactions Where RefNum = '%1'").arg(slip)).toDouble();
    const QStringList totals = rows.filter(QRegularExpression(QStringLiteral("^,,,Total:,,")));
    ASSERT_EQ(totals.size(), 1) << csv.toStdString();
    EXPECT_NEAR(totals[0].section(',', 5, 5).remove('"').remove(',').toDouble(), total, 0.005) << totals[0].toStdString();
    EXPECT_TRUE(csv.contains(db::countText(lines, QStringLiteral("line"), QStringLiteral("lines"))));
    // Each export says where the file went, by the name it was written under.
    ASSERT_EQ(desktop.boxes.shown.size(), 2u);
    EXPECT_EQ(desktop.boxes.shown[0].text,
              QStringLiteral("Report was successfully exported to ") + QDir::toNativeSeparators(dir.filePath("slip.xlsx")));
    EXPECT_EQ(desktop.boxes.shown[1].text,
              QStringLiteral("Report was successfully exported to ") + QDir::toNativeSeparators(dir.filePath("again.xlsx")));
}

TEST_F(ModalViewerTest, ExportsToRichText)
{
    const QString path = dir.filePath(QStringLiteral("slip.rtf"));
    desktop.files.answer(path);
    withViewer([&](frmReportViewervbModal& v) { click(v, "imgRTF"); });
    ASSERT_EQ(desktop.files.requests.size(), 1u);
    EXPECT_EQ(desktop.files.requests[0].filter, "Rich Text Format (*.rtf)|*.rtf");
    const QString text = readBack(QStringLiteral("unrtf"), {QStringLiteral("--text"), QStringLiteral("--nopict"), path});
    for (const QString& expected : {QStringLiteral("KORVANE MEDICAL CENTER"), QStringLiteral("12 Rizal Street, Quezon-City"),
                                    QStringLiteral("Charge Slip Verification"), QStringLiteral("Reference #: ") + slip,
                                    QStringLiteral("Total:")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.last().text, QStringLiteral("Report was successfully exported to ") + QDir::toNativeSeparators(path));
}

TEST_F(ModalViewerTest, AnExportThatCannotBeWrittenSaysSoAndACancelIsSilent)
{
    // A folder that does not exist, and a "folder" that is a file: no file, no temporary one,
    // a message that the export failed, the window stays open. Then a cancelled dialog: nothing.
    const QString plainFile = write(QStringLiteral("plain"), QStringLiteral("x"));
    desktop.files.answer(dir.filePath(QStringLiteral("missing/slip.xls")));
    desktop.files.answer(plainFile + QStringLiteral("/slip.rtf"));
    withViewer([&](frmReportViewervbModal& v) {
        click(v, "imgExcel");
        click(v, "imgRTF");
        click(v, "imgExcel"); // nothing queued: the dialog is cancelled
        click(v, "imgRTF");
        EXPECT_TRUE(v.isLoaded());
    });
    EXPECT_EQ(desktop.files.requests.size(), 4u);
    EXPECT_EQ(filesIn(dir.path()), QStringList({"plain"}));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
    ASSERT_EQ(desktop.boxes.shown.size(), 2u);
    for (const auto& box : desktop.boxes.shown) {
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("The report could not be exported.\n"))) << box.text.toStdString();
        EXPECT_EQ(box.icon, ui::Icon::Critical);
    }

    // A folder without write permission (meaningful when the tests do not run as root).
    QTemporaryDir locked;
    QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::ExeOwner);
    if (!QFileInfo(locked.path()).isWritable()) {
        desktop.files.answer(locked.filePath(QStringLiteral("slip.xls")));
        withViewer([&](frmReportViewervbModal& v) { click(v, "imgExcel"); });
        EXPECT_TRUE(filesIn(locked.path()).isEmpty());
    }
    QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The modeless viewer (the ER and OB share documents open in it) prints and exports as the
// modal one does: it once showed the pages alone, and such a document could be neither printed
// nor exported.
TEST_F(ModalViewerTest, TheModelessViewerPrintsAndExportsAsTheModalOne)
{
    const auto showModeless = [this] {
        ModVELK::LoadReport(ModVELK::ReportFile(QStringLiteral("Verification.rpt")),
                            {db::Value(someSlip()), db::Value(ModVELK::HospitalInfo.Address1)});
        ModVELK::ShowReport(false, QStringLiteral("ER Share"), false, false);
        for (ui::Form* f : ui::loadedForms())
            if (f->objectName() == QLatin1String("frmReportViewer"))
                return static_cast<ReportViewerWindow*>(f);
        return static_cast<ReportViewerWindow*>(nullptr);
    };
    desktop.files.answer(dir.filePath(QStringLiteral("share.xlsx")));
    desktop.files.answer(dir.filePath(QStringLiteral("share.rtf")));
    ReportViewerWindow* v = showModeless();
    ASSERT_TRUE(v);
    const QPointer<ReportViewerWindow> viewer(v);
    v->control<QAbstractButton>(QStringLiteral("cmdMore"))->click();
    EXPECT_FALSE(v->control<QFrame>(QStringLiteral("pctMore"))->isHidden());
    v->control<QAbstractButton>(QStringLiteral("imgExcel"))->click();
    v->control<QAbstractButton>(QStringLiteral("imgRTF"))->click();
    EXPECT_EQ(filesIn(dir.path()).filter(QStringLiteral("share.")), QStringList({"share.rtf", "share.xlsx"}));
    v->control<QAbstractButton>(QStringLiteral("cmdPrint"))->click();
    ASSERT_EQ(desktop.printer.documents.size(), 1u);
    EXPECT_TRUE(desktop.printer.documents.front().finished);
    QApplication::processEvents();
    EXPECT_TRUE(!viewer || !viewer->isLoaded()) << "Print closes it, as it closes the modal one";
}

} // namespace
