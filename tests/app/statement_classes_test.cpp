// The statements start-up and the shell's windows send, through their plain classes: exact
// texts, every entered text quoted, and what they leave in the database.
#include "app/consolidated_ar.h"
#include "app/login_log.h"
#include "app/verification.h"
#include "support/db_fixture.h"
#include <gtest/gtest.h>

namespace {

using Texts = std::vector<QString>;

// DbTest supplies db, whose trace records the texts sent through db.connection(). The helpers
// db.count and db.scalar leave nothing in that trace, so each test can compare the whole of it,
// order included.
class StatementClassesTest : public testsupport::DbTest {};

TEST_F(StatementClassesTest, LogInAndLogOutRows)
{
    app::LoginLog log(db.connection());
    // The number depends on the rows already there, so the expected text below takes it from this
    // read. The read itself is the first text of the trace.
    const db::Value next = log.nextSequence();
    const int before = db.count("Billing..tbBilling_UserLogin");
    log.logIn(next, QStringLiteral("O'NEIL"), QStringLiteral("LogIn (VELK):"), QStringLiteral("3/15/2024 9:30:00 AM"));
    log.logOut(QStringLiteral("O'NEIL"));
    EXPECT_EQ(db.trace().texts(),
              (Texts{"Select Max(logsequence) + 1  as LogSequence from Billing..tbBilling_UserLogin",
                     QStringLiteral("Billing..SP_Billing_UserLogin '%1','O''NEIL', 'LogIn (VELK):', '3/15/2024 9:30:00 AM', ''")
                         .arg(next.text()),
                     "Billing..SP_Billing_UserLogin_Update 'O''NEIL'"}));
    // logOut updates the row logIn added instead of adding its own, hence one more row and not
    // two.
    EXPECT_EQ(db.count("Billing..tbBilling_UserLogin"), before + 1);
    EXPECT_EQ(db.count("Billing..tbBilling_UserLogin", "EmployeeID = 'O''NEIL' and LogOutDate is not null"), 1);
}

TEST_F(StatementClassesTest, DocumentLookUpQuotesTheTypedNumber)
{
    // Rows without a number are passed over, and the ASSERT stops the test when none is left,
    // since looking up an empty text would prove nothing.
    const QString known = db.scalar("Select top 1 RefNum from Billing..tbVelkTransactions where RefNum <> ''").text();
    ASSERT_FALSE(known.isEmpty());
    DocumentLookUp lookUp(db.connection());
    EXPECT_TRUE(lookUp.exists(known));
    // Spliced in raw, this text would close the quote after X and add a condition that is true for
    // every row. With its quotes doubled it stays one value, which matches no number.
    EXPECT_FALSE(lookUp.exists(QStringLiteral("X' or '1'='1")));
    EXPECT_EQ(db.trace().texts(), (Texts{"Billing..sp_VELK_SearchRefNum '" + known + "'",
                                         "Billing..sp_VELK_SearchRefNum 'X'' or ''1''=''1'"}));
}

TEST_F(StatementClassesTest, ConsolidatedARIsPreparedForOnePatient)
{
    const QString hospNum = db.scalar("Select top 1 HospNum from Billing..tbVelkMaster order by HospNum").text();
    app::ConsolidatedARPreparation(db.connection()).prepare(hospNum);
    EXPECT_EQ(db.trace().texts(), Texts{"Billing..sp_Velk_RepConsolidatedPatientsAR '" + hospNum + "'"});
    // The work table must hold as many rows as tbVelkMaster has for this one patient; leftovers or
    // another patient's rows would change the count.
    EXPECT_EQ(db.count("Billing..tbVelkRepConsolidatedAR"), db.count("Billing..tbVelkMaster", "HospNum = '" + hospNum + "'"));
}

} // namespace
