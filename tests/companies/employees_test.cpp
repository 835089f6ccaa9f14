// Employees as patients: the payroll run against the ledger's balances, what its Save posts and
// leaves on a failure, the doctors'-fee window, the employees' reports, the commission numbers,
// runs and period, the query-template list and the department of an employee's account.
#include "../app/report_fixture.h"
#include "../patients/patients_fixture.h"
#include "app/commands.h"
#include "app/report_output.h"
#include "app/report_viewers.h"
#include "companies/ar_searcher.h"
#include "companies/employee_reports.h"
#include "companies/medical_staff_benefits.h"
#include "companies/register_commands.h"
#include "companies/salary_deduction.h"
#include "companies/update_department.h"
#include "controls/ctl_grid.h"
#include "controls/solvig.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"
#include "platform/suite/billing.h"
#include <QDateEdit>
#include <QHeaderView>
#include <QTableWidget>
#include <QLabel>
#include <QRadioButton>

namespace {

using namespace companies;

// Fixture shared by the tests of the payroll run, the reports, the commission and the department
// window. GoogleTest builds a new object for each test, so the globals set in the constructor are
// set again even after a test changes them, as the export test does with ClientName.
class EmpTest : public patientstest::WindowTest {
protected:
    EmpTest()
    {
        // These are program-wide variables, not members. They have to be in place before a command
        // opens a window or prints a report from the common folder.
        ModVELK::ReportPath = QDir::toNativeSeparators(reporttest::sourceReportFiles() + QStringLiteral("/common"));
        ModVELK::HospitalInfo.Address1 = QStringLiteral("12 RIZAL STREET");
        ModVELK::HospitalInfo.ClientName = QStringLiteral("RWZ");
        // The clock stands at 16 March 2026, 10:00. The period checks, the dates in the expected
        // statements and the default dates of the windows hang on this day, so moving it means
        // changing today() and the literal dates in the tests too.
        desktop.clock.set(QDateTime(QDate(2026, 3, 16), QTime(10, 0)));
        // The command table is global as well. It is emptied first so that the registration starts
        // from nothing, whatever a test before this one left in it.
        app::commands::clear();
        companies::registerCommands();
    }
    // Undoes the constructor's global effects: the report is let go and the commands are removed,
    // so neither outlives the test.
    ~EmpTest() override
    {
        ModVELK::ReleaseReport();
        app::commands::clear();
    }
    // Statements built by the payroll, commission and department code run through the user's own
    // connection. Table rows that a test seeds or deletes by hand go through db.server() instead.
    db::Connection& conn() { return *user.SQLCONNECTION(); }
    // Spells the pinned date as 03/16/2026, the month-first form that the run's statement carries.
    // It does not read the clock, so it has to agree with the date set in the constructor.
    QString today() const { return QDate(2026, 3, 16).toString(QStringLiteral("MM/dd/yyyy")); }

