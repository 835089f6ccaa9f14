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

// A receipt of its own that paid two doctors on one admission (300.00 and 200.00) and one
// company on that admission and on another (400.00 and 100.00): what each payee was paid on each
// admission is told apart from what the receipt allocated in all (1,000.00 of 5,000.00).
struct PaidReceipt {
    QString receipt = QStringLiteral("799501");
    QString company = QStringLiteral("P0001");
    QString idnum, other, hospNum, doctor, secondDoctor;
};

inline QString allocationLineText(const QString& idnum, const QString& code, const QString& payee, const QString& amount,
                                  const QString& receipt)
{
    const bool fee = code == QLatin1String("FP");
    return QStringLiteral("Billing..sp_VELK_SaveAllocatedCharges 'I', '%1', '', '%2', '%3', 'DEMO', '%4', '%5', '%6', '', 'AR', "
                          "'%7', '%8', ' 0', 'H001', '', 0, 0, 0, ''")
        .arg(idnum, code, amount, fee ? QStringLiteral("P") : QStringLiteral("C"),
             fee ? QStringLiteral("MM506") : QStringLiteral("HM801"), fee ? QStringLiteral("P") : QStringLiteral("H"), payee,
             receipt);
}

inline PaidReceipt paidReceipt(testsupport::DemoDatabase& db)
{
    PaidReceipt r;
    db::Recordset rs = db.connection().open(QStringLiteral(
        "Select top 1 F.IDNum From Billing..vwVelkDoctorFees F Where F.Balance >= 300 And (Select count(*) From "
        "Billing..vwVelkDoctorFees G Where G.IDNum = F.IDNum And G.Balance >= 300) >= 2 Order By F.IDNum"));
    EXPECT_FALSE(rs.eof()) << "the demo has an admission owing two doctors";
    if (rs.eof())
        return r;
    r.idnum = rs.field(0).text();
    db::Recordset doctors = db.connection().open(
        QStringLiteral("Select top 2 DoctorID From Billing..vwVelkDoctorFees Where IDNum = '%1' And Balance >= 300 "
                       "Order By DoctorID")
            .arg(r.idnum));
    r.doctor = doctors.field(0).text();
    doctors.moveNext();
    r.secondDoctor = doctors.field(0).text();
    r.hospNum = db.scalar(QStringLiteral("Select HospNum From Billing..tbVelkMaster Where IDNum = '%1'").arg(r.idnum)).text();
    r.other = db.scalar(QStringLiteral("Select min(IDNum) From Billing..tbVelkMaster Where IDNum <> '%1'").arg(r.idnum)).text();
    db.connection().execute(QStringLiteral("Insert into Billing..tbCashORMaster (RefNum, TransDate, Amount, AccountNum, CompanyID, "
                                           "Status) values ('%1', '03/10/2026', 5000, 'H001', '%2', '')")
                                .arg(r.receipt, r.company));
    for (const QString& t : {allocationLineText(r.idnum, QStringLiteral("FP"), r.doctor, QStringLiteral("300"), r.receipt),
                             allocationLineText(r.idnum, QStringLiteral("FP"), r.secondDoctor, QStringLiteral("200"), r.receipt),
                             allocationLineText(r.idnum, QStringLiteral("CP"), r.company, QStringLiteral("400"), r.receipt),
                             allocationLineText(r.other, QStringLiteral("CP"), r.company, QStringLiteral("100"), r.receipt)})
        db.connection().execute(t);
    return r;
}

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
