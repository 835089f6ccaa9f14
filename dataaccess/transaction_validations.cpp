/*
 * Answers two questions about a department code: its title, from a fixed table, and whether an
 * examination is locked, from the database. The lock check turns the code into a number with
 * examSelector, sends it to a stored procedure through the shared search recordset, and closes
 * that recordset before returning. A result left open there by another caller makes the check fail
 * before anything is sent.
 */
#include "dataaccess/transaction_validations.h"
#include "dataaccess/shared_recordset.h"
#include "dataaccess/value_forms.h"
#include <utility>

namespace dataaccess {

clsTransactionValidations::clsTransactionValidations()
{
    ModVELK::rsSearch().cursorLocation = kUseClient;
}

QString clsTransactionValidations::ReturnRevenueCenterName(const QString& RevenueID) const
{
    static const std::pair<const char*, const char*> titles[] = {
        {"LB", "LABORATORY DEPARTMENT"},  {"XR", "XRAY DEPARTMENT"},         {"PT", "PHYSICAL THERAPY DEPARTMENT"},
        {"CT", "CT-SCAN DEPARTMENT"},     {"PA", "PULMONARY DEPARTMENT"},    {"HS", "HEART STATION DEPARTMENT"},
        {"US", "ULTRASCAN DEPARTMENT"},   {"NU", "NUCLEAR MEDICINE DEPARTMENT"}, {"AU", "AUDIOMETRY DEPARTMENT"}};
    const QString code = forms::cleaned(RevenueID);
    for (const auto& [c, title] : titles)
        if (code == QLatin1String(c))
            return QString::fromLatin1(title);
    return QString();
}

// Several codes may share a number, and a code not listed gets 11: " ph " is cleaned to "PH" and
// gives 14, "ZZ" gives 11.
int clsTransactionValidations::examSelector(const QString& RevenueID)
{
    static const std::pair<const char*, int> selectors[] = {
        {"LB", 1}, {"XR", 2}, {"CT", 3}, {"US", 4}, {"PA", 5}, {"HS", 6}, {"AU", 7}, {"NU", 8}, {"PT", 9},
        {"MD", 10}, {"FP", 10}, {"09", 10}, {"MF", 10}, {"FD", 10}, {"WD", 10}, {"FS", 10}, {"CP", 13},
        {"PH", 14}, {"CS", 14}, {"FF", 15}, {"OS", 16}, {"DS", 17}, {"IO", 18}, {"CC", 20}};
    const QString code = forms::cleaned(RevenueID);
    for (const auto& [c, n] : selectors)
        if (code == QLatin1String(c))
            return n;
    return 11;
}

bool clsTransactionValidations::ReturnExamLocking(const QString& strParamRevenueID, const QString& strParamItemID)
{
    SharedRecordset& rs = ModVELK::rsSearch();
    // Set again on each call, since rsSearch() may have been released and created anew with the
    // server-side default.
    rs.cursorLocation = kUseClient;
    rs.open(QStringLiteral("sp_billing_see_exam_status ") + forms::q(forms::cleaned(strParamRevenueID)) +
                QStringLiteral(",") + forms::q(forms::cleaned(strParamItemID)) + QStringLiteral(",") +
                QString::number(examSelector(strParamRevenueID)),
            ModVELK::dataConnection());
    if (rs.recordCount() < 1) {
        rs.close();
        return false;
    }
    const bool locked = forms::cleaned(rs.field(QStringLiteral("fixed")).text()) == QLatin1String("Y");
    rs.close();
    return locked;
}

} // namespace dataaccess
