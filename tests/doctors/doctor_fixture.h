#pragma once
// The doctor file's tests: the DEMO user logged in on a connection that can fail its n-th
// statement, with its open log-in row for the activity remarks, one specialization and one
// category.
#include "app/modvelk.h"
#include "platform/db/trace.h"
#include "platform/suite/connect.h"
#include "platform/suite/current_user.h"
#include "platform/ui/form.h"
#include "platform/ui/scripted.h"
#include "support/db_fixture.h"
#include <gtest/gtest.h>

namespace doctortest {

inline QString txt(const char* s) { return QString::fromUtf8(s); }

class DoctorFileFixture : public testsupport::DbTest {
protected:
    DoctorFileFixture()
        : opener([this](const suite::ServerChoice&) -> std::unique_ptr<db::Connection> {
              auto c = std::make_unique<testsupport::FailingConnection>(db.serverPtr());
              conn = c.get();
              recorder = std::make_unique<db::TraceRecorder>(c->trace());
              return c;
          })
    {
        ModVELK::reset();
        const suite::LoginAttempt attempt = user.logIn(txt("DEMO"), txt("demo"), suite::ServerChoice{});
        EXPECT_TRUE(attempt.ok()) << attempt.message.toStdString();
        ModVELK::CurrentUser = &user;
        ModVELK::EmployeeCode = txt("DEMO");
        db.server().execute(txt("Billing..SP_Billing_UserLogin '','DEMO', 'LogIn (VELK):', '03/16/2026 9:00:00 AM', ''"));
        db.server().execute(txt("Insert Into Build_File..tbCoSpecialization Values ('S1', 'CARDIOLOGY')"));
        db.server().execute(txt("Insert Into Build_File..tbCoDocCategory Values ('C1', 'CONSULTANT')"));
        recorder->clear();
        conn->sent = 0;
    }
    ~DoctorFileFixture() override
    {
        ui::discardForms();
        ModVELK::reset();
    }

    // The doctor's columns, joined with "|" (Null as "<null>"); "<none>" without the doctor.
    QString row(const char* code, const char* columns)
    {
        const db::Recordset rs =
            db.server()
                .run(QStringLiteral("Select %1 From Build_File..tbCoDoctor Where DoctorID = ?").arg(QLatin1String(columns)),
                     {db::Value(QLatin1String(code))})
                .front();
        if (rs.rows().empty())
            return txt("<none>");
        QStringList cells;
        for (const auto& v : rs.rows().front())
            cells << (v.isNull() ? txt("<null>") : v.text());
        return cells.join(QLatin1Char('|'));
    }
    QString remarks()
    {
        return db.scalar(txt("Select Remarks From Billing..tbBilling_UserLogin Where EmployeeID = 'DEMO' And LogOutDate Is Null"))
            .text();
    }

    ui::ScriptedDesktop desktop;
    std::unique_ptr<db::TraceRecorder> recorder;
    testsupport::FailingConnection* conn = nullptr;
    suite::ScopedConnectionOpener opener;
    suite::clsCurrentUser user;
};

} // namespace doctortest
