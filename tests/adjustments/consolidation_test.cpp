// Consolidation of an out-patient visit into the admission: the window's checks in their order,
// the lines the server carries, and their exact undoing; and the correction of the account
// charged on a pharmacy or CSR slip.
#include "adjustments/chargeslip_account.h"
#include "adjustments/consolidation.h"
#include "adjustments/package_commands.h"
#include "app/commands.h"
#include "ledger/ledger_commands.h"
#include "partition_fixture.h"
#include <QTableWidget>

using adjustments::ConsolidationStatements;
using adjustments::frmConsolidation;
using adjustments::frmUpdateStockcardAccountNum;

namespace {

// Puts one out-patient visit, P399101, beside the admission 399101 and drives the consolidation
// window over the pair. The admission is not inserted here, so it and hospNum must already be
// there when the constructor body runs. The helpers run in a fixed order: openWindow first, then
// chooseVisit, then the button under test.
class ConsolTest : public partitiontest::PartitionTest {
protected:
    // The visit is charged 1200 + 300 + 500 = 2000 and credited 200, so the two figures in these
    // tests are 2000 (charged) and 1800 (net). The recorder is emptied last, so that the
    // statements of this set-up are not counted among those a test looks for with sent().
    ConsolTest()
    {
        server(QStringLiteral("Insert into Patient_Data..tbOutPatient (IDNum, HospNum, AdmDate, DcrDate, AccountNum) "
                              "values ('P399101', '%1', '2026-01-20 09:00:00', '2026-01-20 11:00:00', 'H003')")
                   .arg(hospNum));
        visitLine("LB", "D", "1200", "");
        visitLine("PH", "D", "300", "");
        visitLine("PY", "C", "200", "");
        visitLine("MD", "P", "500", doctorA);
        recorder->clear();
    }
    // The values are put into the text as they come, with no doubling of quotes, and the amount
    // stands unquoted. Callers must therefore pass plain codes and a numeric literal. The single
    // arg call fills the five places in one pass.
    void visitLine(const char* code, const char* side, const char* amount, const QString& item)
    {
        server(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, "
                              "Amount, DrCr, AccountNum, TransDate) values ('O', 'P399101', '%1', 'C77AR', '%2', '%3', %4, "
                              "'%5', 'H003', '2026-01-20 10:00:00')")
                   .arg(hospNum, QLatin1String(code), item, QLatin1String(amount), QLatin1String(side)));
    }
    // Hospital bill and doctors' fees are added in ten-thousandths and divided once, so whole
    // amounts compare exactly: 15,000,000 + 5,000,000 gives 20,000,000, and that over 10,000 is
    // 2000.0. The visit's credit of 200 does not lower this figure.
    double total(const QString& idnum) { return double((billing.HospitalBill(idnum).tenThousandths() + billing.MedicalFee(idnum).tenThousandths())) / 10000; }
    // The admission and hospital numbers are set before load(), which fills the header from them.
    frmConsolidation& openWindow()
    {
        auto& f = ui::form<frmConsolidation>();
        f.AdmissionNumber = QStringLiteral("399101");
        f.HospNum = hospNum;
        f.load();
        return f;
    }
    // The handler is placed before the click, because the click itself opens the pick list and the
    // choice has to be made while that list is up. The cast is unchecked and rests on the window
    // name given here. A visit that is not on the list fails the test inside the handler.
    void chooseVisit(frmConsolidation& f)
    {
        desktop.windows.whileModal(QStringLiteral("frmPickList"), [](QWidget& w) {
            EXPECT_TRUE(static_cast<suite::PickListDialog&>(w).pick(QStringLiteral("P399101")));
        });
        f.cmdSearch_Click();
    }
    static QString shown(frmConsolidation& f, const char* name) { return f.control<QLineEdit>(QLatin1String(name))->text(); }
};

