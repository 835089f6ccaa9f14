#pragma once
// The rental windows' tests: the DEMO user logged in on a connection that can fail its n-th
// statement, and two renting doctors of their own whose assessments lie in 2031, away from the
// demo hospital's, which are set aside.
#include "app/modvelk.h"
#include "platform/db/recordset.h"
#include "platform/db/trace.h"
#include "platform/suite/connect.h"
#include "platform/suite/current_user.h"
#include "platform/ui/form.h"
#include "platform/ui/scripted.h"
#include "support/db_fixture.h"
#include <gtest/gtest.h>

namespace rentaltest {

inline QString txt(const char* s) { return QString::fromUtf8(s); }

class RentalFixture : public testsupport::DbTest {
protected:
    RentalFixture()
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
        // Only these two rent, so a month's run charges them alone, and no demo assessment is
        // carried or listed with theirs.
        run("Update Build_File..tbCoDoctor Set GrossRental = 0");
        run("Delete From Billing..tbCashassessment");
        run("Delete From Billing..tbBillRentalAssessLog");
        run("Insert Into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, GrossRental, RentalWTax, TelBill, "
            "WaterBill, Cable, ElectricRate, RoomId) Values ('9901', 'O''NEIL', 'RITA', '', 10000, 10, 500, 300, 200, 9.5, 'C-9')");
        run("Insert Into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, GrossRental, RentalWTax, ElectricRate) "
            "Values ('9902', 'ZAMORA', 'PIO', 'L', 8000, 0, 10)");
        // Receipts taken over the counter, to nobody's account, for the lines the tests mark paid.
        run("Insert Into Billing..tbCashORMaster (RefNum, TransDate, Amount) Values ('OR-1', '2031-01-02', 50000)");
        run("Insert Into Billing..tbCashORMaster (RefNum, TransDate, Amount) Values ('OR-55', '2031-01-02', 50000)");
        recorder->clear();
        conn->sent = 0;
    }
    ~RentalFixture() override
    {
        ui::discardForms();
        ModVELK::reset();
    }

    void run(const char* sql) { db.server().execute(txt(sql)); }

    // The batch for a month of 2031, straight on the server.
    void assessMonth(const char* mmddyyyy)
    {
        db.server().execute(QStringLiteral("Billing..sp_Cash_RentalCharging '%1','DEMO'").arg(QLatin1String(mmddyyyy)));
    }

    // The reference's lines as "code amount [OR]", in line order.
    QStringList lines(const QString& ref)
    {
        const db::Recordset rs =
            db.server()
                .run(QStringLiteral("Select RevenueID, Amount, isnull(ORNumber,''), Quantity From Billing..tbCashassessment "
                                    "Where RefNum = ? Order By LineID"),
                     {db::Value(ref)})
                .front();
        QStringList out;
        for (const auto& r : rs.rows()) {
            QString l = r[0].text() + QLatin1Char(' ') + r[1].toCurrency().plain();
            if (!r[3].isNull())
                l += QStringLiteral(" x") + QString::number(r[3].toDouble());
            if (!r[2].text().isEmpty())
                l += QLatin1Char(' ') + r[2].text();
            out << l;
        }
        return out;
    }

    // What the windows sent, begin and commit aside.
    QStringList sent() const
    {
        QStringList out;
        for (const QString& t : recorder->texts())
            if (!t.startsWith(QLatin1String("BEGIN TRAN")) && !t.startsWith(QLatin1String("COMMIT"))
                && !t.startsWith(QLatin1String("ROLLBACK")))
                out << t;
        return out;
    }

    ui::ScriptedDesktop desktop;
    std::unique_ptr<db::TraceRecorder> recorder;
    testsupport::FailingConnection* conn = nullptr;
    suite::ScopedConnectionOpener opener;
    suite::clsCurrentUser user;
};

} // namespace rentaltest
