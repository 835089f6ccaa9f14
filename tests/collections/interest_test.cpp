// Interest on unpaid bills against the small demo hospital: the server's list, interest and
// charge, and the two windows driven as the clerk drives them. The test's own receivable
// accounts are discharged in March 1999, long before any demo bill, so the range holds only
// them.
#include "../app/report_fixture.h"
#include "collections/interest_charging.h"
#include "collections/register_commands.h"
#include "controls/ctl_grid.h"
#include "ledger/ledger_fixture.h"
#include "platform/server/engine/server.h"
#include "platform/suite/billing.h"
#include <QApplication>
#include <QDateEdit>
#include <QTest>
#include <QToolButton>

namespace {

using collections::frmInterest;
using collections::frmUnpaidBill;

// The fixture lays five admissions into March and April 1999 and offers two ways at them: straight
// statements to the server's procedures, and the windows driven through select(). Tests change the
// ledger with admission() and line(), then read the outcome with list(), hospitalBalance() and
// interestLines().
class InterestTest : public ledgertest::LedgerTest {
protected:
    InterestTest()
    {
        // The command table starts empty, so a test that goes through the windows has to call
        // registerCommands() before select() can run the menu command.
        app::commands::clear();
        billing.InitConnection(ModVELK::ConnectionString);
        ModVELK::Billing = &billing;
        ModVELK::ReportPath = QDir::toNativeSeparators(reporttest::sourceReportFiles() + QStringLiteral("/common"));
        ModVELK::HospitalInfo.Company = QStringLiteral("Korvane Medical Center");
        ModVELK::HospitalInfo.Address1 = QStringLiteral("12 Rizal Street");
        // The patient and the company are taken from the demo data instead of being fixed here, so
        // expected texts are built from these members and not from literals.
        hospNum = db.scalar(QStringLiteral("Select min(HospNum) from Patient_Data..tbMaster")).text();
        company = db.scalar(QStringLiteral("Select min(AccountNum) from Build_File..tbCoCompany")).text();
        companyName = db.scalar(QStringLiteral("Select Company from Build_File..tbCoCompany where AccountNum = '%1'").arg(company)).text();
        // 399501 owes 1,234.50, 399502 has paid, 399503 is the company's, 399504 was discharged
        // after the range, 399505 on its last evening.
        admission("399501", hospNum, "1999-03-05 10:00:00");
        admission("399502", hospNum, "1999-03-06 10:00:00");
        admission("399503", company, "1999-03-07 10:00:00");
        admission("399504", hospNum, "1999-04-01 09:00:00");
        admission("399505", hospNum, "1999-03-31 22:00:00");
        // 1,500.00 less 265.50 paid leaves the 1,234.50 that most expected amounts start from; 2 %
        // of it is 24.69.
        line("399501", "RB", "D", "1500");
        line("399501", "PY", "C", "265.50");
        line("399502", "RB", "D", "800");
        line("399502", "PY", "C", "800");
        line("399503", "RB", "D", "2500");
        line("399504", "RB", "D", "900");
        line("399505", "LB", "D", "300");
        line("399505", "MD", "P", "5000"); // doctors' fees are not the hospital bill
    }
    ~InterestTest() override
    {
        // The report and the commands are let go after each test, so the next one does not find
        // them still registered or open.
        ModVELK::ReleaseReport();
        app::commands::clear();
    }

