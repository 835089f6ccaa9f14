// The report-dialog frame on a small dialog of its own: the keys, the account check's company
// and class paths and the number rule, the silent signatory, Escape while a check refuses, the
// export offer by site and answer, the title given before or after the caller's settings, and
// a report that fails to load.
#include "accounts_fixture.h"
#include "reports/accounts/report_frame.h"
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* kProbeReport = R"([report]
title = Probe
[parameters]
Account = text
Head    = text
Title   = text
[page header]
left: Account {?Account} certified by {?Head} ({?Title})
)";

// A dialog with every piece of the frame. Its one title prints Probe.rpt with the account, the
// signatory and the kept title; "BY CLASS" shows the business-class box.
class frmFrameProbe : public accounts::ReportDialog {
public:
    frmFrameProbe() : accounts::ReportDialog(QStringLiteral("frmFrameProbe"))
    {
        auto* page = new QVBoxLayout(this);
        page->addWidget(buildBanner(QStringLiteral("Probe")));
        page->addWidget(buildPeriod(QStringLiteral("Frame1"), QStringLiteral("Cut Off Date")));
        page->addWidget(buildScopeGroup(this));
        fraOptions->setVisible(false);
        buildAccountOptions(this, {QStringLiteral("All"), QStringLiteral("Specific")});
        page->addWidget(optOption[0]);
        page->addWidget(optOption[1]);
        page->addWidget(buildAccountBoxes(this));
        page->addWidget(buildByBusinessClass(this));
        page->addWidget(buildSignatory(this));
        page->addLayout(buildButtons(this, QStringLiteral("optOptions")));
        optOption[0]->setChecked(true);
    }
    void print() override
    {
        printReport([this] {
            app::DialogReport r;
            if (reportType().toUpper() != QLatin1String("PROBE") && reportType().toUpper() != QLatin1String("BY CLASS"))
                return r;
            r.file = fileName;
            r.values = {db::Value(accountValue()), db::Value(txtCollector[1]->text().toUpper()),
                        db::Value(sectionHeadTitle())};
            r.caption = reportType();
            r.groupTree = true;
            r.closesDialog = true;
            r.offerExport = ModVELK::HospitalInfo.ClientName == QLatin1String("KTV");
            return r;
        });
    }
    void applyTitleRules() override { titleShows(chkBC, reportType().toUpper() == QLatin1String("BY CLASS")); }

    QString fileName = QStringLiteral("Probe.rpt");
};

class ReportFrameTest : public accountstest::AccountsReportTest {
protected:
    ReportFrameTest()
    {
        write(QStringLiteral("Probe.rpt"), QString::fromUtf8(kProbeReport));
        ModVELK::ReportPath = dir.path();
    }
    frmFrameProbe& shown(const QString& title)
    {
        auto& f = ui::form<frmFrameProbe>();
        f.setReportType(title);
        f.showModeless();
        activate(&f);
        return f;
    }
    static QLineEdit* account(frmFrameProbe& f, int i) { return f.control<QLineEdit>(QStringLiteral("txtAccount"), i); }
    static QLineEdit* signatory(frmFrameProbe& f, int i) { return f.control<QLineEdit>(QStringLiteral("txtCollector"), i); }
    static QRadioButton* option(frmFrameProbe& f, int i) { return f.control<QRadioButton>(QStringLiteral("optOption"), i); }
};

// Lower case arrives in capitals, the apostrophe is dropped, Enter moves on as Tab does, also
// from a date picker; a code of digits is taken as typed without a search.
TEST_F(ReportFrameTest, KeysAndTheNumberRule)
{
    auto& f = shown(QStringLiteral("Probe"));
    auto* begin = f.control<QWidget>(QStringLiteral("dtpBeginningDate"));
    begin->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.control<QWidget>(QStringLiteral("dtpEndingDate")))
        << QApplication::focusWidget()->objectName().toStdString();
    // Both pickers start at the log-in date, the latest they take.
    auto* end = f.control<QDateEdit>(QStringLiteral("dtpEndingDate"));
    EXPECT_EQ(end->date(), QDate(2026, 12, 10));
    end->setDate(QDate(2026, 12, 11));
    EXPECT_EQ(end->date(), QDate(2026, 12, 10));

    click(option(f, 1));
    EXPECT_EQ(QApplication::focusWidget(), account(f, 0));
    account(f, 1)->setText(QStringLiteral("kept"));
    QTest::keyClicks(account(f, 0), QStringLiteral("12'34"));
    EXPECT_EQ(account(f, 0)->text(), "1234");
    QTest::keyClick(account(f, 0), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), account(f, 0));
    EXPECT_EQ(account(f, 1)->text(), "kept");
    EXPECT_TRUE(desktop.boxes.shown.empty());
    // Letters arrive in capitals in any box.
    signatory(f, 0)->setFocus();
    QTest::keyClicks(signatory(f, 0), QStringLiteral("sh'0a"));
    EXPECT_EQ(signatory(f, 0)->text(), "SH0A");
}

