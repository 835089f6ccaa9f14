#pragma once
#include "platform/db/currency.h"
#include "platform/ui/form.h"
#include <QDate>
#include <QString>
#include <optional>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace controls {
class DatePicker;
}

namespace rentals {

// One assessment line entered by hand, as the boxes give it.
struct IndividualEntry {
    QString doctorID, occupant, revenueID;
    QDate period;
    QString amount, watts; // as typed
    QString user;

    // "0" + code + "R", "0" + code + "B", and code + month (no leading zero) + two-digit year + "R".
    QString hospNum() const;
    QString idNum() const;
    QString refNum() const;

    // What is missing or unreadable, with the box to go back to; empty when the entry can be saved.
    struct Refusal {
        QString message;
        QString box; // object name
    };
    std::optional<Refusal> refusal() const;
    // The amount (grouping read, "1,500" is 1500) and the watts (empty is 0): nullopt when not a number.
    std::optional<db::Currency> amountValue() const;
    std::optional<db::Currency> wattsValue() const;

    // "Billing..sp_Velk_SaveBill '<hosp>', '<id>', '<occupant>', '<ref>', '<revenue>', '<mm/dd/yyyy>', '<user>', <amount>, <watts>"
    QString statement() const;
};

// "Rental Assessment Entry": one line of a doctor's clinic rental outside the batch.
class frmIndividualAssess : public ui::Form {
    Q_OBJECT
public:
    frmIndividualAssess();

    void cmdSearchDoctor_Click();
    void cmdSearchRevenue_Click();
    void cmdSave_Click();
    void ClearEntry();

protected:
    void formLoad() override;

private:
    IndividualEntry entry() const;

    QLineEdit* txtDoctorID;
    QToolButton* cmdSearchDoctor;
    QLineEdit* txtOccupant;
    QLineEdit* txtRevenueID;
    QToolButton* cmdSearchRevenue;
    QLineEdit* txtRevenueName;
    controls::DatePicker* dtpPeriod;
    QLineEdit* txtAmount;
    QLineEdit* txtQuantity;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;
};

void OpenIndividualAssess();

} // namespace rentals