    // Runs on the server engine itself and not over the connection the windows use, which keeps
    // the setup apart from the statements under test.
    void server(const QString& sql) { db.server().execute(sql); }
    // Writes the admission and its ledger master together. The account decides whose bill it is:
    // the patient's own hospital number makes it a personal account, a company's number makes it
    // that company's.
    void admission(const char* id, const QString& account, const char* discharged)
    {
        server(QStringLiteral("Insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, DcrDate, AccountNum) "
                              "values ('%1', '%2', '1999-03-01 08:00:00', '%3', '%4')")
                   .arg(QLatin1String(id), hospNum, QLatin1String(discharged), account));
        server(QStringLiteral("Insert into Billing..tbVelkMaster (IDNum, HospNum, AccountNum, AccountStatus) values ('%1', '%2', '%3', 0)")
                   .arg(QLatin1String(id), hospNum, account));
    }
    // Posts one ledger line. The amount goes into the SQL without quotes, so it has to be a plain
    // number such as 265.50. The line's own AccountNum is the patient's number even on a company's
    // admission; the company stands on the admission and the ledger master.
    void line(const char* id, const char* code, const char* side, const char* amount)
    {
        server(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, Quantity, Amount, "
                              "DrCr, AccountNum, TransDate) values ('I', '%1', '%2', '%3', 1, %4, '%5', '%2', '1999-03-05 12:00:00')")
                   .arg(QLatin1String(id), hospNum, QLatin1String(code), QLatin1String(amount), QLatin1String(side)));
    }
    // The server's list of a clerk: admission, balance, interest, mark.
    QStringList list(const QString& employee, const QString& rate)
    {
        QStringList out;
        // The rate is given when the list is loaded, not when it is filled, so one fill can be
        // listed at 2 % and then at 1.5 % with the balances unchanged.
        db::Recordset rs = db.connection().open(QStringLiteral("BILLING..VELK_LoadUnpaidBills '%1', %2").arg(employee, rate));
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(rs["IDNum"].text(), rs["Amount"].toCurrency().twoDecimals(), rs["Interest"].toCurrency().twoDecimals(),
                            rs["Include"].text());
        return out;
    }
    // Builds the stored list of one clerk, which list() then reads; without it there is nothing to
    // list. The procedure takes the account before the employee, the reverse of this method's own
    // parameters.
    void fill(const QString& employee, const QString& account, const char* end = "03/31/1999")
    {
        db.connection().execute(QStringLiteral("Billing..VELK_InsertUnpaidBills '%1', '%2', '03/01/1999', '%3 23:59:59.99'")
                                    .arg(account, employee, QLatin1String(end)));
    }
    // Sums the D and C lines with the sign the view gives them. Interest already posted is a D
    // line and counts here, whereas the balance that interest is worked out on leaves it out.
    QString hospitalBalance(const char* id)
    {
        return db.scalar(QStringLiteral("Select sum(SignedAmount) From Billing..vwVelkSignedLines S Join Billing..tbVelkTransactions T "
                                        "On T.LineID = S.LineID Where T.IDNum = '%1' And T.DrCr In ('D', 'C')")
                             .arg(QLatin1String(id)))
            .toCurrency()
            .twoDecimals();
    }
    // Returns the posted interest with the rate and balance recorded for it. The left join keeps a
    // ledger line even when it has no charge record, so a missing record shows as a wrong row, not
    // as a line that was never posted. The 3995 prefix keeps other accounts' interest out.
    QStringList interestLines()
    {
        QStringList out;
        db::Recordset rs = db.connection().open(QStringLiteral(
            "Select T.IDNum, T.Amount, T.DrCr, T.UserID, T.ARTransDate, I.Rate, I.Balance From Billing..tbVelkTransactions T "
            "Left Join Billing..tbVelkInterestCharges I On I.LineID = T.LineID Where T.RevenueID = 'IR' And T.IDNum Like '3995%' "
            "Order By T.IDNum"));
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                       .arg(rs["IDNum"].text(), rs["Amount"].toCurrency().twoDecimals(), rs["DrCr"].text(), rs["UserID"].text(),
                            rs["ARTransDate"].toDate().toString(QStringLiteral("MM/dd/yyyy")), db::numberText(rs["Rate"].toDouble()),
                            rs["Balance"].toCurrency().twoDecimals());
        return out;
    }
    // The texts of the message boxes in the order they were shown; they pile up over a test unless
    // desktop.boxes.shown is cleared between steps.
    QStringList messages() const
    {
        QStringList out;
        for (const auto& m : desktop.boxes.shown)
            out << m.text;
        return out;
    }
    bool serverInTransaction() { return db.server().inTransaction(); }

