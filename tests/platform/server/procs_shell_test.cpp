// The shell's procedures: log-in and log-out rows, and the charge-line writer.
#include "platform/db/error.h"
#include "support/db_fixture.h"
#include <gtest/gtest.h>
#include <map>
#include <vector>

using testsupport::DemoDatabase;

namespace {

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi, s)); }

class LogInTest : public testsupport::DbTest {
protected:
    LogInTest() : DbTest(DemoDatabase::Data::SchemaOnly) {}

    void logIn(const QString& sequenceArgument, const QString& employee = QStringLiteral("DEMO"),
               const QString& date = QStringLiteral("12/12/2026 9:00:00 AM"))
    {
        db.connection().execute(QStringLiteral("Billing..SP_Billing_UserLogin %1,'%2', 'LogIn (VELK):', '%3', ''")
                                    .arg(sequenceArgument, employee, date));
    }
    db::Recordset rows()
    {
        return db.connection().open(QStringLiteral("Select * from Billing..tbBilling_UserLogin order by logsequence"));
    }
};

TEST_F(LogInTest, FirstLogInOnAnEmptyTableIsNumberedOne)
{
    // The client sends '' when the table is empty (its Max(logsequence) + 1 is NULL).
    logIn(QStringLiteral("''"));
    db::Recordset rs = rows();
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs["logsequence"].toLong(), 1);
    EXPECT_EQ(rs["EmployeeID"].toString(), "DEMO");
    EXPECT_EQ(rs["LogAction"].toString(), "LogIn (VELK):");
    EXPECT_EQ(rs["LogInDate"].toDate(), at(2026, 12, 12, 9));
    EXPECT_TRUE(rs["LogOutDate"].isNull());
    EXPECT_EQ(rs["Remarks"].toString(), "");
}

TEST_F(LogInTest, EveryRowGetsASequenceOfItsOwn)
{
    struct Case {
        const char* argument;
        int stored;
    };
    const Case cases[] = {
        {"''", 1},
        {"'2'", 2},    // what the client computes
        {"'2'", 3},    // a second workstation computed the same number: the next free one instead
        {"NULL", 4},   // NULL written out
        {"'abc'", 5},  // not a number
        {"'10'", 10},  // a gap the caller chose is kept
        {"' '", 11},
    };
    for (const Case& c : cases)
        logIn(QString::fromLatin1(c.argument));
    db::Recordset rs = rows();
    ASSERT_EQ(rs.recordCount(), int(std::size(cases)));
    for (const Case& c : cases) {
        EXPECT_EQ(rs["logsequence"].toLong(), c.stored) << c.argument;
        rs.moveNext();
    }
}

TEST_F(LogInTest, LogDateIsTheWorkstationsTextReadAsADate)
{
    logIn(QStringLiteral("''"), QStringLiteral("A"), QStringLiteral("12/12/2026 9:05:07 PM"));
    logIn(QStringLiteral("''"), QStringLiteral("B"), QStringLiteral("01/02/2026"));
    logIn(QStringLiteral("''"), QStringLiteral("C"), QString()); // no date: the server's clock
    db::Recordset rs = rows();
    ASSERT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs["LogInDate"].toDate(), at(2026, 12, 12, 21, 5, 7));
    rs.moveNext();
    EXPECT_EQ(rs["LogInDate"].toDate(), at(2026, 1, 2));
    rs.moveNext();
    EXPECT_EQ(rs["LogInDate"].toDate(), DemoDatabase::demoNow());
}

TEST_F(LogInTest, RefusesARowThatCouldNotBeFoundAgain)
{
    EXPECT_THROW(logIn(QStringLiteral("''"), QStringLiteral("DEMO"), QStringLiteral("13/45/2026")), db::Error);
    EXPECT_THROW(logIn(QStringLiteral("''"), QString()), db::Error);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbBilling_UserLogin")), 0);
}

