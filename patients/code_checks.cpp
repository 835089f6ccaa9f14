/*
 * Turns a typed code into the stored code and its name through the suite's search objects, and
 * writes both into the boxes passed in. A browse request makes an empty box search too, and its
 * flag lasts for one check.
 */
#include "patients/code_checks.h"
#include "patients/form_parts.h"
#include "app/modvelk.h"
#include "platform/ui/msgbox.h"
#include <QLineEdit>
#include <QRegularExpression>

namespace patients {

namespace {
// Lowers the flag in its destructor, so no return path can miss it. A flag left up would make the
// next empty box search.
struct ClearBrowse {
    ~ClearBrowse() { ModVELK::BrowseRequested = false; }
};
} // namespace

bool CheckCompanyCode(QLineEdit* code, QLineEdit* name)
{
    ClearBrowse clear;
    const QString text = code->text();
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}"));
    // "123456" and "123456-01" are accepted without a search and leave `name` as it stands;
    // "12345" is searched.
    if (text.size() > 4 && sixDigits.match(text).hasMatch())
        return true;
    if (!text.trimmed().isEmpty() || ModVELK::BrowseRequested) {
        suite::clsBillingSearch& search = ModVELK::Billing->clsSearch;
        if (search.SearchCompany(text.trimmed())) {
            code->setText(search.CompanyCode);
            name->setText(search.CompanyName);
            return true;
        }
        code->clear();
        name->clear();
        ui::msgBox(QStringLiteral("Account Code does not exist..."), ui::Critical);
        return false;
    }
    name->clear();
    return true;
}

bool CheckListCode(QLineEdit* code, QLineEdit* description, long kind)
{
    ClearBrowse clear;
    if (code->text().trimmed().isEmpty() && !ModVELK::BrowseRequested) {
        description->clear();
        return true;
    }
    suite::clsCodeSearch& search = *ModVELK::CodeSearch;
    // A browse searches with an empty text, whatever the box holds.
    if (!search.SearchListing(ModVELK::BrowseRequested ? QString() : code->text(), kind))
        return false;
    if (kind == suite::clsCodeSearch::Address) {
        code->setText(search.AddressRecord.ResultCode);
        description->setText(patientforms::townLine(search.AddressRecord.Town, search.AddressRecord.Province));
    } else if (kind == suite::clsCodeSearch::Religion) {
        code->setText(search.ReligionRecord.ResultCode);
        description->setText(search.ReligionRecord.Religion);
    } else {
        // Kinds other than Address and Religion end up here, so a new kind needs its own branch.
        code->setText(search.NationalityRecord.ResultCode);
        description->setText(search.NationalityRecord.Nationality);
    }
    return true;
}

} // namespace patients