// The account check by path: a company code is searched and replaced by the entry's code and
// name; under "By Business Class" the same box is a class, even when it reads as a number; an
// unknown code empties both boxes with the path's message and keeps the focus. The signatory
// check fills the name and title, and refuses silently.
TEST_F(ReportFrameTest, TheCompanyAndClassPathsAndTheSilentSignatory)
{
    struct Case {
        const char* title;
        bool byClass;
        QString typed, code, name, message;
    };
    const QString company = someCompany();
    const std::vector<Case> cases = {
        {"Probe", false, company.toLower(), company, companyName(company), {}},
        {"Probe", false, QStringLiteral("NOSUCH"), {}, {}, QStringLiteral("Account Code does not exist...")},
        {"By Class", true, QStringLiteral("hmo"), QStringLiteral("HMO"), QStringLiteral("HEALTH MAINTENANCE ORGANIZATION"), {}},
        {"By Class", true, QStringLiteral("1234"), {}, {}, QStringLiteral("Business Code does not exist...")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        desktop.boxes.shown.clear();
        auto& f = shown(QLatin1String(c.title));
        if (c.byClass)
            f.control<QCheckBox>(QStringLiteral("chkBC"))->setChecked(true);
        click(option(f, 1));
        typeAndLeave(account(f, 0), c.typed);
        EXPECT_EQ(account(f, 0)->text(), c.code);
        EXPECT_EQ(account(f, 1)->text(), c.name);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(desktop.boxes.shown.empty());
            EXPECT_NE(QApplication::focusWidget(), account(f, 0));
        } else {
            ASSERT_EQ(desktop.boxes.shown.size(), 1u);
            EXPECT_EQ(desktop.boxes.last().text, c.message);
            EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Critical);
            EXPECT_EQ(QApplication::focusWidget(), account(f, 0));
        }
        f.unload();
    }

    desktop.boxes.shown.clear();
    const QString head = scalarText(QStringLiteral("Select SectionHead From Build_File..tbCoSectionHead Where Code = 'SH02'"));
    const QString title = scalarText(QStringLiteral("Select Title From Build_File..tbCoSectionHead Where Code = 'SH02'"));
    ASSERT_FALSE(head.isEmpty());
    auto& f = shown(QStringLiteral("Probe"));
    typeAndLeave(signatory(f, 0), QStringLiteral("sh02"));
    EXPECT_EQ(signatory(f, 0)->text(), "SH02");
    EXPECT_EQ(signatory(f, 1)->text(), head);
    EXPECT_EQ(f.sectionHeadTitle(), title);
    typeAndLeave(signatory(f, 0), QStringLiteral("SH99"));
    EXPECT_TRUE(signatory(f, 0)->text().isEmpty());
    EXPECT_TRUE(signatory(f, 1)->text().isEmpty());
    EXPECT_TRUE(f.sectionHeadTitle().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), signatory(f, 0));
    EXPECT_TRUE(desktop.boxes.shown.empty());
    // The find button runs the same check and moves on once it passes.
    signatory(f, 0)->setText(QStringLiteral("SH01"));
    click(f.control<QPushButton>(QStringLiteral("cmdBuild"), 0));
    EXPECT_EQ(signatory(f, 1)->text(),
              scalarText(QStringLiteral("Select SectionHead From Build_File..tbCoSectionHead Where Code = 'SH01'")));
    EXPECT_NE(QApplication::focusWidget(), signatory(f, 0));
}

// While a check refuses, the focus cannot leave the box, but Escape and Cancel still close the
// dialog without a report.
TEST_F(ReportFrameTest, EscapeAndCancelCloseWhileACheckRefuses)
{
    for (const bool escape : {true, false}) {
        auto& f = shown(QStringLiteral("Probe"));
        typeAndLeave(signatory(f, 0), QStringLiteral("NOBODY"));
        ASSERT_EQ(QApplication::focusWidget(), signatory(f, 0));
        if (escape)
            QTest::keyClick(signatory(f, 0), Qt::Key_Escape);
        else
            click(f.control<QPushButton>(QStringLiteral("optOptions"), 1));
        QApplication::processEvents();
        EXPECT_FALSE(f.isLoaded()) << escape;
    }
    EXPECT_TRUE(desktop.windows.shown.empty() || desktop.windows.shown.back().name != "frmReportViewervbModal");
    EXPECT_FALSE(ModVELK::CurrentReport());
}

