#pragma once
// Payment allocation against the small demo hospital: the DEMO user logged in on a connection
// that can fail its n-th statement, the code search on it, and a scripted desktop.
#include "app/modvelk.h"
#include "payments/allocation_payment.h"
#include "payments/show_allocation.h"
#include "platform/db/trace.h"
#include "platform/suite/code_search.h"
#include "platform/suite/connect.h"
#include "platform/suite/current_user.h"
#include "platform/ui/form.h"
#include "platform/ui/scripted.h"
#include "support/db_fixture.h"
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>
#include "support/qt_print.h"


namespace paymentstest {

class PaymentsTest : public testsupport::DbTest {
protected:
    PaymentsTest()
        : opener([this](const suite::ServerChoice&) -> std::unique_ptr<db::Connection> {
              auto c = std::make_unique<testsupport::FailingConnection>(db.serverPtr());
              conn = c.get();
              recorder = std::make_unique<db::TraceRecorder>(c->trace());
              return c;
          })
    {
        ModVELK::reset();
        const suite::LoginAttempt attempt = user.logIn(QStringLiteral("DEMO"), QStringLiteral("demo"), suite::ServerChoice{});
        EXPECT_TRUE(attempt.ok()) << attempt.message.toStdString();
        ModVELK::CurrentUser = &user;
        ModVELK::EmployeeCode = QStringLiteral("DEMO");
        ModVELK::HospitalInfo.ClientName = QStringLiteral("DEMO");
        codeSearch.setConnection(user.SQLCONNECTION());
        ModVELK::CodeSearch = &codeSearch;
        desktop.clock.set(testsupport::DemoDatabase::demoNow());
        payments::pickedPayment() = {};
        recorder->clear();
        conn->sent = 0;
    }
    ~PaymentsTest() override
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
    QStringList sent(const QString& head) const
    {
        QStringList out;
        for (const QString& t : recorder->texts())
            if (t.startsWith(head))
                out << t;
        return out;
    }

    // A receipt's remainder, read through the one view of it.
    double remainder(const QString& receipt)
    {
        return db.scalar(QStringLiteral("Select Remainder From Billing..vwVelkReceiptRemainder Where RefNum = '%1'").arg(receipt))
            .toDouble();
    }

    ui::ScriptedDesktop desktop;
    std::unique_ptr<db::TraceRecorder> recorder;
    testsupport::FailingConnection* conn = nullptr;
    suite::ScopedConnectionOpener opener;
    suite::clsCurrentUser user;
    suite::clsCodeSearch codeSearch;
};

} // namespace paymentstest