    // One admission of the generated list, kept as text just as the recordset gives it. The
    // amounts go through money() before they are compared.
    struct EmpRow {
        QString idnum, employee, hb, md;
    };
    // Makes a payroll list the way the window does, in two steps: the first statement fills the
    // stored list of the user, the second reads it back by the same user code. An empty class
    // takes in every class. The rows stay stored afterwards, and some tests query them later.
    std::vector<EmpRow> generated(const QString& klass, const QString& period, const QString& userCode = QStringLiteral("DEMO"))
    {
        // The period comes first and the class second here, the reverse of this helper's own
        // parameters. Both are strings, so the compiler would not notice a swap.
        conn().execute(payroll::prepareStatement(period, klass, userCode));
        db::Recordset rs = conn().open(payroll::loadStatement(userCode));
        std::vector<EmpRow> out;
        for (; !rs.eof(); rs.moveNext())
            out.push_back({rs["IDNum"].text(), rs["Employee"].text(), rs["HB"].text(), rs["MD"].text()});
        return out;
    }
    // The ledger's balances of an admission, as the billing component computes them.
    db::Currency hospitalBalance(const QString& idnum) { return billing.clsAR.HospitalBill(idnum); }
    // The doctors' side of what an admission owes, summed over its doctors. It is kept apart from
    // the hospital bill because the run deducts from the two separately.
    db::Currency feeBalance(const QString& idnum) { return billing.clsAR.MedicalFee(idnum); }
    db::Currency doctorBalance(const QString& idnum, const QString& doctor)
    {
        return db.scalar(QStringLiteral("Select isnull(sum(Balance), 0) From Billing..vwVelkDoctorFees Where IDNum = '%1' and DoctorID = '%2'")
                             .arg(idnum, doctor))
            .toCurrency();
    }
    // Reads the first value of a query as a whole number. It mostly serves for row counts, but
    // also fetches the last commission number from its counter.
    qint64 count(const QString& sql) { return db.scalar(sql).toLong(); }
    // Turns text into an amount so that two spellings of one sum compare equal: 1250.5 and
    // 1250.5000 are the same Currency, though not the same string.
    static db::Currency money(const QString& text) { return db::Value(text).toCurrency(); }
};

// ---- the run ---------------------------------------------------------------------------------

TEST_F(EmpTest, GenerateListsEveryUnpaidEmployeeAdmissionWithTheLedgersBalances)
{
    // Every employees' class at once, then each class alone: the same admissions split.
    const std::vector<EmpRow> all = generated(QString(), today());
    // Stops the test when the seeded data is too thin to prove anything. It also guards the later
    // all.front(), which needs at least one row.
    ASSERT_GE(all.size(), 6u);
    const std::vector<EmpRow> emp = generated(QStringLiteral("EMP"), today());
    const std::vector<EmpRow> benefit = generated(QStringLiteral("S"), today());
    // EMP and S together make up the whole list. If a third class ever gains an unpaid employee
    // admission, this sum falls short and the test has to name that class too.
    EXPECT_EQ(emp.size() + benefit.size(), all.size());
    EXPECT_FALSE(benefit.empty());
    EXPECT_TRUE(generated(QStringLiteral("HMO"), today()).empty());
    // The list's figures are checked against the billing component, not against fixed numbers, so
    // the seeded amounts may change freely. A row may owe on one side and have nothing on the
    // other, but not nothing on both.
    for (const EmpRow& r : all) {
        EXPECT_EQ(money(r.hb), hospitalBalance(r.idnum)) << r.idnum.toStdString();
        EXPECT_EQ(money(r.md), feeBalance(r.idnum)) << r.idnum.toStdString();
        EXPECT_TRUE(money(r.hb).isPositive() || money(r.md).isPositive());
    }
    // Every employee admission with something owed is listed, and no other.
    const db::Recordset accounts = conn().open(QStringLiteral(
        "Select V.IDNum From Billing..tbVelkMaster V Join Billing..vwVelkEmployeeAccounts A On A.AccountNum = V.AccountNum"));
    // Counts from the ledger's side, starting from the employee accounts instead of the list. The
    // loop above shows that listed rows owe something; the equal count shows that none owing was
    // left out.
    size_t owing = 0;
    // The || yields a single true or false, which adds 1 or 0. An admission that owes both a bill
    // and a doctor's fee therefore counts once, as it has one row in the list.
    for (const auto& r : accounts.rows())
        owing += hospitalBalance(r[0].text()).isPositive() || feeBalance(r[0].text()).isPositive();
    EXPECT_EQ(owing, all.size());

    // A line posted after the period date does not count; another user's rows stay.
    const EmpRow first = all.front();
    // The second user's list is made before the new line is posted and is not touched again. Its
    // row count is compared at the end, after the first user's list has been rebuilt twice.
    generated(QString(), today(), QStringLiteral("OTHER"));
    // Posts a credit of 100 against the first admission, dated by the posting itself. The two
    // lists made next differ only in their period date, the day before and the day of that
    // posting.
    conn().execute(QStringLiteral("BILLING..sp_VELK_SaveCharges '%1', '%2', '', '', 'SD', '', '1', '100', 'DEMO', '', 'C', ''")
                       .arg(ModAR::PatientType(first.idnum), first.idnum));
    // Finds an admission by its number, because its place in the list may change when the list is
    // made again.
    const auto byId = [](const std::vector<EmpRow>& rows, const QString& id) {
        for (const EmpRow& r : rows)
            if (r.idnum == id)
                return r;
        // An admission that is no longer listed gives a blank row, so the comparison sees an empty
        // amount and the loop never reads past the end.
        return EmpRow{};
    };
    EXPECT_EQ(money(byId(generated(QString(), QStringLiteral("03/15/2026")), first.idnum).hb), money(first.hb));
    // Amounts are held in ten-thousandths, so the 100.00 just posted is 100 x 10,000 = 1,000,000
    // units. Comparing whole units keeps floating point out of it.
    EXPECT_EQ(money(byId(generated(QString(), today()), first.idnum).hb).tenThousandths(), money(first.hb).tenThousandths() - 1000000);
    EXPECT_EQ(count(QStringLiteral("Select count(*) From Billing..tbVelkSalaryDeductionList Where UserID = 'OTHER'")), qint64(all.size()));

    // A date that is none is refused, and nothing of the user's list changes.
    EXPECT_THROW(conn().execute(payroll::prepareStatement(QStringLiteral("13/45/2026"), QString(), QStringLiteral("DEMO"))), db::Error);
}

// Works on text alone: plan() turns grid rows into charge lines, SaveChargesStatement spells them,
// and the test compares the result without executing a statement.
TEST_F(EmpTest, SavePostsOneCreditLinePerAdmissionWithANumberAboveZero)
{
    // What the clerk typed beside what the statement should carry. A null third field means the
    // row is passed over, which is different from refusing the save.
    struct Case {
        const char* idnum;
        const char* typed;
        const char* sent; // nullptr: no line
    };
    // Seven rows give three lines. The thousands comma of 1,500 is dropped, 250.50 is sent as
    // 250.5, four decimals survive in 12.3456, and the spaces around 300005 are trimmed. A blank,
    // a zero, a negative amount and a missing admission number are passed over without complaint.
    const Case cases[] = {{"300001", "1,500", "1500"}, {"300002", "", nullptr},      {"300003", "0", nullptr},
                          {"300004", "-20", nullptr},  {"P500001", "250.50", "250.5"}, {"", "500", nullptr}, // the empty last row
                          {" 300005 ", "12.3456", "12.3456"}};
    std::vector<payroll::Row> rows;
    QStringList expected;
    for (const Case& c : cases) {
        // Every case goes into the rows, skipped or not, so that the position in the grid and the
        // badRow index speak of the same row.
        rows.push_back({QString::fromLatin1(c.idnum), QString::fromLatin1(c.typed)});
        if (c.sent)
            expected << QStringLiteral("BILLING..sp_VELK_SaveCharges '%1', '%2', '', '', 'SD', '', '1', '%3', 'DEMO', '', 'C', ''")
                            .arg(ModAR::PatientType(QString::fromLatin1(c.idnum).trimmed()), QString::fromLatin1(c.idnum).trimmed(),
                                 QString::fromLatin1(c.sent));
    }
    const payroll::Plan p = payroll::plan(rows, QStringLiteral("DEMO"));
    // The value -1 stands for a plan without an unreadable deduction. Skipped rows do not count as
    // bad.
    EXPECT_EQ(p.badRow, -1);
    QStringList statements;
    for (const auto& l : p.lines)
        statements << ModAR::SaveChargesStatement(l);
    // Comparing the whole list checks the order and the number of lines as well as their text, so
    // an extra line for a skipped row would show.
    EXPECT_EQ(statements, expected);

    // Letters in a deduction refuse the whole save.
    for (const char* bad : {"5OO", "1.2.3", "abc", "12-"}) {
        // Row 1 was the blank one and harmless before; now its text cannot be read as a number.
        // "5OO" holds two letters O, a slip that is easy to miss on screen.
        rows[1].deduction = QString::fromLatin1(bad);
        const payroll::Plan refused = payroll::plan(rows, QStringLiteral("DEMO"));
        // The index counts from 0, so 1 is the second row. Row 0 still holds a good 1,500, yet the
        // plan has no lines: one unreadable amount stops the good ones as well.
        EXPECT_EQ(refused.badRow, 1) << bad;
        EXPECT_TRUE(refused.lines.empty()) << bad;
    }
}

// The road a clerk takes: class, Generate, 500 off one bill, 200 off one doctor's fee, Save.
TEST_F(EmpTest, TheRunFromTheMenuLowersTheBillAndTheDoctorsFee)
{
    // Declared outside the handlers because they are filled while the windows are open and
    // compared with the ledger after the command has returned.
    QString idnum, doctor;
    db::Currency billBefore, feeBefore;
    // The handler is registered before the command runs, since the modal window holds the command
    // until it closes. The work on the window therefore happens inside app::commands::run further
    // down.
    desktop.windows.whileModal(QStringLiteral("frmSalaryDeduction"), [&](QWidget& w) {
        auto& f = static_cast<frmSalaryDeduction&>(w);
        showActive(f);
        auto* klass = f.control<QLineEdit>(QStringLiteral("txtClass"), 0);
        // Typed in lower case on purpose. Leaving the box is what looks the class up: the code
        // comes back in capitals and its description appears in the second box.
        klass->setText(QStringLiteral("emp"));
        leave(klass, f.control<QPushButton>(QStringLiteral("cmdOptions"), 0));
        EXPECT_EQ(klass->text(), "EMP");
        EXPECT_EQ(f.control<QLineEdit>(QStringLiteral("txtClass"), 1)->text(), "HOSPITAL EMPLOYEES");
        // Button 0 generates the list and button 2 saves it. The grid has to be read after this
        // click, as its rows come from the run.
        f.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->click();
        Solvig* g = f.grid();
        // Three rows are the least that works: the headings, one admission and the blank last row.
        // An ASSERT in a handler leaves the handler only; the test body goes on after it.
        ASSERT_GE(g->Rows(), 3);
        // The first row with a doctor's fee.
        int row = 1;
        // Column 7 holds the doctors' fee. The search stops before the last row, which is blank,
        // and the ASSERT that follows tells a hit from a search that ran out.
        while (row < g->Rows() - 1 && !money(g->TextMatrix(row, 7)).isPositive())
            ++row;
        ASSERT_LT(row, g->Rows() - 1);
        idnum = g->TextMatrix(row, 1);
        // Both balances are read before anything is saved. They serve twice, to check the grid now
        // and to measure the fall after the save.
        billBefore = hospitalBalance(idnum);
        feeBefore = feeBalance(idnum);
        EXPECT_EQ(money(g->TextMatrix(row, 5)), billBefore);
        EXPECT_EQ(g->TextMatrix(row, 6), "0");
        EXPECT_TRUE(g->TextMatrix(g->Rows() - 1, 1).isEmpty()); // the empty last row
        // Column 6 takes the deduction from the hospital bill and column 8 the one from the
        // doctors' fee. Column 8 is filled through the doctors' window, not by typing.
        g->SetTextMatrix(row, 6, QStringLiteral("500"));

        // The handler for the inner window is set up while the outer one is open, and before the
        // key press that opens the inner one.
        desktop.windows.whileModal(QStringLiteral("frmSalaryDeductionMD"), [&](QWidget& mw) {
            auto& md = static_cast<frmSalaryDeductionMD&>(mw);
            EXPECT_EQ(md.control<QLabel>(QStringLiteral("lblIDNum"))->text(), idnum);
            Solvig* d = md.grid();
            ASSERT_GE(d->Rows(), 3);
            // In this grid column 1 is the doctor's code and column 4 his deduction. The code is
            // kept to find his posted line in the ledger afterwards.
            doctor = d->TextMatrix(1, 1);
            EXPECT_EQ(d->TextMatrix(1, 4), "0");
            d->SetTextMatrix(1, 4, QStringLiteral("200"));
            md.control<QPushButton>(QStringLiteral("cmdSave"))->click();
        });
        // The row has to be chosen first, because the doctors' window opens for the admission of
        // the current row. Key 13 is Enter, and in column 8 it opens that window instead of
        // editing the cell.
        g->SetRow(row);
        g->SetCol(8);
        emit g->KeyPressed(13);
        // The saved total of the doctors' window comes back by two roads, into the cell and into
        // the form's DeductionMD.
        EXPECT_EQ(g->TextMatrix(row, 8), "200");
        EXPECT_EQ(f.DeductionMD, money(QStringLiteral("200")));
        // Forgets the statements sent by Generate and by the doctors' window, so that the checks
        // at the end see what the save alone has sent.
        recorder->clear();
        f.control<QPushButton>(QStringLiteral("cmdOptions"), 2)->click();
    });
    app::commands::run(QStringLiteral("mnuSalaryDeduction"));
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Data sucessfully save!"});
    // The 500 typed is 500 x 10,000 = 5,000,000 ten-thousandths off the bill, and the 200 is
    // 2,000,000 off the fee. Exact differences also show that neither deduction leaked into the
    // other balance.
    EXPECT_EQ(hospitalBalance(idnum).tenThousandths(), billBefore.tenThousandths() - 5000000);
    EXPECT_EQ(feeBalance(idnum).tenThousandths(), feeBefore.tenThousandths() - 2000000);
    // A doctor's deduction is posted as a line of its own under SF, with the doctor's code as the
    // item. The hospital's part goes under SD with no item.
    EXPECT_EQ(count(QStringLiteral("Select count(*) From Billing..tbVelkTransactions Where IDNum = '%1' and RevenueID = 'SF' "
                                   "and ItemID = '%2' and DrCr = 'P' and Amount = 200").arg(idnum, doctor)),
              1);
    // The doctors' deductions wait in this table between their window and the save. Posting has to
    // empty it, or the next save would find them there again.
    EXPECT_EQ(count(QStringLiteral("Select count(*) From Billing..tbVelkProfDeduction")), 0);
    // One statement though the list holds more admissions: the rows left at 0 send nothing. The
    // doctors' part goes out separately, in a single call for the user.
    EXPECT_EQ(sent(QStringLiteral("BILLING..sp_VELK_SaveCharges")),
              QStringList{QStringLiteral("BILLING..sp_VELK_SaveCharges '%1', '%2', '', '', 'SD', '', '1', '500', 'DEMO', '', 'C', ''")
                              .arg(ModAR::PatientType(idnum), idnum)});
    EXPECT_EQ(sent(QStringLiteral("Billing..VELK_SaveProfSalaryDeduction")), QStringList{"Billing..VELK_SaveProfSalaryDeduction 'DEMO'"});
}

TEST_F(EmpTest, TheDoctorsWindowReplacesHandsBackAndCancelChangesNothing)
{
    // The run is made first so that the user has a stored list. From it the loop below takes an
    // admission with a doctor's fee; it does not stop at the first, so the last such row is used.
    const std::vector<EmpRow> rows = generated(QString(), today());
    QString idnum;
    for (const EmpRow& r : rows)
        if (money(r.md).isPositive())
            idnum = r.idnum;
    ASSERT_FALSE(idnum.isEmpty());
    auto& run = ui::form<frmSalaryDeduction>();
    // The doctors' window hands its total to this form. Starting from 7, an amount that no step
    // types, makes it plain that the first save really overwrote it.
    run.DeductionMD = db::Currency::fromWhole(7);
    struct Step {
        const char* typed;  // the first doctor's deduction
        bool save;
        const char* stored; // what is stored for him afterwards ("" none)
        const char* handedBack;
    };
    // The steps build on one another. 200 is stored, then 150 replaces it instead of making 350;
    // 999 is cancelled, so 150 stands; 1,250.50 is read with its comma and stored as 1250.5.
    const Step steps[] = {
        {"200", true, "200", "200"}, {"150", true, "150", "150"}, {"999", false, "150", "150"}, {"1,250.50", true, "1250.5", "1250.5"}};
    QString doctor;
    for (const Step& s : steps) {
        auto& md = ui::form<frmSalaryDeductionMD>();
        // The admission is set before load(), which fills the grid with its doctors. The grid
        // pointer is taken before loading and used after it, so loading has to refill the same
        // grid, not make a new one.
        md.IDNum = idnum;
        Solvig* d = md.grid();
        md.load();
        ASSERT_GE(d->Rows(), 3);
        doctor = d->TextMatrix(1, 1);
        EXPECT_EQ(d->TextMatrix(1, 4), "0"); // every showing starts at 0
        d->SetTextMatrix(1, 4, QString::fromLatin1(s.typed));
        desktop.boxes.shown.clear();
        md.control<QPushButton>(s.save ? QStringLiteral("cmdSave") : QStringLiteral("cmdCancel"))->click();
        // Saved tells the caller whether there is a total to take over. It has to be false after
        // Cancel even though an earlier step had saved.
        EXPECT_EQ(md.Saved, s.save);
        if (!s.save) { // a typed deduction: Cancel asks first, and Yes leaves it unstored
            EXPECT_EQ(desktop.boxes.texts(), QStringList{"Are you sure you want to exit w/o saving?"});
        }
        EXPECT_EQ(db.scalar(QStringLiteral("Select Deduction From Billing..tbVelkProfDeduction Where UserID = 'DEMO' and IDNum = '%1' "
                                           "and DoctorID = '%2'").arg(idnum, doctor)).toCurrency(),
                  money(QString::fromLatin1(s.stored)))
            << s.typed;
        // After the cancelled 999 the payroll form still holds 150, the total of the last save.
        EXPECT_EQ(run.DeductionMD, money(QString::fromLatin1(s.handedBack))) << s.typed;
    }
    // Three saves for one doctor leave one row, so a save replaces the waiting deduction and does
    // not add another beside it.
    EXPECT_EQ(count(QStringLiteral("Select count(*) From Billing..tbVelkProfDeduction")), 1);

    // Letters in a deduction: a message, nothing stored, the window stays.
    desktop.boxes.shown.clear();
    auto& md = ui::form<frmSalaryDeductionMD>();
    md.IDNum = idnum;
    md.load();
    // Two letters O again. The stored amount and the total handed back both stay at 1250.5 from
    // the last good step.
    md.grid()->SetTextMatrix(1, 4, QStringLiteral("2OO"));
    md.control<QPushButton>(QStringLiteral("cmdSave"))->click();
    EXPECT_TRUE(md.isLoaded());
    EXPECT_FALSE(md.Saved);
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"A deduction is not a number."});
    EXPECT_EQ(run.DeductionMD, money(QStringLiteral("1250.5")));
}

