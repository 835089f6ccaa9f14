#pragma once
// The patient lists against the small demo hospital: a logged-in user on the test's database,
// the patient-search component on the same connection, the main window loaded (the lists
// switch its commands), the patient lists' hooks installed and a scripted desktop.
#include "app/commands.h"
#include "app/main_window.h"
#include "app/modvelk.h"
#include "app/register_commands.h"
#include "app/selected_patient.h"
#include "patients/register_commands.h"
#include "platform/db/trace.h"
#include "platform/server/engine/server.h"
#include "platform/suite/connect.h"
#include "platform/suite/current_user.h"
#include "platform/suite/patient_search.h"
#include "platform/ui/form.h"
#include "platform/ui/scripted.h"
#include "support/db_fixture.h"

namespace patienttest {

class PatientsTest : public testsupport::DbTest {
protected:
    PatientsTest()
        : opener([this](const suite::ServerChoice&) -> std::unique_ptr<db::Connection> {
              auto c = std::make_unique<server::EmbeddedConnection>(db.serverPtr());
              recorder = std::make_unique<db::TraceRecorder>(c->trace());
              return c;
          })
    {
        ModVELK::reset();
        app::commands::clear();
        const suite::LoginAttempt attempt = user.logIn(QStringLiteral("DEMO"), QStringLiteral("demo"), suite::ServerChoice{});
        EXPECT_TRUE(attempt.ok()) << attempt.message.toStdString();
        ModVELK::CurrentUser = &user;
        ModVELK::EmployeeCode = QStringLiteral("DEMO");
        EXPECT_TRUE(search.InitConnection(user.SQLCONNECTION()->connectionString(), QStringLiteral("DEMOMTS")));
        ModVELK::PatientClass = &search.PatientClass();
        ModVELK::Admission = &search.Admission();
        ModVELK::PatientSearch = &search;
        app::registerCommands();
        patients::registerCommands();
        recorder->clear();
    }
    ~PatientsTest() override
    {
        ui::discardForms();
        app::commands::clear();
        ModVELK::ReadDockedList = nullptr;
        ModVELK::UpdateLogFile = nullptr;
        ModVELK::ClearSelection();
        ModVELK::reset();
    }

    QStringList sent() const
    {
        QStringList out;
        for (const QString& t : recorder->texts())
            out << t;
        return out;
    }
    // The main window with the docked list in it, as start-up leaves them.
    app::frmMain& mainWindow()
    {
        auto& w = ui::form<app::frmMain>();
        w.showModeless();
        return w;
    }

    ui::ScriptedDesktop desktop;
    std::unique_ptr<db::TraceRecorder> recorder;
    suite::ScopedConnectionOpener opener;
    suite::clsCurrentUser user;
    suite::clsPatientSearch search;
};

} // namespace patienttest
