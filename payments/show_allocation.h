#pragma once
#include "platform/ui/form.h"
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;

namespace payments {

// The picker's statements, built outside the window so their texts are checked on their own;
// every value through db::quoted.
QString searchPaymentsStatement(const QString& orNumber, const QString& formType);
// `kind` is the search box's caption: "Last Name", "Hospital #", "Admission #" or "Invoice #"
// (any other leaves all four search values empty).
QString listPatientsStatement(const QString& account, const QString& kind, const QString& text, const QString& formType,
                              const QString& orNumber);

// What the picker keeps between openings: the payment and the admission read last. The main
// window reopens the picker as a fresh window after each unload, so these live beside it.
struct PickedPayment {
    QString searchAccount, accountNum, companyCode, remittance, checkNum, orNumber, collector, paymentDate;
    QString admissionNumber, hospNum, patientName, admissionDate;
};
PickedPayment& pickedPayment();

// The list of a company's lump-sum payments (official receipts) and of the admissions one may
// be allocated to; Select hands both over to the allocation window. FormType "P" allocates,
// "A" adjusts or corrects.
class frmShowAllocation : public ui::Form {
public:
    frmShowAllocation();

    QString FormType;

    void LoadData();

protected:
    void formActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PreparePaymentList();
    void SearchPayments();
    bool ReadSelectedPayment(bool afterClick);
    bool ReadSelectedPatient();
    void ListPatients();
    void relistPatients(const PickedPayment& chosen);
    void ClearPatients();
    void Select();
    void SortBy(int column);

    QLineEdit* txtORNum;
    QPushButton* cmdFind[2];
    QTreeWidget* lvwLookUp;
    QComboBox* cboSearch;
    QLineEdit* txtLastName;
    QTableWidget* lvwPatients;
    QPushButton* cmdSelect;
    QPushButton* cmdCancel;
    bool m_ascending = false;
};

} // namespace payments