    // The selection dialog, with `script` run while the interest window is shown (when it is).
    void select(const QString& account, const QString& rate, const std::function<void(frmUnpaidBill&)>& before,
                const std::function<void(frmInterest&)>& interest)
    {
        // The handler has to be in place before the command at the end runs, because that command
        // shows the dialog modally and the handler is what works it meanwhile.
        desktop.windows.whileModal(QStringLiteral("frmUnpaidBill"), [&](QWidget& w) {
            auto& f = static_cast<frmUnpaidBill&>(w);
            box(f, "txtAccount", 0)->setText(account);
            box(f, "txtRate")->setText(rate);
            f.control<QDateEdit>(QStringLiteral("dtpStartDate"))->setDate(QDate(1999, 3, 1));
            f.control<QDateEdit>(QStringLiteral("dtpEndDate"))->setDate(QDate(1999, 3, 31));
            // Runs after the boxes are filled, so a test can overwrite or type over what was set
            // above, right before the selection is confirmed.
            if (before)
                before(f);
            // Set up before button 0 is clicked, since that click is what opens the interest
            // window. A test that expects a refusal passes no function, and no handler is left
            // waiting for a window that does not come.
            if (interest)
                desktop.windows.whileModal(QStringLiteral("frmInterest"), [&](QWidget& i) { interest(static_cast<frmInterest&>(i)); });
            f.optOptions_Click(0);
            // A refused selection leaves the dialog on screen; button 1 then closes it so that the
            // modal run can end. After an accepted one the dialog is already gone.
            if (f.isVisible())
                f.optOptions_Click(1);
        });
        app::commands::run(QStringLiteral("mnuChargeInterest"));
    }
    // An index picks one box out of several sharing a name, as with txtAccount 0 and 1; -1 stands
    // for a control that has its name to itself.
    static QLineEdit* box(ui::Form& f, const char* name, int index = -1) { return f.control<QLineEdit>(QLatin1String(name), index); }
    static ctlGrid& grid(frmInterest& f) { return *f.control<ctlGrid>(QStringLiteral("grdCharges")); }
    // Row 0 is the heading and is skipped. Columns 1 to 6 are joined with bars, so a row reads as
    // hospital number, admission, column 3, balance, interest and mark, and a blank row reads as
    // five bars.
    static QStringList rows(frmInterest& f)
    {
        QStringList out;
        ctlGrid& g = grid(f);
        for (int r = 1; r < g.Rows(); ++r) {
            QStringList cells;
            for (int c = 1; c < 7; ++c)
                cells << g.GetText(r, c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    suite::clsBilling billing;
    QString hospNum, company, companyName;
};

TEST_F(InterestTest, TheListHoldsTheAccountsUnpaidBillsWithInterestRoundedToCentavos)
{
    // One fill serves both lists below, at 2 % and at 1.5 %.
    fill(QStringLiteral("DEMO"), QStringLiteral("PERSONAL"));
    // Paid, a company's, discharged after the range: left out; the range's last evening counts;
    // only the hospital bill is a balance.
    EXPECT_EQ(list(QStringLiteral("DEMO"), QStringLiteral("2")),
              QStringList({"399501 1234.50 24.69 Y", "399505 300.00 6.00 Y"}));
    // 1234.50 x 1.5 % = 18.5175
    EXPECT_EQ(list(QStringLiteral("DEMO"), QStringLiteral("1.5")),
              QStringList({"399501 1234.50 18.52 Y", "399505 300.00 4.50 Y"}));
    // Filling again for the same clerk replaces the list: only the company's bill is left, and the
    // two personal ones are gone.
    fill(QStringLiteral("DEMO"), company);
    EXPECT_EQ(list(QStringLiteral("DEMO"), QStringLiteral("2")), QStringList({"399503 2500.00 50.00 Y"}));

    // Half a centavo rounds away from zero on both sides: 0.5 % of 1 is 0.005 and gives 0.01, and
    // -1 gives -0.01. Below half it is dropped: 1.5 % of 1000.25 is 15.00375 and gives 15.00, and
    // 1 % of 0.49 is 0.0049 and gives nothing.
    struct Case {
        const char* balance;
        const char* rate;
        const char* interest;
    } const cases[] = {{"1000.25", "1.5", "15.00"}, {"1", "0.5", "0.01"}, {"-1", "0.5", "-0.01"}, {"333.33", "3", "10.00"},
                       {"0.49", "1", "0.00"}, {"99999999.99", "12.5", "12500000.00"}};
    for (const Case& c : cases)
        EXPECT_EQ(db.scalar(QStringLiteral("Select Billing.dbo.fnVelkInterest(%1, %2)").arg(QLatin1String(c.balance), QLatin1String(c.rate)))
                      .toCurrency()
                      .twoDecimals(),
                  QLatin1String(c.interest))
            << c.balance << " at " << c.rate;
}

TEST_F(InterestTest, OneClerksFillLeavesAnothersListAlone)
{
    // The other clerk's list is filled first, so both later fills have the chance to disturb it.
    // DEMO is filled twice because a second fill must replace the first: two bills are expected,
    // not four.
    fill(QStringLiteral("OTHER"), company);
    fill(QStringLiteral("DEMO"), QStringLiteral("PERSONAL"));
    fill(QStringLiteral("DEMO"), QStringLiteral("PERSONAL"));
    EXPECT_EQ(list(QStringLiteral("OTHER"), QStringLiteral("2")), QStringList({"399503 2500.00 50.00 Y"}));
    EXPECT_EQ(list(QStringLiteral("DEMO"), QStringLiteral("2")).size(), 2);
}

// Admissions discharged in the reverse order of their numbers: each bill keeps its own balance,
// discharge day and patient, and one paid up among them stays out.
TEST_F(InterestTest, EachBillKeepsItsOwnBalanceWhateverTheOrderOfDischarge)
{
    // The amounts repeat the last digits of the admission numbers, so a balance that lands on the
    // wrong bill is seen at once. 399518 is paid in full and has to drop out, and 399517 adds two
    // lines, 17.17 and 0.01, to 17.18.
    admission("399519", hospNum, "1999-03-02 10:00:00");
    admission("399518", hospNum, "1999-03-03 10:00:00");
    admission("399517", hospNum, "1999-03-04 10:00:00");
    line("399519", "RB", "D", "19.19");
    line("399518", "RB", "D", "18.18");
    line("399518", "PY", "C", "18.18");
    line("399517", "RB", "D", "17.17");
    line("399517", "LB", "D", "0.01");
    fill(QStringLiteral("DEMO"), QStringLiteral("PERSONAL"));
    // Reads the stored table itself, because list() does not show the patient or the discharge day
    // that could be mixed up between bills.
    QStringList stored;
    db::Recordset rs = db.connection().open(QStringLiteral(
        "Select IDNum, HospNum, convert(varchar(10), DcrDate, 101) As Discharged, Amount From Billing..tbVelkUnpaidBills "
        "Where EmployeeID = 'DEMO' Order By IDNum"));
    for (; !rs.eof(); rs.moveNext())
        stored << QStringLiteral("%1 %2 %3 %4").arg(rs["IDNum"].text(), rs["HospNum"].text(), rs["Discharged"].text(),
                                                    rs["Amount"].toCurrency().twoDecimals());
    const QString h = QLatin1Char(' ') + hospNum + QLatin1Char(' ');
    EXPECT_EQ(stored.join(u'\n').toStdString(),
              QStringList({"399501" + h + "03/05/1999 1234.50", "399505" + h + "03/31/1999 300.00", "399517" + h + "03/04/1999 17.18",
                           "399519" + h + "03/02/1999 19.19"})
                  .join(u'\n')
                  .toStdString());
}

// The charge trusts nothing the list showed: it refuses what would post a wrong line, computes
// the interest again from the bill as it stands (the interest already charged left out) and
// charges an account once in the month of the run. It used to key the month on the interest
// date sent (a call dated a month later charged again), to charge a bill paid since the list,
// to take any interest sent (999,999 on a 957 balance) and to charge interest on interest.
TEST_F(InterestTest, TheChargeRefusesWhatWouldPostAWrongLineAndChargesAMonthOnce)
{
    // The server reads this variable each time it asks for the time, since the lambda holds it by
    // reference. Assigning a new value further down is all it takes to move the server to another
    // month.
    QDateTime clock(QDate(2026, 6, 30), QTime(10, 0));
    db.server().setClock([&] { return clock; });
    // The values stay text so that a call can carry what is no number or no date, such as "abc" or
    // an empty date, as far as the server.
    struct Call {
        const char* what;
        QString hosp;
        const char *id, *interest, *date, *user, *rate, *balance;
    };
    // Gives the amount charged followed by the reason. A charge that went through has no reason
    // and trims down to the amount, such as "24.69".
    auto charge = [&](const Call& c) {
        db::Recordset rs = db.connection().open(QStringLiteral("BILLING..VELK_ChargeInterestUnpaid '%1', '%2' , %3, '%4', '%5', %6, %7")
                                                    .arg(c.hosp, QLatin1String(c.id), QLatin1String(c.interest), QLatin1String(c.user),
                                                         QLatin1String(c.date), QLatin1String(c.rate), QLatin1String(c.balance)));
        return (rs["Charged"].toCurrency().twoDecimals() + QLatin1Char(' ') + rs["Reason"].text()).trimmed();
    };
    // Apart from the first and last rows, each spoils one value of the valid June call below, so
    // the refusal can only come from that value. In the first row 10 is 2 % of 500, which leaves
    // the unknown account as the cause; in the last, 2 % of 957 would be 19.14.
    const Call refused[] = {
        {"not a receivable account", hospNum, "999999", "10", "06/30/2026", "DEMO", "2", "500"},
        {"no interest", hospNum, "399501", "0", "06/30/2026", "DEMO", "2", "1234.5"},
        {"a negative interest", hospNum, "399501", "-5", "06/30/2026", "DEMO", "2", "1234.5"},
        {"an interest that is no number", hospNum, "399501", "abc", "06/30/2026", "DEMO", "2", "1234.5"},
        {"no interest date", hospNum, "399501", "24.69", "", "DEMO", "2", "1234.5"},
        {"a negative rate", hospNum, "399501", "24.69", "06/30/2026", "DEMO", "-2", "1234.5"},
        {"no user", hospNum, "399501", "24.69", "06/30/2026", "", "2", "1234.5"},
        {"another patient's hospital number", QStringLiteral("NOSUCH"), "399501", "24.69", "06/30/2026", "DEMO", "2", "1234.5"},
        {"an interest that does not follow from the rate", hospNum, "399501", "999999", "06/30/2026", "DEMO", "2", "957"},
    };
    for (const Call& c : refused)
        EXPECT_THROW(charge(c), db::Error) << c.what;
    EXPECT_TRUE(interestLines().isEmpty());

    const Call june{"", hospNum, "399501", "24.69", "06/30/2026", "DEMO", "2", "1234.5"};
    EXPECT_EQ(charge(june), QStringLiteral("24.69"));
    // The server's clock still stands at 30 June, so both changed interest dates, one earlier and
    // one in July, fall into a run that has already charged the bill.
    Call again = june;
    again.date = "06/01/2026";
    EXPECT_EQ(charge(again), QStringLiteral("0.00 already charged this month"));
    again.date = "07/01/2026";
    EXPECT_EQ(charge(again), QStringLiteral("0.00 already charged this month")) << "a later interest date in the same run";
    EXPECT_EQ(interestLines(), QStringList({"399501 24.69 D DEMO 06/30/2026 2 1234.50"}));
    // 1,234.50 and one interest of 24.69; the two repeated calls added nothing.
    EXPECT_EQ(hospitalBalance("399501"), QStringLiteral("1259.19"));

    // A month later the interest is on the bill, not on the interest already charged; the
    // list shows the bill the same way.
    clock = QDateTime(QDate(2026, 7, 31), QTime(10, 0));
    fill(QStringLiteral("DEMO"), QStringLiteral("PERSONAL"));
    EXPECT_EQ(list(QStringLiteral("DEMO"), QStringLiteral("2")), QStringList({"399501 1234.50 24.69 Y", "399505 300.00 6.00 Y"}));
    Call july = june;
    july.date = "07/31/2026";
    EXPECT_EQ(charge(july), QStringLiteral("24.69"));
    EXPECT_EQ(hospitalBalance("399501"), QStringLiteral("1283.88"));
    fill(QStringLiteral("DEMO"), QStringLiteral("PERSONAL"));
    EXPECT_EQ(list(QStringLiteral("DEMO"), QStringLiteral("2")), QStringList({"399505 300.00 6.00 Y"}))
        << "a bill charged this month is not listed again";

    // Paid in part since the list: charged on what is left; paid up: charged nothing.
    clock = QDateTime(QDate(2026, 8, 31), QTime(10, 0));
    // Leaves 1,000.00 of the bill. The August call still sends the listed 24.69 and 1,234.50,
    // which agree with each other and are accepted, but the amount posted is worked out from what
    // is left.
    line("399501", "PY", "C", "234.50");
    Call august = june;
    august.date = "08/31/2026";
    EXPECT_EQ(charge(august), QStringLiteral("20.00")) << "2 % of the 1,000.00 left, not of the 1,234.50 listed";
    clock = QDateTime(QDate(2026, 9, 30), QTime(10, 0));
    // Pays the ledger off exactly: 1,283.88 less the 234.50 paid, plus August's 20.00, is
    // 1,069.38. The bill and the interest on it are then both settled.
    line("399501", "PY", "C", "1069.38");
    Call september = june;
    september.date = "09/30/2026";
    EXPECT_EQ(charge(september), QStringLiteral("0.00 nothing is owed on it now"));
    // June, July and August; the September call posted no line.
    EXPECT_EQ(interestLines().size(), 3);
    EXPECT_EQ(hospitalBalance("399501"), QStringLiteral("0.00"));
}

// Interest is never on more than the whole account owes: a doctors' side in credit (a fee paid
// and then taken off) pays the hospital bill too, and an account in credit is charged nothing,
// however large its hospital side.
TEST_F(InterestTest, InterestIsNeverOnMoreThanTheWholeBalance)
{
    admission("399506", hospNum, "1999-03-10 10:00:00");
    line("399506", "RB", "D", "957");
    line("399506", "FP", "P", "900"); // the fee paid, then the fee deleted: 57.00 owed in all
    admission("399507", hospNum, "1999-03-11 10:00:00");
    line("399507", "RB", "D", "500");
    line("399507", "FP", "P", "900"); // 400.00 in credit
    fill(QStringLiteral("DEMO"), QStringLiteral("PERSONAL"));
    // 399506 is listed at 957.00 less 900.00, that is 57.00, and 2 % of it is 1.14. 399507 owes
    // 500.00 against 900.00 in credit and is not listed at all.
    EXPECT_EQ(list(QStringLiteral("DEMO"), QStringLiteral("2")),
              QStringList({"399501 1234.50 24.69 Y", "399505 300.00 6.00 Y", "399506 57.00 1.14 Y"}));
    const auto charge = [&](const char* id, const char* interest, const char* balance) {
        db::Recordset rs = db.connection().open(QStringLiteral("BILLING..VELK_ChargeInterestUnpaid '%1', '%2' , %3, 'DEMO', "
                                                               "'03/16/2026', 2, %4")
                                                    .arg(hospNum, QLatin1String(id), QLatin1String(interest), QLatin1String(balance)));
        return (rs["Charged"].toCurrency().twoDecimals() + QLatin1Char(' ') + rs["Reason"].text()).trimmed();
    };
    // A caller that sends the hospital side alone is charged on the whole balance.
    EXPECT_EQ(charge("399506", "19.14", "957"), QStringLiteral("1.14"));
    // The values sent agree with each other, 10.00 being 2 % of 500, so the answer comes from the
    // account's credit and not from a mismatch in the call.
    EXPECT_EQ(charge("399507", "10.00", "500"), QStringLiteral("0.00 nothing is owed on it now"));
}

// A split admission's interest falls on each company's own share: each company's run lists it at
// that company's hospital share and charges it there, once in the month per company; the line
// raises that company's share alone, and the ledger, the shares and the company lines agree.
TEST_F(InterestTest, EachCompanyOfASplitAdmissionIsChargedOnItsOwnShare)
{
    // The highest account number against the lowest that the fixture takes. With just one company
    // in the demo data both would be the same and the split would prove nothing, so the test stops
    // there.
    const QString other = db.scalar(QStringLiteral("Select max(AccountNum) from Build_File..tbCoCompany")).text();
    ASSERT_NE(other, company);
    admission("399508", company, "1999-03-12 10:00:00");
    line("399508", "RB", "D", "1000");
    // The second company takes 400.00 of the 1,000.00 bill; the primary has no amount of its own
    // and carries the remaining 600.00.
    server(QStringLiteral("Insert Into Billing..tbVelkMultipleCompanyMaster (IDNum, PrimaryAccount, Account1, Amount1, HospBill1, "
                          "ProfFee1) Values ('399508', '%1', '%2', 400, 400, 0)").arg(company, other));
    server(QStringLiteral("Update Patient_Data..tbPatient Set isMultiple = 1 Where IDNum = '399508'"));
    // Reads the split twice, from the ledger's procedure and from the company statement lines, and
    // compares the two on each call. A test step that asks for the shares therefore also checks
    // that both sources agree.
    const auto shares = [&] {
        QStringList out;
        const db::Recordset rs = db.connection().open(QStringLiteral("Billing..sp_VELK_LoadMultipleCompanies_Ver2 '399508'"));
        for (const auto& r : rs.rows())
            out << r[1].text() + QLatin1Char('=') + r[3].toCurrency().twoDecimals();
        const db::Recordset lines = db.connection().open(QStringLiteral(
            "Select AccountNum, sum(SignedAmount) From Billing..vwVelkCompanyStatementLines Where IDNum = '399508' "
            "Group By AccountNum Order By AccountNum"));
        QStringList byLines;
        for (const auto& r : lines.rows())
            byLines << r[0].text() + QLatin1Char('=') + r[1].toCurrency().twoDecimals();
        EXPECT_EQ(out.join(QLatin1Char(',')), byLines.join(QLatin1Char(','))) << "the ledger's split and the company lines";
        return out;
    };
    // The call names no company. What tells the two runs apart is the clerk, whose list was filled
    // for one company or the other, so both lists have to be filled before charging.
    const auto charge = [&](const char* user, const char* interest, const char* balance) {
        db::Recordset rs = db.connection().open(QStringLiteral("BILLING..VELK_ChargeInterestUnpaid '%1', '399508' , %2, '%3', "
                                                               "'03/16/2026', 2, %4")
                                                    .arg(hospNum, QLatin1String(interest), QLatin1String(user), QLatin1String(balance)));
        return (rs["Charged"].toCurrency().twoDecimals() + QLatin1Char(' ') + rs["Reason"].text()).trimmed();
    };
    fill(QStringLiteral("DEMO"), company);
    fill(QStringLiteral("CLERK"), other);
    // The primary company also has 399503 on its list, so the split admission is filtered out of
    // it; the other company's list holds nothing else.
    EXPECT_EQ(list(QStringLiteral("DEMO"), QStringLiteral("2")).filter(QStringLiteral("399508")), QStringList({"399508 600.00 12.00 Y"}));
    EXPECT_EQ(list(QStringLiteral("CLERK"), QStringLiteral("2")), QStringList({"399508 400.00 8.00 Y"}));

    EXPECT_EQ(charge("CLERK", "8.00", "400"), QStringLiteral("8.00"));
    EXPECT_EQ(shares(), QStringList({company + QStringLiteral("=600.00"), other + QStringLiteral("=408.00")}));
    EXPECT_EQ(charge("CLERK", "8.00", "400"), QStringLiteral("0.00 already charged this month"));
    // The primary's run is charged on its own share, not on the other's interest.
    EXPECT_EQ(charge("DEMO", "12.00", "600"), QStringLiteral("12.00"));
    EXPECT_EQ(shares(), QStringList({company + QStringLiteral("=612.00"), other + QStringLiteral("=408.00")}));
    // The whole account: 1,000.00 and the two interests, 8.00 and 12.00.
    EXPECT_EQ(db.scalar("Select sum(SignedAmount) From Billing..vwVelkSignedLines Where IDNum = '399508'").toCurrency().twoDecimals(),
              QStringLiteral("1020.00"));
    EXPECT_EQ(db.scalar(QStringLiteral("Select count(*) From Billing..tbVelkTransactions Where IDNum = '399508' And RevenueID = 'IR' "
                                       "And AccountNum = '%1'").arg(other)).toLong(),
              1);
}

TEST_F(InterestTest, ChargingTheMarkedRowsPostsTheirInterestInOneRun)
{
    collections::registerCommands();
    QStringList shown;
    select(QStringLiteral("PERSONAL"), QStringLiteral("2"), {}, [&](frmInterest& f) {
        shown = rows(f);
        f.control<QDateEdit>(QStringLiteral("dtpDate"))->setDate(QDate(2026, 6, 30));
        // Spaces around the mark do not matter, so row 2 (399505) is still charged, while the "N"
        // takes row 1 (399501) out of the run.
        grid(f).SetText(2, 6, QStringLiteral(" Y "));
        grid(f).SetText(1, 6, QStringLiteral("N"));
        recorder->clear();
        f.fltAssess_Click();
        EXPECT_FALSE(f.isVisible());
    });
    // Column 3 is copied from the row shown, so it is not checked here; the other five columns
    // are.
    EXPECT_EQ(shown, QStringList({hospNum + "|399501|" + shown.value(0).section('|', 2, 2) + "|1,234.50|24.69|Y",
                                  hospNum + "|399505|" + shown.value(1).section('|', 2, 2) + "|300.00|6.00|Y"}));
    // The statement carries 6 and 300 where the grid shows 6.00 and 300.00, and the unmarked row
    // sends no statement at all.
    EXPECT_EQ(sent(QStringLiteral("BILLING..VELK_ChargeInterestUnpaid")),
              QStringList({"BILLING..VELK_ChargeInterestUnpaid '" + hospNum + "', '399505' , 6, 'DEMO', '06/30/2026', 2, 300"}));
    EXPECT_EQ(messages(), QStringList({"Data was successfully saved.\nInterest of 6.00 was charged on 1 bill.\n"
                                       "1 bill not marked \"Y\"."}));
    EXPECT_EQ(interestLines(), QStringList({"399505 6.00 D DEMO 06/30/2026 2 300.00"}));
    EXPECT_EQ(hospitalBalance("399505"), QStringLiteral("306.00"));
    EXPECT_FALSE(serverInTransaction());
}

// The same month run again: the bill charged is not listed again, and a bill marked by hand
// anyway is charged nothing; either way the clerk is told that nothing was charged, and why. It used to come back marked "Y" with interest on the interest, and
// Charge said "Data was successfully saved." though nothing was written.
TEST_F(InterestTest, ARunRepeatedInTheMonthChargesNothingAndSaysSo)
{
    collections::registerCommands();
    // Goes through selection and charge once and returns the rows listed. Messages are cleared
    // first so that each run is judged by its own. A window still open after the charge is
    // unloaded, or the modal run would not end.
    const auto run = [&](const std::function<void(frmInterest&)>& marks) {
        desktop.boxes.shown.clear();
        QStringList shown;
        select(QStringLiteral("PERSONAL"), QStringLiteral("2"), {}, [&](frmInterest& f) {
            shown = rows(f);
            marks(f);
            f.fltAssess_Click();
            if (f.isVisible())
                f.unload();
        });
        return shown;
    };
    run([](frmInterest&) {});
    EXPECT_EQ(messages(), QStringList({"Data was successfully saved.\nInterest of 30.69 was charged on 2 bills."}));
    // An empty list still shows one blank row, hence six empty cells joined by five bars.
    EXPECT_EQ(run([](frmInterest&) {}), QStringList({"|||||"})) << "nothing left to charge this month";
    EXPECT_EQ(messages(), QStringList({"No interest was charged: the list holds no unpaid bill (a bill charged this month is "
                                       "not listed again)."}));

    // A row marked by hand as the first run listed it (another workstation's stale list).
    desktop.boxes.shown.clear();
    // Fills the grid by hand as an old list would have left it, passing by the selection and its
    // fill, so that the refusal can only come from the charge itself.
    desktop.windows.whileModal(QStringLiteral("frmInterest"), [&](QWidget& w) {
        auto& f = static_cast<frmInterest&>(w);
        grid(f).SetRows(2);
        grid(f).SetText(1, 1, hospNum);
        grid(f).SetText(1, 2, QStringLiteral("399501"));
        grid(f).SetText(1, 4, QStringLiteral("1,234.50"));
        grid(f).SetText(1, 5, QStringLiteral("24.69"));
        grid(f).SetText(1, 6, QStringLiteral("Y"));
        f.fltAssess_Click();
        EXPECT_FALSE(f.isVisible());
    });
    auto& window = ui::form<frmInterest>();
    // Normally set through the selection dialog. It has to be 2 here, since 24.69 on 1,234.50
    // follows from that rate and the server refuses an interest that does not fit the rate sent.
    window.Interest = 2;
    window.showModal();
    EXPECT_EQ(messages(), QStringList({"No interest was charged.\n1 bill charged nothing: already charged this month."}));
    EXPECT_EQ(interestLines().size(), 2);
}

TEST_F(InterestTest, AFailingRowLeavesNothingChargedAndTheWindowOpen)
{
    collections::registerCommands();
    select(QStringLiteral("PERSONAL"), QStringLiteral("2"), {}, [&](frmInterest& f) {
        // Makes only the second row's charge fail, so the first has already been posted when the
        // run breaks off and there is something to take back.
        conn->refused << QStringLiteral("BILLING..VELK_ChargeInterestUnpaid '") + hospNum + QStringLiteral("', '399505'");
        f.fltAssess_Click();
        EXPECT_TRUE(f.isVisible()) << "the clerk can correct the marks and charge again";
        // Both charges were sent, which shows that the empty ledger below comes from a rollback
        // and not from a run that stopped before it began.
        EXPECT_EQ(sent(QStringLiteral("BILLING..VELK_ChargeInterestUnpaid")).size(), 2);
        EXPECT_TRUE(interestLines().isEmpty()) << "the first row's charge is taken back";
        EXPECT_FALSE(serverInTransaction());
        // Lifts the refusal and unmarks the failed row, so the second try charges 399501 alone, in
        // the same window.
        conn->refused.clear();
        grid(f).SetText(2, 6, QStringLiteral("N"));
        f.fltAssess_Click();
    });
    // Stops the test when a message is missing, because the lines below index into the list.
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages()[0].contains(QLatin1String("The statement failed on purpose."))) << messages()[0].toStdString();
    EXPECT_TRUE(messages()[1].startsWith(QLatin1String("Data was successfully saved.\nInterest of 24.69 was charged on 1 bill.")))
        << messages()[1].toStdString();
    EXPECT_EQ(interestLines().size(), 1);
    EXPECT_FALSE(serverInTransaction());
}

TEST_F(InterestTest, TheSelectionChecksTheRateAndTheAccountBeforeFillingTheList)
{
    collections::registerCommands();
    struct Case {
        QString account, rate;
        QString message;
        bool opens;
    } const cases[] = {
        {"PERSONAL", "0", "Please enter the Interest Rate.", false},
        {"PERSONAL", "-2", "Please enter the Interest Rate.", false},
        {"   ", "2", "Please enter the Company Account to be generated.", false},
        {"99999", "2", "Account Code does not exist...", false}, // numeric, looked up like any code
        {"personal", "2.5", "", true}, // the personal accounts, compared as the server compares codes
        {"PERSONAL", "2.5%", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account.toStdString() + " / " + c.rate.toStdString());
        desktop.boxes.shown.clear();
        recorder->clear();
        double rate = 0;
        bool opened = false;
        std::function<void(frmInterest&)> interest;
        // The function stays empty for a refused case, and select() then sets up no handler for
        // the interest window.
        if (c.opens)
            interest = [&](frmInterest& f) {
                opened = true;
                rate = f.Interest;
                f.unload();
            };
        select(c.account, c.rate, {}, interest);
        EXPECT_EQ(opened, c.opens);
        // With no message shown, value(0) gives an empty string, which is what the accepted cases
        // expect.
        EXPECT_EQ(messages().value(0), c.message);
        // A refused selection must not touch the clerk's stored list, so the fill is sent only
        // once the checks and the account lookup have passed.
        EXPECT_EQ(sent(QStringLiteral("Billing..VELK_InsertUnpaidBills")).size(), c.opens ? 1 : 0);
        if (c.opens) {
            EXPECT_DOUBLE_EQ(rate, 2.5);
        }
        // Drops the windows of this case so that the next one does not start from their boxes.
        ui::discardForms();
    }
}

TEST_F(InterestTest, TheAccountBoxesNameTheAccountFound)
{
    collections::registerCommands();
    QString account, name, fillText;
    select(company, QStringLiteral("2"), [&](frmUnpaidBill& f) {
        // Leaves a wrong name in the second box while the code in the first is a company's. The
        // interest window has to get the name that belongs to the code.
        box(f, "txtAccount", 1)->setText(QStringLiteral("PERSONAL ACCOUNTS"));
    }, [&](frmInterest& f) {
        account = f.AccountNum;
        name = f.AccountName;
        f.unload();
    });
    EXPECT_EQ(account, company);
    EXPECT_EQ(name, companyName) << "never the name left from before";
    // Both dates go out as month/day/year, and the end date carries the last moment of its day.
    EXPECT_EQ(sent(QStringLiteral("Billing..VELK_InsertUnpaidBills")).value(0),
              QStringLiteral("Billing..VELK_InsertUnpaidBills '%1', 'DEMO', '03/01/1999', '03/31/1999 23:59:59.99'").arg(company));
    ui::discardForms();
    select(QStringLiteral("PERSONAL"), QStringLiteral("2"), {}, [&](frmInterest& f) {
        name = f.AccountName;
        f.unload();
    });
    EXPECT_EQ(name, QStringLiteral("PERSONAL"));
}

// The account box takes a code as the server compares it: typed in capitals, "personal" is the
// personal accounts (it was refused as an unknown code), and Enter goes on to the next box.
TEST_F(InterestTest, TheAccountBoxUpperCasesItsCodeAndEnterGoesOn)
{
    collections::registerCommands();
    QString name, focusAfterEnter;
    select(QString(), QStringLiteral("2"), [&](frmUnpaidBill& f) {
        // Qt gives keyboard focus only within the active window; without this the typed keys and
        // the move to the next box could not be relied on.
        QApplication::setActiveWindow(&f);
        QLineEdit* code = box(f, "txtAccount", 0);
        code->setFocus();
        // Sends real key events, as a clerk's typing would, where setText would put the text in
        // without them.
        QTest::keyClicks(code, QStringLiteral("personal"));
        EXPECT_EQ(code->text(), QStringLiteral("PERSONAL"));
        QTest::keyClick(code, Qt::Key_Return);
        // The name is copied while the dialog is still open, and an empty one stands for no focus
        // at all, so a lost focus fails the comparison instead of reading a null pointer.
        focusAfterEnter = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        // Puts the code back in small letters just before the selection is confirmed; the fill
        // statement still has to carry 'PERSONAL'.
        code->setText(QStringLiteral("personal"));
    }, [&](frmInterest& f) {
        name = f.AccountName;
        f.unload();
    });
    EXPECT_EQ(focusAfterEnter, QStringLiteral("txtAccount_1"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(name, QStringLiteral("PERSONAL"));
    // Cut at the first comma, so only the procedure and its account are compared, not the clerk or
    // the dates.
    EXPECT_EQ(sent(QStringLiteral("Billing..VELK_InsertUnpaidBills")).value(0).section(QLatin1Char(','), 0, 0),
              QStringLiteral("Billing..VELK_InsertUnpaidBills 'PERSONAL'"));
}

TEST_F(InterestTest, PrintListShowsTheListInTheViewerAndChargesNothing)
{
    collections::registerCommands();
    QString caption, printed;
    // Waits for the viewer before select() starts, since printing opens it from inside the
    // interest window. Caption and text are copied out while the viewer is still there.
    desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&](QWidget& w) {
        auto& v = static_cast<frmReportViewervbModal&>(w);
        caption = v.windowTitle();
        printed = reporttest::allText(*v.preview()->document());
    });
    select(QStringLiteral("PERSONAL"), QStringLiteral("2"), {}, [&](frmInterest& f) { f.cmdPrint_Click(); });
    EXPECT_EQ(caption, QStringLiteral("List of Patients Subject for Interest Charging"));
    // Looks for single pieces so that the report's layout can change. 30.69 is the total of the
    // two interests, 24.69 and 6.00.
    for (const char* shown : {"399501", "399505", "1,234.50", "24.69", "6.00", "30.69", "2 unpaid bills"})
        EXPECT_TRUE(printed.contains(QLatin1String(shown))) << shown << "\n" << printed.toStdString();
    EXPECT_TRUE(interestLines().isEmpty());
}

} // namespace
