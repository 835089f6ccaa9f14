// The notice procedures of the embedded server on their own: what they refuse, and that a
// refused call leaves the stored notice as it was.
#include "promissory_fixture.h"

namespace pntest {

class NoticeProceduresTest : public PromissoryTest {
protected:
    // The 26 values of a first notice, with one of them replaced.
    static QString call(int slot = -1, const QString& value = {})
    {
        QStringList v{"'1'", "'399401'", "'1 FIRST ST'", "'MAKATI'", "'JUAN'", "'03/31/2026'", "'03/10/2026'", "7500",
                      "'03/10/2026'", "''", "0", "7500", "'03/10/2026'", "'03/10/2026'", "'03/10/2026'", "''", "''",
                      "''", "''", "''", "0", "0", "0", "0", "0", "'DEMO'"};
        if (slot >= 0)
            v[slot] = value;
        return QStringLiteral("Billing..sp_VELK_UpdateNotice ") + v.join(QLatin1Char(','));
    }
    QString storedAmount()
    {
        return db.scalar(QStringLiteral("Select AmountDue From Billing..tbVelkCollectionNotice Where IDNum = '399401' And NoticeKind = '1'"))
            .text();
    }
};

TEST_F(NoticeProceduresTest, RefusalsLeaveTheStoredNoticeAsItWas)
{
    server(call());
    ASSERT_EQ(storedAmount(), QStringLiteral("7500"));
    const std::pair<int, const char*> refused[] = {
        {0, "'6'"}, {0, "''"}, {0, "'12'"}, {1, "''"}, {7, "'12X'"}, {10, "'five'"}, {21, "'1O'"}, {5, "'31/31/2026'"}, {6, "'soon'"},
        {8, "'13/45/2026'"},
        // A notice of an account the hospital does not keep, a credit demanded, a doctor's fee as a
        // credit, a due date before the notice: each used to be stored.
        {1, "'NOSUCH'"}, {7, "-2300"}, {11, "-1"}, {20, "-5"}, {5, "'03/09/2026'"},
    };
    for (const auto& [slot, value] : refused) {
        SCOPED_TRACE(value);
        EXPECT_THROW(server(call(slot, QLatin1String(value))), db::Error);
        EXPECT_EQ(storedAmount(), QStringLiteral("7500"));
    }
    // The third notice's doctors' fees are part of its amount.
    QString third = call(0, QStringLiteral("'3'"));
    third.replace(QStringLiteral(",0,0,0,0,0,'DEMO'"), QStringLiteral(",7000,500.01,0,0,0,'DEMO'"));
    EXPECT_THROW(server(third), db::Error);
    third.replace(QStringLiteral("500.01"), QStringLiteral("500"));
    server(third);
    server(call(7, QStringLiteral("7000.25")));
    EXPECT_EQ(storedAmount(), QStringLiteral("7000.25")) << "a second save replaces the record";
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkCollectionNotice"), QStringLiteral("IDNum = '399401'")), 2)
        << "one record per kind";
}

// A notice demands no more than the account owes (7,500.00 of both sides here), as a note may
// promise no more: what a payment took off is no longer owed.
TEST_F(NoticeProceduresTest, ANoticeDemandsNoMoreThanIsOwed)
{
    for (const char* kind : {"'1'", "'2'", "'3'", "'5'"}) {
        SCOPED_TRACE(kind);
        try {
            server(call(7, QStringLiteral("7500.01")).replace(QStringLiteral("'1','399401'"), QLatin1String(kind) + QStringLiteral(",'399401'")));
            ADD_FAILURE() << "a notice of more than is owed was stored";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.description().contains(QLatin1String("399401 owes 7,500.00; a notice of 7,500.01 demands more than is owed")))
                << e.description().toStdString();
        }
    }
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkCollectionNotice"), QStringLiteral("IDNum = '399401'")), 0);
    line("399401", "PY", "", "C", "500");
    EXPECT_THROW(server(call(7, QStringLiteral("1000000"))), db::Error);
    EXPECT_THROW(server(call()), db::Error) << "7,500.00 after a payment of 500.00";
    server(call(7, QStringLiteral("7000")));
    EXPECT_EQ(storedAmount(), QStringLiteral("7000"));
}

TEST_F(NoticeProceduresTest, ReminderMarks)
{
    EXPECT_THROW(server(QStringLiteral("Billing..sp_VELK_UpdateReminderDate '399401', 'C'")), db::Error);
    EXPECT_THROW(server(QStringLiteral("Billing..sp_VELK_UpdateReminderDate '399401', ''")), db::Error);
    EXPECT_THROW(server(QStringLiteral("Billing..sp_VELK_UpdateReminderDate '999999', 'A'")), db::Error)
        << "only a receivable account keeps reminder dates";
    server(QStringLiteral("Billing..sp_VELK_UpdateReminderDate '399401', 'B'"));
    const db::Recordset rs = db.connection().open(QStringLiteral("Billing..sp_VELK_SearchReminderDate '399401'"));
    ASSERT_FALSE(rs.eof());
    EXPECT_TRUE(rs[QStringLiteral("FirstReminderDate")].isNull());
    EXPECT_TRUE(rs[QStringLiteral("SecondReminderdate")].isDate());
    EXPECT_TRUE(db.connection().open(QStringLiteral("Billing..sp_VELK_SearchReminderDate '999999'")).eof());
}

} // namespace pntest
