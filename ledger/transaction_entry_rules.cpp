/*
 * Holds the window's fixed settings, the site-dependent switches, the SQL texts for its queries
 * and the small calculations on prices, totals and codes. The functions touch neither the window
 * nor a connection: they turn arguments into values, and the caller runs the statements.
 */
#include "ledger/transaction_entry.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include <cmath>

namespace ledger {

// ---- configuration and rules ------------------------------------------------------------------

LineEntryConfig transactionEntryConfig()
{
    LineEntryConfig c;
    c.formName = QStringLiteral("frmTransactionEntry");
    c.caption = QStringLiteral("Transaction Entry");
    c.columns = 17;
    c.correctionFormType = QStringLiteral("Transaction Correction Entry");
    c.entryFormType = QStringLiteral("Transaction Entry");
    // This list decides which codes count as exam sections in entry::IsExamSection.
    c.examSections = {"LB", "EL", "XR", "US", "CT", "AU", "PT", "NU", "PA", "HS"};
    return c;
}

EntrySiteRules entrySiteRules(const QString& clientName)
{
    struct Site {
        const char* code;
        EntrySiteRules rules;
    };
    // Each entry names just the switch that differs; the others keep the defaults of
    // EntrySiteRules.
    static const Site kSites[] = {
        {"KTV", {.manualOR = true}},
        {"QELT", {.readAllowManual = true}},
        {"MERTZA", {.hideEntryButtons = true}},
        {"JQU", {.rateClassA = true}},
    };
    // The name must match exactly, case included. An unlisted name gets the default rules.
    for (const Site& s : kSites)
        if (clientName == QLatin1String(s.code))
            return s.rules;
    return {};
}

namespace entry {

// isnull turns a Null setting into 0, so the reader of the column need not deal with Null.
QString allowManualStatement()
{
    return QStringLiteral("Select isnull(isAllowManual,0) as isAllowManual from Patient_Data..tbHospitalInfo");
}

QString companyStatement(const QString& accountNum)
{
    return QStringLiteral("select * from BUILD_FILE..tbCoCompany where AccountNum = ") + db::quoted(accountNum);
}

QString isHmoStatement(const QString& admissionNumber)
{
    return QStringLiteral("Select Billing.dbo.fn_IsHMO(") + db::quoted(admissionNumber) + QStringLiteral(") as IsHMO");
}

QString disbursementTypeStatement(const QString& admissionNumber, const QString& itemId, const QString& refNum)
{
    // The procedure takes its arguments by position, so their order must stay as it is.
    return QStringLiteral("Billing..sp_Velk_GetDisbursementType ") + db::quoted(admissionNumber) + QLatin1Char(',') +
           db::quoted(itemId) + QLatin1Char(',') + db::quoted(refNum);
}

QString amountText(db::Currency c)
{
    return c.twoDecimals();
}

// An empty rate gives zero, which LookupItem then marks as an open price; other rates are rounded
// to cents.
db::Currency classPrice(const db::Value& rate)
{
    if (rate.isEmpty())
        return {};
    // A Null rate raises "Invalid use of Null", which the look-up reports.
    return rate.toCurrency().roundedToCents();
}

db::Currency lineTotal(const std::vector<std::array<QString, 3>>& lines)
{
    db::Currency total;
    for (const auto& [amount, side, group] : lines) {
        const db::Currency a = db::Value(db::val(amount)).toCurrency();
        // C lines are subtracted, and P lines too unless their group is F. With 100.00 on side D,
        // 30.00 on C and 20.00 on P, the total is 90.00 for group F and 50.00 for another group.
        const bool takesAway = side == QLatin1String("C") || (side == QLatin1String("P") && group != QLatin1String("F"));
        total += takesAway ? -a : a;
    }
    return total;
}

// Class C needs all three: an HMO row, a site not fixed to class A, and the answer Y. Any other
// combination gives A.
QString outPatientRateClass(bool hmoRow, const QString& isHmo, bool siteClassA)
{
    if (!hmoRow || siteClassA)
        return QStringLiteral("A");
    return isHmo == QLatin1String("Y") ? QStringLiteral("C") : QStringLiteral("A");
}

// True for a code of five or more characters whose first six, or all five, are digits: 12345 and
// 123456-B pass, while 1234 is too short and 12345A fails on its sixth character.
bool accountTakenAsTyped(const QString& code)
{
    if (code.size() <= 4)
        return false;
    const QString head = code.left(6);
    for (const QChar c : head)
        if (!c.isDigit())
            return false;
    return true;
}

bool IsExamSection(const QString& revenueCode)
{
    return transactionEntryConfig().examSections.contains(revenueCode);
}

} // namespace entry

} // namespace ledger
