/*
 * Turns the rights editor's requests into SQL text and reads the answers back. The statement
 * builders are static and need no connection; search, load and save send their text over the
 * connection given to the constructor, which must outlive the store. columns() is the shared key:
 * its order fixes the arguments of the save, and its names fix the fields that load reads.
 */
#include "app/user_settings_store.h"
#include "platform/db/connection.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"

namespace app {

// The order is part of the save: moving a name moves its argument in the procedure call, and
// saveStatement splits the list after the 28th name.
const std::array<const char*, UserSettingsStore::kValueCount>& UserSettingsStore::columns()
{
    static const std::array<const char*, kValueCount> kColumns = {
        "Verify",        "Reports",        "BuildFile",   "Discharge",      "Consolidate",     "PartitionAccount",
        "UpdateAccount", "SOA",            "UpdateBill",  "AdjustBill",     "ClearanceSlip",   "ClearanceOverride",
        "HPBS",          "RevokeHBPS",     "PaymentRequest", "ComputeDiscount", "ORCancellation", "Refund",
        "ComputerizedOR", "ManualOR",      "TemporaryOR", "MasterFile",     "PatientLedger",   "Allocation",
        "Blocklist",     "ManualAR",       "CIFile",      "RecomputeBill",  "Spare1",          "Spare2",
        "Spare3",        "OpenLateCharge"};
    return kColumns;
}

// Case is ignored: "verify" gives 0 and "OpenLateCharge" 31. Test for -1 before using the result
// of an uncertain name as an index.
int UserSettingsStore::position(const QString& column)
{
    const auto& all = columns();
    for (int i = 0; i < kValueCount; ++i)
        if (column.compare(QLatin1String(all[static_cast<size_t>(i)]), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString UserSettingsStore::searchStatement(const QString& department, const QString& text)
{
    return QStringLiteral("BILLING..spBilling_SearchFinancialUsers %1,%2").arg(db::quoted(department), db::quoted(text));
}

QString UserSettingsStore::loadStatement(const QString& user, const QString& formTypeCode)
{
    // Both texts go into a single arg call; with chained calls a "%2" inside the user text would
    // be filled in by the second one.
    return QStringLiteral("Select * From Billing..tbFinancialUserSettings Where UserID = %1 and FormType = %2")
        .arg(db::quoted(user), db::quoted(formTypeCode));
}

QString UserSettingsStore::saveStatement(const QString& user, const QString& formTypeCode, const Values& values)
{
    auto bit = [&values](int i) { return values[static_cast<size_t>(i)] ? QStringLiteral("1") : QStringLiteral("0"); };
    QString s = QStringLiteral("BILLING..spBilling_SaveUserSettings ") + db::quoted(user);
    for (int i = 0; i < 28; ++i)
        s += QLatin1Char(',') + bit(i);
    s += QLatin1Char(',') + db::quoted(formTypeCode) + QLatin1Char(',');
    // The comma before position 28 was already written after the form type, so that value gets
    // only a blank. With just OpenLateCharge granted for form type 3 the text ends in ,'3',
    // 0,0,0,1.
    for (int i = 28; i < kValueCount; ++i)
        s += (i == 28 ? QStringLiteral(" ") : QStringLiteral(",")) + bit(i);
    return s;
}

std::optional<UserSettingsStore::Employee> UserSettingsStore::search(const QString& department, const QString& text)
{
    db::Recordset rs = m_connection.open(searchStatement(department, text), db::CursorType::Dynamic, db::LockType::ReadOnly);
    if (rs.eof())
        return std::nullopt;
    return Employee{rs.field("EmployeeID").text(), rs.field("employeename").text()};
}

std::optional<std::map<QString, bool>> UserSettingsStore::load(const QString& user, const QString& formTypeCode)
{
    db::Recordset rs = m_connection.open(loadStatement(user, formTypeCode), db::CursorType::Dynamic, db::LockType::ReadOnly);
    if (rs.eof())
        return std::nullopt;
    std::map<QString, bool> rights;
    // Every name in columns() gets an entry, granted or not, so a caller can look any of them up
    // without a test.
    for (const char* c : columns()) {
        const db::Value v = rs.field(c);
        rights[QLatin1String(c)] = !v.isNull() && !v.isEmpty() && v.toBool();
    }
    return rights;
}

void UserSettingsStore::save(const QString& user, const QString& formTypeCode, const Values& values)
{
    m_connection.execute(saveStatement(user, formTypeCode, values));
}

} // namespace app
