// The generic list window: how each list code shapes it, its keys, its incremental search, the
// picks into the opener's box, and the openers' searches through the real procedures.
#include "support/source_root.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "app/report_viewers.h"
#include "dataaccess/list_codes.h"
#include "dataaccess/list_window.h"
#include "dataaccess/search_procedures.h"
#include "platform/db/trace.h"
#include "platform/report/report.h"
#include "platform/suite/connect.h"
#include "platform/suite/current_user.h"
#include "platform/ui/form.h"
#include "platform/ui/scripted.h"
#include "platform/ui/twips.h"
#include "support/db_fixture.h"
#include "logged_in.h"
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include "support/qt_print.h"

namespace listwindowtest {

using dataaccess::frmUtilities;
using S = QString;

S s(const char* t) { return QString::fromUtf8(t); }

// A result of `fields` columns; each row's cells given left to right.
db::Recordset rowsOf(int fields, const std::vector<QStringList>& rows)
{
    QStringList names;
    for (int i = 0; i < fields; ++i)
        names << s("F%1").arg(i + 1);
    std::vector<std::vector<db::Value>> values;
    for (const QStringList& r : rows) {
        std::vector<db::Value> row;
        for (int i = 0; i < fields; ++i)
            row.emplace_back(r.value(i));
        values.push_back(std::move(row));
    }
    return db::Recordset(names, std::move(values));
}

// The dialogs of the aging and movement reports stand in for themselves: a window of that name
// with the boxes the picks write into.
class StandInOpener : public ui::Form {
public:
    explicit StandInOpener(const QString& name) : ui::Form(name)
    {
        for (const char* box : {"txtFirstCompany", "txtClassification"}) {
            auto* b = new QLineEdit(this);
            b->setObjectName(QLatin1String(box));
        }
        load();
    }
    QString box(const char* name) { return control<QLineEdit>(QLatin1String(name))->text(); }
};

class ListWindowTest : public ::testing::Test {
protected:
    ListWindowTest() { ModVELK::reset(); }
    ~ListWindowTest() override
    {
        if (ModVELK::rsSearch().isOpen())
            ModVELK::rsSearch().close();
        ui::discardForms();
        ModVELK::reset();
    }
    // Opens the list over `rs` for `code` as an opener does, and runs `script` while it is open.
    void open(qint16 code, const db::Recordset& rs, std::function<void(frmUtilities&)> script)
    {
        desktop.windows.whileModal(s("frmUtilities"), [&](QWidget& w) { script(static_cast<frmUtilities&>(w)); });
        auto& list = ui::form<frmUtilities>();
        list.fillFrom(rs);
        ModVELK::ListCode = code;
        list.showModal();
        EXPECT_EQ(desktop.windows.pendingScripts(), 0);
    }
    static void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(w, k, m); }
    static QLineEdit* box(frmUtilities& f) { return f.control<QLineEdit>(s("txtSearch")); }
    static QString label(frmUtilities& f) { return f.control<QLabel>(s("lblRecNum"))->text(); }

    ui::ScriptedDesktop desktop;
};

