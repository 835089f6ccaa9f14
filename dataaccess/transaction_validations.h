#pragma once
#include <QString>

namespace dataaccess {

// Checks on a department's charges: its printable title, and whether an examination's result
// is locked.
class clsTransactionValidations {
public:
    clsTransactionValidations();
    // Flags kept for the callers; nothing here reads or sets them.
    bool ItemsFound = false;
    bool ActiveItemsFound = false;

    // "LABORATORY DEPARTMENT" for LB, ...; empty for a code that is no examining department.
    QString ReturnRevenueCenterName(const QString& RevenueID) const;
    bool ReturnExamLocking(const QString& strParamRevenueID, const QString& strParamItemID);
    // The exam table the status procedure looks in for a department.
    static int examSelector(const QString& RevenueID);
};

} // namespace dataaccess
