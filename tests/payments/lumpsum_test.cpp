// The lump-sum dialogs and their procedures: the texts of the look-up and the save, the amount
// box's keys, a save the server refuses, and the list's choices as report values.
#include "app/commands.h"
#include "ledger/ledger_commands.h"
#include "payments/lumpsum.h"
#include "payments/register_commands.h"
#include "payments_fixture.h"
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace paymentstest;
using payments::frmUpdateLumpsum;
using payments::LumpsumStatements;

namespace {

// The helpers take a suitable receipt from the database and read its amount back from the table,
// so a save is judged by what was stored as well as by the text sent.
class LumpsumTest : public PaymentsTest {
protected:
    // A receipt with a remainder, not cancelled.
    QString receipt()
    {
        // min gives the same receipt on repeated calls while the data stay the same.
        return db.scalar(QStringLiteral("Select min(RefNum) From Billing..vwVelkReceiptRemainder Where Remainder > 0 "
                                        "And isnull(Status, '') <> 'C'"))
            .text();
    }
    double amountOf(const QString& refNum)
    {
        // The number goes between the quotes unchanged, so it must hold no apostrophe; the callers
        // pass numbers read from the database.
        return db.scalar(QStringLiteral("Select Amount From Billing..tbCashORMaster Where RefNum = '%1'").arg(refNum)).toDouble();
    }
    static QLineEdit* box(frmUpdateLumpsum& f, const char* name) { return f.control<QLineEdit>(QLatin1String(name)); }
};

TEST_F(LumpsumTest, TheSavesNumberTextAndTheLookUpsText)
{
    // A number that is not negative is sent with a blank where the minus would stand: ' 1500.5'
    // but '-20'. Trailing zeros go, empty text becomes 0, "12abc" keeps its leading digits, and .5
    // gets no zero before the point.
    const struct {
        const char* refNum;
        const char* amount;
        const char* sent;
    } cases[] = {
        {"700001", "1500.5", "Billing..sp_VELK_UpdateLumpsum '700001',  ' 1500.5'"},
        {"700001", "1500.50", "Billing..sp_VELK_UpdateLumpsum '700001',  ' 1500.5'"},
        {"700001", "", "Billing..sp_VELK_UpdateLumpsum '700001',  ' 0'"},
        {"700001", "-20", "Billing..sp_VELK_UpdateLumpsum '700001',  '-20'"},
        {"700001", "12abc", "Billing..sp_VELK_UpdateLumpsum '700001',  ' 12'"},
        {" 7'01 ", ".5", "Billing..sp_VELK_UpdateLumpsum ' 7''01 ',  ' .5'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LumpsumStatements::update(QString::fromLatin1(c.refNum), QString::fromLatin1(c.amount)), c.sent) << c.amount;
    // The look-up trims the number, while the save above keeps its outer blanks. Both double the
    // apostrophe.
    EXPECT_EQ(LumpsumStatements::search(QStringLiteral(" 7'01 ")), "Billing..sp_VELK_SearchlumpSum '7''01'");
}

TEST_F(LumpsumTest, TheAmountBoxTakesDigitsAndThePointAndNoBoxTakesAnApostrophe)
{
    auto& f = ui::form<frmUpdateLumpsum>();
    f.showModeless();
    QLineEdit* amount = box(f, "txtAmount");
    amount->setFocus();
    // Typed key by key, because setText would bypass the handling of keys. The refused letter is
    // dropped and typing goes on, so "12a.5" leaves "12.5".
    QTest::keyClicks(amount, QStringLiteral("12a.5"));
    EXPECT_EQ(amount->text(), "12.5");
    // A minus cannot be typed either, although the statement can carry a negative amount.
    QTest::keyClicks(amount, QStringLiteral("'-"));
    EXPECT_EQ(amount->text(), "12.5");
    QTest::keyClick(amount, Qt::Key_Backspace);
    EXPECT_EQ(amount->text(), "12.") << "control keys pass";
    QLineEdit* ref = box(f, "txtRefNum");
    ref->setFocus();
    // The apostrophe is dropped and the letters become capitals, so a'b turns into AB.
    QTest::keyClicks(ref, QStringLiteral("a'b"));
    EXPECT_EQ(ref->text(), "AB");
}

TEST_F(LumpsumTest, LookUpThenSaveAndAReceiptThatDoesNotExist)
{
    const QString r = receipt();
    ASSERT_FALSE(r.isEmpty());
    auto& f = ui::form<frmUpdateLumpsum>();
    // The leading blank shows that the look-up trims the number and writes the trimmed text back
    // to the box.
    box(f, "txtRefNum")->setText(QStringLiteral(" ") + r);
    ASSERT_TRUE(f.txtRefNum_Validate());
    EXPECT_EQ(box(f, "txtRefNum")->text(), r);
    EXPECT_EQ(box(f, "txtAmount")->text(), db::numberText(amountOf(r)));
    box(f, "txtAmount")->setText(QStringLiteral("98765.5"));
    // Clears what the look-up sent, so that the list compared below holds the save's statement
    // alone.
    recorder->clear();
    EXPECT_TRUE(f.Save());
    EXPECT_EQ(texts(), QStringList{"Billing..sp_VELK_UpdateLumpsum '" + r + "',  ' 98765.5'"});
    EXPECT_DOUBLE_EQ(amountOf(r), 98765.5);
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Data successfully saved!"});
    EXPECT_EQ(desktop.boxes.last().title, ui::programTitle);

    // An unknown number is refused by the look-up, and by the save that is sent all the same.
    auto& g = ui::form<frmUpdateLumpsum>();
    // Drops the message of the successful save, so only the look-up's own box is compared.
    desktop.boxes.shown.clear();
    box(g, "txtRefNum")->setText(QStringLiteral("NOSUCH"));
    EXPECT_FALSE(g.txtRefNum_Validate());
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Document doesn't exist!"});
    EXPECT_EQ(desktop.boxes.last().title, "Notification");
    box(g, "txtAmount")->setText(QStringLiteral("5"));
    desktop.boxes.shown.clear();
    EXPECT_FALSE(g.Save());
    // Stops here unless exactly one box was shown, since the checks below read the last one.
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    // Only part of the text is compared, so the server's message may have more around it.
    EXPECT_TRUE(desktop.boxes.last().text.contains("there is no receipt 'NOSUCH'")) << desktop.boxes.last().text.toStdString();
    EXPECT_EQ(desktop.boxes.last().title, "Error");
    EXPECT_TRUE(g.isLoaded()) << "the dialog stays open";
}

TEST_F(LumpsumTest, ALookUpThatFailsShowsTheErrorAndLetsTheFocusGo)
{
    auto& f = ui::form<frmUpdateLumpsum>();
    box(f, "txtRefNum")->setText(receipt());
    // One past the count sent so far makes the next statement fail: after 7 sent, the eighth. The
    // box is filled first, so that a query made by receipt() is not the one that fails.
    conn->failAt = conn->sent + 1;
    // A failed look-up returns true, unlike an unknown number, which returns false. The user is
    // therefore not held in the box by an error on the server, and the amount stays empty.
    EXPECT_TRUE(f.txtRefNum_Validate());
    EXPECT_EQ(desktop.boxes.last().title, "Error");
    EXPECT_TRUE(box(f, "txtAmount")->text().isEmpty());
}

TEST_F(LumpsumTest, TheProceduresRefuseWhatIsNoReceiptAndCancelledOnes)
{
    const QString cancelled = db.scalar(QStringLiteral("Select min(RefNum) From Billing..tbCashORMaster Where Status = 'C'")).text();
    // With no cancelled receipt the statements below would carry an empty number and test
    // something else.
    ASSERT_FALSE(cancelled.isEmpty());
    // For the two reading procedures a cancelled receipt is no error: they return no rows, whereas
    // the updates below must throw.
    EXPECT_TRUE(db.connection().open("Billing..sp_VELK_SearchlumpSum '" + cancelled + "'").eof());
    EXPECT_TRUE(db.connection().open("Billing..sp_VELK_LoadLumpsum '" + cancelled + "'").eof());
    // The cases are a cancelled and an empty number, an amount that is no number, and for the
    // second procedure a cancelled receipt, an empty date and an impossible one. 13/45/2026 is
    // invalid whether the day or the month comes first.
    for (const QString& sql : {"Billing..sp_VELK_UpdateLumpsum '" + cancelled + "', ' 5'", QStringLiteral("Billing..sp_VELK_UpdateLumpsum '', ' 5'"),
                               "Billing..sp_VELK_UpdateLumpsum '" + receipt() + "', 'ABC'",
                               "Billing..sp_VELK_UpdateORData '" + cancelled + "', 'H001', 'C01', '01/02/2026'",
                               "Billing..sp_VELK_UpdateORData '" + receipt() + "', 'H001', 'C01', ''",
                               "Billing..sp_VELK_UpdateORData '" + receipt() + "', 'H001', 'C01', '13/45/2026'"})
        EXPECT_THROW(db.connection().execute(sql), db::Error) << sql.toStdString();

    // An amount below what was allocated from the receipt is refused; down to it is taken.
    db::Recordset used = db.connection().open(QStringLiteral(
        "Select top 1 RefNum, Allocated From Billing..vwVelkReceiptRemainder Where Allocated > 0 And isnull(Status, '') <> 'C' Order By RefNum"));
    // The limit can only be tested on a receipt that has something allocated.
    ASSERT_FALSE(used.eof());
    const QString r = used["RefNum"].text();
    const double allocated = used["Allocated"].toDouble();
    // With 300 allocated, 299.99 must be refused and, in the next statement, exactly 300 taken.
    // The refusals run first, while the receipt still has its original amount.
    for (const QString& amount : {QStringLiteral("-20"), db::numberText(allocated - 0.01)})
        EXPECT_THROW(db.connection().execute(LumpsumStatements::update(r, amount)), db::Error) << amount.toStdString();
    db.connection().execute(LumpsumStatements::update(r, db::numberText(allocated)));
    EXPECT_DOUBLE_EQ(amountOf(r), allocated);
}

TEST_F(LumpsumTest, TheListsChoicesGiveTheReportsLetters)
{
    // The argument is the index of the option button: 0 by date, 1 by number, 2 by company, 3 for
    // the list of every receipt.
    EXPECT_EQ((QStringList{payments::lumpsumReportType(0), payments::lumpsumReportType(1), payments::lumpsumReportType(2),
                           payments::lumpsumReportType(3)}),
              (QStringList{"D", "O", "C", "A"}));
    // True stands for the first order button, ascending. This "A" is a separate report value from
    // the "A" of the list type.
    EXPECT_EQ(payments::lumpsumReportOrder(true), "A");
    EXPECT_EQ(payments::lumpsumReportOrder(false), "D");
    auto& f = ui::form<payments::frmListOfLumpsumPayments>();
    // The first button of each group is set on loading, so an untouched dialog asks for "D" and
    // "A".
    EXPECT_TRUE(f.control<QRadioButton>(QStringLiteral("optOption"), 0)->isChecked());
    EXPECT_TRUE(f.control<QRadioButton>(QStringLiteral("OptReportOrder"), 0)->isChecked());
    EXPECT_EQ(f.control<QRadioButton>(QStringLiteral("optOption"), 2)->text(), "With Balances / by Company");
}

TEST_F(LumpsumTest, EscapeClosesEitherDialogWithoutWritingOrPrinting)
{
    auto& f = ui::form<frmUpdateLumpsum>();
    f.showModeless();
    // Gives the dialog an entered amount, so that a save on the way out would have something to
    // send.
    box(f, "txtAmount")->setText(QStringLiteral("5"));
    box(f, "txtAmount")->setFocus();
    // From here on the recorder must stay empty through both dialogs; it is checked once at the
    // end.
    recorder->clear();
    QTest::keyClick(box(f, "txtAmount"), Qt::Key_Escape);
    EXPECT_FALSE(f.isLoaded());
    auto& list = ui::form<payments::frmListOfLumpsumPayments>();
    list.showModeless();
    QRadioButton* option = list.control<QRadioButton>(QStringLiteral("optOption"), 1);
    option->setFocus();
    // The key goes to the focused option button and not to the form, so Escape has to work from
    // inside the dialog.
    QTest::keyClick(option, Qt::Key_Escape);
    EXPECT_FALSE(list.isLoaded());
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_TRUE(desktop.windows.names().filter(QStringLiteral("Viewer")).isEmpty());
}

TEST_F(LumpsumTest, TheCommandsOpenTheDialogs)
{
    // The command tables outlive a single test, so they are emptied before registering and again
    // at the end, to keep these commands out of other tests.
    app::commands::clear();
    ledger::commands::clear();
    payments::registerCommands();
    // Set before the command runs, because the dialog opens modally inside run. The handler is
    // empty, as only the names of the opened windows matter.
    desktop.windows.whileModal(QStringLiteral("frmUpdateLumpsum"), [](QWidget&) {});
    app::commands::run(QStringLiteral("mnuUpdateLumpsumPayment"));
    desktop.windows.whileModal(QStringLiteral("frmListOfLumpsumPayments"), [](QWidget&) {});
    app::commands::run(QStringLiteral("mnuListOfLumpsumPayments"));
    // Comparing the whole list also proves the order and that no other window was opened.
    EXPECT_EQ(desktop.windows.names(), QStringList({"frmUpdateLumpsum", "frmListOfLumpsumPayments"}));
    app::commands::clear();
    ledger::commands::clear();
}

} // namespace