// The statement texts are checked first without a window, then the window is followed from load
// through a choice to a cancelled search.
TEST_F(ConsolTest, TheStatementsSentAndTheWindowsFigures)
{
    // 18005000 ten-thousandths are 1800.5, sent without padding zeros, and the quote inside H'1 is
    // doubled. The spacing counts too, since the whole text is compared.
    EXPECT_EQ(ConsolidationStatements::consolidate("399101", "P399101", "H'1", db::Currency::fromTenThousandths(18005000), "DEMO"),
              "Billing..sp_BILLING_Consolidate '399101', 'P399101','H''1', '1800.5', 'DEMO'");
    EXPECT_EQ(ConsolidationStatements::loadOPDCharges("P'1"), "BILLING..sp_BILLING_LoadOPDCharges 'P''1'");

    frmConsolidation& f = openWindow();
    EXPECT_EQ(shown(f, "txtIDNum"), "399101");
    // Seven characters cover the account code and the dash; the company name after them is left
    // out of the comparison.
    EXPECT_EQ(shown(f, "txtCompany").left(7), "H003 - ");
    EXPECT_EQ(shown(f, "txtTotalBill"), QString::number(total("399101"), 'f', 2));
    // Without a chosen visit there is nothing to carry, so the button starts disabled.
    EXPECT_FALSE(f.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->isEnabled());
    chooseVisit(f);
    EXPECT_EQ(shown(f, "txtOPDID"), "P399101");
    EXPECT_EQ(shown(f, "txtOPDAdmDate"), "01/20/2026");
    // 1200 + 300 + 500: the credit of 200 is listed in the grid but not taken off the bill.
    EXPECT_EQ(shown(f, "txtOPDTotalBill"), "2000.00") << "what was charged: 1,500 and the doctor's 500";
    EXPECT_EQ(f.control<QTableWidget>(QStringLiteral("grdList"))->rowCount(), 4);
    EXPECT_TRUE(f.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->isEnabled());
    // A cancelled search disables the button and keeps the visit shown.
    desktop.windows.whileModal(QStringLiteral("frmPickList"), [](QWidget&) {});
    // The handler above picks nothing, which is how a cancelled list is played here.
    f.cmdSearch_Click();
    EXPECT_FALSE(f.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->isEnabled());
    EXPECT_EQ(shown(f, "txtOPDID"), "P399101");
    f.unload();
}

