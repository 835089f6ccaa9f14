#pragma once
#include "platform/db/value.h"
#include <QString>
#include <optional>
#include <QStringList>

namespace db {
class Connection;
}

namespace payments {

// One charge line of a payments document (a refund voucher, a deposit applied to doctors'
// fees): BILLING..sp_VELK_SaveCharges with fourteen values, the amount bare and the quantity
// '1'. `item` is the doctor on doctors' lines, else empty. Every text through db::quoted.
QString documentLineStatement(const QString& idNum, const QString& hospNum, const QString& refNum, const QString& code,
                              const QString& item, db::Currency amount, const QString& user, const QString& side,
                              const QString& accountNum);


// What the refund-voucher window holds when Save / Print is pressed.
struct RefundVoucher {
    bool isNew = false;       // drawn by New Refund and not stored yet
    QString number;           // the number box: "NEW" for a new voucher
    QString IDNum, HospNum, AccountNum;
    db::Currency amount, payment, tax; // the three boxes, read through "####0.00"
    QString letter;           // "A" to "H"
    QString doctor, description, recipient, relationship, user;
};

// The save of a refund voucher, outside the window so its texts are checked on their own.
class RefundVoucherPosting {
public:
    explicit RefundVoucherPosting(RefundVoucher v) : m_v(std::move(v)) {}

    // A doctor's refund with tax is a 'D' voucher; a new one is stored net of the tax. A found
    // voucher's amount is already net: it is never reduced again.
    QString letter() const;
    db::Currency refundAmount() const;

    // "Billing..sp_Billing_Save_Refund_Voucher '<number>', ..., '<user>' ".
    QString voucherStatement(const QString& number) const;
    // The refund line, the type's lines and, for E to H, the specification of the code line.
    QStringList lineStatements(const QString& number) const;

    // A new voucher in one transaction: the number drawn from its series, the voucher row, the
    // counter, the lines and the specification. False with the reason in `error` when anything
    // failed; nothing is then left and the counter is as it was. `counterMissing` tells the
    // series was not set up.
    // Before anything is written the account's excess is read again inside the transaction: a
    // voucher that pays out more than the excess as it now stands is refused (`refused`), with
    // that figure in `error`.
    bool postNew(db::Connection& connection, QString* number, QString* error, bool* counterMissing,
                 bool* refused = nullptr) const;
    // The re-read: the refusal naming the excess as it now stands, or nothing.
    std::optional<QString> recheck(db::Connection& connection) const;
    // A found voucher stored again (the server keeps all but recipient and relationship).
    bool storeAgain(db::Connection& connection, QString* error) const;

    static const QString kCounterMissing;

private:
    RefundVoucher m_v;
};

} // namespace payments
