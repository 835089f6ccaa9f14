#pragma once
#include "platform/ui/form.h"
#include <QString>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace controls {
class DatePicker;
}

namespace rentals {

// The doctors' referral-discount dialog: a period, and Summary (the period's discounts per
// doctor) or Detailed (the period posted as a numbered document and its detailed report).
// It stays open after each print or posting, until Cancel. One instance.
class frmReportPeriodDocReferral : public ui::Form {
    Q_OBJECT
public:
    frmReportPeriodDocReferral();

    // The heading; set before the dialog is shown.
    void setReportType(const QString& title);

    void cmdOkTrans_Click();
    void cmdPostTrans_Click();
    void cmdCancel_Click();

protected:
    void formLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A period that ends after today or starts after its end prints and posts nothing.
    bool periodAccepted();
    void reportTypeChosen();

    QString m_reportType;
    QLabel* label2[2];
    QLabel* Label1[2];
    controls::DatePicker* dtpPeriod[2];
    QGroupBox* fraRentals;
    QRadioButton *optSummary, *optDetailed;
    QPushButton *cmdOkTrans, *cmdPostTrans, *cmdCancel;
};

// The toolbar's "Doctors Referral Discount": the dialog under its heading, modal.
void openReferralDiscount();

} // namespace rentals
