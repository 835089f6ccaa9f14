/*
 * Connects menu and ledger commands to the windows they open. registerCommands() stores small
 * handlers; when one runs, it fetches its window, sets what the window needs and then shows it.
 */
#include "payments/register_commands.h"
#include "app/commands.h"
#include "app/modar.h"
#include "app/modvelk_routines.h"
#include "ledger/ledger_commands.h"
#include "ledger/patients_ledger.h"
#include "payments/apply_deposit.h"
#include "payments/lumpsum.h"
#include "payments/refund_voucher.h"
#include "payments/batch_allocation.h"
#include "payments/show_allocation.h"
#include "platform/ui/form.h"
#include <QLineEdit>

namespace payments {

namespace {
void OpenPicker(const QString& formType)
{
    // FormType is set before the window is shown, because its loading on activation passes
    // FormType to the payment search.
    auto& f = ui::form<frmShowAllocation>();
    f.FormType = formType;
    f.showModal();
}

void OpenDeposits()
{
    auto& f = ui::form<frmShowAllocationPF>();
    f.FormType = QStringLiteral("P");
    f.showModal();
}

// The refund voucher of the admission the ledger shows, with its net bill as "####0.00".
void OpenRefundVoucher(ledger::frmPatientsLedger& l)
{
    const QString account = l.control<QLineEdit>(QStringLiteral("txtAccount"), 0)->text().trimmed();
    const QString bill = ModVELK::FormatAmount(l.control<QLineEdit>(QStringLiteral("txtTotalBill"))->text(), 1);
    auto& f = ui::form<frmRefundVoucher>();
    // The admission, account and bill are handed over before LoadForm() runs.
    f.InitializeParms(l.AdmissionNumber, l.HospNum, account, ModAR::ToCurrency(bill));
    f.LoadForm();
}
} // namespace

void registerCommands()
{
    app::commands::add(QStringLiteral("mnuSubAllocationOfPayment"), [] { OpenPicker(QStringLiteral("P")); });
    app::commands::add(QStringLiteral("mnuAdjustmentCorrection"), [] { OpenPicker(QStringLiteral("A")); });
    app::commands::add(QStringLiteral("mnuApplyDepositPF"), OpenDeposits);
    // This one goes into the ledger's own table, whose handlers receive the ledger window; the
    // refund needs its admission, hospital number and boxes.
    ledger::commands::add(QStringLiteral("cmdOptions_5"), OpenRefundVoucher);
    // The lump-sum correction's menu item is never shown; the list opens from the second
    // report menu.
    app::commands::add(QStringLiteral("mnuUpdateLumpsumPayment"), [] { ui::form<frmUpdateLumpsum>().showModal(); });
    app::commands::add(QStringLiteral("mnuListOfLumpsumPayments"), [] { ui::form<frmListOfLumpsumPayments>().showModal(); });
    app::commands::add(QStringLiteral("mnuBatchAllocation"), [] { ui::form<frmBatchAllocation>().showModal(); });
}

} // namespace payments
