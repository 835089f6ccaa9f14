/*
 * Checks a typed code against the billing search, then fills the caller's code and name boxes, or
 * empties both and tells the user.
 */
#include "companies/code_lookups.h"
#include "app/modvelk.h"
#include "platform/suite/billing.h"
#include "platform/ui/msgbox.h"
#include <QLineEdit>

namespace companies {

bool searchAccountCode(CodeKind kind, QLineEdit* code, QLineEdit* name)
{
    suite::clsBillingSearch& search = ModVELK::Billing->clsSearch;
    const QString text = code->text().trimmed();
    const bool businessClass = kind == CodeKind::BusinessClass;
    if (businessClass ? search.SearchBusinessClass(text) : search.SearchCompany(text)) {
        // The results sit on the shared search object, so they are read straight after the search
        // that set them.
        code->setText(businessClass ? search.BusinessClassCode : search.CompanyCode);
        name->setText(businessClass ? search.BusinessClass : search.CompanyName);
        return true;
    }
    code->clear();
    name->clear();
    ui::msgBox(QStringLiteral("Account Code does not exist..."), ui::Critical);
    return false;
}

} // namespace companies
