// The clerk's main road driven through the real windows, offscreen, each case on a fresh demo
// database from the real log-in on: a change in a shared piece (the grid's key walk, a line
// code's sign, a key rule, a procedure) that breaks a window further down the road fails here
// even when each window's own tests pass.
#include "app/report_output.h"
#include "app/program.h"
#include "app/rights.h"
#include "app/report_viewers.h"
#include "controls/ctl_grid.h"
#include "controls/solvig.h"
#include "ledger/transaction_entry.h"
#include "patients/ar_registration.h"
#include "payments/allocation_payment.h"
#include "payments/show_allocation.h"
#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "platform/suite/pick_list.h"
#include "road_fixture.h"
#include "statements/statement_of_account.h"
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace roade2e;
using ledger::frmPatientsLedger;
using ledger::frmTransactionEntry;
namespace col = ledger::col;

namespace {

// The entry window's floating box, as typed into: "\n" presses Enter, every other piece is
// typed key by key.
void roadType(frmTransactionEntry& f, const QStringList& pieces)
{
    for (const QString& p : pieces) {
        if (p == QLatin1String("\n"))
            QTest::keyClick(f.grid()->editor(), Qt::Key_Return);
        else
            QTest::keyClicks(f.grid()->editor(), p);
    }
}

// The figures of the ledger's bill, as shown.
struct RoadBill {
    QString hospital, fees, total;
};
RoadBill roadBillOf(frmPatientsLedger& l)
{
    return {l.control<QLineEdit>(QStringLiteral("txtTotalHospBill"))->text(),
            l.control<QLineEdit>(QStringLiteral("txtProfFee"))->text(),
            l.control<QLineEdit>(QStringLiteral("txtTotalBill"))->text()};
}

} // namespace

// ---- 1. log-in, the main window, Exit ---------------------------------------------------------

