/*
 * Tests the example window and its save class with a scripted desktop and a fake connection. A
 * window test first registers a script with whileModal and then calls open(), whose modal show
 * runs the script while the window is up. The script types and clicks, and the checks after open()
 * look at what is left: the window's result, the message boxes recorded in d and the statements
 * recorded in sent.
 */
#include "example/remark_entry.h"
#include "example/remark_save.h"
#include "support/fake_connection.h"
#include "platform/ui/scripted.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace ui;

namespace {

class ExampleWindowTest : public ::testing::Test {
protected:
    // Drops the windows that form() keeps, so that no test meets one left by another.
    void TearDown() override { discardForms(); }

    // What an opener does: take the window, set its properties, show it modally.
    frmRemarkEntry& open(const QString& formType = QStringLiteral("COLLECTOR"))
    {
        auto& f = form<frmRemarkEntry>();
        f.HospNum = QStringLiteral("0012345");
        f.FormType = formType;
        f.Connection = &connection;
        f.EmployeeCode = QStringLiteral("E042");
        f.showModal();
        return f;
    }

    static void type(frmRemarkEntry& f, const QString& box, int index, const QString& text)
    {
        // The keys go through the focused box as real key events, so the window's key preview
        // changes them just as it would for a user.
        auto* w = f.control<QLineEdit>(box, index);
        w->setFocus();
        QTest::keyClicks(w, text);
    }

    // A server that takes every statement and answers nothing.
    struct QuietConnection : testsupport::FakeConnection {
        // The statements here have no prepared answers; with this flag off they are accepted all
        // the same.
        QuietConnection() { refuseUnanswered = false; }
    };

    ScriptedDesktop d;
    QuietConnection connection;
    // Must stay below connection: members are built in the order of their declaration, and this
    // one takes the connection's trace.
    db::TraceRecorder sent{connection.trace()};
};

} // namespace

TEST(RemarkSave, StatementQuotesEveryText)
{
    RemarkSave s;
    s.hospNum = QStringLiteral(" 0012345 ");
    s.remark = QStringLiteral("  Paid at O'Hara's  ");
    // The blank at the end stays: statement() trims the hospital number and the remark, but not
    // the collector. Apostrophes are doubled by the quoting.
    s.collector = QStringLiteral("DELA CRUZ ");
    s.user = QStringLiteral("E042");
    EXPECT_EQ(s.statement(),
              QStringLiteral("Billing..sp_Example_SaveRemark '0012345', 'Paid at O''Hara''s', 'DELA CRUZ ', 'E042'"));
}

TEST_F(ExampleWindowTest, TypedRemarkIsSavedAndTheOpenerReadsTheResult)
{
    // The script has to be in place before open(), which returns only when the modal show is over.
    d.windows.whileModal(QStringLiteral("frmRemarkEntry"), [](QWidget& w) {
        auto& f = static_cast<frmRemarkEntry&>(w);
        EXPECT_EQ(f.control<QLineEdit>(QStringLiteral("txtHospNum"))->text(), QStringLiteral("0012345"));
        EXPECT_EQ(f.focusWidget(), f.control<QLineEdit>(QStringLiteral("txtRemark"), 0)); // activate step
        // Key preview drops the apostrophe and turns the letters to upper case, so the statement
        // below holds PROMISED ON FRIDAY.
        type(f, QStringLiteral("txtRemark"), 0, QStringLiteral("promised o'n friday"));
        QTest::keyClick(f.control<QLineEdit>(QStringLiteral("txtRemark"), 0), Qt::Key_Return);
        EXPECT_EQ(f.focusWidget(), f.control<QLineEdit>(QStringLiteral("txtRemark"), 1));
        QTest::keyClicks(f.focusWidget(), QStringLiteral("santos"));
        f.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->click();
    });
    frmRemarkEntry& f = open();

    EXPECT_TRUE(f.Saved);
    EXPECT_EQ(f.state(), Form::State::Unloaded);
    EXPECT_EQ(f.loads, 1);
    // The whole list is compared, so an extra statement or one outside the transaction fails the
    // test.
    EXPECT_EQ(sent.texts(), (std::vector<QString>{
                                "BEGIN TRANSACTION",
                                "Billing..sp_Example_SaveRemark '0012345', 'PROMISED ON FRIDAY', 'SANTOS', 'E042'",
                                "COMMIT TRANSACTION",
                            }));
    ASSERT_EQ(d.boxes.shown.size(), 1u);
    EXPECT_EQ(d.boxes.last().text, QStringLiteral("Data successfully saved!"));
    EXPECT_EQ(d.boxes.last().title, QStringLiteral("Notification"));
    EXPECT_EQ(d.boxes.last().icon, Icon::Information);
    // One change to the hourglass and one back: the pointer was busy for the save alone.
    EXPECT_EQ(d.pointer.screenSequence(), (std::vector<Pointer>{Pointer::Hourglass, Pointer::Default}));
    EXPECT_FALSE(d.windows.shown.at(0).closeRefused);

    // The next opening starts from the design.
    auto& next = form<frmRemarkEntry>();
    // f is still readable after unloading, which is how an opener gets at Saved, but the next
    // request gives a new window with empty boxes.
    EXPECT_NE(&next, &f);
    EXPECT_FALSE(next.Saved);
    EXPECT_TRUE(next.control<QLineEdit>(QStringLiteral("txtRemark"), 0)->text().isEmpty());
}