TEST_F(LogInTest, LogOutClosesOnlyTheEmployeesOpenRows)
{
    db.setNow(at(2026, 3, 1, 8));
    logIn(QStringLiteral("''"), QStringLiteral("DEMO"), QStringLiteral("03/01/2026 8:00:00 AM"));
    db.connection().execute(QStringLiteral("Billing..SP_Billing_UserLogin_Update 'DEMO'"));
    db.setNow(at(2026, 3, 2, 8));
    logIn(QStringLiteral("''"), QStringLiteral("DEMO"), QStringLiteral("03/02/2026 8:00:00 AM")); // left open by a crash
    logIn(QStringLiteral("''"), QStringLiteral("CLERK"), QStringLiteral("03/02/2026 8:10:00 AM"));
    logIn(QStringLiteral("''"), QStringLiteral("DEMO"), QStringLiteral("03/02/2026 9:00:00 AM"));
    logIn(QStringLiteral("''"), QStringLiteral("DEMO2"), QStringLiteral("03/02/2026 9:00:00 AM"));

    db.setNow(at(2026, 3, 2, 17, 30));
    db.connection().execute(QStringLiteral("Billing..SP_Billing_UserLogin_Update 'DEMO'"));

    const std::pair<const char*, QDateTime> expected[] = {
        {"DEMO", at(2026, 3, 1, 8)},      // closed before: unchanged
        {"DEMO", at(2026, 3, 2, 17, 30)}, // both open rows of DEMO closed now
        {"CLERK", QDateTime()},
        {"DEMO", at(2026, 3, 2, 17, 30)},
        {"DEMO2", QDateTime()},
    };
    db::Recordset rs = rows();
    ASSERT_EQ(rs.recordCount(), int(std::size(expected)));
    for (const auto& [employee, logout] : expected) {
        EXPECT_EQ(rs["EmployeeID"].toString(), QLatin1String(employee));
        if (logout.isValid())
            EXPECT_EQ(rs["LogOutDate"].toDate(), logout) << employee;
        else
            EXPECT_TRUE(rs["LogOutDate"].isNull()) << employee;
        rs.moveNext();
    }
}

// --- charge lines -------------------------------------------------------------------------

class SaveChargesTest : public testsupport::DbTest {
protected:
    SaveChargesTest() : DbTest(DemoDatabase::Data::SchemaOnly) {}
    db::Recordset lines()
    {
        return db.connection().open(QStringLiteral("Select * from Billing..tbVelkTransactions order by LineID"));
    }
};

TEST_F(SaveChargesTest, StoresEachWritersValuesAndDefaultsTheRest)
{
    // The statements as the writers send them: 12 (beginning balance), 13 (loyalty points),
    // 14 (refund voucher, amount bare) and 19 values (charge entry).
    const QString statements[] = {
        "BILLING..sp_VELK_SaveCharges 'I', '300001', '00100001', '', 'BF', '', '1', '15000.50', 'DEMO', 'OPD', 'D', ''",
        "BILLING..sp_VELK_SaveCharges 'O', 'P500002', '00100002', '', 'DL', '1005', '1', '25.00', 'DEMO', '201', 'C', '', ''",
        "BILLING..sp_VELK_SaveCharges 'O', 'P500003' ,  '00100003', 'R00000007', 'RV' ,  '', '1', 1250.5,  'CLERK', '',  'D', '', '', 'H001'",
        "BILLING..sp_VELK_SaveCharges 'I', '300004', '00100004', 'C15AR', 'LB', 'LB0012', '2', '-300.75', 'CLERK', '201', "
        "'D', 'HA102', '', 'C003', 'PK', 'PKG01', 'AR', '03/01/2026', '03/02/2026'",
    };
    for (const QString& s : statements)
        db.connection().execute(s);

    const QStringList columns = {"PatientType", "IDNum", "HospNum", "RefNum", "RevenueID", "ItemID", "Quantity",
                                 "Amount", "UserID", "RoomID", "DrCr", "ARCode", "Slot13", "AccountNum",
                                 "PackageMark", "PackageValue", "DisbursementType", "ARTransDate", "ORDate", "TransDate"};
    const db::Value null = db::Value::null();
    const QDateTime now = DemoDatabase::demoNow();
    const std::vector<std::vector<db::Value>> expected = {
        {"I", "300001", "00100001", "", "BF", "", 1.0, db::Value::currency(15000.5), "DEMO", "OPD", "D", "", "", "",
         "", "", "", null, null, now},
        {"O", "P500002", "00100002", "", "DL", "1005", 1.0, db::Value::currency(25), "DEMO", "201", "C", "", "", "",
         "", "", "", null, null, now},
        {"O", "P500003", "00100003", "R00000007", "RV", "", 1.0, db::Value::currency(1250.5), "CLERK", "", "D", "", "",
         "H001", "", "", "", null, null, now},
        {"I", "300004", "00100004", "C15AR", "LB", "LB0012", 2.0, db::Value::currency(-300.75), "CLERK", "201", "D",
         "HA102", "", "C003", "PK", "PKG01", "AR", at(2026, 3, 1), at(2026, 3, 2), now},
    };
    db::Recordset rs = lines();
    ASSERT_EQ(rs.recordCount(), int(expected.size()));
    for (size_t row = 0; row < expected.size(); ++row) {
        for (int c = 0; c < columns.size(); ++c) {
            const db::Value& want = expected[row][size_t(c)];
            const db::Value& got = rs[columns[c]];
            if (want.isDate())
                EXPECT_EQ(got.isDate() ? got.toDate() : QDateTime(), want.toDate()) << "line " << row + 1 << " " << columns[c].toStdString();
            else
                EXPECT_EQ(got, want) << "line " << row + 1 << " " << columns[c].toStdString() << ": "
                                     << got.text().toStdString();
        }
        EXPECT_GT(rs["LineID"].toLong(), 0);
        rs.moveNext();
    }
}

