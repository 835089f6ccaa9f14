/*
 * Keeps one status together with its trimmed admission number in a single function-local value,
 * which the setters replace whole.
 */
#include "ledger/account_status.h"

namespace ledger {
namespace {

struct Held {
    QString admission;
    QString status = QStringLiteral("0");
};

Held& held()
{
    static Held h;
    return h;
}

} // namespace

QString CurrentAccountStatus() { return held().status; }

void setCurrentAccountStatus(const QString& admissionNumber, const QString& status)
{
    held() = Held{admissionNumber.trimmed(), status};
}

QString CurrentAccountStatusFor(const QString& admissionNumber)
{
    const Held& h = held();
    // An empty held admission matches nothing, so before any load even a blank number gets "" and
    // not "0".
    return !h.admission.isEmpty() && h.admission == admissionNumber.trimmed() ? h.status : QString();
}

void resetCurrentAccountStatus() { held() = Held{}; }

} // namespace ledger
