#pragma once
#include "platform/ui/form.h"

class QLineEdit;
class QPushButton;
class QTextEdit;

namespace adjustments {

// What the emergency room found on an out-patient visit, shown only. Opened modally by the
// main window's "ER Findings" with `AdmissionNumber` set.
class frmERFile : public ui::Form {
    Q_OBJECT
public:
    frmERFile();

    QString AdmissionNumber;

protected:
    void formLoad() override;

private:
    QLineEdit* txtIDNum;
    QLineEdit* txtPatientName;
    QTextEdit* txtFindings;
    QPushButton* cmdClose;
};

} // namespace adjustments