TEST_F(ExampleWindowTest, HiddenRowsCollapseAndAreNotSent)
{
    d.windows.whileModal([](QWidget& w) {
        auto& f = static_cast<frmRemarkEntry&>(w);
        auto* collector = f.control<QLineEdit>(QStringLiteral("txtRemark"), 1);
        EXPECT_TRUE(collector->isHidden());
        EXPECT_TRUE(f.control<QLabel>(QStringLiteral("lblRemark"), 1)->isHidden());
        // The layout gives the hidden row's room back.
        const int collapsed = f.sizeHint().height();
        // Shown for a moment to measure the row: the window must then need at least the height of
        // the box more than before.
        collector->show();
        EXPECT_GE(f.sizeHint().height(), collapsed + collector->sizeHint().height());
        collector->hide();
        type(f, QStringLiteral("txtRemark"), 0, QStringLiteral("x"));
        f.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->click();
    });
    open(QStringLiteral("Plain"));
    // Index 0 is BEGIN TRANSACTION, so the save is at 1. The hidden collector arrives as an empty
    // text.
    EXPECT_EQ(sent.texts().at(1), QStringLiteral("Billing..sp_Example_SaveRemark '0012345', 'X', '', 'E042'"));
}

TEST_F(ExampleWindowTest, ABlankRemarkIsRefusedAndAFailedSaveKeepsTheWindowOpen)
{
    // Only the save itself is refused; beginning and rolling back still work.
    connection.failOn = QStringLiteral("sp_Example_SaveRemark");
    d.windows.whileModal([&](QWidget& w) {
        auto& f = static_cast<frmRemarkEntry&>(w);
        auto* save = f.control<QPushButton>(QStringLiteral("cmdOptions"), 0);
        save->click();
        // The blank remark is caught before a transaction begins, so not even BEGIN TRANSACTION
        // was sent.
        EXPECT_TRUE(sent.texts().empty());
        EXPECT_EQ(f.focusWidget(), f.control<QLineEdit>(QStringLiteral("txtRemark"), 0));

        type(f, QStringLiteral("txtRemark"), 0, QStringLiteral("x"));
        save->click();
        EXPECT_TRUE(f.isVisible());
        // The failed save must leave neither an open transaction nor the hourglass behind.
        EXPECT_FALSE(connection.inTransaction());
        EXPECT_EQ(mousePointer(), Pointer::Default);
    });
    frmRemarkEntry& f = open();
    EXPECT_FALSE(f.Saved);
    EXPECT_EQ(d.boxes.texts(), (QStringList{"Please enter a remark.", "The statement was refused."}));
    EXPECT_EQ(d.boxes.shown[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(d.boxes.shown[1].title, QStringLiteral("Error!"));
    EXPECT_EQ(d.boxes.shown[1].icon, Icon::Critical);
    EXPECT_EQ(sent.texts().back(), QStringLiteral("ROLLBACK TRANSACTION"));
}

TEST_F(ExampleWindowTest, CancelEscapeAndTheCloseBoxAskFirst)
{
    // The answers are used up in the order given, one for each question.
    d.boxes.answer(Answer::No);
    d.boxes.answer(Answer::Yes);
    d.windows.whileModal([](QWidget& w) {
        auto& f = static_cast<frmRemarkEntry&>(w);
        auto* cancel = f.control<QPushButton>(QStringLiteral("cmdOptions"), 1);
        cancel->click(); // No: stays
        EXPECT_TRUE(f.isVisible());
        cancel->click(); // Yes: closes
        EXPECT_FALSE(f.isVisible());
    });
    open();
    EXPECT_EQ(d.boxes.shown.size(), 2u);
    EXPECT_EQ(d.boxes.shown[0].text, QStringLiteral("Are you sure you want to exit w/o saving?"));
    EXPECT_EQ(d.boxes.shown[0].title, QStringLiteral("Vreification"));
    EXPECT_EQ(d.boxes.shown[0].buttons, Buttons::YesNo);

    // Escape and the close box press Cancel: the same question, and No keeps the window.
    d.boxes.answer(Answer::No);
    // Three more answers for the three attempts below: Escape is refused, the close box is
    // refused, and the second Escape closes the window.
    d.boxes.answer(Answer::No);
    d.boxes.answer(Answer::Yes);
    d.windows.whileModal([](QWidget& w) {
        auto& f = static_cast<frmRemarkEntry&>(w);
        auto* remark = f.control<QLineEdit>(QStringLiteral("txtRemark"), 0);
        QTest::keyClick(remark, Qt::Key_Escape);
        EXPECT_TRUE(f.isVisible());
        f.close();
        EXPECT_TRUE(f.isVisible());
        QTest::keyClick(remark, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    });
    frmRemarkEntry& f = open();
    EXPECT_EQ(f.state(), Form::State::Unloaded);
    // Two questions from the first window and three from the second. ASSERT stops here on a
    // smaller count, since the loop reads the entries 2 to 4.
    ASSERT_EQ(d.boxes.shown.size(), 5u);
    for (size_t i = 2; i < 5; ++i)
        EXPECT_EQ(d.boxes.shown[i].text, QStringLiteral("Are you sure you want to exit w/o saving?"));
    EXPECT_FALSE(d.windows.shown.back().closeRefused);
}
