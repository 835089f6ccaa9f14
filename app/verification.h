#pragma once
#include "platform/db/connection.h"
#include "platform/ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The look-up behind the verification window: does a document with this reference number
// exist (a charge slip, a receipt, an allocation document)?
class DocumentLookUp {
public:
    explicit DocumentLookUp(db::Connection& connection) : m_connection(connection) {}
    bool exists(const QString& refNum);

private:
    db::Connection& m_connection;
};

// Prints the verification report of one document: the user types its reference number, the
// server is asked whether the document exists, and the report of the window's ReportType is
// shown in the modal report viewer. The window stays open for the next number.
class frmVerification : public ui::Form {
    Q_OBJECT
public:
    frmVerification();

    // Set by the opener: "OR Verification" (charge slips) or "Allocation Verification",
    // compared without regard to case.
    QString ReportType;

    void cmdOK_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* lblRefNum;
    QLineEdit* txtRefNum;
    QLabel* lblInstruction;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};
