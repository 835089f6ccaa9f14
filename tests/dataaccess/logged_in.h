#pragma once
#include "app/modvelk.h"
#include "dataaccess/shared_recordset.h"
#include "platform/db/trace.h"
#include "platform/suite/connect.h"
#include "platform/suite/current_user.h"
#include "platform/ui/form.h"
#include "platform/ui/scripted.h"
#include "support/db_fixture.h"

namespace dataaccesstest {

// The DEMO user logged in on the small demo hospital, the clock at 16 March 2026; what the
// program's connection sends is recorded; rsSearch closed and every window gone at the end.
class LoggedInTest : public testsupport::DbTest {
protected:
    LoggedInTest()
        : opener([this](const suite::ServerChoice&) -> std::unique_ptr<db::Connection> {
              auto c = std::make_unique<server::EmbeddedConnection>(db.serverPtr());
              recorder = std::make_unique<db::TraceRecorder>(c->trace());
              return c;
          })
    {
        desktop.clock.set(QDateTime(QDate(2026, 3, 16), QTime(9, 30)));
        ModVELK::reset();
        EXPECT_TRUE(user.logIn(QStringLiteral("DEMO"), QStringLiteral("demo"), suite::ServerChoice{}).ok());
        ModVELK::CurrentUser = &user;
        recorder->clear();
    }
    ~LoggedInTest() override
    {
        if (ModVELK::rsSearch().isOpen())
            ModVELK::rsSearch().close();
        ui::discardForms();
        ModVELK::reset();
    }

    ui::ScriptedDesktop desktop;
    suite::ScopedConnectionOpener opener;
    suite::clsCurrentUser user;
    std::unique_ptr<db::TraceRecorder> recorder;
};

} // namespace dataaccesstest
