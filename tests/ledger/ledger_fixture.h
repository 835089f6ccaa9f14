#pragma once
// The patient's ledger against the small demo hospital: the DEMO user logged in on a
// connection that can fail its n-th statement or answer a statement with rows a test made up
// (for results the server never gives, such as a seventh company), the suite's components on
// it, the activity log recorded, and a scripted desktop.
#include "app/commands.h"
#include "app/modvelk.h"
#include "ledger/account_status.h"
#include "ledger/ledger_commands.h"
#include "ledger/patients_ledger.h"
#include "platform/db/trace.h"
#include "platform/suite/connect.h"
#include "platform/suite/current_user.h"
#include "platform/suite/patient_search.h"
#include "platform/ui/form.h"
#include "platform/ui/scripted.h"
#include "support/db_fixture.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include "support/qt_print.h"


namespace ledgertest {

class CannedConnection : public testsupport::FailingConnection {
public:
    using FailingConnection::FailingConnection;
    // Statements that begin with a key get these rows instead of the server's.
    std::map<QString, db::Recordset> canned;
    // Statements that begin with one of these fail as the server would.
    QStringList refused;

protected:
    std::vector<db::Recordset> run(const QString& text) override
    {
        for (const QString& head : refused)
            if (text.startsWith(head))
                throw db::Error(QStringLiteral("The statement failed on purpose."));
        for (const auto& [head, rows] : canned)
            if (text.startsWith(head))
                return {rows};
        return FailingConnection::run(text);
    }
};

class LedgerTest : public testsupport::DbTest {
protected:
    LedgerTest()
        : opener([this](const suite::ServerChoice&) -> std::unique_ptr<db::Connection> {
              auto c = std::make_unique<CannedConnection>(db.serverPtr());
              conn = c.get();
              recorder = std::make_unique<db::TraceRecorder>(c->trace());
              return c;
          })
    {
        ModVELK::reset();
        ledger::commands::clear();
        ledger::resetCurrentAccountStatus();
        const suite::LoginAttempt attempt = user.logIn(QStringLiteral("DEMO"), QStringLiteral("demo"), suite::ServerChoice{});
        EXPECT_TRUE(attempt.ok()) << attempt.message.toStdString();
        ModVELK::CurrentUser = &user;
        ModVELK::EmployeeCode = QStringLiteral("DEMO");
        ModVELK::ConnectionString = user.SQLCONNECTION()->connectionString();
        ModVELK::HospitalInfo.ClientName = QStringLiteral("DEMO");
        EXPECT_TRUE(patientSearch.InitConnection(ModVELK::ConnectionString, QString()));
        ModVELK::PatientSearch = &patientSearch;
        ModVELK::PatientClass = &patientSearch.PatientClass();
        ModVELK::Admission = &patientSearch.Admission();
        ModVELK::UpdateLogFile = [this](const QString& code, const QString& remark) { logged << code + QLatin1Char('|') + remark; };
        desktop.clock.set(testsupport::DemoDatabase::demoNow());
        recorder->clear();
        conn->sent = 0;
    }
    ~LedgerTest() override
    {
        ui::discardForms();
        ledger::commands::clear();
        ModVELK::reset();
    }

    // A demo receivable account: admission (or visit) number and hospital number.
    std::pair<QString, QString> account(const QString& where)
    {
        db::Recordset rs = db.connection().open(QStringLiteral("Select top 1 V.IDNum, V.HospNum from Billing..tbVelkMaster V "
                                                               "where %1 order by V.IDNum")
                                                    .arg(where));
        EXPECT_FALSE(rs.eof()) << where.toStdString();
        return rs.eof() ? std::pair<QString, QString>() : std::pair{rs["IDNum"].text(), rs["HospNum"].text()};
    }

    // Opens the ledger on an account and runs `script` while it is shown.
    void openLedger(const std::pair<QString, QString>& a, const std::function<void(ledger::frmPatientsLedger&)>& script)
    {
        auto& f = ui::form<ledger::frmPatientsLedger>();
        f.HospNum = a.second;
        f.AdmissionNumber = a.first;
        desktop.windows.whileModal(QStringLiteral("frmPatientsLedger"),
                                   [&](QWidget& w) { script(static_cast<ledger::frmPatientsLedger&>(w)); });
        f.showModal();
    }

    static QString text(ledger::frmPatientsLedger& f, const char* name, int index = -1)
    {
        return f.control<QLineEdit>(QLatin1String(name), index)->text();
    }
    static QCheckBox* check(ledger::frmPatientsLedger& f, const char* name) { return f.control<QCheckBox>(QLatin1String(name)); }
    static QPushButton* button(ledger::frmPatientsLedger& f, int i) { return f.control<QPushButton>(QStringLiteral("cmdOptions"), i); }

    // Statements sent since the trace was cleared that change something.
    QStringList writes() const
    {
        QStringList out;
        for (const QString& t : recorder->texts()) {
            const QString u = t.trimmed().toUpper();
            if (u.startsWith(QLatin1String("UPDATE")) || u.startsWith(QLatin1String("INSERT")) || u.contains(QLatin1String("SAVE"))
                || u.contains(QLatin1String("UPDATERECEIVABLE")))
                out << t;
        }
        return out;
    }
    QStringList sent(const QString& head) const
    {
        QStringList out;
        for (const QString& t : recorder->texts())
            if (t.startsWith(head))
                out << t;
        return out;
    }

    ui::ScriptedDesktop desktop;
    std::unique_ptr<db::TraceRecorder> recorder;
    CannedConnection* conn = nullptr;
    suite::ScopedConnectionOpener opener;
    suite::clsCurrentUser user;
    suite::clsPatientSearch patientSearch;
    QStringList logged;
};

} // namespace ledgertest
