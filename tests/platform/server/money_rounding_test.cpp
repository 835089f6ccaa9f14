// The client's amount type and the server round to centavos alike, so a figure the window shows
// is the figure the server stores.
#include "engine_fixture.h"
#include "platform/db/currency.h"

namespace enginetest {
namespace {

TEST_F(EngineTest, ServerRoundToCentsAgreesWithTheAmountType)
{
    for (const char* text : {"2.005", "2.015", "2.675", "-2.005", "0.125", "1.115", "1234567.895", "-0.005", "2.0049"}) {
        SCOPED_TRACE(text);
        const db::Currency client = db::Currency::parse(QString::fromLatin1(text))->roundedToCents();
        const db::Value server =
            srv->execute(QStringLiteral("Select round(%1, 2) as r").arg(QString::fromLatin1(text)))[0].rows()[0][0];
        EXPECT_EQ(db::Currency::parse(server.text())->plain(), client.plain());
    }
}

} // namespace
} // namespace enginetest