// The whole run as the program's main makes it: the real log-in dialog typed into, start-up,
// the main window with the demo site's menus and DEMO's rights, the docked list in its place;
// File > Exit logs out, adds the exit to the activity log and ends the run with nothing left.
TEST_F(RoadTest, DemoLogsInSeesTheSitesMenusAndExitEndsTheRun)
{
    step(QStringLiteral("log in as DEMO"));
    logInAs(QStringLiteral("DEMO"), QStringLiteral("demo"));
    bool drove = false;
    // Tied to this case: a run that ends before the loop starts must not leave it to the next.
    QObject thisCase;
    QTimer::singleShot(0, &thisCase, [&] {
        auto* main = ui::loadedForm<app::frmMain>();
        if (!main) {
            ADD_FAILURE() << "no main window: " << loginMessage.toStdString();
            QCoreApplication::exit(7);
            return;
        }
        drove = true;
        step(QStringLiteral("the main window"));
        EXPECT_EQ(main->windowTitle(), "TALMERON");
        EXPECT_TRUE(main->isVisible());
        EXPECT_TRUE(main->statusText(1).startsWith(QStringLiteral("User: ") + ModVELK::CurrentUser->employeename()))
            << main->statusText(1).toStdString();
        EXPECT_EQ(ModVELK::CurrentUser->employeecode(), "DEMO");
        // The bar carries the menus the demo site shows, and only those.
        QStringList bar;
        for (QAction* a : main->findChild<QMenuBar*>()->actions())
            bar << a->text();
        EXPECT_EQ(bar, QStringList({"&File", "&Verification", "&Payment Allocation", "Rental", "&Reports", "&Maintenance", "&Window"}))
            << bar.join(QLatin1Char('|')).toStdString();
        // Site rules: the demo is neither KTV nor RWZ.
        for (const char* shown : {"mnuRental", "mnuAging", "mnuPaymentAllocationVerification", "mnuSubAllocationOfPayment"})
            EXPECT_TRUE(main->isShown(QLatin1String(shown))) << shown;
        for (const char* hidden : {"mnuKTVRental", "mnuSalaryDeduction", "mnuQO", "mnuARVer1", "mnuPXF"})
            EXPECT_FALSE(main->isShown(QLatin1String(hidden))) << hidden;
        // DEMO holds every right.
        for (const auto& c : ModVELK::mainWindowRights()) {
            QAction* a = c.position ? main->toolbarButton(c.position) : main->menuItem(c.name);
            ASSERT_NE(a, nullptr) << c.name.toStdString() << c.position;
            EXPECT_TRUE(a->isEnabled()) << c.name.toStdString() << " " << c.position;
        }
        EXPECT_NE(ui::loadedForm<patients::frmSearcher>(), nullptr) << "the docked list loads with the main window";
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbBilling_UserLogin"), QStringLiteral("EmployeeID = 'DEMO' and LogOutDate is null")), 1);

        step(QStringLiteral("File > Exit"));
        chooseMenu(*main, {QStringLiteral("mnuFile"), QStringLiteral("mnuExit")});
    });
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    stuck.start(20000);
    EXPECT_EQ(app::run(), 0) << "the run ends with Exit";
    stuck.stop();
    EXPECT_TRUE(drove);

    step(QStringLiteral("after the run"));
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbBilling_UserLogin"), QStringLiteral("EmployeeID = 'DEMO' and LogOutDate is null")), 0)
        << "logged out";
    EXPECT_TRUE(scalarText(QStringLiteral("Select Remarks From Billing..tbBilling_UserLogin Where EmployeeID = 'DEMO' "
                                          "and logsequence = (Select max(logsequence) From Billing..tbBilling_UserLogin)"))
                    .endsWith(QLatin1String("Exit program;")));
    // What the log-in and the log-out sent, in order: the user's check, the settings, the log-in
    // row (the demo's log-in table starts empty: no sequence yet), the rights, and at Exit the
    // activity log's remark and the log-out.
    QStringList sent;
    for (const QString& t : recorder->texts())
        sent << t;
    const QStringList expected{
        QStringLiteral("Select EmployeeID, LastName, FirstName, MiddleName, Position, UserID, PasswordHash, CanEditRights, isActive "
                       "From Password..tbPasswordMain Where EmployeeID = 'DEMO'"),
        QStringLiteral("Select DepartmentID From Password..tbPasswordDepartment Where EmployeeID = 'DEMO' and DepartmentID = '7'"),
        QStringLiteral("Select *, GetDate() as CurDate From Patient_Data..tbHospitalInfo"),
        QStringLiteral("Select Max(logsequence) + 1  as LogSequence from Billing..tbBilling_UserLogin"),
        QStringLiteral("Billing..SP_Billing_UserLogin '','DEMO', 'LogIn (VELK):', '3/16/2026 10:00:00 AM', ''"),
        QStringLiteral("Select * From BILLING..tbFinancialUserSettings WHERE UserID = 'DEMO' and FormType = '3'"),
    };
    EXPECT_EQ(sent.mid(0, expected.size()).join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(sent.mid(sent.size() - 2).join(QLatin1Char('\n')).toStdString(),
              "Billing..sp_Billing_UpdateLogRemarks 'DEMO', 'Exit program;'\nBilling..SP_Billing_UserLogin_Update 'DEMO'");
    EXPECT_TRUE(ui::loadedForms().isEmpty());
    EXPECT_EQ(ModVELK::MainWindow(), nullptr);
    EXPECT_TRUE(desktop.boxes.shown.empty()) << boxTexts().toStdString();
}

// ---- 2. registration, the docked list by last name, the ledger ------------------------------

// A new patient registered with a hospital bill and two doctors' fees through the
// beginning-balance window, typed key by key; the docked list finds the patient by last name
// and its single hit opens the ledger, which shows the bill and the fees as registered.
TEST_F(RoadTest, ARegisteredPatientIsFoundByLastNameAndItsLedgerShowsTheBillAndFees)
{
    app::frmMain& main = startAs(QStringLiteral("DEMO"), QStringLiteral("demo"));
    const QString lastName = QStringLiteral("QUIRANTE");
    ASSERT_EQ(db.count(QStringLiteral("Patient_Data..tbMaster"), QStringLiteral("LastName = '%1'").arg(lastName)), 0);
    const auto doctorName = [&](const char* id) {
        return scalarText(QStringLiteral("Select 'DR. ' + LastName + ', ' + FirstName From Build_File..tbCoDoctor Where DoctorID = '%1'")
                              .arg(QLatin1String(id)));
    };

    step(QStringLiteral("open the registration"));
    chooseMenu(main, {QStringLiteral("mnuFile"), QStringLiteral("mnuConfinement"), QStringLiteral("mnuManualPostingNew")});
    auto* reg = ui::loadedForm<frmARRegistration>();
    ASSERT_NE(reg, nullptr);
    EXPECT_TRUE(reg->isVisible());
    EXPECT_EQ(reg->windowTitle(), "Beginning Balance (Account Info)");
    QApplication::setActiveWindow(reg);
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    const auto type = [](const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); };

    step(QStringLiteral("type the patient"));
    QLineEdit* last = reg->control<QLineEdit>(QStringLiteral("txtPatientName"), 0);
    last->setFocus(Qt::TabFocusReason);
    type(lastName.toLower());
    EXPECT_EQ(last->text(), lastName) << "names are upper-cased as typed";
    // A name the master file does not know yet is asked about once.
    desktop.boxes.answer(ui::Answer::Yes);
    reg->control<QLineEdit>(QStringLiteral("txtPatientName"), 1)->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_TRUE(desktop.boxes.last().text.startsWith(QStringLiteral("The last name ' %1 ' may not be spelled correctly.").arg(lastName)))
        << desktop.boxes.last().text.toStdString();
    type(QStringLiteral("ANA"));
    reg->control<QLineEdit>(QStringLiteral("txtAddress"), 0)->setFocus(Qt::TabFocusReason);
    type(QStringLiteral("12 MABINI ST"));
    reg->control<QLineEdit>(QStringLiteral("txtAmount"))->setFocus(Qt::TabFocusReason);
    type(QStringLiteral("15000.50"));
    step(QStringLiteral("type the doctors' fees"));
    press(Qt::Key_Tab);
    Solvig* grid = reg->control<Solvig>(QStringLiteral("grdProfFee"));
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 2);
    type(QStringLiteral("1001"));
    press(Qt::Key_Return);
    type(QStringLiteral("2500"));
    press(Qt::Key_Return);
    type(QStringLiteral("1002"));
    press(Qt::Key_Return);
    type(QStringLiteral("1000"));
    press(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(1, 3), doctorName("1001"));
    EXPECT_EQ(grid->TextMatrix(1, 4), "2500.00");
    EXPECT_EQ(grid->TextMatrix(2, 3), doctorName("1002"));
    EXPECT_EQ(grid->TextMatrix(2, 4), "1000.00");

    step(QStringLiteral("save the registration"));
    QTest::mouseClick(reg->control<QPushButton>(QStringLiteral("cmdOptions"), 0), Qt::LeftButton);
    EXPECT_EQ(desktop.boxes.last().text, "Data successfully saved!") << boxTexts().toStdString();
    EXPECT_FALSE(reg->isLoaded());
    const QString hosp = reg->heldHospNum(), id = reg->heldIDNum();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkMaster"), QStringLiteral("IDNum = '%1' and HospNum = '%2'").arg(id, hosp)), 1);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions"),
                       QStringLiteral("IDNum = '%1' and RevenueID = 'BF' and DrCr = 'D' and Amount = 15000.5").arg(id)),
              1);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions"),
                       QStringLiteral("IDNum = '%1' and RevenueID = 'MD' and DrCr = 'P' and ItemID in ('1001', '1002')").arg(id)),
              2);

    step(QStringLiteral("find the patient by last name"));
    QStringList shown;
    RoadBill bill;
    whileLedger([&](frmPatientsLedger& l) {
        shown = {ledgerBox(l, "txtIDNum"), ledgerBox(l, "txtHospNum")};
        bill = roadBillOf(l);
        EXPECT_EQ(ledgerBox(l, "txtPatientName", 0), lastName);
        EXPECT_EQ(ledgerBox(l, "txtPatientName", 1), "ANA");
    });
    recorder->clear();
    searchDockedList(QStringLiteral("Last Name"), lastName.left(6));
    EXPECT_EQ(dockedRows()->topLevelItemCount(), 1);
    ASSERT_FALSE(recorder->texts().empty());
    EXPECT_EQ(recorder->texts().front(), QStringLiteral("Billing..sp_VELK_LoadAllAdmissions '%1','',''").arg(lastName.left(6)))
        << "the start of the last name, searched among all admissions and visits";
    ASSERT_EQ(shown, QStringList({id, hosp})) << "the single hit opens its ledger; boxes: " << boxTexts().toStdString();
    EXPECT_EQ(bill.hospital, "15,000.50");
    EXPECT_EQ(bill.fees, "3,500.00");
    EXPECT_EQ(bill.total, "18,500.50");
}

