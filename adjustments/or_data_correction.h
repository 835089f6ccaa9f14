#pragma once
#include "platform/ui/form.h"
#include <QString>

class QLineEdit;
class QPushButton;
namespace controls { class DatePicker; }

namespace adjustments {

// "OR Data Correction Entry": the account, collector and date of one official receipt of a
// lump-sum payment, loaded by its number and written back in one transaction.
class frmORDataCorrection : public ui::Form {
    Q_OBJECT
public:
    frmORDataCorrection();

    // The leave checks; false keeps the focus in the field.
    bool txtORNum_Validate();
    bool txtAccount_Validate();
    bool txtCollector_Validate();
    bool txtORDate_Validate();
    void cmdBuild_Click(int index);
    // Save: true when the correction was committed (the window then closes).
    bool Save();

protected:
    void formLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool LoadORData(const QString& orNumber);

    QLineEdit* txtORNum;
    QLineEdit* txtCollector[2];
    QLineEdit* txtAccount[2];
    QPushButton* cmdBuild[3]{};
    controls::DatePicker* txtORDate;
    QPushButton* optOptions[2];
};

} // namespace adjustments
