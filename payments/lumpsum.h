#pragma once
#include "platform/ui/form.h"
#include "platform/ui/unsaved_entries.h"
#include <QString>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace payments {

// The lump-sum dialogs' statements, built outside the windows so their texts are checked on
// their own; every value through db::quoted.
struct LumpsumStatements {
    static QString search(const QString& refNum);                   // the receipt and its amount
    static QString update(const QString& refNum, const QString& amountText); // the corrected amount
};

// The report letters of the list of lump sums: the kind ("D", "O", "C" or "A", by the index of
// the option chosen) and the order ("A" or "D").
QString lumpsumReportType(int option);
QString lumpsumReportOrder(bool ascending);

// "Update Lumpsum Payment": the amount of one lump-sum payment, found by its receipt number.
class frmUpdateLumpsum : public ui::Form {
    Q_OBJECT
public:
    frmUpdateLumpsum();

    // The receipt number's leave check: false (the focus stays) when no receipt was found.
    bool txtRefNum_Validate();
    // OK: the amount written back; false when the server refused it (the dialog stays).
    bool Save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit *txtRefNum, *txtAmount;
    QPushButton* optOptions[2];
    ui::EntrySnapshot m_loaded; // the receipt's amount as found: Cancel asks when it changed since
};

// "List of Lumpsum Payments": the report of lump-sum payments, four selections in two orders.
class frmListOfLumpsumPayments : public ui::Form {
    Q_OBJECT
public:
    frmListOfLumpsumPayments();

    // OK: the report in a modal viewer, after the dialog closed.
    void Print();

private:
    QRadioButton* optOption[4];
    QRadioButton* OptReportOrder[2];
    QPushButton* optOptions[2];
};

} // namespace payments
