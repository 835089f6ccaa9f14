#pragma once
#include "platform/ui/form.h"
#include "platform/ui/unsaved_entries.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace adjustments {

// The credit investigator's remark on an in-patient admission and who approved it. Opened
// modally by the main window's "CI File" with `HospNum` and `AdmissionNumber` set.
class frmCIFile : public ui::Form {
    Q_OBJECT
public:
    frmCIFile();

    QString HospNum;
    QString AdmissionNumber;
    // Set by the load when the admission could not be read (its text was shown): the opener
    // then does not show the window, whose empty remark, saved, would wipe the stored one.
    bool LoadFailed = false;

    // The approver boxes' leave check: the typed code searched; not found empties both and
    // lets the focus go on.
    bool txtApproved_Validate();
    // The save; true when the remark was written (the window then closes).
    bool Save();

protected:
    void formLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::EntrySnapshot m_loaded; // the file as its load left it: Cancel asks when it changed since
    void cmdFind_Click();

    QLabel* lblTitle;
    QLineEdit* txtHospNum;
    QLineEdit* txtIDNum;
    QLineEdit* txtAccount[1];
    QLineEdit* txtPatientName[3];
    QPlainTextEdit* txtRemark;
    QLineEdit* txtApproved[2];
    QToolButton* cmdFind;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;
};

} // namespace adjustments