TEST_F(EmpTest, AFailureAtAnyStatementOfTheSaveLeavesNothingAndSaysSoOnce)
{
    // The query for a fee below reads the user's stored list, so the run has to come first. Two
    // admissions are needed because the deductions go into grid rows 1 and 2.
    const std::vector<EmpRow> rows = generated(QString(), today());
    ASSERT_GE(rows.size(), 2u);
    // A doctor's deduction waits for the save: one the fee can bear, since none beyond it is kept.
    const db::Recordset fee = db.connection().open(QStringLiteral(
        "Select min(IDNum), min(DoctorID) From Billing..vwVelkDoctorFees Where Balance >= 75 And IDNum = "
        "(Select min(IDNum) From Billing..vwVelkDoctorFees Where Balance >= 75 And IDNum In (Select IDNum From "
        "Billing..tbVelkSalaryDeductionList Where UserID = 'DEMO'))"));
    ASSERT_FALSE(fee.eof());
    // The 75 is stored directly, without the doctors' window, so the save has a doctor's deduction
    // to post besides the two hospital lines.
    conn().execute(payroll::updateProfStatement(fee.rows()[0][0].text(), QStringLiteral("DEMO"), fee.rows()[0][1].text(),
                                                money(QStringLiteral("75"))));
    // The ledger's size before any attempt. Every failed save has to bring it back to this number.
    const qint64 lines = count(QStringLiteral("Select count(*) From Billing..tbVelkTransactions"));
    desktop.windows.whileModal(QStringLiteral("frmSalaryDeduction"), [&](QWidget& w) {
        auto& f = static_cast<frmSalaryDeduction&>(w);
        f.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->click();
        Solvig* g = f.grid();
        g->SetTextMatrix(1, 6, QStringLiteral("100"));
        g->SetTextMatrix(2, 6, QStringLiteral("200"));
        // The two re-reads of the bills, the two lines, then the doctors' posting.
        for (int n = 1; n <= 5; ++n) {
            desktop.boxes.shown.clear();
            // The statement to fail is counted from what has been sent so far, so it is worked out
            // anew in each round. With 20 sent and n = 3, the 23rd fails, which is the first of
            // the two charge lines.
            failing->failAt = failing->sent + n;
            f.control<QPushButton>(QStringLiteral("cmdOptions"), 2)->click();
            // The window stays open, so the clerk's entries are still there for another try, and
            // one box reports the failure however far the save had come.
            EXPECT_TRUE(f.isLoaded()) << n;
            ASSERT_EQ(desktop.boxes.shown.size(), 1u) << n;
            EXPECT_EQ(desktop.boxes.shown.front().title, "Error!") << n;
            // This matters most for the later rounds. At n = 4 one line has already been sent and
            // at n = 5 both have, so an unchanged count means that they were taken back with the
            // failure.
            EXPECT_EQ(count(QStringLiteral("Select count(*) From Billing..tbVelkTransactions")), lines) << n;
            // The waiting 75 has to survive as well, or a second attempt would post the hospital
            // lines without the doctor's part.
            EXPECT_EQ(count(QStringLiteral("Select count(*) From Billing..tbVelkProfDeduction")), 1) << n;
        }
        // Switches the forced failure off, so that the refusal tested next can come from the
        // window's own check and from nothing else.
        failing->failAt = 0;
        // Letters in a deduction: refused before anything is sent.
        g->SetTextMatrix(2, 6, QStringLiteral("2O0"));
        desktop.boxes.shown.clear();
        f.control<QPushButton>(QStringLiteral("cmdOptions"), 2)->click();
        // The message names the admission of the faulty row, not its row number. Row 1 still holds
        // a good 100, and the final count shows that it was not posted either.
        EXPECT_EQ(desktop.boxes.texts(), QStringList{QStringLiteral("The HB Deduction of admission %1 is not a number.").arg(g->TextMatrix(2, 1))});
        EXPECT_TRUE(f.isLoaded());
        // Closes the modal window after the failed saves left it open; without this the command
        // would not return.
        f.unload();
    });
    app::commands::run(QStringLiteral("mnuSalaryDeduction"));
    EXPECT_EQ(count(QStringLiteral("Select count(*) From Billing..tbVelkTransactions")), lines);
}