// One window is taken through every refusal in turn, so each stage must put right what the stage
// before it set up, or the next check would never be reached. The order shown is amount, pending
// requests, question, then the server's work.
TEST_F(ConsolTest, ChecksInTheirOrderThenTheVisitMovesAndUnconsolidateUndoesIt)
{
    // Total and line count are taken before anything moves; the refusals, the carrying and the
    // undoing are all measured against them.
    const double admission = total("399101");
    const int lines = db.count(QStringLiteral("Billing..tbVelkTransactions"));
    frmConsolidation& f = openWindow();
    chooseVisit(f);

    // Zero is refused before the pending requests are looked up.
    f.control<QLineEdit>(QStringLiteral("txtOPDTotalBill"))->setText(QStringLiteral("0.00"));
    // With the recorder emptied here, the missing lookup below shows that the amount is tested
    // first. That test reads the text of the box, so changing the box is enough to bring it on.
    recorder->clear();
    EXPECT_FALSE(f.cmdConsolidate_Click());
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Sorry! You can't consolidate zero amount"});
    EXPECT_TRUE(sent("Billing..sp_BILLING_RepListOfPendingRequest").isEmpty());
    // Put back because the window works from this box: left at zero, it would stop each later
    // attempt at the first check.
    f.control<QLineEdit>(QStringLiteral("txtOPDTotalBill"))->setText(QStringLiteral("2000.00"));

    // Pending requests of the visit (not of the admission) stop it.
    server(QStringLiteral("Insert into Billing..tbVelkPendingRequest (RequestNum, IDNum, RevenueID, Status) values ('R1', 'P399101', 'LB', 'P')"));
    desktop.boxes.shown.clear();
    EXPECT_FALSE(f.cmdConsolidate_Click());
    // The lookup is made with the visit's number, P399101, though the window was opened for
    // 399101.
    EXPECT_EQ(sent("Billing..sp_BILLING_RepListOfPendingRequest"), QStringList{"Billing..sp_BILLING_RepListOfPendingRequest 'P399101'"});
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.last().title, "Important!");
    EXPECT_TRUE(desktop.boxes.last().text.startsWith("Out Patient Bill has pending requests.\n"));
    // With its status changed from P to C the request no longer counts as pending, and the next
    // attempt gets as far as the question.
    server(QStringLiteral("Update Billing..tbVelkPendingRequest Set Status = 'C'"));

    // No keeps everything; Yes carries the visit.
    desktop.boxes.shown.clear();
    // Answers are queued before the click, since the question is put and answered inside it.
    desktop.boxes.answer(ui::Answer::No);
    EXPECT_FALSE(f.cmdConsolidate_Click());
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions")), lines);
    desktop.boxes.shown.clear();
    desktop.boxes.answer(ui::Answer::Yes);
    EXPECT_TRUE(f.cmdConsolidate_Click());
    EXPECT_EQ(desktop.boxes.texts(), (QStringList{"Are you sure you want to consolidate these records?",
                                                  "The patients In patient and out patient charges were successfully consolidated"}));
    // Success unloads the window, so nothing after this line reads f.
    EXPECT_FALSE(ui::loadedForm<frmConsolidation>());
    // The box's 2000.00 goes out as 2000.
    EXPECT_EQ(sent("Billing..sp_BILLING_Consolidate"),
              QStringList{QStringLiteral("Billing..sp_BILLING_Consolidate '399101', 'P399101','%1', '2000', 'DEMO'").arg(hospNum)});
    // The negated lines bring the visit from 2000 to 0 and the copies raise the admission by the
    // same 2000. The credit of 200 is carried as well, as the line counts below show, but does not
    // enter this total.
    EXPECT_EQ(total("P399101"), 0.0);
    EXPECT_EQ(total("399101"), admission + 2000);
    // Four kinds of line, each negated on the visit and copied onto the admission, naming the other.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("IDNum = '399101' And CarriedIDNum = 'P399101'")), 4);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("IDNum = 'P399101' And CarriedIDNum = '399101'")), 4);
    EXPECT_EQ(db.scalar(QStringLiteral("Select OPDIdnum From Patient_Data..tbPatient Where IDNum = '399101'")).text(), "P399101");

    // The undo names the admission and not the visit, so the server has to find the visit from
    // what the consolidation stored. Both totals return to their starting figures and the link in
    // OPDIdnum is null again.
    server(QStringLiteral("Billing..sp_BILLING_UnConsolidate '399101', '%1', 'DEMO'").arg(hospNum));
    EXPECT_EQ(total("P399101"), 2000.0);
    EXPECT_EQ(total("399101"), admission);
    EXPECT_TRUE(db.scalar(QStringLiteral("Select OPDIdnum From Patient_Data..tbPatient Where IDNum = '399101'")).isNull());
}

// The procedure is called directly, past the window and its checks, to show that the server keeps
// these rules by itself.
TEST_F(ConsolTest, TheServerRefusesWhatCannotBeCarried)
{
    // Two more visits for the cases below: P399102 belongs to another hospital number, and P399103
    // is the same patient's but has no lines.
    server(QStringLiteral("Insert into Patient_Data..tbOutPatient (IDNum, HospNum, AdmDate) values ('P399102', 'OTHER1', '2026-01-21')"));
    server(QStringLiteral("Insert into Patient_Data..tbOutPatient (IDNum, HospNum, AdmDate) values ('P399103', '%1', '2026-01-22')").arg(hospNum));
    // Each call departs from a good one in a single point. The other patient's visit and the empty
    // visit are sent with an amount of 10, for instance, so that the zero check cannot be what
    // stops them. The %1 in each call is filled with hospNum inside the loop.
    const struct {
        const char* what;
        QString call;
        const char* error;
    } cases[] = {
        {"no admission", QStringLiteral("'NOSUCH', 'P399101','%1', '1800', 'DEMO'"), "is not an admission"},
        {"no visit", QStringLiteral("'399101', 'P0','%1', '1800', 'DEMO'"), "is not an out-patient visit"},
        {"another patient's visit", QStringLiteral("'399101', 'P399102','%1', '10', 'DEMO'"), "is not of the admission's patient"},
        {"zero", QStringLiteral("'399101', 'P399101','%1', '0', 'DEMO'"), "zero amount"},
        {"letters for the amount", QStringLiteral("'399101', 'P399101','%1', 'ABC', 'DEMO'"), "sp_BILLING_Consolidate"},
        {"nothing on the visit", QStringLiteral("'399101', 'P399103','%1', '10', 'DEMO'"), "has no charges to carry"},
    };
    const int lines = db.count(QStringLiteral("Billing..tbVelkTransactions"));
    for (const auto& c : cases) {
        try {
            server(QStringLiteral("Billing..sp_BILLING_Consolidate ") + c.call.arg(hospNum));
            // Reached when the server took the call. It marks a failure without ending the loop,
            // so the other cases still run.
            ADD_FAILURE() << c.what;
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.description().contains(QLatin1String(c.error))) << c.what << ": " << e.description().toStdString();
        }
        // Counted after each case, so a refusal that had already written some lines would show up
        // under its own name.
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions")), lines) << c.what;
    }
    // The net amount, 2000 - 200 = 1800, is accepted here, as the charged 2000 is when the window
    // sends it.
    server(QStringLiteral("Billing..sp_BILLING_Consolidate '399101', 'P399101','%1', '1800', 'DEMO'").arg(hospNum));
    EXPECT_THROW(server(QStringLiteral("Billing..sp_BILLING_Consolidate '399101', 'P399103','%1', '1800', 'DEMO'").arg(hospNum)),
                 db::Error)
        << "an admission takes one visit";
}

