#pragma once
#include "dataaccess/shared_recordset.h"
#include "platform/db/value.h"
#include <QString>

namespace dataaccess {

// The reads of the data layer: one member per stored procedure or statement of the hospital's
// database. A member forms its arguments, sends one statement on the program's connection and
// returns rsSearch open on the result (the caller reads it and closes it before the next
// search), or reads one value, closes rsSearch and returns the value. Members trap no errors:
// the server's error reaches the caller unchanged. A selector value a member has no statement
// for sends nothing and returns rsSearch as it stands, open or closed.
//
// The amounts a member reads back come as db::Currency.
class clsSearchProcedures {
public:
    using RS = SharedRecordset;

    RS& Auction_Letter(const QString& AdmissionNumber);
    db::Currency Medicare_UnderPayment_Total(const QString& AdmissionNumber, const QString& SearchType);
    RS& Third_Notice(const QString& AdmissionNumber);
    RS& Second_Notice(const QString& AdmissionNumber);
    RS& Transactions_For_SOA(const QString& AdmissionNumber, const QString& RevenueID, qint16 SortType);
    RS& Barangay_Captain(const QString& HospitalNumber);
    RS& Admission_Last_Number();
    RS& Charge_Slip_Last_Number();
    RS& Company_Last_Number();
    RS& Commission_Covered_By_Date_Range(const QString& StartDate, const QString& EndingDate, qint16 SearchType);
    RS& Commission_Last_Number();
    RS& Commission(const QString& CommissionNumber);
    RS& Doctor_Transactions(const QString& AdmissionNumber);
    RS& Charges_Under_Encoder(const QString& AdmissionNumber, const QString& Encoder, qint16 SearchType);
    RS& Charges_Under_Reference_Number(const QString& AdmissionNumber, const QString& ReferenceNumber, qint16 SearchType);
    RS& Charges_Under_Transaction_Date(const QString& AdmissionNumber, const QString& TransactionDate, qint16 SearchType);
    RS& Charges_Under_Revenue_Center(const QString& AdmissionNumber, const QString& RevenueID, qint16 SearchType);
    RS& Endorsement_Numbers(const QString& AdmissionNumber);
    RS& Hospital_Officials();
    RS& Chattel(const QString& AdmissionNumber);
    RS& Mortgage(const QString& AdmissionNumber);
    RS& Promissory_Note(const QString& AdmissionNumber);
    RS& Other_Receivable_Accounts(const QString& AdmissionNumber, const QString& CurrentAccount);
    db::Currency Receivable_Total(const QString& AdmissionNumber);
    RS& Refund_Vouchers_All(const QString& AdmissionNumber);
    RS& First_Notice(const QString& AdmissionNumber);
    RS& Demand_Letter(const QString& AdmissionNumber);
    RS& Absconded_Letter(const QString& AdmissionNumber);
    RS& Refund_Voucher(const QString& RefundVoucherNumber);
    RS& Last_Refund_Voucher_Number();
    RS& Stations();
    RS& Rates(qint16 TableType, const QString& RevenueCenter);
    RS& Rates_AR(const QString& RevenueCenter);
    RS& Server_Date();
    RS& Master_File(const QString& SearchCriterion1, const QString& SearchCriterion2, qint16 TableType);
    // Opens rsSearch on the user's row only when the password matches the stored hash; the
    // statement names the user and never the password.
    RS& Billing_User(const QString& UserId, const QString& Password);
    RS& Transactions_Minimum_Data(const QString& AdmissionNumber);
    RS& Outpatient_Admitted_On(const QString& DischargeDate);
    double Last_Endorsement_Number();
    RS& Endorsement(const QString& ReferenceNumber, const QString& AccountNumber, const QString& StartDate,
                    const QString& EndingDate, const QString& TableType);
    RS& Receivables_Specific_Account_Number(const QString& AccountNumber, const db::Value& StartDate,
                                            const db::Value& EndingDate, const QString& TableType);
    RS& Admission_Receivable(const QString& SearchCriterion1, const QString& SearchCriterion2,
                             const QString& SearchCriterion3, const QString& SearchType);
    RS& Outpatients_Discharged_At_Date(const db::Value& DischargeDate);
    RS& Inpatients_Discharged_At_Date(const db::Value& DischargeDate);
    RS& Automatic_Outpatient_Receivable_Log(const db::Value& LastLog);
    RS& Business_Class(const QString& SearchCriterion, const QString& SearchType);

