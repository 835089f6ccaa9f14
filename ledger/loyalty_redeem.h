#pragma once
#include "platform/db/value.h"
#include "platform/ui/form.h"
#include "platform/ui/unsaved_entries.h"
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
}

namespace ledger {

// "Loyalty Card": a doctor applies his hospital points against an account's bill. The opener
// sets the properties, shows the dialog, and reads `Accepted`, then `CardNo` and `Amount`.
class frmLoyaltyCardRedeem : public ui::Form {
    Q_OBJECT
public:
    frmLoyaltyCardRedeem();

    QString CardNo;         // the doctor ID
    db::Currency Amount;    // the points to apply
    bool Accepted = false;
    db::Currency ChargeSlip; // the bill the points may pay
    db::Currency UsedPoints; // taken off the doctor's points
    QString LoyaltyCode;    // the program, "DL"

    // The whole points of an amount rounded to two decimals: 1500.40 gives 1500.
    static db::Currency WholePoints(db::Currency amount);
    // The leave checks of the doctor box and of the points box; false keeps the focus there.
    bool LookUpDoctor();
    bool txtAmount_Validate();
    void cmdAccept_Click();
    void cmdReject_Click();

protected:
    void formLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    db::Connection& connection() const;
    QLineEdit *txtCardNo, *txtCardHolder, *txtPoints, *txtAmount, *txtChargeSlip;
    QCheckBox* chkWithCard;
    QPushButton *cmdAccept, *cmdReject;
    // The card whose holder and points the boxes show.
    QString m_shownCard;
    ui::EntrySnapshot m_loaded; // the card and points as proposed: Reject asks when they changed
};

namespace loyalty {
// The limit of one redemption.
constexpr std::int64_t kMaxPoints = 50000;
// The check of the points to apply against the bill and the redeemable points: the message to
// show, or an empty text when they may be applied.
QString pointsRefusal(db::Currency bill, db::Currency redeemable, db::Currency points);
} // namespace loyalty

} // namespace ledger
