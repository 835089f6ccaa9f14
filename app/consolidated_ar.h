#pragma once
#include "platform/db/connection.h"
#include <QString>

namespace app {

// The server's preparation of the report's data: every receivable account of the patient with
// its balances, in Billing..tbVelkRepConsolidatedAR.
class ConsolidatedARPreparation {
public:
    explicit ConsolidatedARPreparation(db::Connection& connection) : m_connection(connection) {}
    void prepare(const QString& hospNum);

private:
    db::Connection& m_connection;
};

// "Consolidated Patient's AR" for one patient: the server prepares the report's data (every
// receivable account of the patient with its balances), then "ConsolidatedARPatients.rpt" is
// shown in the modal viewer, captioned "Consolidated AR Patients". Errors reach the caller.
void ShowConsolidatedPatientsAR(const QString& hospNum);

} // namespace app
