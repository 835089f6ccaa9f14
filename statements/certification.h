#pragma once
#include "platform/db/value.h"
#include "platform/ui/form.h"
#include <QString>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace statements {

// "Certification": the certificate of a patient's confinement, with the admission's hospital
// bill and medical fees and the collection head as signatory. The ledger sets the six
// properties and shows it modally; the user may rewrite the closing sentence. "&OK" previews
// the certificate (the window closes first), "&Cancel" closes without reading anything.
class frmCertification : public ui::Form {
    Q_OBJECT
public:
    frmCertification();

    // The closing sentence as the window opens: nine blanks, the sentence and a line break.
    static QString defaultClosing();

    QString AdmissionNumber, Address, PatientName, AdmDate, dcrDate, Sex;

    // The closing sentence as typed, with its line breaks as CR LF.
    QString closingText() const;
    // The nine report values, given the collection head and title.
    std::vector<db::Value> reportValues(const QString& collectionHead, const QString& title) const;

    void cmdOptions_Click(int index);

protected:
    void formLoad() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPlainTextEdit* txtAdditionalText;
    QPushButton* cmdOptions[2];
};

} // namespace statements