TEST_F(ConsolTest, TheLedgerOpensItOnlyForAnAdmissionNotYetConsolidated)
{
    // The command table outlives a test, so it is emptied before the package commands are entered
    // in it.
    app::commands::clear();
    adjustments::registerPackageCommands();
    server(QStringLiteral("Billing..sp_BILLING_Consolidate '399101', 'P399101','%1', '1800', 'DEMO'").arg(hospNum));
    // The consolidation above has already linked the two numbers. The visit is turned away for
    // being out-patient and the admission for being consolidated, and neither opens the window.
    for (const char* id : {"P399101", "399101"}) {
        desktop.boxes.shown.clear();
        openLedger({QLatin1String(id), hospNum}, [&](ledger::frmPatientsLedger& l) { ledger::commands::run(QStringLiteral("mnuConsolidate"), l); });
        EXPECT_EQ(desktop.boxes.texts(), QStringList{QLatin1String(id[0] == 'P' ? "Sorry, you are not allowed to use this option to OPD"
                                                                                  : "The patient has already been consolidated")})
            << id;
        EXPECT_FALSE(ui::loadedForm<frmConsolidation>()) << id;
    }
}

TEST_F(ConsolTest, FromTheLedgersMenuTheVisitIsCarriedIntoTheAdmission)
{
    app::commands::clear();
    adjustments::registerPackageCommands();
    openLedger({QStringLiteral("399101"), hospNum}, [&](ledger::frmPatientsLedger& l) {
        // The handler is set before the command runs, because the command opens the window
        // modally. Choosing the visit sets a second handler inside the first, for the pick list,
        // and the consolidation then unloads the window and lets the command return.
        desktop.windows.whileModal(QStringLiteral("frmConsolidation"), [&](QWidget& w) {
            auto& f = static_cast<frmConsolidation&>(w);
            EXPECT_EQ(f.AdmissionNumber, "399101");
            EXPECT_EQ(f.HospNum, hospNum);
            chooseVisit(f);
            desktop.boxes.answer(ui::Answer::Yes);
            EXPECT_TRUE(f.cmdConsolidate_Click());
        });
        ledger::commands::run(QStringLiteral("mnuConsolidate"), l);
    });
    EXPECT_EQ(total("P399101"), 0.0);
    EXPECT_EQ(db.scalar(QStringLiteral("Select OPDIdnum From Patient_Data..tbPatient Where IDNum = '399101'")).text(), "P399101");
}

// ---- the charge slip's account --------------------------------------------------------------

class SlipAccountTest : public partitiontest::PartitionTest {
protected:
    // Three lines of 100 share the slip C500AR and the account H003. PH and CS are the lines a
    // correction moves; LB is there to show what must stay.
    SlipAccountTest()
    {
        for (const char* code : {"PH", "CS", "LB"})
            server(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, "
                                  "AccountNum, TransDate) values ('I', '399101', '%1', 'C500AR', '%2', 100, 'D', 'H003', '2026-02-04')")
                       .arg(hospNum, QLatin1String(code)));
        recorder->clear();
    }
    frmUpdateStockcardAccountNum& window()
    {
        auto& f = ui::form<frmUpdateStockcardAccountNum>();
        f.load();
        return f;
    }
    // The default index of -1 is for a box that stands alone. txtAccount is a pair: 0 holds the
    // code and 1 the company's name.
    static QLineEdit* box(frmUpdateStockcardAccountNum& f, const char* name, int index = -1)
    {
        return f.control<QLineEdit>(QLatin1String(name), index);
    }
};