// ---- 3. three charge lines and a correction ---------------------------------------------------

// From the docked list by admission number to the ledger; "Transaction Entry" takes a
// laboratory exam priced by the room's class, a plain amount and a doctor's fee, typed key by
// key without a document number: one new charge slip numbers them, each is stored on its side,
// and the ledger's bill moves by their sum. "Trans. Correction" of the plain line cancels it
// under the same slip, and the bill follows.
TEST_F(RoadTest, ThreeChargeLinesTypedInTheEntryWindowAndACorrectionMoveTheLedger)
{
    startAs(QStringLiteral("DEMO"), QStringLiteral("demo"));
    const QString idnum = scalarText(QStringLiteral(
        "Select min(V.IDNum) From Billing..tbVelkMaster V, Patient_Data..tbPatient P, Build_File..tbCoRoom R "
        "Where P.IDNum = V.IDNum and R.RoomID = P.RoomID and R.RoomClassID = 'B' and V.DcrDate is not null and V.IDNum not like 'P%'"));
    ASSERT_FALSE(idnum.isEmpty());
    const QString lab = scalarText(QStringLiteral("Select min(ItemID) From Build_File..tbCoRevenueItem Where RevenueID = 'LB' and isExam = 1"));
    const QString labPrice = ledger::entry::amountText(ledger::entry::classPrice(
        db.scalar(QStringLiteral("Select RateB From Build_File..tbCoRevenueItem Where ItemID = '%1'").arg(lab))));
    const QString doctor = scalarText(QStringLiteral("Select min(DoctorID) From Build_File..tbCoDoctor Where isnull(Status, 'A') = 'A'"));
    const auto lastSlip = [&] {
        return db.scalar(QStringLiteral("Select isnull(max(LastChargeSlipNumber), 0) From BILLING..tbBillChargeSlip")).toLong();
    };
    const qint64 slipBefore = lastSlip();
    const QString slip = QStringLiteral("C%1AR").arg(slipBefore + 1);
    const auto lineCount = [&](const QString& where) {
        return db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("IDNum = '%1' and %2").arg(idnum, where));
    };

    RoadBill before, afterEntry, afterCorrection;
    RoadStatement statement;
    QString labAmount;
    whileLedger([&](frmPatientsLedger& l) {
        before = roadBillOf(l);
        EXPECT_EQ(ledgerBox(l, "txtIDNum"), idnum);

        desktop.windows.whileModal(QStringLiteral("frmTransactionEntry"), [&](QWidget& w) {
            auto& f = static_cast<frmTransactionEntry&>(w);
            step(QStringLiteral("type three lines in \"Transaction Entry\""));
            EXPECT_EQ(f.FormType, "Transaction Entry");
            EXPECT_EQ(f.control<QLineEdit>(QStringLiteral("txtIDNum"))->text(), idnum);
            EXPECT_EQ(f.RoomRateClass, "B");
            f.grid()->EnterCell();
            // An exam priced by the room's class; no document number, quantity 2.
            roadType(f, {"lb", "\n", lab, "\n", "\n"});
            EXPECT_EQ(f.grid()->Col(), col::Price);
            EXPECT_EQ(f.grid()->editor()->text(), labPrice) << "the class-B price is offered";
            roadType(f, {"\n", "2", "\n", "\n"});
            EXPECT_EQ(f.grid()->Row(), 2) << "the key walk of the exam's line";
            EXPECT_EQ(f.grid()->Text(1, col::DeptCode), "LB");
            EXPECT_EQ(f.grid()->Text(1, col::ItemCode), lab);
            EXPECT_EQ(f.grid()->Text(1, col::DocNum), "");
            EXPECT_EQ(f.grid()->Text(1, col::Quantity), "2");
            labAmount = f.grid()->Text(1, col::Amount);
            EXPECT_EQ(shownAmount(labAmount), 2 * shownAmount(labPrice));
            // A plain amount.
            roadType(f, {"ms", "\n", "\n", "150", "\n", "\n", "\n", "\n"});
            EXPECT_EQ(f.grid()->Row(), 3) << "the key walk of the plain line";
            EXPECT_EQ(f.grid()->Text(2, col::DeptCode), "MS");
            EXPECT_EQ(f.grid()->Text(2, col::Amount), "150.00");
            // A doctor's fee.
            roadType(f, {"md", "\n", doctor, "\n", "\n", "\n", "5000", "\n"});
            EXPECT_EQ(f.grid()->Text(3, col::DeptCode), "MD");
            EXPECT_EQ(f.grid()->Text(3, col::ItemCode), doctor);
            EXPECT_EQ(f.grid()->Text(3, col::Amount), "5000.00");
            EXPECT_EQ(f.grid()->Text(3, col::DrCr), "P");
            step(QStringLiteral("save the three lines"));
            QTest::mouseClick(f.control<QPushButton>(QStringLiteral("cmdOptions"), 0), Qt::LeftButton);
            EXPECT_FALSE(f.isLoaded()) << "Save closes the window; boxes: " << boxTexts().toStdString();
        });
        step(QStringLiteral("press \"Transaction Entry\""));
        QTest::mouseClick(ledgerButton(l, 3), Qt::LeftButton);
        afterEntry = roadBillOf(l);

        desktop.windows.whileModal(QStringLiteral("frmTransactionEntry"), [&](QWidget& w) {
            auto& f = static_cast<frmTransactionEntry&>(w);
            step(QStringLiteral("correct the plain line"));
            EXPECT_EQ(f.FormType, "Transaction Correction Entry");
            // With other plain lines posted, the posted charges are offered to choose from.
            if (lineCount(QStringLiteral("RevenueID = 'MS'")) > 1)
                desktop.windows.whileModal(QStringLiteral("frmPickList"), [&](QWidget& p) {
                    EXPECT_TRUE(static_cast<suite::PickListDialog&>(p).pick(slip)) << "the new slip's line is offered";
                });
            f.grid()->EnterCell();
            roadType(f, {"ms", "\n"});
            EXPECT_EQ(f.grid()->Text(1, col::DocNum), slip) << "the posted reference";
            EXPECT_EQ(f.grid()->Text(1, col::Amount), "150.00");
            EXPECT_EQ(f.grid()->Col(), col::Amount);
            roadType(f, {"\n", "\n"});
            QTest::mouseClick(f.control<QPushButton>(QStringLiteral("cmdOptions"), 0), Qt::LeftButton);
            EXPECT_FALSE(f.isLoaded()) << boxTexts().toStdString();
        });
        step(QStringLiteral("press \"Trans. Correction\""));
        QTest::mouseClick(ledgerButton(l, 8), Qt::LeftButton);
        afterCorrection = roadBillOf(l);
        step(QStringLiteral("the statement after the entry"));
        viewRunningBalance(l, statement);
    });
    step(QStringLiteral("find the admission by number"));
    searchDockedList(QStringLiteral("Admission #"), idnum);
    EXPECT_EQ(dockedRows()->topLevelItemCount(), 1);

    step(QStringLiteral("the ledger after the entry"));
    ASSERT_FALSE(before.hospital.isEmpty()) << "the ledger opened; boxes: " << boxTexts().toStdString();
    EXPECT_EQ(desktop.boxes.texts(), QStringList({"Data has been successfully saved!", "Data has been successfully saved!"}));
    const std::int64_t hospitalLines = shownAmount(labAmount) + 150 * 10000, fee = 5000 * 10000;
    EXPECT_EQ(shownAmount(afterEntry.hospital), shownAmount(before.hospital) + hospitalLines)
        << before.hospital.toStdString() << " -> " << afterEntry.hospital.toStdString();
    EXPECT_EQ(shownAmount(afterEntry.fees), shownAmount(before.fees) + fee);
    EXPECT_EQ(shownAmount(afterEntry.total), shownAmount(before.total) + hospitalLines + fee);
    EXPECT_EQ(lastSlip(), slipBefore + 1) << "one new charge slip for the three lines";
    const QString amountLab = QString(labAmount).remove(QLatin1Char(','));
    EXPECT_EQ(lineCount(QStringLiteral("RefNum = '%1' and RevenueID = 'LB' and ItemID = '%2' and DrCr = 'D' and Quantity = 2 and Amount = %3")
                            .arg(slip, lab, amountLab)),
              1)
        << "the exam's line under the new slip, a debit of its amount";
    EXPECT_EQ(lineCount(QStringLiteral("RefNum = '%1' and RevenueID = 'MS' and DrCr = 'D' and Amount = 150").arg(slip)), 1);
    EXPECT_EQ(lineCount(QStringLiteral("RefNum = '%1' and RevenueID = 'MD' and ItemID = '%2' and DrCr = 'P' and Amount = 5000").arg(slip, doctor)), 1);

    step(QStringLiteral("the ledger after the correction"));
    EXPECT_EQ(lineCount(QStringLiteral("RefNum = '%1' and RevenueID = 'MS' and Amount = -150").arg(slip)), 1)
        << "the correction cancels the line under its own slip";
    EXPECT_EQ(lastSlip(), slipBefore + 1) << "a correction draws no slip";
    EXPECT_EQ(shownAmount(afterCorrection.hospital), shownAmount(afterEntry.hospital) - 150 * 10000);
    EXPECT_EQ(shownAmount(afterCorrection.total), shownAmount(afterEntry.total) - 150 * 10000);
    EXPECT_EQ(afterCorrection.fees, afterEntry.fees);

    step(QStringLiteral("the statement after the entry"));
    // The new lines, the correction among them, are on the statement, which still ends at the
    // ledger's Total Bill.
    EXPECT_EQ(shownAmount(statement.balanceLine()), shownAmount(afterCorrection.total)) << statement.text.toStdString();
    EXPECT_EQ(shownAmount(statement.lastRunningBalance()), shownAmount(afterCorrection.total));
    EXPECT_TRUE(statement.text.contains(QStringLiteral("\t%1\t").arg(slip))) << "the new slip's lines" << statement.text.toStdString();

    step(QStringLiteral("the statements the saves sent"));
    const QString room = scalarText(QStringLiteral("Select RoomID From Patient_Data..tbPatient Where IDNum = '%1'").arg(idnum));
    const QString hosp = scalarText(QStringLiteral("Select HospNum From Billing..tbVelkMaster Where IDNum = '%1'").arg(idnum));
    const auto code = [&](const char* column, const char* revenue) {
        return scalarText(QStringLiteral("Select %1 From Build_File..tbCoRevenueCode Where RevenueID = '%2'")
                              .arg(QLatin1String(column), QLatin1String(revenue)));
    };
    // Patient type, admission, patient, slip, code, item, quantity, amount, user, room, side,
    // accounting code, company, account (the patient's own: none chosen), and five blanks.
    const QString head = QStringLiteral("BILLING..sp_VELK_SaveCharges 'I','%1','%2','%3',").arg(idnum, hosp, slip);
    const QString tail = QStringLiteral("'','%1','','','','',''").arg(hosp);
    const QStringList saves{
        head + QStringLiteral("'LB','%1','2','%2','DEMO','%3','D','%4',").arg(lab, amountLab, room, code("ARCode", "LB")) + tail,
        head + QStringLiteral("'MS','','1','150.00','DEMO','%1','D','%2',").arg(room, code("ARCode", "MS")) + tail,
        head + QStringLiteral("'MD','%1','1','5000.00','DEMO','%2','P','%3',").arg(doctor, room, code("ARCode", "MD")) + tail,
        head + QStringLiteral("'MS','','1','-150','DEMO','%1','D','%2',").arg(room, code("ARAdjustCode", "MS")) + tail,
    };
    QStringList sent;
    for (const QString& t : recorder->texts())
        if (t.startsWith(QLatin1String("BILLING..sp_VELK_SaveCharges")))
            sent << t;
    EXPECT_EQ(sent.join(QLatin1Char('\n')).toStdString(), saves.join(QLatin1Char('\n')).toStdString());
}