TEST_F(SaveChargesTest, KeysAreStoredTrimmedSoThatLookUpsFindThem)
{
    db.connection().execute(
        "BILLING..sp_VELK_SaveCharges 'I ', ' 300001 ', '00100001 ', ' C1AR', 'LB ', ' LB0001', ' 1 ', ' 100 ', 'DEMO', '', 'D', ''");
    EXPECT_EQ(db.count("Billing..tbVelkTransactions",
                       "IDNum = '300001' and RevenueID = 'LB' and RefNum = 'C1AR' and ItemID = 'LB0001' and PatientType = 'I'"),
              1);
}

TEST_F(SaveChargesTest, RefusesALineItCannotStoreFaithfully)
{
    const char* const statements[] = {
        "BILLING..sp_VELK_SaveCharges 'I', '300001', '00100001', '', 'LB', '', '1', '12345B', 'DEMO', '', 'D', ''",
        "BILLING..sp_VELK_SaveCharges 'I', '300001', '00100001', '', 'LB', '', 'two', '100', 'DEMO', '', 'D', ''",
        "BILLING..sp_VELK_SaveCharges 'I', '', '00100001', '', 'LB', '', '1', '100', 'DEMO', '', 'D', ''",
        "BILLING..sp_VELK_SaveCharges 'I', '300001', '00100001', '', '', '', '1', '100', 'DEMO', '', 'D', ''",
        // one statement, written on two lines
        ("BILLING..sp_VELK_SaveCharges 'I', '300001', '00100001', '', 'LB', '', '1', '100', 'DEMO', '', 'D', '', '', "
         "'', '', '', 'AR', '02/30/2026', ''"),
    };
    for (const char* s : statements)
        EXPECT_THROW(db.connection().execute(QString::fromLatin1(s)), db::Error) << s;
    EXPECT_EQ(db.count("Billing..tbVelkTransactions"), 0);
}