// The export offer: only at KTV, before the viewer; Yes writes the workbook and says where,
// No writes nothing; the viewer follows either way, after the dialog has closed.
TEST_F(ReportFrameTest, TheExportOfferBySiteAndAnswer)
{
    struct Case {
        const char* site;
        std::optional<ui::Answer> answer;
        int boxes;
    };
    const std::vector<Case> cases = {{"KTV", ui::Answer::Yes, 2}, {"KTV", ui::Answer::No, 1}, {"DEMO", std::nullopt, 0},
                                     {"ktv", std::nullopt, 0}};
    const QString folder = QDir(profile.path()).filePath(QStringLiteral("My Documents"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site);
        ModVELK::HospitalInfo.ClientName = QLatin1String(c.site);
        desktop.boxes.shown.clear();
        for (const QFileInfo& i : QDir(folder).entryInfoList(QDir::Files))
            QFile::remove(i.filePath());
        if (c.answer)
            desktop.boxes.answer(*c.answer);
        auto& f = shown(QStringLiteral("Probe"));
        Seen seen;
        bool closedBeforeViewer = false;
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&](QWidget&) {
            ++seen.shown;
            closedBeforeViewer = !f.isLoaded();
        });
        click(f.control<QPushButton>(QStringLiteral("optOptions"), 0));
        EXPECT_EQ(seen.shown, 1);
        EXPECT_TRUE(closedBeforeViewer);
        ASSERT_EQ(int(desktop.boxes.shown.size()), c.boxes);
        const QStringList written = QDir(folder).entryList(QDir::Files);
        if (c.boxes > 0) {
            EXPECT_EQ(desktop.boxes.shown[0].text, "Do you wish to export the report?");
            EXPECT_EQ(desktop.boxes.shown[0].title, "Export Report to Disk");
        }
        if (c.boxes == 2) {
            ASSERT_EQ(written.size(), 1);
            EXPECT_TRUE(written[0].startsWith(QStringLiteral("Probe.2026.12.10.14.05.09."))) << written[0].toStdString();
            EXPECT_TRUE(desktop.boxes.shown[1].text.startsWith(QStringLiteral("Report was successfully exported to ")));
            EXPECT_EQ(desktop.boxes.shown[1].title, "Information");
        } else {
            EXPECT_TRUE(written.isEmpty());
        }
    }
}

// A profile without its documents folder: Yes makes the folder and writes the workbook, and the
// viewer follows.
TEST_F(ReportFrameTest, TheExportMakesAMissingDocumentsFolder)
{
    ModVELK::HospitalInfo.ClientName = QStringLiteral("KTV");
    const QString folder = QDir(profile.path()).filePath(QStringLiteral("My Documents"));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    desktop.boxes.answer(ui::Answer::Yes);
    auto& f = shown(QStringLiteral("Probe"));
    Seen seen;
    watchViewer(seen);
    f.print();
    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
    ASSERT_EQ(desktop.boxes.shown.size(), 2u);
    EXPECT_TRUE(desktop.boxes.shown[1].text.startsWith(QStringLiteral("Report was successfully exported to ")));
}

// The caller's settings, made after the title or before it, give the same window: the title
// in the heading and the caption, its rules applied, the caller's own settings kept. A title
// outside the table shows nothing, not even the report of an earlier run.
TEST_F(ReportFrameTest, BothCallerOrdersGiveTheSameWindowAndAnUnknownTitleShowsNothing)
{
    auto adjust = [](frmFrameProbe& d) { d.control<QWidget>(QStringLiteral("fraOptions"))->setVisible(true); };
    for (const bool titleFirst : {true, false}) {
        SCOPED_TRACE(titleFirst);
        auto& f = ui::form<frmFrameProbe>();
        if (titleFirst) {
            f.setReportType(QStringLiteral("By Class"));
            adjust(f);
        } else {
            adjust(f);
            f.setReportType(QStringLiteral("By Class"));
        }
        f.showModeless();
        EXPECT_EQ(f.control<QLabel>(QStringLiteral("lblTitle"))->text(), "By Class");
        EXPECT_EQ(f.control<QLabel>(QStringLiteral("lblSTitle"))->text(), "By Class");
        EXPECT_TRUE(f.control<QWidget>(QStringLiteral("chkBC"))->isVisible());
        EXPECT_TRUE(f.control<QWidget>(QStringLiteral("fraOptions"))->isVisible());
        f.unload();
    }
    // A second title on the same instance undoes the first one's rules.
    auto& f = ui::form<frmFrameProbe>();
    f.setReportType(QStringLiteral("By Class"));
    f.setReportType(QStringLiteral("Probe"));
    f.showModeless();
    EXPECT_FALSE(f.control<QWidget>(QStringLiteral("chkBC"))->isVisible());

    Seen seen;
    watchViewer(seen);
    f.print();
    ASSERT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.caption, "Probe");
    EXPECT_TRUE(seen.groupTree);
    auto& again = shown(QStringLiteral("Something Else"));
    again.print();
    EXPECT_EQ(desktop.windows.pendingScripts(), 0);
    EXPECT_EQ(seen.shown, 1);
}

