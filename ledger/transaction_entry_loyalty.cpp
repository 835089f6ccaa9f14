/*
 * Lets a patient's loyalty points pay part of the bill. The bill is queried first, and the
 * redemption dialog opens only if the result is positive. An accepted amount other than zero
 * becomes two statements, a credit line and a redemption record, which are sent together in one
 * transaction.
 */
#include "ledger/transaction_entry.h"
#include "app/database_error.h"
#include "platform/db/error.h"
#include "app/modar.h"
#include "app/modvelk.h"
#include "ledger/loyalty_redeem.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workstation.h"
#include <QLineEdit>

namespace ledger {

// ---- loyalty points -----------------------------------------------------------------------

db::Currency frmTransactionEntry::ComputeLoyaltyBill(const QString&)
{
    const db::Recordset rs = connection().open(posting::loyaltyBillStatement(txtIDNum->text()), db::CursorType::Static,
                                               db::LockType::ReadOnly);
    // No row, a Null and an empty value all count as a bill of zero, on which RedeemLoyaltyPoints
    // stops before showing the dialog.
    if (rs.eof())
        return {};
    const db::Value v = rs.field(QStringLiteral("Services"));
    return v.isNull() || v.isEmpty() ? db::Currency{} : v.toCurrency();
}

// Database errors from the bill query through to the transaction are caught and reported here, so
// the caller gets no sign of failure.
void frmTransactionEntry::RedeemLoyaltyPoints(const QString& programCode)
{
    try {
        const db::Currency bill = ComputeLoyaltyBill(programCode);
        if (!bill.isPositive())
            return;
        auto& dialog = ui::form<frmLoyaltyCardRedeem>();
        // The results are reset along with the inputs before the dialog is shown, so values from
        // an earlier use cannot pass for this answer.
        dialog.LoyaltyCode = programCode;
        dialog.UsedPoints = {};
        dialog.Amount = {};
        dialog.ChargeSlip = bill;
        dialog.CardNo.clear();
        dialog.showModal();
        const bool accepted = dialog.Accepted;
        // The dialog's card number travels on under this name and goes into both statements.
        const QString doctor = accepted ? dialog.CardNo : QString();
        const db::Currency points = accepted ? dialog.Amount : db::Currency{};
        // A dialog that was not accepted also arrives here as zero, so this one test covers both
        // cases and nothing is written.
        if (points.isZero())
            return;
        const QString type = ModAR::PatientType(txtIDNum->text().trimmed());
        const QStringList statements = {
            posting::loyaltyLineStatement(type, txtIDNum->text(), txtHospNum->text(), programCode, doctor, points,
                                          ModVELK::EmployeeCode, txtRoom->text()),
            posting::loyaltyRedeemStatement(doctor, txtIDNum->text(), type, points)};
        // The credit line and the redemption stand or fall together.
        posting::sendInOneTransaction(connection(), statements);
    } catch (const db::Error& e) {
        ui::setMousePointer(ui::Pointer::Default);
        app::reportDatabaseError(QStringLiteral("The loyalty points could not be redeemed."), e, QStringLiteral("Error!"), u"ledger");
    }
}

} // namespace ledger