TEST_F(SlipAccountTest, TheNewAccountIsTakenAsTypedOrSearched)
{
    auto& f = window();
    const struct {
        // Codes of five and of nine digits are taken as typed. Four digits, or a letter anywhere
        // in these cases, send the code to the search, and as none of them is found both boxes are
        // emptied.
        const char* typed;
        bool searched;
    } cases[] = {{"12345", false}, {"123456789", false}, {"1234", true}, {"ABC123", true}, {"12345X", true}};
    for (const auto& c : cases) {
        // The marker tells a name box left alone from one the search has emptied.
        box(f, "txtAccount", 1)->setText(QStringLiteral("(kept)"));
        box(f, "txtAccount", 0)->setText(QLatin1String(c.typed));
        f.txtAccount_Validate();
        EXPECT_EQ(box(f, "txtAccount", 0)->text(), c.searched ? QString() : QLatin1String(c.typed)) << c.typed;
        EXPECT_EQ(box(f, "txtAccount", 1)->text(), c.searched ? QString() : QStringLiteral("(kept)")) << c.typed;
    }
    // A company found by its code fills both boxes.
    box(f, "txtAccount", 0)->setText(QStringLiteral("H002"));
    f.txtAccount_Validate();
    EXPECT_EQ(box(f, "txtAccount", 0)->text(), "H002");
    EXPECT_FALSE(box(f, "txtAccount", 1)->text().isEmpty());
    f.unload();
}

TEST_F(SlipAccountTest, LoadUpdateAndRefusals)
{
    auto& f = window();
    // The blanks around the reference are dropped before it is sent.
    box(f, "txtRefNum")->setText(QStringLiteral(" C500AR "));
    f.LoadChargeslipAccount();
    EXPECT_EQ(sent("Billing..VELK_Load_ChargeslipAccount"), QStringList{"Billing..VELK_Load_ChargeslipAccount 'C500AR'"});
    EXPECT_EQ(box(f, "txtCurrentAccount")->text(), "H003");
    EXPECT_FALSE(box(f, "txtCurrentAccountName")->text().isEmpty());

    // An unknown slip empties the current account: it is no longer the slip asked for.
    box(f, "txtRefNum")->setText(QStringLiteral("NOSUCH"));
    f.LoadChargeslipAccount();
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Chargeslip doesn't exists."});
    EXPECT_EQ(box(f, "txtCurrentAccount")->text(), "");
    EXPECT_EQ(box(f, "txtCurrentAccountName")->text(), "");

    // Refused updates are told and never followed by the success message; nothing changes. A
    // slip the server does not know stops at its load, before the question.
    const struct {
        // An unknown slip, an unknown account, no account and no reference. The last three get as
        // far as the question and are refused after a Yes, hence two boxes each.
        const char* ref;
        const char* account;
    } refused[] = {{"NOSUCH", "H002"}, {"C500AR", "NOSUCH"}, {"C500AR", ""}, {"", "H002"}};
    for (const auto& r : refused) {
        desktop.boxes.shown.clear();
        // The unknown slip never reaches the question, so its Yes stays queued and would answer a
        // later one.
        desktop.boxes.queue.clear();
        box(f, "txtRefNum")->setText(QLatin1String(r.ref));
        box(f, "txtAccount", 0)->setText(QLatin1String(r.account));
        desktop.boxes.answer(ui::Answer::Yes);
        recorder->clear();
        EXPECT_FALSE(f.cmdOK_Click()) << r.ref << r.account;
        if (QLatin1String(r.ref) == QLatin1String("NOSUCH")) {
            EXPECT_EQ(desktop.boxes.texts(), QStringList{"Chargeslip doesn't exists."});
            EXPECT_TRUE(sent("Billing..VELK_UpdateChargeslipAccount").isEmpty());
            continue;
        }
        ASSERT_EQ(desktop.boxes.shown.size(), 2u) << r.ref << r.account;
        EXPECT_TRUE(desktop.boxes.last().text.startsWith("The account was not changed.\n\n")) << r.ref << r.account;
    }
    desktop.boxes.queue.clear();
    // All three lines still carry H003 and no change has been logged.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("RefNum = 'C500AR' And AccountNum = 'H003'")), 3);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkChargeslipAccountLog")), 0);

    desktop.boxes.shown.clear();
    box(f, "txtRefNum")->setText(QStringLiteral("C500AR"));
    box(f, "txtAccount", 0)->setText(QStringLiteral("H002"));
    desktop.boxes.answer(ui::Answer::Yes);
    recorder->clear();
    EXPECT_TRUE(f.cmdOK_Click());
    EXPECT_EQ(sent("Billing..VELK_UpdateChargeslipAccount"), QStringList{"Billing..VELK_UpdateChargeslipAccount 'C500AR', 'H002'"});
    EXPECT_EQ(desktop.boxes.texts(), (QStringList{"Are you sure you want to update Chargeslip Account?", "Account has been successfully changed."}));
    EXPECT_EQ(box(f, "txtRefNum")->text(), "") << "cleared for the next slip";
    // Only the pharmacy and CSR lines move, with a row of the change.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("RefNum = 'C500AR' And AccountNum = 'H002'")), 2);
    // Two lines moved, but the slip gets one log row, with the old account, the new one and the
    // user.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkChargeslipAccountLog"),
                       QStringLiteral("RefNum = 'C500AR' And OldAccountNum = 'H003' And NewAccountNum = 'H002' And UserID = 'DEMO'")),
              1);
    EXPECT_TRUE(f.isLoaded()) << "open for the next slip";
    f.unload();
}