    RS& Receivable_Summary(const QString& AdmissionNumber, const QString& HospitalNumber, const QString& AccountNumber,
                           const QString& TableType);
    RS& Receivable_Details(const QString& AdmissionNumber, const QString& AccountCode, const QString& TableType);
    RS& Inpatients_Account_Status();
    RS& Room_Transfer(const QString& AdmissionNumber);
    RS& Transactions_Specific_Department(const QString& AdmissionNumber, const QString& RevenueID);
    RS& Transaction_Given_Reference_Number(const QString& ReferenceNumber);
    RS& Duplicate_Department_Posting(const QString& AdmissionNumber, const QString& ReferenceNumber, const QString& RevenueID);
    RS& Revenue_Center_Items(const QString& RevenueID, const QString& ItemID, qint16 TableType);
    RS& Transactions_Order_By_Department(const QString& AdmissionNumber);
    RS& Revenue_Centers();
    RS& Revenue_Centers_Active();
    RS& Item_Status(const QString& RevenueID, const QString& ItemID, qint16 TableType);
    RS& Billing_Admissions(const QString& SearchCriterion1, const QString& SearchCriterion2, const QString& TableType);
    RS& Receivable_Admissions(const QString& SearchCriterion1, const QString& SearchCriterion2, const QString& TableType);
    RS& List_of_AR_Confinements(const QString& HospitalNumber);
    RS& List_of_Billing_Confinements(const QString& HospitalNumber);
    QString Billing_Clerk(const QString& AdmissionNumber);
    QString Password_Last_Name(const QString& UserId);
    QString Password_First_Name(const QString& UserId);
    QString Password_Middle_Name(const QString& UserId);
    QString Password_Position(const QString& UserId);
    QString Password_Department(const QString& UserId);
    RS& UserID_Details(const QString& UserId);
    RS& Accounts(const QString& SearchCriterion, qint16 SearchType);
    RS& HospitalNumber(const QString& SearchCriterion1, const QString& SearchCriterion2, const QString& SearchCriterion3,
                       const QString& SearchType);
    RS& CivilStatus(const QString& SearchCriterion, const QString& SearchType);
    RS& Nationality(const QString& SearchCriterion, qint16 SearchType);
    RS& Religion(const QString& SearchCriterion, qint16 SearchType);
    RS& ZipCode(const QString& SearchCriterion1, const QString& SearchCriterion2, qint16 SearchType);
    RS& Pending_Request(const QString& AdmissionNumber);
    QString Receivable_Date(const QString& AdmissionNumber);
    QString Last_Updated_AR(const QString& AdmissionNumber);
    RS& Discharge_Notice_Details(const QString& AdmissionNumber);
    RS& Discharge_Notices();
    // As Billing_User: the user's row only when the password matches; no credentials in the text.
    RS& UserId(const QString& UserName, const QString& Password);
    RS& Room_And_Board_Logs(const QString& SearchDate);
    RS& Patients_With_No_Room_Accomodation_Charges(const QString& SearchDate);
    RS& Doctors();
    RS& Doctor(const QString& SearchCriterion1, const QString& SearchCriterion2, qint16 SearchType);
    RS& Bill_Footer(const QString& AdmissionNumber);
    RS& Rooms_Varying_Sort(qint16 SearchType);
    QString Matching_IDNumber_In_Inpatient_Table(const QString& OPDNumber);
    QString Matching_OPDNumber_In_Inpatient_Table(const QString& IDNumber);
    RS& Transactions_Varying_Sort(const QString& AdmissionNumber, qint16 SortingType);

private:
    friend clsSearchProcedures& searchProceduresInstance();
    clsSearchProcedures();
    RS& search(const QString& text);
    // Reads `field` of the first row joined to an empty text, closes rsSearch on every path
    // that got a result, and returns the text (empty when there was no row).
    QString readText(const QString& text, const QString& field);
    RS& unchanged(); // "sends nothing"
    bool checkPassword(const QString& userId, const QString& password);
};

// The shared instances, created at their first use (their initialisation sets the cursor
// location of their recordset to client-side).
clsSearchProcedures& searchProceduresInstance();

} // namespace dataaccess

namespace ModVELK {
// The one instance of the data layer's search class.
inline dataaccess::clsSearchProcedures& SearchProcedures() { return dataaccess::searchProceduresInstance(); }
} // namespace ModVELK
