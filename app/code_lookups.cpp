#include "app/code_lookups.h"
#include "app/modvelk.h"
#include "platform/db/value.h"
#include "platform/suite/billing.h"
#include "platform/ui/msgbox.h"
#include <QLineEdit>

namespace app {

bool searchAccountCode(CodeKind kind, QLineEdit* code, QLineEdit* name, const QString& notFound)
{
    suite::clsBillingSearch& search = ModVELK::Billing->clsSearch;
    const QString text = code->text().trimmed();
    const bool businessClass = kind == CodeKind::BusinessClass;
    if (businessClass ? search.SearchBusinessClass(text) : search.SearchCompany(text)) {
        code->setText(businessClass ? search.BusinessClassCode : search.CompanyCode);
        name->setText(businessClass ? search.BusinessClass : search.CompanyName);
        // A name longer than its box shows its beginning, not its tail.
        name->setCursorPosition(0);
        return true;
    }
    code->clear();
    name->clear();
    ui::msgBox(notFound.isEmpty() ? QStringLiteral("Account Code does not exist...") : notFound, ui::Critical);
    return false;
}

bool checkCompanyCode(QLineEdit* code, QLineEdit* name)
{
    if (db::isNumeric(code->text().trimmed()))
        return true;
    if (searchAccountCode(CodeKind::Company, code, name))
        return true;
    code->setFocus();
    return false;
}

bool checkBusinessClassCode(QLineEdit* code, QLineEdit* name, const QString& notFound)
{
    if (searchAccountCode(CodeKind::BusinessClass, code, name, notFound))
        return true;
    code->setFocus();
    return false;
}

bool emptyCodeMeansAll(QLineEdit* code, QLineEdit* name)
{
    if (!code->text().trimmed().isEmpty())
        return false;
    code->clear();
    name->clear();
    return true;
}

bool checkSignatory(QLineEdit* code, QLineEdit* name, QString& title)
{
    if (code->text().trimmed().isEmpty()) {
        code->clear();
        name->clear();
        title.clear();
        return true;
    }
    suite::clsBillingSearch& search = ModVELK::Billing->clsSearch;
    if (search.SearchSectionHead(code->text().trimmed())) {
        code->setText(search.ResultCode);
        name->setText(search.SectionHead);
        title = search.SectionHeadTitle;
        return true;
    }
    code->clear();
    name->clear();
    title.clear();
    code->setFocus();
    return false;
}

bool checkSignatory(QLineEdit* code, QLineEdit* name)
{
    QString title;
    return checkSignatory(code, name, title);
}

} // namespace app