// Each code's title, headers, widths, alignment and the grid's and window's widths.
TEST_F(ListWindowTest, EachListCodeShapesTheWindow)
{
    struct Case {
        qint16 code;
        int dataRows;
        QString title;
        QStringList headers; // columns 1 on
        std::vector<int> widths;
        QString alignments; // "<", ">", "^" per column from 0; empty: not checked
        int gridWidth;
        int windowWidth;
    };
    const QString blanks21(21, ' ');
    const std::vector<Case> cases = {
        {14000, 2, s("List of Companies"), {s("Company Name"), s("Acct. No.")}, {0, 4000, 1200}, s("<<>"), 5510, 5610},
        {14200, 1, s("List of Business Classes"), {s("Name"), s("Code")}, {0, 4000, 1000}, s("<<<"), 5310, 5410},
        {2, 1, s("Discharge Notice"),
         {s("Name of Patient"), s("Adm. No."), s("Sent By"), s("Room"), s("Date") + blanks21 + s("Time"), s("Proc. By")},
         {0, 4000, 1100, 2000, 1000, 2400, 1000}, s("<<><><<"), 11810, 12000},
        {2, 2, s("List of Discharge Notices"), {}, {}, {}, 11810, 12000},
        {3, 3, s("Room Rates"), {s("Room No."), s("Rate") + QString(20, ' '), s("Class"), s("Station")}, {0, 1000, 1400, 600, 2500},
         s("<>>^<"), 5810, 5910},
        {15, 1, s("Utility Form"), {s("Patient Name"), s("Adm. No."), s("HNO")}, {0, 4000, 1000, 1000, 1400, 1400}, s("<<>>>"), 7710,
         7900},
        {10, 1, s("Utility Form"), {s("Date"), s("Dept."), s("Ref. No."), s("Amount")}, {0, 1400, 800, 1600, 1400},
         s("<<<<><<><>"), 10160, 10350},
        {80, 1, s("Patients Account Status Sorted by Account Balance"), {}, {0, 4000, 1000, 1000, 1400, 1400}, {}, 9160, 9350},
        {3000, 1, s("List of Inpatients"), {s("A"), s("B"), s("C"), s("D"), s("E"), s("F")}, {}, {}, 10310, 10500},
        {23100, 1, s("Utility Form"), {s("Date"), s("Name")}, {0, 1200, 3000}, s("<<<><<><><>"), 11760, 11950},
        {31000, 1, s("Receivable Details"), {s("Account")}, {0, 2400}, s("<<<<<>"), 9810, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::vector<QStringList> rows;
        for (int r = 0; r < c.dataRows; ++r)
            rows.push_back({s("ROW %1").arg(r + 1), s("1500"), s("C"), s("D")});
        open(c.code, rowsOf(4, rows), [&](frmUtilities& f) {
            EXPECT_EQ(f.windowTitle(), c.title);
            for (int col = 0; col < c.headers.size(); ++col)
                EXPECT_EQ(f.textMatrix(0, col + 1), c.headers[col]) << col + 1;
            for (int col = 0; col < int(c.widths.size()); ++col)
                EXPECT_EQ(f.grid()->columnWidth(col), ui::twipsToPixels(c.widths[size_t(col)])) << col;
            for (int col = 0; col < c.alignments.size(); ++col) {
                const int want = c.alignments[col] == '<' ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                 : c.alignments[col] == '>' ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                            : int(Qt::AlignCenter);
                EXPECT_EQ(f.model().headerData(col, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), want) << col;
            }
            EXPECT_EQ(f.gridWidth(), c.gridWidth);
            EXPECT_EQ(f.grid()->width(), ui::twipsToPixels(c.gridWidth));
            EXPECT_EQ(f.windowWidth(), c.windowWidth);
            EXPECT_EQ(f.width(), ui::twipsToPixels(c.windowWidth));
            EXPECT_EQ(f.currentRow(), 1);
            EXPECT_EQ(f.focusWidget(), box(f));
            EXPECT_EQ(label(f), s("1  out of  %1").arg(c.dataRows));
        });
    }
    // The piece "G" of code 3000 has no column of its own.
    EXPECT_EQ(dataaccess::listLayout(3000)->columns, 7);
}

// The single entries' own changes: rates grouped, the charge slip's title and Print button,
// the company heads in bold; a code in no table leaves the grid as the opener filled it.
TEST_F(ListWindowTest, TheEntriesWithChangesOfTheirOwn)
{
    open(3, rowsOf(4, {{s("101"), s("1500"), s("A"), s("2F")}, {s("102"), s(" 75.5 "), s("B"), s("2F")}, {s("103"), s("n/a")}}),
         [&](frmUtilities& f) {
             EXPECT_EQ(f.textMatrix(1, 2), s("1,500.00"));
             EXPECT_EQ(f.textMatrix(2, 2), s("75.50"));
             EXPECT_EQ(f.textMatrix(3, 2), s("n/a"));
         });
    open(4, rowsOf(11, {{s(" c123ar ")}}), [&](frmUtilities& f) {
        EXPECT_EQ(f.windowTitle(), s("Charge Slip with Reference #C123AR"));
        EXPECT_EQ(f.control<QPushButton>(s("cmdOK"))->text(), s("&Print"));
        EXPECT_EQ(f.headerHeight(), 270);
        EXPECT_EQ(f.cols(), 12);
        key(box(f), Qt::Key_Return); // no pick of its own: the window stays
        EXPECT_TRUE(f.isVisible());
    });
    open(29, rowsOf(2, {{s("ACME"), s("A1")}}), [&](frmUtilities& f) {
        EXPECT_TRUE(f.model().headerBold(1));
        EXPECT_TRUE(f.model().headerBold(2));
        EXPECT_EQ(f.model().headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        EXPECT_EQ(f.textMatrix(0, 2), s("Acct. No."));
    });
    open(5000, rowsOf(2, {{s("ACME"), s("A1")}}), [&](frmUtilities& f) {
        EXPECT_EQ(f.windowTitle(), s("Utility Form"));
        EXPECT_EQ(f.cols(), 3);
        key(box(f), Qt::Key_Return);
        EXPECT_TRUE(f.isVisible());
    });
}

// Rows moved from the search box and in the grid, with the record label after each key.
TEST_F(ListWindowTest, TheKeysMoveTheSelection)
{
    std::vector<QStringList> rows;
    for (int r = 1; r <= 30; ++r)
        rows.push_back({s("%1 PATIENT").arg(QChar('A' + (r - 1) % 26)) + QString::number(r), s("H%1").arg(r)});
    open(14000, rowsOf(2, rows), [&](frmUtilities& f) {
        QLineEdit* search = box(f);
        struct Move {
            int from;
            Qt::Key key;
            int to;
        };
        const Move moves[] = {
            {5, Qt::Key_PageDown, 27}, {8, Qt::Key_PageDown, 30}, {30, Qt::Key_PageUp, 8},  {23, Qt::Key_PageUp, 1},
            {24, Qt::Key_PageUp, 1},   {25, Qt::Key_PageUp, 3},   {1, Qt::Key_Up, 1},        {2, Qt::Key_Up, 1},       {3, Qt::Key_Up, 2},
            {29, Qt::Key_Down, 30},    {30, Qt::Key_Down, 30},
        };
        for (const Move& m : moves) {
            // Reach the starting row the way a clerk does: Home, then Down.
            key(f.grid(), Qt::Key_Home);
            for (int r = 1; r < m.from; ++r)
                key(search, Qt::Key_Down);
            ASSERT_EQ(f.currentRow(), m.from);
            key(search, m.key);
            EXPECT_EQ(f.currentRow(), m.to) << m.from << " key " << m.key;
            EXPECT_EQ(label(f), s("%1  out of  30").arg(m.to));
        }
        key(f.grid(), Qt::Key_End);
        EXPECT_EQ(f.currentRow(), 30);
        key(f.grid(), Qt::Key_Home);
        EXPECT_EQ(f.currentRow(), 1);
        EXPECT_EQ(f.grid()->topRow(), 1);
        // A letter in the grid jumps to the first row beginning with it.
        key(f.grid(), Qt::Key_C);
        EXPECT_EQ(f.currentRow(), 3);
        EXPECT_EQ(f.grid()->topRow(), 3);
        key(f.grid(), Qt::Key_9); // no row begins with 9
        EXPECT_EQ(f.currentRow(), 3);
        key(f.grid(), Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(f.currentRow(), 3);
    });
}

// Code 4 steps its left column with Right up to 7, then shows 8; Left steps back down.
TEST_F(ListWindowTest, RightAndLeftStepTheLeftColumn)
{
    open(4, rowsOf(11, {{s("R1")}, {s("R2")}}), [&](frmUtilities& f) {
        std::vector<int> shown;
        for (int i = 0; i < 9; ++i) {
            key(f.grid(), Qt::Key_Right);
            shown.push_back(f.grid()->leftCol());
        }
        EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 8}));
        EXPECT_EQ(f.rememberedColumn(), 7);
        EXPECT_GT(f.grid()->horizontalScrollBar()->value(), 0);
        key(f.grid(), Qt::Key_Down); // the vertical keys keep the remembered column in view
        EXPECT_EQ(f.grid()->leftCol(), 7);
        EXPECT_EQ(f.currentRow(), 2);
        for (int i = 0; i < 6; ++i)
            key(f.grid(), Qt::Key_Left);
        EXPECT_EQ(f.grid()->leftCol(), 1);
        key(f.grid(), Qt::Key_Left);
        EXPECT_EQ(f.grid()->leftCol(), 0);
        EXPECT_EQ(f.rememberedColumn(), 1);
    });
    // Codes outside the stepping table leave the columns where they are.
    open(14000, rowsOf(2, {{s("ACME"), s("A1")}}), [&](frmUtilities& f) {
        key(f.grid(), Qt::Key_Right);
        EXPECT_EQ(f.rememberedColumn(), 0);
        EXPECT_EQ(f.grid()->leftCol(), 0);
    });
}