// ---- 4. the statement with running balance, viewed and exported -----------------------------

// From the ledger, "Statement of Account" and a click on "With Running Balance": the viewer
// shows the detailed statement whose last running balance is the ledger's Total Bill; its
// export to Excel, read back by another program, carries the patient and the same balance.
TEST_F(RoadTest, TheStatementWithRunningBalanceEndsAtTheLedgersTotalAndExportsToExcel)
{
    startAs(QStringLiteral("DEMO"), QStringLiteral("demo"));
    // An admission split among companies, whose bill and fees both show on the statement.
    const QString idnum = scalarText(QStringLiteral("Select min(IDNum) From Patient_Data..tbPatient Where isMultiple = 1 and DcrDate is not null"));
    ASSERT_FALSE(idnum.isEmpty());
    const QString lastName = scalarText(QStringLiteral(
        "Select M.LastName From Patient_Data..tbMaster M, Billing..tbVelkMaster V Where V.HospNum = M.HospNum and V.IDNum = '%1'").arg(idnum));
    QTemporaryDir out;
    const QString workbook = out.filePath(QStringLiteral("statement.xlsx"));
    desktop.files.answer(workbook);

    RoadBill bill;
    RoadStatement shown;
    whileLedger([&](frmPatientsLedger& l) {
        bill = roadBillOf(l);
        viewRunningBalance(l, shown, [&](frmReportViewervbModal& viewer) {
            step(QStringLiteral("export the statement to Excel"));
            QTest::mouseClick(viewer.control<QPushButton>(QStringLiteral("cmdMore")), Qt::LeftButton);
            viewer.control<QAbstractButton>(QStringLiteral("imgExcel"))->click();
            EXPECT_TRUE(viewer.isLoaded()) << "the viewer stays after an export";
        });
    });
    step(QStringLiteral("find the admission by number"));
    searchDockedList(QStringLiteral("Admission #"), idnum);

    step(QStringLiteral("the statement window's reads"));
    // The statement window reads its footer lines, the admission's header and the hospital's
    // heads, in this order, before the option prints.
    QStringList reads;
    for (const QString& t : recorder->texts())
        for (const QString& head : {QStringLiteral("Billing..sp_VELK_LoadSOAFooter"), QStringLiteral("Billing..sp_Billing_Search_OPDIdNum"),
                                    QStringLiteral("Billing..sp_VELK_GetHeadInfo")})
            if (t.startsWith(head))
                reads << t;
    EXPECT_EQ(reads, QStringList({QStringLiteral("Billing..sp_VELK_LoadSOAFooter '%1'").arg(idnum),
                                  QStringLiteral("Billing..sp_Billing_Search_OPDIdNum '%1', 1").arg(idnum),
                                  QStringLiteral("Billing..sp_VELK_GetHeadInfo")}));

    step(QStringLiteral("the statement as viewed"));
    ASSERT_FALSE(bill.total.isEmpty()) << boxTexts().toStdString();
    const QString& text = shown.text;
    EXPECT_EQ(shown.file, "SOACompleteDetailed.rpt");
    EXPECT_EQ(shown.caption, "Statement Of Account Patients Ledger");
    EXPECT_GE(shown.pages, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %1").arg(shown.pages))) << "the last page's footer counts the pages";
    EXPECT_TRUE(text.contains(idnum)) << text.toStdString();
    // The statement's balance and the last running balance of its lines are the ledger's.
    EXPECT_EQ(shownAmount(shown.balanceLine()), shownAmount(bill.total)) << bill.total.toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(shownAmount(shown.lastRunningBalance()), shownAmount(bill.total)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Printed 03/16/2026"))) << "dated by the workstation's clock";

    step(QStringLiteral("the exported workbook read back"));
    ASSERT_EQ(desktop.files.requests.size(), 1u);
    ASSERT_TRUE(QFileInfo::exists(workbook));
    const QString csv = roadReadBack(QStringLiteral("xlsx2csv"), {workbook});
    EXPECT_TRUE(csv.contains(idnum)) << csv.toStdString();
    EXPECT_TRUE(csv.contains(lastName)) << csv.toStdString();
    // The balance row: debits, credits and the balance as plain numbers, ending at the ledger's.
    QString balanceRow;
    for (const QString& row : csv.split(QLatin1Char('\n')))
        if (row.startsWith(QLatin1String(",,,Balance:,")))
            balanceRow = row.trimmed();
    EXPECT_EQ(shownAmount(balanceRow.section(QLatin1Char(','), -1).remove(QLatin1Char('"'))), shownAmount(bill.total))
        << balanceRow.toStdString() << "\n" << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("Printed 03/16/2026"))) << "dated by the workstation's clock";
}