// The run's list and the doctors' fees as read are no work of the clerk's: Escape leaves them at
// once. A deduction typed into either grid is, and Escape asks before it is lost (No keeps it).
TEST_F(EmpTest, EscapeAsksOnlyOnceADeductionWasTyped)
{
    const QString question = QStringLiteral("Are you sure you want to exit w/o saving?");
    // Presses Escape and gives back the question that was asked, or an empty string when none was.
    // The size of the box list before and after the key tells the two apart.
    const auto escape = [&](ui::Form& f, ui::Answer answer) {
        const size_t before = desktop.boxes.shown.size();
        // The answer is queued before the key press, because the question is answered while the
        // key is being handled. What is left in the queue is thrown away, or an Escape without a
        // question would leave its answer to the next box.
        desktop.boxes.answer(answer);
        QTest::keyClick(&f, Qt::Key_Escape);
        desktop.boxes.queue.clear();
        return desktop.boxes.shown.size() > before ? desktop.boxes.last().text : QString();
    };
    desktop.windows.whileModal(QStringLiteral("frmSalaryDeduction"), [&](QWidget& w) {
        auto& f = static_cast<frmSalaryDeduction&>(w);
        showActive(f);
        f.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->click();
        Solvig* g = f.grid();
        ASSERT_GE(g->Rows(), 3);
        const QString id = g->TextMatrix(1, 1);
        // The doctors' window: read, left at once; typed, asked.
        for (const bool typed : {false, true}) {
            // Runs once for each pass, first untouched and then typed. It is registered before the
            // key press below that opens the doctors' window.
            desktop.windows.whileModal(QStringLiteral("frmSalaryDeductionMD"), [&](QWidget& mw) {
                auto& md = static_cast<frmSalaryDeductionMD&>(mw);
                showActive(md);
                // In the typed pass No comes first: the window and the 150 both have to stay. The
                // Yes after it closes the window. In the untouched pass the same Yes finds no
                // question to answer.
                if (typed) {
                    ASSERT_GE(md.grid()->Rows(), 3) << id.toStdString();
                    md.grid()->SetTextMatrix(1, 4, QStringLiteral("150"));
                    EXPECT_EQ(escape(md, ui::Answer::No), question);
                    EXPECT_TRUE(md.isLoaded());
                    EXPECT_EQ(md.grid()->TextMatrix(1, 4), "150");
                }
                EXPECT_EQ(escape(md, ui::Answer::Yes), typed ? question : QString());
                EXPECT_FALSE(md.isLoaded());
            });
            g->SetRow(1);
            g->SetCol(8);
            emit g->KeyPressed(13);
            // Holds after both passes. The 150 typed in the second one was given up with Yes, so
            // the payroll cell is still 0.
            EXPECT_EQ(g->TextMatrix(1, 8), "0") << "a doctors' window left unsaved changes nothing";
        }
        // The payroll window is made active again after the doctors' window closed, as the key
        // presses that follow are meant for it.
        showActive(f);
        g->SetTextMatrix(1, 6, QStringLiteral("500"));
        EXPECT_EQ(escape(f, ui::Answer::No), question);
        EXPECT_TRUE(f.isLoaded());
        EXPECT_EQ(g->TextMatrix(1, 6), "500");
        // Typing the generated 0 back makes the form unchanged again. The question depends on
        // whether the grid differs from the list as generated, not on whether a cell was ever
        // touched.
        g->SetTextMatrix(1, 6, QStringLiteral("0"));
        EXPECT_EQ(escape(f, ui::Answer::Yes), QString()) << "back as generated: no question";
        EXPECT_FALSE(f.isLoaded());
    });
    app::commands::run(QStringLiteral("mnuSalaryDeduction"));
}