// A report that fails to load: the server's reason is told, the pointer is normal again, no
// viewer opens, and the dialog that would have closed is still there.
TEST_F(ReportFrameTest, AReportThatFailsToLoadIsToldAndShowsNoViewer)
{
    auto& f = shown(QStringLiteral("Probe"));
    f.fileName = QStringLiteral("Missing.rpt");
    f.print();
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_TRUE(desktop.boxes.last().text.startsWith(QStringLiteral("The report could not be prepared.")));
    EXPECT_TRUE(desktop.boxes.last().text.contains(QStringLiteral("Missing.rpt"))) << desktop.boxes.last().text.toStdString();
    EXPECT_EQ(desktop.pointer.current(&f), ui::Pointer::Default);
    EXPECT_TRUE(f.isLoaded());
    EXPECT_FALSE(ModVELK::CurrentReport());
    for (const auto& w : desktop.windows.shown)
        EXPECT_NE(w.name, "frmReportViewervbModal");
}

// A keyboard clerk who leaves the code box or the signatory empty: Enter moves on without a
// pick list or a message (an empty code is "All", an empty signatory none); after an unknown
// code was refused, "All" is taken at once; and OK prints with no account and no signatory.
TEST_F(ReportFrameTest, AnEmptyCodeOrSignatoryNeverHoldsAKeyboardClerk)
{
    auto& f = shown(QStringLiteral("Probe"));
    click(option(f, 1));
    ASSERT_EQ(QApplication::focusWidget(), account(f, 0));
    QTest::keyClick(account(f, 0), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), account(f, 0));
    signatory(f, 0)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(signatory(f, 0), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), signatory(f, 0));
    EXPECT_TRUE(desktop.boxes.shown.empty()) << desktop.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(desktop.windows.shown.size(), 1u) << "no pick list opened";

    // An unknown code is refused and emptied; the click on "All" is not held back by it.
    typeAndLeave(account(f, 0), QStringLiteral("NOSUCH"));
    ASSERT_EQ(QApplication::focusWidget(), account(f, 0));
    desktop.boxes.shown.clear();
    typeAndLeave(account(f, 0), QStringLiteral("NOSUCH"));
    desktop.boxes.shown.clear();
    click(option(f, 0));
    EXPECT_FALSE(account(f, 0)->isEnabled()) << "\"All\" acted";
    EXPECT_TRUE(desktop.boxes.shown.empty());

    Seen seen;
    watchViewer(seen);
    click(f.control<QPushButton>(QStringLiteral("optOptions"), 0));
    ASSERT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.values, (QStringList{QString(), QString(), QString()}));
}

// An end date before the start date is refused at OK, with the focus on the start date: the
// report it would print is empty. Once put right, OK prints.
TEST_F(ReportFrameTest, AReversedPeriodIsRefusedWithTheFocusOnItsStart)
{
    auto& f = shown(QStringLiteral("Probe"));
    auto* begin = f.control<QDateEdit>(QStringLiteral("dtpBeginningDate"));
    auto* end = f.control<QDateEdit>(QStringLiteral("dtpEndingDate"));
    end->setDate(QDate(2026, 11, 1));
    begin->setDate(QDate(2026, 11, 2));
    Seen seen;
    watchViewer(seen);
    auto* ok = f.control<QPushButton>(QStringLiteral("optOptions"), 0);
    click(ok);
    EXPECT_EQ(desktop.boxes.texts(), QStringList{QStringLiteral("Start Date should not be greater than End date.")});
    EXPECT_EQ(QApplication::focusWidget(), begin);
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(seen.shown, 0);
    EXPECT_FALSE(ModVELK::CurrentReport());
    begin->setDate(QDate(2026, 11, 1));
    click(ok);
    EXPECT_EQ(seen.shown, 1);
}

} // namespace