// A line of the opposite sign under a posted line's reference, code and item takes back what is
// left of it and no more, and names the line it takes from; a line of the same sign adds to it.
// Lines posted without a reference (an interest charge) follow the same rule under none.
TEST_F(SaveChargesTest, AReversalTakesBackNoMoreThanIsLeftOfTheLine)
{
    const auto line = [&](const char* ref, const char* code, const char* item, const char* amount) {
        db.connection().execute(QStringLiteral("BILLING..sp_VELK_SaveCharges 'I', '390001', '00100001', '%1', '%2', '%3', "
                                               "'1', '%4', 'DEMO', '', 'D', ''")
                                    .arg(QLatin1String(ref), QLatin1String(code), QLatin1String(item), QLatin1String(amount)));
    };
    struct Step {
        const char* ref;
        const char* code;
        const char* item;
        const char* amount;
        bool taken;
        int reverses; // the step (counted from 1) whose line it takes back from; 0 for none
    };
    const Step steps[] = {
        {"CS-1001", "LB", "LB01", "3772.00", true, 0},
        {"CS-1001", "LB", "LB01", "-3772.00", true, 1},  // reversed in full
        {"CS-1001", "LB", "LB01", "-3772.00", false, 0}, // ... and never a second time
        {"CS-1001", "LB", "LB01", "-0.01", false, 0},
        {"CS-1001", "LB", "LB01", "500.00", true, 0},    // a new charge under the same slip
        {"CS-1001", "LB", "LB01", "-200.00", true, 5},   // part of it
        {"CS-1001", "LB", "LB01", "-300.01", false, 0},  // more than the 300.00 left
        {"CS-1001", "LB", "LB02", "-10.00", true, 0},    // another item: nothing posted to reverse, a plain line
        {"CS-2002", "LB", "LB01", "-50.00", true, 0},    // a credit first: its reversal is a debit
        {"CS-2002", "LB", "LB01", "50.01", false, 0},
        {"CS-2002", "LB", "LB01", "50.00", true, 9},
        {"", "LB", "LB01", "-99999.00", true, 0},        // nothing posted under no reference: a plain line
        {"", "IR", "", "1044.91", true, 0},              // interest is charged without a reference
        {"", "IR", "", "-1044.91", true, 13},            // its correction keeps none
        {"", "IR", "", "-1044.91", false, 0},            // ... and comes once
        {"", "IR", "", "-0.01", false, 0},
        {"", "IR", "", "82.92", true, 0},                // next month's interest
        {"", "IR", "", "-82.92", true, 17},              // taken back: the first month's is gone already
    };
    int stored = 0;
    std::vector<int> storedStep;
    for (const Step& s : steps) {
        if (s.taken) {
            EXPECT_NO_THROW(line(s.ref, s.code, s.item, s.amount)) << s.ref << " " << s.code << " " << s.amount;
            ++stored;
            storedStep.push_back(int(&s - steps) + 1);
        } else {
            EXPECT_THROW(line(s.ref, s.code, s.item, s.amount), db::Error) << s.ref << " " << s.code << " " << s.amount;
        }
        EXPECT_EQ(db.count("Billing..tbVelkTransactions"), stored) << s.ref << " " << s.code << " " << s.amount;
    }
    std::map<int, long> lineOfStep;
    db::Recordset rs = lines();
    for (int step : storedStep) {
        ASSERT_FALSE(rs.eof());
        lineOfStep[step] = rs["LineID"].toLong();
        const Step& s = steps[step - 1];
        const db::Value reversed = rs["ReversedLineID"];
        if (s.reverses == 0)
            EXPECT_TRUE(reversed.isNull()) << "step " << step << " names line " << reversed.text().toStdString();
        else
            EXPECT_EQ(reversed.isNull() ? 0L : reversed.toLong(), lineOfStep[s.reverses]) << "step " << step;
        rs.moveNext();
    }
    try {
        line("CS-1001", "LB", "LB01", "-3772.00");
        ADD_FAILURE() << "a second reversal was stored";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.description().contains(QLatin1String("only 300.00 of the line is left"))) << e.description().toStdString();
    }
}

TEST_F(SaveChargesTest, EmptyQuantityAndAmountReadAsZero)
{
    db.connection().execute("BILLING..sp_VELK_SaveCharges 'I', '300001', '00100001', '', 'LB', '', '', '', 'DEMO'");
    db::Recordset rs = lines();
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs["Quantity"], db::Value(0.0));
    EXPECT_EQ(rs["Amount"], db::Value::currency(0));
    EXPECT_EQ(rs["DrCr"], db::Value(""));
}

} // namespace