// ---- 5. a company receipt allocated to the admission -----------------------------------------

// "Allocation of Payment": a receipt of a company, a patient of its company found by last
// name, rate 2 and 1000 typed: tax 20.00 and net 980.00; Save. The receipt's remainder drops
// by the net and the doctors' payments, the ledger shows the payment, and "Payment Allocation
// Verification" of the receipt lists the admission's lines.
TEST_F(RoadTest, ACompanyReceiptAllocatedToTheAdmissionShowsInTheLedgerAndTheVerification)
{
    app::frmMain& main = startAs(QStringLiteral("DEMO"), QStringLiteral("demo"));
    // An open admission of a company whose receipt covers 1000 and the doctors' open fees.
    QString idnum, hosp, lastName, receipt, account, companyId;
    {
        db::Recordset rs = db.connection().open(QStringLiteral(
            "Select V.IDNum, V.HospNum, M.LastName, R.RefNum, R.Remainder, "
            "V.AccountNum, R.CompanyID, "
            "(Select isnull(sum(F.Balance), 0) From Billing..vwVelkDoctorFees F Where F.IDNum = V.IDNum And F.Balance > 0) as Fees "
            "From Billing..tbVelkMaster V Join Patient_Data..tbMaster M On M.HospNum = V.HospNum "
            "Join Billing..vwVelkReceiptRemainder R On R.AccountNum = V.AccountNum And isnull(R.Status, '') <> 'C' "
            "Where V.DcrDate is not null Order By R.RefNum, V.IDNum"));
        for (; !rs.eof(); rs.moveNext())
            if (rs.field(4).toDouble() > rs.field(7).toDouble() + 1000 && rs.field(7).toDouble() > 0) {
                idnum = rs.field(0).text();
                hosp = rs.field(1).text();
                lastName = rs.field(2).text();
                receipt = rs.field(3).text();
                account = rs.field(5).text();
                companyId = rs.field(6).text();
                break;
            }
    }
    ASSERT_FALSE(idnum.isEmpty()) << "no demo receipt covers an admission of its company";
    const auto remainder = [&] {
        return db.scalar(QStringLiteral("Select Remainder From Billing..vwVelkReceiptRemainder Where RefNum = '%1'").arg(receipt)).toCurrency().tenThousandths();
    };
    const std::int64_t remainderBefore = remainder();

    RoadBill before;
    whileLedger([&](frmPatientsLedger& l) { before = roadBillOf(l); });
    step(QStringLiteral("find the admission by number"));
    searchDockedList(QStringLiteral("Admission #"), idnum);
    ASSERT_FALSE(before.hospital.isEmpty());

    std::int64_t doctors = 0, doctorsWithheld = 0;
    QStringList pickerAmounts;
    desktop.windows.whileModal(QStringLiteral("frmShowAllocation"), [&](QWidget& w) {
        step(QStringLiteral("pick the receipt"));
        auto& p = static_cast<payments::frmShowAllocation&>(w);
        QApplication::setActiveWindow(&p);
        auto* list = p.control<QTreeWidget>(QStringLiteral("lvwLookUp"));
        QTreeWidgetItem* row = nullptr;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == receipt)
                row = list->topLevelItem(i);
        ASSERT_NE(row, nullptr) << receipt.toStdString() << " among the payments";
        pickerAmounts << row->text(5);
        const QRect at = list->visualItemRect(row);
        list->scrollToItem(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
        (void)at;
        EXPECT_EQ(list->currentItem(), row);
        QTest::keyClick(list, Qt::Key_Return);

        step(QStringLiteral("search the patient by last name"));
        auto* kind = p.control<QComboBox>(QStringLiteral("cboSearch"));
        kind->setCurrentIndex(kind->findText(QStringLiteral("Last Name")));
        QLineEdit* name = p.control<QLineEdit>(QStringLiteral("txtLastName"));
        name->setFocus();
        QTest::keyClicks(name, lastName);
        QTest::keyClick(name, Qt::Key_Return);
        auto* patients = p.control<QTableWidget>(QStringLiteral("lvwPatients"));
        ASSERT_TRUE(patients->isEnabled());
        int found = -1;
        for (int r = 0; r < patients->rowCount(); ++r)
            if (patients->item(r, 6)->text() == idnum)
                found = r;
        ASSERT_GE(found, 0) << idnum.toStdString() << " among the patients";
        QTest::mouseClick(patients->viewport(), Qt::LeftButton, {}, patients->visualItemRect(patients->item(found, 1)).center());
        EXPECT_EQ(patients->currentRow(), found);

        desktop.windows.whileModal(QStringLiteral("frmAllocationPayment"), [&](QWidget& aw) {
            step(QStringLiteral("allocate in \"Allocation of Payment\""));
            auto& f = static_cast<payments::frmAllocationPayment&>(aw);
            QApplication::setActiveWindow(&f);
            EXPECT_EQ(f.control<QLabel>(QStringLiteral("lblTitle"))->text(), "Allocation of Payment");
            EXPECT_EQ(f.control<QLineEdit>(QStringLiteral("txtIDNum"))->text(), idnum);
            EXPECT_EQ(f.control<QLineEdit>(QStringLiteral("txtDocNum"))->text(), receipt);
            QLineEdit* rate = f.control<QLineEdit>(QStringLiteral("txtPaymentFor"));
            rate->setFocus();
            QTest::keyClick(rate, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(rate, QStringLiteral("2"));
            QTest::keyClick(rate, Qt::Key_Return);
            auto& g = *f.control<ctlGrid>(QStringLiteral("grdRevenueEntry"));
            for (int r = 1; r < g.Rows() && !g.GetText(r, 1).isEmpty(); ++r)
            {
                doctors += shownAmount(g.GetText(r, payments::frmAllocationPayment::Amount));
                doctorsWithheld += shownAmount(g.GetText(r, payments::frmAllocationPayment::WTax))
                                   + shownAmount(g.GetText(r, payments::frmAllocationPayment::Discount));
            }
            QLineEdit* amount = f.control<QLineEdit>(QStringLiteral("txtAmount"), 3);
            amount->setFocus();
            QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(amount, QStringLiteral("1000"));
            desktop.boxes.answer(ui::Answer::Yes);
            QTest::keyClick(amount, Qt::Key_Return);
            EXPECT_EQ(f.control<QLineEdit>(QStringLiteral("txtAmount"), 2)->text(), "20.00") << "the tax at 2%";
            EXPECT_EQ(f.control<QLineEdit>(QStringLiteral("txtAmount"), 0)->text(), "980.00") << "the net";
            step(QStringLiteral("save the allocation"));
            desktop.boxes.answer(ui::Answer::Yes);
            QTest::mouseClick(f.control<QPushButton>(QStringLiteral("cmdOptions"), 0), Qt::LeftButton);
            EXPECT_EQ(desktop.boxes.last().text, "Data has been successfully saved!") << boxTexts().toStdString();
            EXPECT_FALSE(f.isLoaded());
        });
        QTest::mouseClick(p.control<QPushButton>(QStringLiteral("cmdSelect")), Qt::LeftButton);
        step(QStringLiteral("the picker after the allocation"));
        // Back in the picker, the receipt shows what is left of it.
        QTreeWidgetItem* again = nullptr;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == receipt)
                again = list->topLevelItem(i);
        ASSERT_NE(again, nullptr) << receipt.toStdString() << " still listed";
        pickerAmounts << again->text(5);
    });
    step(QStringLiteral("Payment Allocation > Allocation of Payment"));
    chooseMenu(main, {QStringLiteral("mnuPaymentAllocation"), QStringLiteral("mnuSubAllocationOfPayment")});
    ASSERT_EQ(desktop.windows.pendingScripts(), 0) << "the picker and the allocation window were shown";

    step(QStringLiteral("the receipt's remainder"));
    ASSERT_EQ(pickerAmounts.size(), 2);
    EXPECT_EQ(shownAmount(pickerAmounts[0]), remainderBefore) << "the picker lists what is left of a receipt";
    EXPECT_EQ(shownAmount(pickerAmounts[1]), remainder()) << pickerAmounts[1].toStdString();
    EXPECT_GT(doctors, 0) << "the admission's doctors are paid from the receipt too";
    EXPECT_EQ(remainder(), remainderBefore - 980 * 10000 - doctors);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions"),
                       QStringLiteral("IDNum = '%1' and RefNum = '%2' and RevenueID = 'CP' and DrCr = 'C' and Amount = 980").arg(idnum, receipt)),
              1);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions"),
                       QStringLiteral("IDNum = '%1' and RefNum = '%2' and RevenueID = 'WT' and Amount = 20").arg(idnum, receipt)),
              1)
        << "the tax withheld on the hospital bill";

    step(QStringLiteral("the ledger after the allocation"));
    RoadBill after;
    whileLedger([&](frmPatientsLedger& l) { after = roadBillOf(l); });
    searchDockedList(QStringLiteral("Admission #"), idnum);
    // The hospital bill goes down by the gross: the net paid and the tax the company withheld.
    EXPECT_EQ(shownAmount(after.hospital), shownAmount(before.hospital) - 1000 * 10000)
        << before.hospital.toStdString() << " -> " << after.hospital.toStdString();
    // The doctors' fees likewise, by what was paid them and what was withheld or discounted.
    EXPECT_EQ(shownAmount(after.fees), shownAmount(before.fees) - doctors - doctorsWithheld)
        << before.fees.toStdString() << " -> " << after.fees.toStdString();
    EXPECT_EQ(shownAmount(after.total), shownAmount(before.total) - 1000 * 10000 - doctors - doctorsWithheld);

    step(QStringLiteral("Payment Allocation Verification"));
    QString verifiedCaption, verified;
    desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&](QWidget& v) {
        auto& viewer = static_cast<frmReportViewervbModal&>(v);
        verifiedCaption = viewer.windowTitle();
        verified = roadPagesText(*viewer.preview()->document());
    });
    desktop.windows.whileModal(QStringLiteral("frmVerification"), [&](QWidget& w) {
        auto& verification = static_cast<ui::Form&>(w);
        QApplication::setActiveWindow(&verification);
        QLineEdit* number = verification.control<QLineEdit>(QStringLiteral("txtRefNum"));
        number->setFocus();
        QTest::keyClicks(number, receipt);
        QTest::mouseClick(verification.control<QPushButton>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    chooseMenu(main, {QStringLiteral("mnuReports"), QStringLiteral("mnuCollection"), QStringLiteral("mnuPaymentAllocationVerification")});
    EXPECT_EQ(verifiedCaption, "Payment Allocation Verification");
    EXPECT_TRUE(verified.contains(QStringLiteral("Document #: ") + receipt)) << verified.toStdString();
    EXPECT_TRUE(verified.contains(idnum)) << verified.toStdString();
    EXPECT_TRUE(verified.contains(QStringLiteral("980.00"))) << verified.toStdString();

    step(QStringLiteral("the statements the allocation sent"));
    // The hospital bill's payment and its tax, each with its stamp line, in the one
    // transaction of the save.
    QStringList texts;
    for (const QString& t : recorder->texts())
        texts << t;
    const int begin = int(texts.indexOf(QStringLiteral("BEGIN TRANSACTION")));
    const int commit = int(texts.indexOf(QStringLiteral("COMMIT TRANSACTION")));
    ASSERT_GE(begin, 0);
    ASSERT_GT(commit, begin);
    const QString head = QStringLiteral("Billing..sp_VELK_SaveAllocatedCharges 'I', ");
    const QString company = QStringLiteral("'%1', '', 0, 0, 0, ''").arg(account);
    const QStringList hospital{
        head + QStringLiteral("'%1', '%2', 'CP', '980.00', 'DEMO', 'C', 'HM801', 'H', '', 'AR', '%3', '%4', ").arg(idnum, hosp, companyId, receipt),
        head + QStringLiteral("'', '%1', 'AI', '980.00', 'DEMO', 'C', 'HA801', 'H', '', 'AR', '%2', '%3', ").arg(hosp, companyId, receipt),
        head + QStringLiteral("'%1', '%2', 'WT', '20.00', 'DEMO', 'C', '', 'H', '', 'AR', '', '%3', ").arg(idnum, hosp, receipt),
        head + QStringLiteral("'', '%1', 'AI', '20.00', 'DEMO', 'C', '', 'H', '', 'AR', '', '%2', ").arg(hosp, receipt),
    };
    QStringList saved;
    for (int i = begin; i < commit; ++i)
        if (texts[i].contains(QLatin1String("'H', '', 'AR'")))
            saved << texts[i];
    ASSERT_EQ(saved.size(), hospital.size()) << texts.mid(begin, commit - begin).join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < saved.size(); ++i) {
        EXPECT_TRUE(saved[i].startsWith(hospital[i])) << saved[i].toStdString() << "\n" << hospital[i].toStdString();
        EXPECT_TRUE(saved[i].endsWith(company)) << saved[i].toStdString();
    }
}

// ---- 6. the clerk's rights --------------------------------------------------------------------

// CLERK walks the same road: the commands the rights switch off are disabled in the main
// window and in the ledger, and a click on them opens nothing, while the granted ones stay.
TEST_F(RoadTest, TheClerksRightsSwitchOffTheirCommandsOnTheSameRoad)
{
    app::frmMain& main = startAs(QStringLiteral("CLERK"), QStringLiteral("clerk"));
    step(QStringLiteral("the clerk's main window"));
    // The demo's clerk may verify, print, view statements, post to bills and keep the master
    // files, but not allocate payments, partition or renumber accounts, or touch the build file.
    for (const char* off : {"mnuSubAllocationOfPayment", "mnuAdjustmentCorrection", "mnuPartitionAccount", "mnuUpdateOfAccountNumber",
                            "mnuBuildFile"})
        EXPECT_FALSE(main.menuItem(QLatin1String(off))->isEnabled()) << off;
    for (int button : {10, 16})
        EXPECT_FALSE(main.toolbarButton(button)->isEnabled()) << "toolbar " << button;
    for (const char* on : {"mnuVerification", "mnuReports", "mnuSOA", "mnuCompanyProfileNew", "mnuCompanyProfileSelect",
                           "mnuPatientsLedger", "mnuBlocklist", "mnuManualPostingNew", "mnuManualPostingSelect",
                           "mnuPaymentAllocationVerification"})
        EXPECT_TRUE(main.menuItem(QLatin1String(on))->isEnabled()) << on;
    for (int button : {7, 8, 12, 13, 15})
        EXPECT_TRUE(main.toolbarButton(button)->isEnabled()) << "toolbar " << button;
    const std::size_t windowsBefore = desktop.windows.shown.size();
    // Alt+P opens the menu; a click on the disabled item opens nothing.
    QApplication::setActiveWindow(&main);
    QTest::keyClick(&main, Qt::Key_P, Qt::AltModifier);
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr) << "the Payment Allocation menu";
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(main.menuItem(QStringLiteral("mnuSubAllocationOfPayment"))).center());
    EXPECT_EQ(desktop.windows.shown.size(), windowsBefore) << "a disabled command opens nothing";
    if (QApplication::activePopupWidget())
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);

    const QString idnum = scalarText(QStringLiteral("Select min(IDNum) From Billing..tbVelkMaster Where DcrDate is not null and IDNum not like 'P%'"));
    bool opened = false;
    whileLedger([&](frmPatientsLedger& l) {
        step(QStringLiteral("the clerk's ledger"));
        opened = true;
        for (int off : {8, 10, 11})
            EXPECT_FALSE(ledgerButton(l, off)->isEnabled()) << "cmdOptions_" << off;
        EXPECT_FALSE(l.control<QWidget>(QStringLiteral("chkLateCharges"))->isEnabled());
        for (int on : {0, 3, 4, 14})
            EXPECT_TRUE(ledgerButton(l, on)->isEnabled()) << "cmdOptions_" << on;
        const std::size_t shownBefore = desktop.windows.shown.size();
        QTest::mouseClick(ledgerButton(l, 8), Qt::LeftButton);
        QTest::mouseClick(ledgerButton(l, 10), Qt::LeftButton);
        EXPECT_EQ(desktop.windows.shown.size(), shownBefore) << "disabled buttons open nothing";
        EXPECT_TRUE(desktop.boxes.shown.empty()) << boxTexts().toStdString();
    });
    recorder->clear();
    step(QStringLiteral("find the admission by number"));
    searchDockedList(QStringLiteral("Admission #"), idnum);
    step(QStringLiteral("after the clerk's ledger"));
    EXPECT_TRUE(opened) << "the clerk may open the ledger";
    QStringList rights;
    for (const QString& t : recorder->texts())
        if (t.contains(QLatin1String("tbFinancialUserSettings")))
            rights << t;
    // The ledger and the main window, active again after it, read the clerk's own row.
    EXPECT_FALSE(rights.isEmpty());
    for (const QString& t : rights)
        EXPECT_EQ(t, "Select * From BILLING..tbFinancialUserSettings WHERE UserID = 'CLERK' and FormType = '3'");
}
