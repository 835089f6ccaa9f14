#pragma once
#include "platform/db/value.h"
#include "platform/ui/form.h"
#include <vector>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace companies {

// Which file a transmittal reprints on, by the first matching case.
struct ReprintChoice {
    bool businessClass = false;
    bool endorsed = false;     // listed in tbEndorsementReprint
    bool hmoFormat = false;    // "Out-Patient Format" ticked (ZUVA)
    bool form3Site = false;    // TARQ
    QString patientType;       // column 6
};
QString reprintFile(const ReprintChoice& c);

// The values the reprint gives its file, by position. The standard and class files take the
// generation's order (the patient type ninth, the code tenth), so one file serves both.
struct ReprintValues {
    QString hospitalAddress, name, address, officer, position, userName, head, sender;
    QString invoice, patientType, accountCode, firstDate;
};
std::vector<db::Value> reprintValues(const QString& file, const ReprintValues& v);

// The receipt record of an entry in column 4, 7, 8 or 9 of the list: the statement, with the
// other fields as the row shows them (saving the first date sends the second date and text
// as the row shows them too, so that a first date never clears them).
QString receiptStatement(int column, const QString& typed, const QString& invoice, const QString& text4,
                         const QString& date7, const QString& date8, const QString& text9);

// The search of the cancellation and reprint windows: fills the list for the text (then, when
// nothing was found and the text is not a number with a letter at its end, for the company the
// billing component finds). False after "Account Code does not exist...", which empties both
// boxes.
bool searchInvoices(QLineEdit* code, QLineEdit* name, QTableWidget* grid);

} // namespace companies

// Lists one company's transmittals (or the one with a number) and cancels the chosen one.
class frmInvoiceCancellation : public ui::Form {
    Q_OBJECT
public:
    frmInvoiceCancellation();
    bool LoadInvoices();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cancelSelected();

    QLineEdit* txtAccount[2];
    QPushButton* cmdFind;
    QTableWidget* grdInvoices;
    QPushButton* fltOptions[2];
};

// Finds transmittals, records their receipt in the list and reprints one; as the unpaid bills'
// picker ("UNPAID BILLS") it returns the chosen transmittal instead of printing.
class frmInvoiceReprinting : public ui::Form {
    Q_OBJECT
public:
    frmInvoiceReprinting();

    QString AccountNum, AccountName, InvoiceNum, ReportType;
    bool LoadInvoices();
    void GetSender(const QString& invoiceNumber);

protected:
    void formLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showEditor();
    void saveEntry();
    void reprint(bool fromButton);
    bool takeRow();

    QLineEdit* txtAccount[2];
    QPushButton* cmdFind;
    QTableWidget* grdInvoices;
    QLineEdit* txtEntry;
    QCheckBox* chkHMOFormat;
    QGroupBox* fraReportOptions;
    QRadioButton* optPrintStat[2];
    QPushButton* fltOptions[2];
    QString m_patientType, m_firstDate, m_sender;
    bool m_endorsed = false;
    int m_editRow = -1, m_editCol = -1;
    QString m_shownText; // what the editor showed when it was laid over its cell
};

// Prints the unpaid bills of one company, for all its transmittals or one picked in the
// reprint window. Modeless.
class frmUnpaidbyInvoice : public ui::Form {
    Q_OBJECT
public:
    frmUnpaidbyInvoice();
    void ClearAll();

private:
    bool checkAccount();
    void pickInvoice();
    void print();

    QRadioButton* optAll;
    QRadioButton* optByInvoice;
    QLineEdit* txtAccountNum;
    QPushButton* cmdFind;
    QLineEdit* txtAccountName;
    QLineEdit* txtInvoice;
    QPushButton* cmdAccountOK;
    QPushButton* cmdAccountCancel;
};

namespace companies {
void OpenInvoiceCancellation();
void OpenInvoiceReprinting();
void OpenUnpaidByInvoice();
} // namespace companies