// A keyboard clerk's run: the class left empty lists every class (a pick list opened there held
// the clerk in the box), and a Save with nothing typed to deduct said the data was saved. It
// says nothing was saved, sends nothing and keeps the list.
TEST_F(EmpTest, AnEmptyClassListsEveryClassAndASaveOfNothingSaysSo)
{
    desktop.windows.whileModal(QStringLiteral("frmSalaryDeduction"), [&](QWidget& w) {
        auto& f = static_cast<frmSalaryDeduction&>(w);
        showActive(f);
        auto* klass = f.control<QLineEdit>(QStringLiteral("txtClass"), 0);
        // The box gets the focus and then a real Tab key, so the leaving code runs as it does for
        // a clerk. Events are processed before the focus is read.
        klass->setFocus(Qt::TabFocusReason);
        QTest::keyClick(klass, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_NE(QApplication::focusWidget(), klass);
        EXPECT_TRUE(desktop.boxes.shown.empty()) << desktop.boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(desktop.windows.names(), QStringList{"frmSalaryDeduction"}) << "no pick list opened";

        f.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->click();
        Solvig* g = f.grid();
        ASSERT_GE(g->Rows(), 3);
        // An empty class goes into the statement as '' and is not replaced by a default. The
        // period is the pinned day.
        EXPECT_EQ(sent(QStringLiteral("Billing..sp_VELK_ShowEmployeesUnpaidAccount_Ver2")),
                  QStringList{QStringLiteral("Billing..sp_VELK_ShowEmployeesUnpaidAccount_Ver2 '%1', '', 'DEMO'").arg(today())});
        // The deduction columns show their headings whole (the view's columns lack the fixed one).
        auto* view = g->grid()->findChild<QTableWidget*>();
        ASSERT_NE(view, nullptr);
        // The inner table has no numbering column, so its index is one lower: grid column 6 is
        // view column 5, and 8 is 7. The width is measured with the heading's own font.
        for (int c : {6, 8})
            EXPECT_GE(view->columnWidth(c - 1), view->horizontalHeader()->fontMetrics().horizontalAdvance(g->TextMatrix(0, c)))
                << g->TextMatrix(0, c).toStdString();
        // Cleared after Generate, so an empty recorder below means that the save itself sent
        // nothing, not even a re-read of the bills.
        recorder->clear();
        f.control<QPushButton>(QStringLiteral("cmdOptions"), 2)->click();
        EXPECT_EQ(desktop.boxes.texts(), QStringList{"No deduction was entered; nothing was saved."});
        EXPECT_TRUE(recorder->texts().empty()) << "nothing is sent";
        EXPECT_TRUE(f.isLoaded());
        EXPECT_EQ(g->TextMatrix(1, 6), "0") << "the list stays as generated";
        f.unload();
    });
    app::commands::run(QStringLiteral("mnuSalaryDeduction"));
}

TEST_F(EmpTest, NoEmployeeFoundLeavesTheTenNumberedRows)
{
    desktop.windows.whileModal(QStringLiteral("frmSalaryDeduction"), [&](QWidget& w) {
        auto& f = static_cast<frmSalaryDeduction&>(w);
        auto* klass = f.control<QLineEdit>(QStringLiteral("txtClass"), 0);
        // The code is already in capitals and the box is never left, so no lookup runs before
        // Generate takes the text as it stands.
        klass->setText(QStringLiteral("HMO")); // a class with no employee
        f.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->click();
        Solvig* g = f.grid();
        // Eleven rows are the heading row and ten blank ones. Column 0 carries the running number,
        // so row 10 shows 10, while column 1, the admission, stays empty.
        EXPECT_EQ(g->Rows(), 11);
        EXPECT_EQ(g->TextMatrix(10, 0), "10");
        EXPECT_TRUE(g->TextMatrix(1, 1).isEmpty());
        // The search was really made for HMO. The blank rows are its answer and not the sign of a
        // click that did nothing.
        EXPECT_EQ(sent(QStringLiteral("Billing..sp_VELK_ShowEmployeesUnpaidAccount_Ver2")),
                  QStringList{QStringLiteral("Billing..sp_VELK_ShowEmployeesUnpaidAccount_Ver2 '%1', 'HMO', 'DEMO'").arg(today())});
        f.unload();
    });
    app::commands::run(QStringLiteral("mnuSalaryDeduction"));
}

// ---- the employees' reports --------------------------------------------------------------------

TEST_F(EmpTest, EachReportGetsItsFileAndValuesInOrder)
{
    const QDate s(2026, 2, 1), e(2026, 1, 15); // a start after the end is accepted
    struct Case {
        ReportCall call;
        const char* file;
        QStringList values;
    };
    using namespace employeereports;
    // The input is untidy on purpose: spaces around the account, an apostrophe, lower-case letters
    // and a full date where the report wants a year.
    MedicinesRequest specific{MedicinesKind::Specific, QStringLiteral(" S001 "), QStringLiteral("ADDR"), QStringLiteral("HEAD"),
                              QStringLiteral("TITLE"), QStringLiteral("Comp'any"), QStringLiteral("street 1"), QDate(2025, 7, 1)};
    // Both copies carry the same fields and differ in their kind alone. The expected values show
    // that the two summaries pass on the address and drop the rest.
    MedicinesRequest summary = specific, perYear = specific;
    summary.kind = MedicinesKind::Summary;
    perYear.kind = MedicinesKind::SummaryPerYear;
    // The report for all employees drops the class code but keeps its description, so it has four
    // values instead of five. In the single-account report the account is trimmed, company and
    // street are put in capitals with the apostrophe left single, and 1 July 2025 becomes 2025.
    const Case cases[] = {
        {payments({false, s, e, QStringLiteral("EMP"), QStringLiteral("HOSPITAL EMPLOYEES"), QStringLiteral("ADDR")}),
         "EmployeesPayments.rpt", {"02/01/2026", "01/15/2026", "EMP", "HOSPITAL EMPLOYEES", "ADDR"}},
        {payments({false, s, e, QString(), QString(), QStringLiteral("ADDR")}), "EmployeesPayments.rpt",
         {"02/01/2026", "01/15/2026", "", "", "ADDR"}},
        {payments({true, s, e, QStringLiteral("EMP"), QStringLiteral("HOSPITAL EMPLOYEES"), QStringLiteral("ADDR")}),
         "EmployeesPayments_All.rpt", {"02/01/2026", "01/15/2026", "HOSPITAL EMPLOYEES", "ADDR"}},
        {medicines(summary), "EmployeesMeds_Summary.rpt", {"ADDR"}},
        {medicines(perYear), "EmployeesMeds_SummaryPerYear.rpt", {"ADDR"}},
        {medicines(specific), "EmployeesMeds.rpt", {"S001", "ADDR", "HEAD", "TITLE", "COMP'ANY", "STREET 1", "2025"}},
        {commission::benefits({s, e, QStringLiteral("XR"), QStringLiteral("ADDR")}), "MedicalStaffBenefits.rpt",
         {"02/01/2026", "01/15/2026", "XR", "ADDR"}},
        {commission::commissionPaid({QStringLiteral("XR"), QStringLiteral("00000002"), QStringLiteral("HOSP"), QStringLiteral("ADDR"),
                                     QStringLiteral("USER"), s, e, QStringLiteral("03/16/2026"), QStringLiteral("10:00:00"),
                                     QStringLiteral(" XR001 ")},
                                    QStringLiteral("Doctors Commission")),
         "DoctorsCommisionPaid.rpt",
         {"XR", "00000002", "HOSP", "ADDR", "USER", "02/01/2026", "01/15/2026", "03/16/2026", "10:00:00", "XR001"}},
    };
    // The values are compared as text and in sequence, because a call carries them without names:
    // two of them swapped would still be a well-formed call.
    for (const Case& c : cases) {
        EXPECT_EQ(c.call.file, QString::fromLatin1(c.file));
        QStringList values;
        for (const db::Value& v : c.call.values)
            values << v.text();
        EXPECT_EQ(values, c.values) << c.file;
    }
}

TEST_F(EmpTest, TheMedicinesOfOneAccountAreOnlyForTheBenefitsClassAndPrintItsTotal)
{
    // An employee's account of the payroll class, taken from the data. It exists and is an
    // employee's, so a refusal can only be due to its class.
    const QString employee = db.scalar(QStringLiteral("Select min(AccountNum) From Billing..vwVelkEmployeeAccounts Where Class = 'EMP' and AccountNum <> 'E001'")).text();
    QString printed;
    desktop.windows.whileModal(QStringLiteral("frmEmployeesMeds"), [&](QWidget& w) {
        auto& f = static_cast<frmEmployeesMeds&>(w);
        showActive(f);
        f.control<QRadioButton>(QStringLiteral("optOption"), 1)->setChecked(true);
        auto* code = f.control<QLineEdit>(QStringLiteral("txtAccount"), 0);
        auto* name = f.control<QLineEdit>(QStringLiteral("txtAccount"), 1);
        auto* next = f.control<QLineEdit>(QStringLiteral("txtCollector"), 0);
        code->setText(employee); // an employee's account of the payroll class
        // Leaving the box checks the account. One of the wrong class empties both the code and the
        // name, and its message is compared after the command has ended.
        leave(code, next);
        EXPECT_TRUE(code->text().isEmpty());
        EXPECT_TRUE(name->text().isEmpty());
        code->setText(QStringLiteral("S001"));
        leave(code, next);
        EXPECT_EQ(code->text(), "S001");
        EXPECT_FALSE(name->text().isEmpty());
        next->setText(QStringLiteral("SH01"));
        leave(next, f.control<QPushButton>(QStringLiteral("cmdOptions"), 0));
        // The report goes by the year, so the month and day chosen here have no part in the
        // heading "Total for 2026:" that is looked for.
        f.control<QDateEdit>(QStringLiteral("dtpReportYear"))->setDate(QDate(2026, 3, 1));
        f.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->click();
        f.unload();
    });
    // The viewer opens from the click inside the first handler, so its own handler has to be
    // registered before the command starts.
    desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&](QWidget& w) {
        printed = reporttest::allText(*static_cast<frmReportViewervbModal&>(w).preview()->document());
    });
    app::commands::run(QStringLiteral("mnuEmployeesMeds"));
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"This option is only allowed for Employees Medicines Benefits!"});
    // The expected total is worked out from the ledger's signed lines under PH and CS for the
    // account. The query sets no date limit, so lines seeded for another year would change this
    // figure.
    const db::Currency total = db.scalar(QStringLiteral(
        "Select sum(S.SignedAmount) From Billing..vwVelkSignedLines S Join Billing..tbVelkTransactions T On T.LineID = S.LineID "
        "Join Billing..tbVelkMaster V On V.IDNum = T.IDNum Where V.AccountNum = 'S001' and T.RevenueID in ('PH', 'CS')")).toCurrency();
    // A zero total would make the search in the printed text nearly worthless, since 0.00 can turn
    // up anywhere on a page.
    ASSERT_GT(total.tenThousandths(), 0);
    EXPECT_TRUE(printed.contains(QStringLiteral("Total for 2026:"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QLocale::c().toString(total.toDouble(), 'f', 2).replace(QStringLiteral(","), QStringLiteral(","))))
        << printed.toStdString();
}

