#pragma once
#include "platform/ui/form.h"
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace doctors {

// One vendor of the hospital's accounting system, found by code or name through the accounting
// database's look-up, with a pick list when several match.
class clsVendor {
public:
    QString VendorID, Company, Address1, Address2, Phone, VAT, City, Province, ZipCode, TIN, Contact, AccountCode, Fax,
        ClassificationID, WithholdingTax, LastName, FirstName, MiddleName;
    bool Active = false;
    qint16 APType = 0, APTerm = 0;
    double WTXRate = 0, VATRate = 0, INRate = 0;
    bool Found = false;

    // Finds the vendor of the criterion (its code, or the beginning of its name) in the class
    // ("C" the disbursing officers; empty every vendor): one match is taken at once, several go
    // through the pick list, none is told. True when a vendor was loaded.
    bool Validate(const QString& Criteria, const QString& VendClass);
    // Loads the vendor of the code (its first 8 characters); Found says whether there is one.
    void Search(const QString& VendorID);
    // Writes one vendor row from the arguments: an update when the code is there, else an insert.
    void UpdateTable(const QString& VendorID, const QString& Company, const QString& LastName, const QString& FirstName,
                     const QString& MiddleName, const QString& Contact, const QString& Phone, const QString& TIN,
                     const QString& VAT, const QString& Address1, const QString& Address2, const QString& City,
                     const QString& Fax, const QString& AccountCode, const QString& ClassificationID);

    // The texts sent, for the tests.
    static QString searchQuery(int mode, const QString& criterion, const QString& vendClass);
    static QString rowStatement(const QString& vendorID);
    static QString updateStatement(bool exists, const QString& VendorID, const QString& Company, const QString& LastName,
                                   const QString& FirstName, const QString& MiddleName, const QString& Contact,
                                   const QString& Phone, const QString& TIN, const QString& VAT, const QString& Address1,
                                   const QString& Address2, const QString& City, const QString& Fax,
                                   const QString& AccountCode, const QString& ClassificationID);

private:
    bool VendorExists(const QString& vendorID);
};

// "Listing": the vendors of a text, refilled at each key typed into the search box.
class frmSearchVend : public ui::Form {
    Q_OBJECT
public:
    frmSearchVend();

    QString SearchCaption;
    QString Query; // "##" where the search text goes
    QString Criteria;
    QString ResultCode;
    bool Valid = false;

    void LoadListing();
    void cmdSelect_Click();
    void cmdCancel_Click();
    int currentRow() const; // 1 and up; 0 without one
    int recordCount() const;

protected:
    void formLoad() override;
    void formActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel *lblSTitle, *lblHospital, *lblTotal;
    QLineEdit* txtSearchStr;
    QTableWidget* grdDispWindow;
    QPushButton *cmdSelect, *cmdCancel;
    bool m_typed = false;
};

} // namespace doctors
