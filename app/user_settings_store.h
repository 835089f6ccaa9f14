#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>

namespace db {
class Connection;
}

namespace app {

// The statements of the rights editor (frmUserSettings), beside it as a plain class: the
// employee search, the read of one user's row of rights and the save of the whole row.
// Every typed text goes through db::quoted.
class UserSettingsStore {
public:
    // The 32 values of the save, in its order: 28 rights, then (after the form type) three
    // spares and OpenLateCharge. A box's column is one of these names.
    static constexpr int kValueCount = 32;
    static const std::array<const char*, kValueCount>& columns();
    // The position (0-based) of a column among the save's values; -1 for an unknown name.
    static int position(const QString& column);

    struct Employee {
        QString id;
        QString name;
    };
    using Values = std::array<bool, kValueCount>;

    explicit UserSettingsStore(db::Connection& connection) : m_connection(connection) {}

    // "BILLING..spBilling_SearchFinancialUsers '<department>','<text>'"
    static QString searchStatement(const QString& department, const QString& text);
    // "Select * From Billing..tbFinancialUserSettings Where UserID = '<user>' and FormType = '<code>'"
    static QString loadStatement(const QString& user, const QString& formTypeCode);
    // "BILLING..spBilling_SaveUserSettings '<user>',<1>,...,<28>,'<code>', <29>,<30>,<31>,<32>"
    static QString saveStatement(const QString& user, const QString& formTypeCode, const Values& values);

    // The first employee found, if any. Errors (db::Error) go to the caller.
    std::optional<Employee> search(const QString& department, const QString& text);
    // The user's rights by column name (a NULL reads as not granted); none without a row.
    std::optional<std::map<QString, bool>> load(const QString& user, const QString& formTypeCode);
    // Sends the save on the shared connection, without a transaction of its own (the
    // procedure keeps the row whole). Throws db::Error when the server refuses it.
    void save(const QString& user, const QString& formTypeCode, const Values& values);

private:
    db::Connection& m_connection;
};

} // namespace app
