// A long positional procedure call written by names gives the same text as by position.
#include "platform/db/procedure_call.h"
#include <gtest/gtest.h>

namespace {

TEST(ProcedureCallTest, NamedValuesLandInTheirPlaceAndTheRestSendTheirFiller)
{
    // Each pair holds a parameter's name and the filler sent if it is never set. The name's
    // trailing space parts it from the first value.
    db::ProcedureCall call(QStringLiteral("Billing..sp_Example "),
                           {{QStringLiteral("IDNum"), QString()}, {QStringLiteral("Note"), QStringLiteral("''")},
                            {QStringLiteral("Amount"), QStringLiteral("0")}, {QStringLiteral("UserID"), QString()}});
    // The order of the calls does not matter: UserID is set first and still comes out last.
    call.set(QStringLiteral("UserID"), QStringLiteral("'DEMO'")).set(QStringLiteral("IDNum"), QStringLiteral("'300001'"));
    EXPECT_EQ(call.text(), "Billing..sp_Example '300001','',0,'DEMO'");
    call.set(QStringLiteral("Amount"), QStringLiteral("1500.5"));
    EXPECT_EQ(call.text(), "Billing..sp_Example '300001','',1500.5,'DEMO'");
    // A misspelt name must throw, or the filler would be sent unnoticed.
    EXPECT_THROW(call.set(QStringLiteral("Amont"), QStringLiteral("1")), std::invalid_argument);
}

} // namespace