TEST_F(EmpTest, AllEmployeesPaymentsPrintEveryDeductionOfThePeriodByClass)
{
    QString printed, caption;
    desktop.windows.whileModal(QStringLiteral("frmEmployeesPayments"), [&](QWidget& w) {
        auto& f = static_cast<frmEmployeesPayments&>(w);
        showActive(f);
        auto* klass = f.control<QLineEdit>(QStringLiteral("txtClass"), 0);
        klass->setText(QStringLiteral("EMP"));
        leave(klass, f.control<QPushButton>(QStringLiteral("cmdOptions"), 0));
        // Choosing all employees locks the class box but does not empty it. The class was looked
        // up before, as the description still goes to the report.
        f.control<QRadioButton>(QStringLiteral("optOptions"), 0)->setChecked(true);
        EXPECT_FALSE(klass->isEnabled());
        // Only the start is moved back; the end stays as the window proposes it.
        f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 0)->setDate(QDate(2025, 1, 1));
        f.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->click();
    });
    desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&](QWidget& w) {
        caption = w.windowTitle();
        printed = reporttest::allText(*static_cast<frmReportViewervbModal&>(w).preview()->document());
    });
    app::commands::run(QStringLiteral("mnuEmployeesPayments"));
    EXPECT_EQ(caption, "Employees Payments");
    // Sums the deductions of both kinds, SD and SF. The day that counts is the deduction date, or
    // the posting date where a line has none, and the start matches the one typed above.
    const db::Currency total = db.scalar(QStringLiteral(
        "Select sum(T.Amount) From Billing..tbVelkTransactions T Join Billing..tbVelkMaster V On V.IDNum = T.IDNum "
        "Join Billing..vwVelkEmployeeAccounts A On A.AccountNum = V.AccountNum Where T.RevenueID in ('SD', 'SF') "
        "and isnull(T.DeductionDate, T.TransDate) >= '2025-01-01'")).toCurrency();
    ASSERT_GT(total.tenThousandths(), 0);
    EXPECT_TRUE(printed.contains(QStringLiteral("EMPLOYEES' PAYMENTS - ALL EMPLOYEES"))) << printed.toStdString();
    // The report prints with English grouping, so the figure is looked for in the form 1,234.50.
    EXPECT_TRUE(printed.contains(QLocale(QLocale::English).toString(total.toDouble(), 'f', 2))) << printed.toStdString();
}

TEST_F(EmpTest, OnlyKtvIsOfferedTheExport)
{
    // The two sites run through the same steps, so the client's name is the one difference that
    // can bring up the question. The boxes are cleared for each round to keep the first answer out
    // of the second.
    for (const char* site : {"KTV", "RWZ"}) {
        ModVELK::HospitalInfo.ClientName = QString::fromLatin1(site);
        desktop.boxes.shown.clear();
        desktop.windows.whileModal(QStringLiteral("frmMedicalStaffBenefits"), [&](QWidget& w) {
            auto& f = static_cast<frmMedicalStaffBenefits&>(w);
            f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 0)->setDate(QDate(2026, 1, 1));
            f.control<QLineEdit>(QStringLiteral("txtRevenueID"))->setText(QStringLiteral("PH"));
            f.control<QPushButton>(QStringLiteral("cmdOK"))->click();
        });
        // An empty handler is enough here: the viewer has to open and close, but its contents are
        // not part of this test.
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&](QWidget&) {});
        if (QLatin1String(site) == QLatin1String("KTV"))
            desktop.boxes.answer(ui::Answer::No);
        app::commands::run(QStringLiteral("mnuMedicalStaffBenefits"));
        EXPECT_EQ(desktop.boxes.texts(), QLatin1String(site) == QLatin1String("KTV") ? QStringList{"Do you wish to export the report?"}
                                                                                     : QStringList())
            << site;
    }
}

// ---- the doctors' commission ----------------------------------------------------------------

TEST_F(EmpTest, ControlNumbersAndThePeriodRule)
{
    // Numbers are trimmed and filled with zeros to eight digits. A longer one is cut at the right,
    // so 123456789 keeps its first eight digits and becomes 12345678.
    const std::pair<const char*, const char*> numbers[] = {{"1", "00000001"}, {" 42 ", "00000042"}, {"12345678", "12345678"},
                                                           {"123456789", "12345678"}};
    for (const auto& [raw, shown] : numbers)
        EXPECT_EQ(commission::controlNumber(QString::fromLatin1(raw)), QString::fromLatin1(shown)) << raw;
    const QDate today(2026, 3, 16);
    struct Period {
        QDate start, end;
        bool valid;
    };
    // A period holds when its start is not after its end and its end is not after today. It may
    // cross the turn of the year and may be a single day, but 17 March fails because today is the
    // 16th.
    const Period periods[] = {{QDate(2025, 12, 15), QDate(2026, 1, 15), true}, {QDate(2026, 1, 16), QDate(2026, 1, 15), false},
                              {QDate(2026, 3, 1), QDate(2026, 3, 17), false},  {today, today, true},
                              {QDate(2026, 3, 17), QDate(2026, 3, 17), false}};
    for (const Period& p : periods)
        EXPECT_EQ(commission::periodValid(p.start, p.end, today), p.valid) << p.start.toString().toStdString();
    // The first code is in lower case to show that the lookup does not depend on case.
    const std::pair<const char*, long> listings[] = {{"xr", 29}, {"CT", 14}, {"LB", 18}, {"US", 27}, {"RB", 21}};
    for (const auto& [code, listing] : listings)
        EXPECT_EQ(commission::itemListing(QString::fromLatin1(code)), listing) << code;
}

TEST_F(EmpTest, ACommissionIsRoundedOnceFromTheExactProduct)
{
    // Rates kept as floats whose product with a line, taken in doubles, fell just short of a half.
    const QString hospNum = db.scalar(QStringLiteral("Select min(HospNum) from Patient_Data..tbMaster")).text();
    // The admission lies in 2031, away from the dates the other tests use. The result is compared
    // as a complete list, so one more XR line in that period would break it.
    db.server().execute(QStringLiteral("Insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, AccountNum, AttendingDoctor1) "
                                       "values ('9300001', '%1', '2031-05-01', '%1', 'D9300')").arg(hospNum));
    // A rate with an empty item holds for the whole code, while XR93 gets a rate of its own. The
    // last line of the table below can reach 0.05 only through that own rate.
    db.server().execute(QStringLiteral("Update Build_File..tbCoCommissionRate Set Rate = 0.0255 Where RevenueID = 'XR' and ItemID = ''"));
    db.server().execute(QStringLiteral("Insert into Build_File..tbCoCommissionRate (RevenueID, ItemID, Rate) values ('XR', 'XR93', 0.018)"));
    const struct {
        const char* item;
        const char* amount;
        const char* drcr;
        const char* commission;
    } lines[] = {
        {"", "30", "D", "0.77"},       // 2.55 % of 30.00 is 0.765
        {"", "-30", "D", "-0.77"},     // a negative line, halves away from zero
        {"", "1234.5", "D", "31.48"},  // 31.47975
        {"XR93", "2.5", "D", "0.05"},  // an item's own rate: 1.8 % of 2.50 is 0.045
    };
    // The lines are posted in table order and read back by LineID, so the two lists can be
    // compared position by position.
    for (const auto& l : lines)
        db.server().execute(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, ItemID, "
                                           "Quantity, Amount, DrCr, TransDate) values ('I', '9300001', '%1', 'XR', '%2', 1, %3, "
                                           "'%4', '2031-05-10')")
                                .arg(hospNum, QLatin1String(l.item), QLatin1String(l.amount), QLatin1String(l.drcr)));
    // The period covers the whole month around the posted lines. The empty last argument asks for
    // the whole code, and so takes in the line with the item too.
    conn().execute(commission::generateStatement(QDate(2031, 5, 1), QDate(2031, 5, 31), QStringLiteral("00000093"),
                                                 QStringLiteral("XR"), QString()));
    db::Recordset rs = conn().open(QStringLiteral("Select Commission From Billing..tbVelkCommissionDetail "
                                                  "Where CommissionNum = '00000093' Order By LineID"));
    // Collected as plain text, so the comparison is of the exact cents and not of a nearby
    // floating-point value.
    QStringList got;
    for (; !rs.eof(); rs.moveNext())
        got << rs["Commission"].toCurrency().plain();
    QStringList want;
    for (const auto& l : lines)
        want << QLatin1String(l.commission);
    EXPECT_EQ(got, want);
}

