#pragma once
// The registration windows against the small demo hospital: the DEMO user logged in on a
// connection that can be made to fail its n-th statement, the suite's components on it, the
// server's date at log-in, and a scripted desktop.
#include "app/modvelk.h"
#include "platform/db/trace.h"
#include "platform/suite/billing.h"
#include "platform/suite/code_search.h"
#include "platform/suite/connect.h"
#include "platform/suite/current_user.h"
#include "platform/suite/patient_search.h"
#include "platform/ui/form.h"
#include "platform/ui/scripted.h"
#include "support/db_fixture.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>
#include "support/qt_print.h"


namespace patientstest {

class WindowTest : public testsupport::DbTest {
protected:
    WindowTest()
        : opener([this](const suite::ServerChoice&) -> std::unique_ptr<db::Connection> {
              auto c = std::make_unique<testsupport::FailingConnection>(db.serverPtr());
              failing = c.get();
              recorder = std::make_unique<db::TraceRecorder>(c->trace());
              return c;
          })
    {
        ModVELK::reset();
        const suite::LoginAttempt attempt = user.logIn(QStringLiteral("DEMO"), QStringLiteral("demo"), suite::ServerChoice{});
        EXPECT_TRUE(attempt.ok()) << attempt.message.toStdString();
        ModVELK::CurrentUser = &user;
        ModVELK::EmployeeCode = QStringLiteral("DEMO");
        ModVELK::ConnectionString = user.SQLCONNECTION()->connectionString();
        ModVELK::HospitalInfo.CurDate = QStringLiteral("03/16/2026");
        billing.InitConnection(ModVELK::ConnectionString);
        EXPECT_TRUE(patientSearch.InitConnection(ModVELK::ConnectionString, QString()));
        ModVELK::Billing = &billing;
        ModVELK::PatientSearch = &patientSearch;
        ModVELK::PatientClass = &patientSearch.PatientClass();
        ModVELK::Admission = &patientSearch.Admission();
        codeSearch.setConnection(user.SQLCONNECTION());
        codeSearch.setSearchMode(true);
        ModVELK::CodeSearch = &codeSearch;
        recorder->clear();
        failing->sent = 0;
    }
    ~WindowTest() override
    {
        ui::discardForms();
        ModVELK::reset();
    }

    QStringList texts() const
    {
        QStringList out;
        for (const QString& t : recorder->texts())
            out << t;
        return out;
    }
    // Statements sent since the trace was cleared that begin with `head`.
    QStringList sent(const QString& head) const
    {
        QStringList out;
        for (const QString& t : recorder->texts())
            if (t.startsWith(head))
                out << t;
        return out;
    }
    // Shows the window as the active one, so that the focus moves inside it as a user's would.
    static void showActive(QWidget& w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // Moves the focus from `box` to `next`, as Tab or a click would, so that leave checks run.
    static void leave(QWidget* box, QWidget* next)
    {
        box->setFocus(Qt::TabFocusReason);
        next->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    ui::ScriptedDesktop desktop;
    std::unique_ptr<db::TraceRecorder> recorder;
    testsupport::FailingConnection* failing = nullptr;
    suite::ScopedConnectionOpener opener;
    suite::clsCurrentUser user;
    suite::clsBilling billing;
    suite::clsPatientSearch patientSearch;
    suite::clsCodeSearch codeSearch;
};

} // namespace patientstest