namespace {

// The rights editor's procedures, on the demo users: DEMO (every right of every program),
// CLERK (MARSINO, a clerk's rights here) and CASHIER (ORDEVAN, the cashier's program only).
class UserRightsProcTest : public testsupport::DbTest {
protected:
    QStringList found(const QString& department, const QString& text)
    {
        db::Recordset rs = db.connection().open(
            QStringLiteral("BILLING..spBilling_SearchFinancialUsers '%1','%2'").arg(department, text));
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << rs["EmployeeID"].toString() + QLatin1Char('|') + rs["employeename"].toString();
        return out;
    }
    static QString save(const QString& user, const QString& formType, const QString& rights28, const QString& last4)
    {
        return QStringLiteral("BILLING..spBilling_SaveUserSettings '%1',%2,'%3', %4").arg(user, rights28, formType, last4);
    }
    static QString bits(int count, const char* value)
    {
        QStringList b;
        for (int i = 0; i < count; ++i)
            b << QLatin1String(value);
        return b.join(QLatin1Char(','));
    }
    db::Recordset row(const QString& user, const QString& formType)
    {
        return db.connection().open(QStringLiteral("Select * From Billing..tbFinancialUserSettings Where UserID = '%1' "
                                                   "and FormType = '%2'")
                                        .arg(user, formType));
    }
};

TEST_F(UserRightsProcTest, SearchFindsTheProgramsUsersByCodeOrLastName)
{
    EXPECT_EQ(found("7", "clerk"), QStringList{"CLERK|MARSINO, TELA D."});
    EXPECT_EQ(found("7", "mar"), QStringList{"CLERK|MARSINO, TELA D."});
    EXPECT_EQ(found("7", "DEMO"), QStringList{"DEMO|DEMO, ADMIN D."});
    // The cashier works in the cashier's program only.
    EXPECT_EQ(found("7", "ORDEVAN"), QStringList{});
    EXPECT_EQ(found("47", "ORD"), QStringList{"CASHIER|ORDEVAN, BIMSEL D."});
    EXPECT_EQ(found("47", "D"), QStringList{"DEMO|DEMO, ADMIN D."});
    EXPECT_EQ(found("7", "ZZ"), QStringList{});
    EXPECT_EQ(found("7", ""), QStringList{});

    // An exact code comes before names that begin with it.
    db.server().execute(QStringLiteral("Insert into Password..tbPasswordMain (EmployeeID, LastName, FirstName) "
                                       "values ('MA', 'ZAMORA', 'LIZA')"));
    db.server().execute(QStringLiteral("Insert into Password..tbPasswordDepartment values ('MA', '7')"));
    EXPECT_EQ(found("7", "MA"), (QStringList{"MA|ZAMORA, LIZA", "CLERK|MARSINO, TELA D."}));
}

TEST_F(UserRightsProcTest, SaveKeepsOneRowPerUserAndFormType)
{
    const int before = db.count(QStringLiteral("Billing..tbFinancialUserSettings"));
    // CLERK has a row for this program: it is replaced whole.
    db.connection().execute(save("CLERK", "3", "0,1," + bits(26, "0"), "0,0,0,1"));
    db::Recordset rs = row("CLERK", "3");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_FALSE(rs["Verify"].toBool());
    EXPECT_TRUE(rs["Reports"].toBool());
    EXPECT_FALSE(rs["CIFile"].toBool());
    EXPECT_TRUE(rs["OpenLateCharge"].toBool());
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbFinancialUserSettings")), before);

    // CLERK has none for the billing program: one is added; the other rows stay.
    db.connection().execute(save("clerk ", "2", bits(28, "1"), "0,0,0,0"));
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbFinancialUserSettings")), before + 1);
    rs = row("CLERK", "2");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs["UserID"].toString(), "clerk"); // as sent, trimmed; keys compare without case
    EXPECT_TRUE(rs["RecomputeBill"].toBool());
    EXPECT_FALSE(rs["Spare1"].toBool());
    EXPECT_TRUE(row("CLERK", "3")["Reports"].toBool());
}

TEST_F(UserRightsProcTest, SaveRefusesWhatWouldStoreAWrongRow)
{
    const QString all = bits(28, "1");
    struct Case {
        QString statement;
        const char* message;
    };
    const Case cases[] = {
        {save("NOBODY", "3", all, "0,0,0,1"), "there is no user 'NOBODY'"},
        {save("", "3", all, "0,0,0,1"), "the user is missing"},
        {save("CLERK", "4", all, "0,0,0,1"), "'4' is not a form type"},
        {save("CLERK", "3", "2," + bits(27, "1"), "0,0,0,1"), "'2' is not 0 or 1 (value 2)"},
        {save("CLERK", "3", all, "0,0,0"), "'' is not 0 or 1 (value 34)"},
    };
    const int before = db.count(QStringLiteral("Billing..tbFinancialUserSettings"));
    for (const Case& c : cases) {
        try {
            db.connection().execute(c.statement);
            ADD_FAILURE() << "accepted: " << c.statement.toStdString();
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.description().contains(QLatin1String(c.message))) << e.description().toStdString();
        }
    }
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbFinancialUserSettings")), before);
    EXPECT_TRUE(row("CLERK", "3")["Verify"].toBool());
}

} // namespace