TEST_F(EmpTest, ANewRunProposesTheNextNumberAndASecondRunUnderItIsRefused)
{
    // The demo stored one run; the counter holds its number, and the next one is proposed.
    EXPECT_EQ(count(QStringLiteral("Select LastCommissionNum From Billing..tbVelkCommissionNumber")), 1);
    // The stored run and the counter are two separate records, and the steps below change the
    // counter by hand. Both are checked first so that the numbers that follow rest on a known
    // start.
    EXPECT_EQ(count(QStringLiteral("Select count(*) From Billing..tbVelkCommission Where CommissionNum = '00000001'")), 1);
    QString proposed;
    // The window is opened just to read what it proposes and is then closed. The number is
    // read-only, so a clerk cannot pick one for a new run.
    desktop.windows.whileModal(QStringLiteral("frmMedicalStaffBenefits"), [&](QWidget& w) {
        auto& f = static_cast<frmMedicalStaffBenefits&>(w);
        proposed = f.control<QLineEdit>(QStringLiteral("txtControlNo"))->text();
        EXPECT_TRUE(f.control<QLineEdit>(QStringLiteral("txtControlNo"))->isReadOnly());
        f.unload();
    });
    app::commands::run(QStringLiteral("mnuDoctorCommissionOthers"));
    EXPECT_EQ(proposed, "00000002");

    // No counter row: the first number.
    db.server().execute(QStringLiteral("Delete From Billing..tbVelkCommissionNumber"));
    // The proposal comes from the counter and not from the stored runs: with its row gone the
    // window starts at 1, although a run 00000001 is stored.
    desktop.windows.whileModal(QStringLiteral("frmMedicalStaffBenefits"), [&](QWidget& w) {
        proposed = static_cast<frmMedicalStaffBenefits&>(w).control<QLineEdit>(QStringLiteral("txtControlNo"))->text();
        static_cast<frmMedicalStaffBenefits&>(w).unload();
    });
    app::commands::run(QStringLiteral("mnuDoctorCommissionOthers"));
    EXPECT_EQ(proposed, "00000001");

    // The demo's run took 1; two workstations both offered 2: the first stores it, the second
    // is refused and writes nothing.
    db.server().execute(QStringLiteral("Insert into Billing..tbVelkCommissionNumber (LastCommissionNum) values (1)"));
    // Declared with the end first; the calls below pass the start first. The last check of this
    // test swaps them deliberately.
    const QDate end(2026, 3, 15), start(2026, 1, 1);
    conn().execute(commission::generateStatement(start, end, QStringLiteral("00000002"), QStringLiteral("XR"), QString()));
    // Kept to compare with later. It has to be above zero, or an unchanged count after the refused
    // run would prove nothing.
    const qint64 details = count(QStringLiteral("Select count(*) From Billing..tbVelkCommissionDetail Where CommissionNum = '00000002'"));
    EXPECT_GT(details, 0);
    // Storing the run moves the counter from 1 to 2 in the same statement, so the next window
    // would propose 00000003.
    EXPECT_EQ(count(QStringLiteral("Select LastCommissionNum From Billing..tbVelkCommissionNumber")), 2);
    // Written as try and catch because the reason matters too: some other database error must not
    // pass for the refusal. Reaching the line after the call is itself a failure.
    try {
        conn().execute(commission::generateStatement(start, end, QStringLiteral("00000002"), QStringLiteral("US"), QString()));
        ADD_FAILURE() << "the second run was not refused";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("already used"))) << e.description().toStdString();
    }
    // The second run asked for US. The stored XR and the unchanged number of details show that it
    // neither replaced the header nor added lines under it.
    EXPECT_EQ(db.scalar(QStringLiteral("Select RevenueID From Billing..tbVelkCommission Where CommissionNum = '00000002'")).text(), "XR");
    EXPECT_EQ(count(QStringLiteral("Select count(*) From Billing..tbVelkCommissionDetail Where CommissionNum = '00000002'")), details);
    // Each line earns its code's rate (an item's own rate first).
    EXPECT_EQ(count(QStringLiteral("Select count(*) From Billing..tbVelkCommissionDetail Where CommissionNum = '00000002' "
                                   "and abs(Commission - round(Amount * Rate, 2)) > 0.001")),
              0);
    // Bad input: nothing written.
    for (const auto& [number, revenue] : {std::pair{"ABC", "XR"}, std::pair{"00000003", "ZZ"}}) {
        // One case has a number that is not numeric, the other a good number with an unknown
        // revenue code. The refusal comes as a database error in both.
        EXPECT_THROW(conn().execute(commission::generateStatement(start, end, QLatin1String(number), QLatin1String(revenue), QString())),
                     db::Error);
        EXPECT_EQ(count(QStringLiteral("Select count(*) From Billing..tbVelkCommission Where CommissionNum = '00000003'")), 0);
    }
    // End and start change places here, so the period runs from 15 March back to 1 January and is
    // refused.
    EXPECT_THROW(conn().execute(commission::generateStatement(end, start, QStringLiteral("00000003"), QStringLiteral("XR"), QString())),
                 db::Error);
}

// A period run again, or an item run after its whole code, commissions no line twice; a line
// posted since into the period (a late charge, a correction) is commissioned once, by the next run.
TEST_F(EmpTest, ARunAgainCommissionsNoLineTwice)
{
    // The same arrangement as in the rounding test, but in June 2031, so the counts below come
    // from the lines posted here.
    const QString hospNum = db.scalar(QStringLiteral("Select min(HospNum) from Patient_Data..tbMaster")).text();
    db.server().execute(QStringLiteral("Insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, AccountNum, AttendingDoctor1) "
                                       "values ('9300002', '%1', '2031-06-01', '%1', 'D9300')").arg(hospNum));
    db.server().execute(QStringLiteral("Insert into Build_File..tbCoCommissionRate (RevenueID, ItemID, Rate) values ('XR', 'XR0001', 0.02)"));
    // Posts one XR line on 10 June, inside the period that the runs below use. An empty item makes
    // it a plain line of the code.
    const auto line = [&](const char* item, const char* amount) {
        db.server().execute(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, ItemID, "
                                           "Quantity, Amount, DrCr, TransDate) values ('I', '9300002', '%1', 'XR', '%2', 1, %3, 'D', "
                                           "'2031-06-10')")
                                .arg(hospNum, QLatin1String(item), QLatin1String(amount)));
    };
    line("", "1000");
    line("XR0001", "500");
    // Makes a run over June under the given number and returns how many lines it took. Each call
    // needs a fresh number, since a used one is refused.
    const auto run = [&](const char* number, const char* item) {
        conn().execute(commission::generateStatement(QDate(2031, 6, 1), QDate(2031, 6, 30), QLatin1String(number), QStringLiteral("XR"),
                                                     QLatin1String(item)));
        return count(QStringLiteral("Select count(*) From Billing..tbVelkCommissionDetail Where CommissionNum = '%1'").arg(QLatin1String(number)));
    };
    // The first run takes both lines, the plain one and the one with an item. That leaves nothing
    // for the second run, nor for the run over the item alone.
    EXPECT_EQ(run("00000094", ""), 2);
    EXPECT_EQ(run("00000095", ""), 0) << "the same period again";
    EXPECT_EQ(run("00000096", "XR0001"), 0) << "an item of the code already run";
    // A correction is a new line with a negative amount, not a change to the old one. The next run
    // therefore takes exactly that one line and leaves the two older ones alone.
    line("", "-1000"); // the first line taken back
    EXPECT_EQ(run("00000097", ""), 1);
    // Looks across all stored runs, not just those made here: a line that two runs had taken would
    // form a group of more than one.
    EXPECT_EQ(count(QStringLiteral("Select count(*) From (Select LineID From Billing..tbVelkCommissionDetail Group By LineID "
                                   "Having count(*) > 1) X")),
              0);
    // The stored runs stand, each under its number, even those that found nothing.
    EXPECT_EQ(count(QStringLiteral("Select count(*) From Billing..tbVelkCommission Where CommissionNum Between '00000094' And '00000097'")), 4);
}