// Typing searches column 1 by prefix; the filters refuse what a name cannot start with.
TEST_F(ListWindowTest, TheSearchBoxFindsByPrefixAndRefusesStrayKeys)
{
    open(14000, rowsOf(2, {{s("SANTOS"), s("1")}, {s("SMITH"), s("2")}, {s("SMYTHE"), s("3")}, {s(" santos, ana "), s("4")}}),
         [&](frmUtilities& f) {
             QLineEdit* search = box(f);
             QTest::keyClicks(search, s("s"));
             EXPECT_EQ(f.currentRow(), 1);
             QTest::keyClicks(search, s("m"));
             EXPECT_EQ(search->text(), s("SM"));
             EXPECT_EQ(f.currentRow(), 2);
             EXPECT_EQ(label(f), s("2  out of  4"));
             QTest::keyClicks(search, s("x"));
             EXPECT_EQ(search->text(), s("SMX"));
             EXPECT_EQ(f.currentRow(), 2);
             QTest::keyClicks(search, s("*?'#"));
             EXPECT_EQ(search->text(), s("SMX"));

             search->clear();
             QTest::keyClicks(search, s(" ,"));
             EXPECT_EQ(search->text(), QString());
             QTest::keyClicks(search, s("santos, a,"));
             EXPECT_EQ(search->text(), s("SANTOS, A"));
             EXPECT_EQ(f.currentRow(), 4);
             // Backspace searches with the text before it goes; one character left goes to row 1.
             search->setText(s("SMY"));
             key(search, Qt::Key_Backspace);
             EXPECT_EQ(f.currentRow(), 3);
             EXPECT_EQ(search->text(), s("SM"));
             search->setText(s("S"));
             key(search, Qt::Key_Down);
             key(search, Qt::Key_Backspace);
             EXPECT_EQ(f.currentRow(), 1);
             EXPECT_EQ(search->text(), QString());
             // A click copies the row's name into the box.
             const QRect cell = f.grid()->visualRect(f.model().index(2, 1));
             QTest::mouseClick(f.grid()->viewport(), Qt::LeftButton, {}, cell.center());
             EXPECT_EQ(search->text(), s("SMYTHE"));
         });
}

