// The per-patient receivable schedules: which accounts each lists, figures summed from the lines
// posted up to the end of the cut-off day, and each user's rows kept apart from another's.
#include "platform/db/currency.h"
#include "platform/db/error.h"
#include "support/db_fixture.h"
#include <gtest/gtest.h>
#include <array>
#include <string>
#include <vector>

namespace {

class ReceivableScheduleTest : public testsupport::DbTest {
protected:
    ReceivableScheduleTest() : DbTest(testsupport::DemoDatabase::Data::SchemaOnly)
    {
        // 701 admitted and discharged in January; 702 admitted in January, discharged in
        // February; 703 admitted in December, discharged in January.
        account("701", "2026-01-03 08:00:00", "2026-01-09 10:00:00");
        account("702", "2026-01-31 22:00:00", "2026-02-02 10:00:00");
        account("703", "2025-12-28 08:00:00", "2026-01-02 10:00:00");
        line("701", "D", "1000", "2026-01-04 09:00:00");
        line("701", "P", "500", "2026-01-05 09:00:00");
        line("701", "C", "300", "2026-01-31 23:30:00"); // on the cut-off day: counts
        line("701", "C", "200", "2026-02-01 00:00:00"); // after it: does not
        line("702", "D", "750.25", "2026-02-01 08:00:00");
        line("703", "D", "90", "2025-12-29 08:00:00");
    }
    void account(const char* id, const char* adm, const char* dcr)
    {
        exec(QStringLiteral("Insert Into Billing..tbVelkMaster (IDNum, HospNum, AccountNum, AdmDate, DcrDate) "
                            "Values ('%1', 'H%1', 'H%1', '%2', '%3')")
                 .arg(QLatin1String(id), QLatin1String(adm), QLatin1String(dcr)));
    }
    void line(const char* id, const char* side, const char* amount, const char* at, const char* code = "XX")
    {
        exec(QStringLiteral("Insert Into Billing..tbVelkTransactions (IDNum, RevenueID, DrCr, Amount, TransDate) "
                            "Values ('%1', '%5', '%2', %3, '%4')")
                 .arg(QLatin1String(id), QLatin1String(side), QLatin1String(amount), QLatin1String(at), QLatin1String(code)));
    }
    void exec(const QString& sql) { db.connection().execute(sql); }
    // "IDNum bill fees payments balance" of a user's rows, in account order.
    QStringList rows(const char* user)
    {
        QStringList out;
        db::Recordset rs = db.connection().open(
            QStringLiteral("Select IDNum, HospitalBill, DoctorsFees, Payments, Balance From "
                           "Billing..tbVelkReceivableSchedule Where UserID = '%1' Order By IDNum")
                .arg(QLatin1String(user)));
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(rs["IDNum"].toString(), rs["HospitalBill"].toString(),
                            rs["DoctorsFees"].toString(), rs["Payments"].toString(),
                            rs["Balance"].toString());
        return out;
    }
};

TEST_F(ReceivableScheduleTest, ListsThePeriodsAccountsWithFiguresUpToTheCutOffDay)
{
    exec(QStringLiteral("BILLING..sp_VELK_Load_ReceivableSchedule_Cutoff_Current '01/01/2026', '01/31/2026','01/31/2026','U1'"));
    EXPECT_EQ(rows("U1"), (QStringList{"701 1000 500 300 1200", "702 0 0 0 0"}));

    exec(QStringLiteral("Billing..sp_VELK_Load_ReceivableSchedule_Cutoff_CurrentDischarged '01/01/2026', "
                        "'01/31/2026','02/28/2026','U2'"));
    EXPECT_EQ(rows("U2"), (QStringList{"701 1000 500 500 1000", "703 90 0 0 90"}));
    // The other user's rows stand as they were.
    EXPECT_EQ(rows("U1"), (QStringList{"701 1000 500 300 1200", "702 0 0 0 0"}));

    // A rerun replaces the user's rows rather than adding to them.
    exec(QStringLiteral("BILLING..sp_VELK_Load_ReceivableSchedule_Cutoff_Current '01/01/2026', '01/31/2026','02/28/2026','U1'"));
    EXPECT_EQ(rows("U1"), (QStringList{"701 1000 500 500 1000", "702 750.25 0 0 750.25"}));
    EXPECT_EQ(rows("U2").size(), 2);
}

// Which figure a line joins follows its code's Sign (its side's usual sign without one), never
// the amount's: a correction lowers the charges, a doctor's credit is paid of the fees.
TEST_F(ReceivableScheduleTest, EachLineJoinsTheFigureItsCodesSignGivesIt)
{
    exec(QStringLiteral("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign) Values ('ZZC', 'CHARGE', 'D', 1)"));
    exec(QStringLiteral("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign) Values ('ZZP', 'PAYMENT', 'C', -1)"));
    exec(QStringLiteral("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign) Values ('ZZN', 'NO SIGN', 'D', 0)"));
    struct Case {
        const char* what;
        std::vector<std::array<const char*, 3>> lines; // side, code, amount
        const char* figures;                            // bill fees payments balance
    };
    const std::vector<Case> cases = {
        {"charges by side and by code", {{"D", "XX", "1000"}, {"C", "ZZC", "50"}, {"D", "ZZN", "10"}}, "1060 0 0 1060"},
        {"a correction lowers the charges", {{"D", "ZZC", "1000"}, {"D", "ZZC", "-200"}}, "800 0 0 800"},
        {"credits by side and by code", {{"D", "XX", "1000"}, {"D", "ZZP", "300"}, {"C", "XX", "25"}, {"C", "ZZN", "5"}},
         "1000 0 330 670"},
        {"a side in small letters or padded", {{"d", "XX", "1000"}, {"c", "XX", "25"}, {" P", "XX", "40"}}, "1000 40 25 1015"},
        {"the fees and what was paid of them", {{"P", "XX", "500"}, {"P", "ZZP", "120"}, {"P", "ZZC", "30"}},
         "0 530 120 410"},
        {"a line of no side counts nowhere", {{"D", "XX", "1000"}, {"X", "XX", "999"}}, "1000 0 0 1000"},
        {"no lines", {}, "0 0 0 0"},
    };
    for (const Case& c : cases) {
        exec(QStringLiteral("Delete From Billing..tbVelkTransactions Where IDNum = '801'"));
        exec(QStringLiteral("Delete From Billing..tbVelkMaster Where IDNum = '801'"));
        account("801", "2026-03-02 08:00:00", "2026-03-05 10:00:00");
        for (const auto& l : c.lines)
            line("801", l[0], l[2], "2026-03-03 09:00:00", l[1]);
        exec(QStringLiteral("BILLING..sp_VELK_Load_ReceivableSchedule_Cutoff_Current '03/01/2026', '03/31/2026','03/31/2026','U3'"));
        EXPECT_EQ(rows("U3").join(QStringLiteral(" | ")).toStdString(), std::string("801 ") + c.figures) << c.what;
    }
}

TEST_F(ReceivableScheduleTest, BadArgumentsLeaveTheUsersRowsAlone)
{
    exec(QStringLiteral("BILLING..sp_VELK_Load_ReceivableSchedule_Cutoff_Current '01/01/2026', '01/31/2026','01/31/2026','U1'"));
    for (const char* bad : {"'01/01/2026', '01/31/2026','32/01/2026','U1'", "'01/01/2026', '01/31/2026','','U1'",
                            "'01/01/2026', '01/31/2026','01/31/2026',''"}) {
        EXPECT_THROW(exec(QStringLiteral("BILLING..sp_VELK_Load_ReceivableSchedule_Cutoff_Current %1").arg(QLatin1String(bad))),
                     db::Error)
            << bad;
        EXPECT_EQ(rows("U1").size(), 2) << bad;
    }
}

} // namespace
