#pragma once
#include "platform/db/connection.h"
#include "platform/db/value.h"
#include <QString>

class QLineEdit;

namespace suite {

// The billing component's pick lists. Each search takes the typed text and returns true when
// an entry was found (the text is its code) or chosen from the list; its result members then
// hold the entry. A false search leaves them as they were.
class clsBillingSearch {
public:
    bool SearchCompany(const QString& text);       // CompanyCode, CompanyName
    bool SearchBusinessClass(const QString& text); // BusinessClassCode, BusinessClass
    bool SearchSectionHead(const QString& text);   // ResultCode, SectionHead, SectionHeadTitle
    bool SearchCollector(const QString& text);     // CollectorID, CollectorName
    bool SearchBarangay(const QString& text);      // Zone (its code), Barangay, CollectorID
    bool SearchCoMaker(const QString& text);       // CoMakerCode, CoMakerDesc
    bool SearchGuarantor(const QString& text);     // ResultCode
    bool SearchApprovedBy(const QString& text);    // ApprovedBy, ApproveByName
    // The patient's out-patient visits not yet carried into an admission, always as a list.
    bool SearchOPDForConsolidation(const QString& hospNum); // IDNum

    QString CompanyCode, CompanyName;
    QString BusinessClassCode, BusinessClass;
    QString ResultCode, SectionHead, SectionHeadTitle;
    QString CollectorID, CollectorName;
    QString Barangay, Zone;
    QString CoMakerCode, CoMakerDesc;
    QString ApprovedBy, ApproveByName;
    QString IDNum;

    void setConnection(db::Connection* c) { m_connection = c; }

private:
    bool search(int which, const QString& text);
    db::Connection* m_connection = nullptr;
};

// Revenue-code checks. The values of the last successful call stay until the next successful
// one: the entry windows read them again later on the same line.
class clsBillingRevenueCode {
public:
    // A line code of the office; fills every member of the first group below.
    bool ValidateVELKRevenue(const QString& code);
    // A line of `code` posted to the admission or visit, found (one line) or chosen (several);
    // with an empty code, the list of every line posted to it. Fills the second group.
    bool ValidatePostedTransactions(const QString& patientType, const QString& code, const QString& idNum);
    // A revenue code; fill RevenueID and Revenue.
    bool ValidateRevenue(const QString& code);
    bool ValidateRevenue(const QLineEdit* box);
    bool ValidateBillingRevenue(const QString& code);

    QString RevenueID, Revenue;
    QString WithItems;          // "Y" or "N"
    bool SearchInventory = false;
    QString LocationID, DrCr, LGRP, ARCode, ARAdjustCode;

    QString ItemID;
    double Quantity = 0;
    db::Currency Amount{};
    QString RefNum, AccountNum;

    void setConnection(db::Connection* c) { m_connection = c; }

private:
    db::Connection* m_connection = nullptr;
};

// What an account owes: the balances of its hospital bill and of its doctors' fees.
class clsBillingAR {
public:
    db::Currency HospitalBill(const QString& idNum);
    db::Currency MedicalFee(const QString& idNum);

    void setConnection(db::Connection* c) { m_connection = c; }

private:
    db::Connection* m_connection = nullptr;
};

// The billing component.
class clsBilling {
public:
    virtual ~clsBilling() = default;

    // Reaches the database through the open connection with this connection string; raises
    // db::Error when there is none.
    virtual void InitConnection(const QString& connectionString);

    // What was charged to the admission or visit: the hospital bill (every line of the bill
    // side, corrections included) and the doctors' fees.
    db::Currency HospitalBill(const QString& idNum);
    db::Currency MedicalFee(const QString& idNum);

    clsBillingSearch clsSearch;
    clsBillingRevenueCode clsRevenueCode;
    clsBillingAR clsAR;

private:
    db::Connection* m_connection = nullptr;
};

// The four totals of an account, from Billing..sp_Suite_AccountTotals.
struct AccountTotals {
    db::Currency hospitalBill{}, medicalFee{}, hospitalBalance{}, medicalFeeBalance{};
};
AccountTotals accountTotals(db::Connection& connection, const QString& idNum);

} // namespace suite