// A typed reference counts however its box is left: Tab shows the slip's account as Enter does,
// and Save pressed with the focus still in the box shows it before its question.
TEST_F(SlipAccountTest, ATypedReferenceCountsHoweverItsBoxIsLeft)
{
    auto& f = window();
    // Focus events need a window that is shown and active; without that the Tab key would prove
    // nothing, so the test stops if activation fails.
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QLineEdit* ref = box(f, "txtRefNum");
    ref->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(ref, QStringLiteral("C500AR"));
    QTest::keyClick(ref, Qt::Key_Tab);
    EXPECT_EQ(box(f, "txtCurrentAccount")->text(), "H003");
    EXPECT_EQ(QApplication::focusWidget(), box(f, "txtAccount", 0));

    // An unknown slip left by Tab: told, the focus kept in the box.
    ref->setFocus(Qt::OtherFocusReason);
    // Selecting the old reference makes the typed one replace it instead of being added to it.
    ref->selectAll();
    QTest::keyClicks(ref, QStringLiteral("NOSUCH"));
    QTest::keyClick(ref, Qt::Key_Tab);
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Chargeslip doesn't exists."});
    // Lets a focus change that is still queued take effect before the focus is read.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), ref);
    EXPECT_EQ(box(f, "txtCurrentAccount")->text(), "");

    // Save with the focus in the box: the slip is shown, then asked about and changed.
    ref->selectAll();
    QTest::keyClicks(ref, QStringLiteral("C500AR"));
    box(f, "txtAccount", 0)->setText(QStringLiteral("H002"));
    // Setting the account by code has not moved the focus, so the reference has been typed but not
    // yet left.
    ASSERT_EQ(QApplication::focusWidget(), ref);
    desktop.boxes.shown.clear();
    desktop.boxes.answer(ui::Answer::No);
    // click() presses the button without giving it the focus, so the box is never left. The slip's
    // account has to be loaded by the save itself.
    f.control<QPushButton>(QStringLiteral("cmdOK"))->click();
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Are you sure you want to update Chargeslip Account?"});
    EXPECT_EQ(box(f, "txtCurrentAccount")->text(), "H003") << "shown before the question";
    desktop.boxes.answer(ui::Answer::Yes);
    f.control<QPushButton>(QStringLiteral("cmdOK"))->click();
    EXPECT_EQ(desktop.boxes.last().text, "Account has been successfully changed.");
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("RefNum = 'C500AR' And AccountNum = 'H002'")), 2);
    f.unload();
}

} // namespace