TEST_F(EmpTest, ReprintFillsTheDialogFromTheStoredRunAndRefusesAnUnknownNumber)
{
    const QDate start(2026, 1, 1), end(2026, 3, 15);
    // The run to reprint is stored directly and not through the window, so the window has to get
    // everything it shows from the tables.
    conn().execute(commission::generateStatement(start, end, QStringLiteral("00000007"), QStringLiteral("XR"), QString()));
    QString caption, printed;
    desktop.windows.whileModal(QStringLiteral("frmMedicalStaffBenefits"), [&](QWidget& w) {
        auto& f = static_cast<frmMedicalStaffBenefits&>(w);
        showActive(f);
        auto* number = f.control<QLineEdit>(QStringLiteral("txtControlNo"));
        auto* revenue = f.control<QLineEdit>(QStringLiteral("txtRevenueID"));
        // For a reprint the number box is visible and open for typing, unlike in a new run, where
        // the number is proposed and locked.
        EXPECT_TRUE(number->isVisible());
        EXPECT_FALSE(number->isReadOnly());
        // Three tries, one after another: a well-formed number without a run, one that is no
        // number, and the stored one. The first is cleared from the box, and the two messages are
        // compared in this order at the end.
        number->setText(QStringLiteral("00000099"));
        leave(number, revenue);
        EXPECT_TRUE(number->text().isEmpty());
        number->setText(QStringLiteral("A1"));
        leave(number, revenue);
        number->setText(QStringLiteral("00000007"));
        leave(number, revenue);
        // Once the run is found the number is locked, and code and period come from the stored
        // run. What is printed then belongs to the number shown.
        EXPECT_TRUE(number->isReadOnly());
        EXPECT_EQ(revenue->text(), "XR");
        EXPECT_EQ(f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 0)->date(), start);
        EXPECT_EQ(f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 1)->date(), end);
        EXPECT_FALSE(f.RunDate.isEmpty());
        f.control<QPushButton>(QStringLiteral("cmdOK"))->click();
    });
    desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&](QWidget& w) {
        caption = w.windowTitle();
        printed = reporttest::allText(*static_cast<frmReportViewervbModal&>(w).preview()->document());
    });
    app::commands::run(QStringLiteral("mnuDoctorCommissionReprint"));
    EXPECT_EQ(desktop.boxes.texts(), QStringList({"Control Number does not exists!", "Invalid Control Number."}));
    EXPECT_EQ(caption, "Doctors Commission");
    // The expected total is the sum of the stored details, so the reprint is held to what was
    // saved and not to a fresh calculation.
    const db::Currency total =
        db.scalar(QStringLiteral("Select sum(Commission) From Billing..tbVelkCommissionDetail Where CommissionNum = '00000007'")).toCurrency();
    EXPECT_TRUE(printed.contains(QStringLiteral("Control No. 00000007"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QLocale(QLocale::English).toString(total.toDouble(), 'f', 2))) << printed.toStdString();
    // No second run was made by the reprint.
    EXPECT_EQ(count(QStringLiteral("Select count(*) From Billing..tbVelkCommission")), 2);
}

TEST_F(EmpTest, TheBenefitsOfLastMonthPrintAndABadPeriodPrintsNothing)
{
    QString printed;
    desktop.windows.whileModal(QStringLiteral("frmMedicalStaffBenefits"), [&](QWidget& w) {
        auto& f = static_cast<frmMedicalStaffBenefits&>(w);
        // Asks whether the box would show if its window did. That answer does not depend on the
        // window being on screen, which this test does not arrange.
        EXPECT_FALSE(f.control<QLineEdit>(QStringLiteral("txtControlNo"))->isVisibleTo(&f));
        auto* from = f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 0);
        auto* to = f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 1);
        // A start of tomorrow is wrong whatever the end is, since the end may not pass today. The
        // window has to stay open so that the period can be put right.
        from->setDate(ui::now().date().addDays(1));
        f.control<QPushButton>(QStringLiteral("cmdOK"))->click();
        EXPECT_TRUE(f.isLoaded());
        from->setDate(QDate(2026, 1, 1));
        // 16 March is the pinned today and so the latest end that is accepted.
        to->setDate(QDate(2026, 3, 16));
        f.control<QLineEdit>(QStringLiteral("txtRevenueID"))->setText(QStringLiteral("PH"));
        f.control<QPushButton>(QStringLiteral("cmdOK"))->click();
    });
    desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&](QWidget& w) {
        printed = reporttest::allText(*static_cast<frmReportViewervbModal&>(w).preview()->document());
        EXPECT_EQ(w.windowTitle(), "List of Medical Staff Benefits");
    });
    app::commands::run(QStringLiteral("mnuMedicalStaffBenefits"));
    // One message in all: the first click was refused and the second went through without a word.
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Invalid Report Period..."});
    EXPECT_TRUE(printed.contains(QStringLiteral("LIST OF MEDICAL STAFF BENEFITS"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Total:"))) << printed.toStdString();
}

// ---- the query-template list and the department --------------------------------------------

TEST(EmpTemplate, TheSearchTextTakesEveryMarkerEscaped)
{
    struct Case {
        const char* query;
        const char* text;
        const char* statement;
    };
    // Each ## in the query is replaced and each quote in the search text is doubled. For X' the
    // literal becomes 'X''': the opening quote, X, the doubled quote and the closing one. The
    // replacement is purely textual, so a marker after -- is filled in as well, and a query
    // without markers comes back unchanged.
    const Case cases[] = {
        {"BILLING..sp_VELK_SearchDepartment '1','##'", "LAB", "BILLING..sp_VELK_SearchDepartment '1','LAB'"},
        {"BILLING..sp_VELK_SearchDepartment '1','##'", "", "BILLING..sp_VELK_SearchDepartment '1',''"},
        {"BILLING..sp_VELK_SearchDepartment '1','##'", "O'NEIL", "BILLING..sp_VELK_SearchDepartment '1','O''NEIL'"},
        {"Select * From T Where A = '##' or B like '##%'", "X'", "Select * From T Where A = 'X''' or B like 'X''%'"},
        {"Select * From T", "IGNORED", "Select * From T"},
        {"Select * From T Where Code = '##' -- ##", "AB", "Select * From T Where Code = 'AB' -- AB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frmARSearcher::statementFor(QString::fromLatin1(c.query), QString::fromLatin1(c.text)), QString::fromLatin1(c.statement))
            << c.query << " / " << c.text;
}

TEST_F(EmpTest, TheDepartmentOfAnEmployeesAccountIsSavedOnlyForKnownCodes)
{
    const QString account = QStringLiteral("E101");
    // The stored department is always read from E101, even in the case that names another account,
    // to show that the failed update did not land there.
    struct Case {
        const char* account;
        const char* department;
        const char* stored;  // the account's department afterwards
        const char* message; // the one box shown
    };
    // The order matters: the first case sets LB, and the two refusals after it are recognised by
    // LB still being there.
    const Case cases[] = {
        {"E101", "LB", "LB", "Department was successfully updated."},
        {"E101", "QQ", "LB", "Department 'QQ' does not exist."},
        {"999999", "XR", "LB", "Account '999999' is not an employee's account."},
    };
    for (const Case& c : cases) {
        desktop.boxes.shown.clear();
        // One block serves both outcomes. Without an error the expected message has to be the
        // success text; with one, the error has to say what the case expects. A refusal that does
        // not come therefore fails on the first comparison.
        try {
            conn().execute(frmUpdateDepartment::updateStatement(QString::fromLatin1(c.account), QString::fromLatin1(c.department)));
            EXPECT_EQ(QString::fromLatin1(c.message), "Department was successfully updated.");
        } catch (const db::Error& e) {
            EXPECT_EQ(e.description(), QString::fromLatin1(c.message));
        }
        EXPECT_EQ(db.scalar(QStringLiteral("Select DepartmentCode From Build_File..tbCoCompany Where AccountNum = '%1'").arg(account)).text(),
                  QString::fromLatin1(c.stored));
    }

    // Through the window: a department found exactly, then saved.
    desktop.windows.whileModal(QStringLiteral("frmUpdateDepartment"), [&](QWidget& w) {
        auto& f = static_cast<frmUpdateDepartment&>(w);
        showActive(f);
        auto* code = f.control<QLineEdit>(QStringLiteral("txtAccount"), 0);
        auto* dept = f.control<QLineEdit>(QStringLiteral("txtDepartment"), 0);
        code->setText(account);
        leave(code, dept);
        EXPECT_FALSE(f.control<QLineEdit>(QStringLiteral("txtAccount"), 1)->text().isEmpty());
        // Lower case again: leaving the box finds XR and shows its name, without a list to pick
        // from.
        dept->setText(QStringLiteral("xr"));
        leave(dept, f.control<QPushButton>(QStringLiteral("optOptions"), 0));
        EXPECT_EQ(f.control<QLineEdit>(QStringLiteral("txtDepartment"), 1)->text(), "X-RAY");
        f.control<QPushButton>(QStringLiteral("optOptions"), 0)->click();
    });
    app::commands::run(QStringLiteral("mnuEmpDept"));
    // The statements run directly above showed no box, so this single message comes from the
    // window's own save.
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Department was successfully updated."});
    EXPECT_EQ(db.scalar(QStringLiteral("Select DepartmentCode From Build_File..tbCoCompany Where AccountNum = 'E101'")).text(), "XR");
}

} // namespace
