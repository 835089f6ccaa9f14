#pragma once
// The ledger benchmarks' database: the 100,000-patient demo (a copy of the shared one) with two
// discharged receivable admissions of about 20 lines each, the second given 5,000 more (one in
// five a payment).
#include "demo_database.h"
#include "platform/db/value.h"
#include "platform/server/demo/demo.h"
#include "platform/server/engine/server.h"
#include <QString>

namespace bench {

struct LongAdmission {
    QString shortAdmission, shortHosp, longAdmission, longHosp;
};

inline LongAdmission addLongAdmission(server::Server& server)
{
    const auto rs = server.execute(QStringLiteral(
        "Select top 2 T.IDNum, max(T.HospNum) as HospNum from Billing..tbVelkTransactions T "
        "join Patient_Data..tbPatient P on P.IDNum = T.IDNum where P.DcrDate is not null "
        "group by T.IDNum having count(*) between 18 and 22 order by T.IDNum"));
    const auto& rows = rs.front().rows();
    LongAdmission a{rows.at(0)[0].text(), rows.at(0)[1].text(), rows.at(1)[0].text(), rows.at(1)[1].text()};
    server.begin();
    for (int i = 0; i < 5000; ++i)
        server.run(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, "
                                  "Amount, DrCr, TransDate) values ('I', ?, ?, ?, ?, ?, ?, GetDate())"),
                   {a.longAdmission, a.longHosp, QStringLiteral("B%1").arg(i), i % 5 == 0 ? QStringLiteral("PY") : QStringLiteral("LB"),
                    db::Value(db::Currency::fromTenThousandths((100 + i % 900) * 10000LL)), i % 5 == 0 ? QStringLiteral("C") : QStringLiteral("D")});
    server.commit();
    return a;
}

} // namespace bench
