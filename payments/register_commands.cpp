#include "payments/register_commands.h"
#include "app/commands.h"
#include "payments/show_allocation.h"
#include "platform/ui/form.h"

namespace payments {

namespace {
void OpenPicker(const QString& formType)
{
    auto& f = ui::form<frmShowAllocation>();
    f.FormType = formType;
    f.showModal();
}
} // namespace

void registerCommands()
{
    app::commands::add(QStringLiteral("mnuSubAllocationOfPayment"), [] { OpenPicker(QStringLiteral("P")); });
    app::commands::add(QStringLiteral("mnuAdjustmentCorrection"), [] { OpenPicker(QStringLiteral("A")); });
}

} // namespace payments