// Each pick: the value lands in the opener's box by window and box name, PickedValues, close
// only, nothing; the header row and Escape pick nothing.
TEST_F(ListWindowTest, EachCodePicksWhatItsTableSays)
{
    auto* aging = new StandInOpener(s("frmAgingOptions"));
    auto* movement = new StandInOpener(s("frmMovementOptions"));
    const db::Recordset companies = rowsOf(2, {{s(" Acme Trading "), s(" h001 ")}, {s("Bolt Corp"), s("h002")}});
    open(14000, companies, [&](frmUtilities& f) { key(box(f), Qt::Key_Return); });
    EXPECT_EQ(aging->box("txtFirstCompany"), s("H001"));
    open(14200, rowsOf(2, {{s(" hmo "), s("HMO")}}), [&](frmUtilities& f) { key(f.grid(), Qt::Key_Return); });
    EXPECT_EQ(aging->box("txtClassification"), s("HMO"));
    open(20005, companies, [&](frmUtilities& f) {
        key(box(f), Qt::Key_Down);
        f.control<QPushButton>(s("cmdOK"))->click();
    });
    EXPECT_EQ(movement->box("txtFirstCompany"), s("BOLT CORP"));
    open(900, companies, [&](frmUtilities& f) {
        const QRect cell = f.grid()->visualRect(f.model().index(0, 1));
        QTest::mouseClick(f.grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(f.grid()->viewport(), Qt::LeftButton, {}, cell.center());
    });
    EXPECT_EQ(ModVELK::PickedValues, (std::pair<QString, QString>{s("ACME TRADING"), s("H001")}));
    bool open10 = true;
    open(10, companies, [&](frmUtilities& f) {
        key(box(f), Qt::Key_Return);
        open10 = f.isVisible();
    });
    EXPECT_FALSE(open10);
    // 14100 shows the same list as 14000 but picks nothing.
    aging->control<QLineEdit>(s("txtFirstCompany"))->clear();
    open(14100, companies, [&](frmUtilities& f) {
        key(box(f), Qt::Key_Return);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.windowTitle(), s("List of Companies"));
        key(box(f), Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(aging->box("txtFirstCompany"), QString());
    // A grid of the header row alone selects nothing and picks nothing.
    open(14000, rowsOf(2, {}), [&](frmUtilities& f) {
        EXPECT_EQ(f.currentRow(), 0);
        EXPECT_EQ(label(f), s("0  out of  0"));
        key(box(f), Qt::Key_Return);
        EXPECT_TRUE(f.isVisible());
        f.control<QPushButton>(s("cmdExit"))->click();
    });
    EXPECT_EQ(aging->box("txtFirstCompany"), QString());
    aging->unload();
    movement->unload();
}

// The openers on the demo hospital: the exact search, the grid filled, rsSearch closed, the code
// set; a search without rows shows the opener's message and opens nothing.
class ListOpenersTest : public dataaccesstest::LoggedInTest {};

TEST_F(ListOpenersTest, EachOpenerSearchesAndShowsItsList)
{
    struct Case {
        qint16 code;
        QString boxText;
        QString statement;
        QString title;
    };
    const std::vector<Case> cases = {
        {14000, s("ignored"), s("Billing..sp_billing_searchcompany '', 3"), s("List of Companies")},
        {14200, {}, s("Build_File..sp_Bui_Search_BusinessClass '', '1'"), s("List of Business Classes")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        recorder->clear();
        int rows = -1;
        QString title;
        desktop.windows.whileModal(s("frmUtilities"), [&](QWidget& w) {
            auto& f = static_cast<frmUtilities&>(w);
            rows = f.rows() - 1;
            title = f.windowTitle();
            EXPECT_FALSE(ModVELK::rsSearch().isOpen());
            EXPECT_EQ(ModVELK::ListCode, c.code);
        });
        EXPECT_TRUE(dataaccess::OpenListWindow(c.code, c.boxText));
        EXPECT_EQ(recorder->texts(), std::vector<QString>{c.statement});
        EXPECT_GT(rows, 0);
        EXPECT_EQ(rows, db.server().execute(c.statement).front().recordCount());
        EXPECT_EQ(title, c.title);
    }
    // The movement dialog searches by its box; a text no company starts with opens nothing.
    recorder->clear();
    const size_t shown = desktop.windows.shown.size();
    EXPECT_FALSE(dataaccess::OpenListWindow(20005, s(" zzz' ")));
    EXPECT_EQ(recorder->texts(), std::vector<QString>{s("Billing..sp_billing_searchcompany 'ZZZ''', 3")});
    EXPECT_EQ(desktop.boxes.texts(),
              QStringList{s("The company build file has no record. You may contact your local EDP for support.")});
    EXPECT_EQ(desktop.boxes.last().title, s("Notification"));
    EXPECT_FALSE(ModVELK::rsSearch().isOpen());
    EXPECT_EQ(desktop.windows.shown.size(), shown);
}

// Codes 20002 and 20003 print the row's business class from the program's folder beside the
// list, which stays open.
TEST_F(ListOpenersTest, TheAgingSpecificationPrintsBesideTheList)
{
    ModVELK::ProgramFolder = testsupport::sourceRoot() + s("/reports/files/program");
    const db::Recordset classes = rowsOf(2, {{s("HMO CLIENTS"), s(" hmo ")}});
    for (const qint16 code : {qint16(20002), qint16(20003)}) {
        SCOPED_TRACE(code);
        desktop.windows.shown.clear();
        std::shared_ptr<report::Report> printed;
        auto& list = ui::form<frmUtilities>();
        desktop.windows.whileModal(s("frmUtilities"), [&](QWidget& w) {
            auto& f = static_cast<frmUtilities&>(w);
            QTest::keyClick(f.control<QLineEdit>(s("txtSearch")), Qt::Key_Return);
            EXPECT_TRUE(f.isVisible());
            auto viewers = ui::loadedForms();
            for (ui::Form* v : viewers)
                if (auto* viewer = dynamic_cast<frmReportViewer*>(v))
                    printed = viewer->shownReport();
        });
        list.fillFrom(classes);
        ModVELK::ListCode = code;
        list.showModal();
        ASSERT_TRUE(printed) << desktop.boxes.texts().join('\n').toStdString();
        const std::vector<QString> want = {s("HMO"), s("01/01/1996"), s("03/16/2026"), s("3"), QString()};
        EXPECT_EQ(printed->parameterCount(), code == 20002 ? 4 : 5);
        for (int i = 0; i < printed->parameterCount(); ++i)
            EXPECT_EQ(printed->parameterValue(i)->toString(), want[size_t(i)]) << i;
        const auto viewer = std::find_if(desktop.windows.shown.begin(), desktop.windows.shown.end(),
                                         [](const ui::ShownWindow& w) { return w.name == s("frmReportViewer"); });
        ASSERT_NE(viewer, desktop.windows.shown.end());
        EXPECT_FALSE(viewer->modal);
        EXPECT_EQ(viewer->caption, s("Aging [Specific Company Business Class]"));
        ui::unloadAll();
    }
    // A program folder without the file: the clerk is told, and the list stays for another pick.
    QTemporaryDir empty;
    ModVELK::ProgramFolder = empty.path();
    bool stayed = false;
    desktop.windows.whileModal(s("frmUtilities"), [&](QWidget& w) {
        QTest::keyClick(static_cast<frmUtilities&>(w).control<QLineEdit>(s("txtSearch")), Qt::Key_Return);
        stayed = w.isVisible();
    });
    auto& list = ui::form<frmUtilities>();
    list.fillFrom(classes);
    ModVELK::ListCode = 20002;
    list.showModal();
    EXPECT_TRUE(stayed);
    ASSERT_FALSE(desktop.boxes.shown.empty());
    EXPECT_TRUE(desktop.boxes.texts().last().startsWith(s("The aging specification could not be printed.")))
        << desktop.boxes.texts().last().toStdString();
}

} // namespace listwindowtest

namespace listwindowtest {

// The aging specification's figures: each admission's balance is its lines' sum up to the ending day,
// in the one bucket of its discharge's age, and the class's total is what the lines owe.
TEST_F(ListOpenersTest, TheAgingSpecificationAgesEachBalanceFromTheChargeLines)
{
    const QDate asOf(2026, 3, 16);
    ModVELK::ProgramFolder = testsupport::sourceRoot() + s("/reports/files/program");
    ModVELK::LoadReport(ModVELK::ProgramReportFile(s("agingspecification.rpt")),
                        {db::Value(s("HMO")), db::Value(s("01/01/1996")), db::Value(asOf.toString(s("MM/dd/yyyy"))), db::Value(s("3"))});
    const report::Grid grid = ModVELK::CurrentReport()->detailGrid();
    ASSERT_GE(grid.rows.size(), 2u);
    db::Currency total;
    for (const auto& row : grid.rows) {
        ASSERT_EQ(row.size(), 9u);
        const QString id = row[0].value.toString();
        const int days = int(row[2].value.toDate().date().daysTo(asOf));
        const int bucket = days < 30 ? 1 : days < 60 ? 2 : days < 90 ? 3 : days < 120 ? 4 : 5;
        const db::Currency balance = row[8].value.toCurrency();
        for (int b = 1; b <= 5; ++b)
            EXPECT_EQ(row[size_t(2 + b)].value.toCurrency(), b == bucket ? balance : db::Currency()) << id.toStdString() << " bucket " << b;
        total += balance;
    }
    // An admission still in the house is aged by no bucket, so it is owed but not aged.
    const db::Currency owed = db.scalar(s("Select sum(L.SignedAmount) From Billing..vwVelkCompanyStatementLines L "
                                          "Where L.IsCompany = 1 and L.Class = 'HMO' and L.TransDate < '03/17/2026' "
                                          "and L.DcrDate is not null and L.AgingDate < '03/17/2026'"))
                                  .toCurrency();
    EXPECT_EQ(total, owed);
}

} // namespace listwindowtest
