#pragma once
#include "dataaccess/shared_recordset.h"
#include "platform/db/currency.h"
#include "platform/db/value.h"
#include <QString>
#include <QStringList>
#include <vector>

namespace dataaccess {

// The frame every write of the data layer shares: the statement runs on rsAction and nothing is
// read back. A statement that returns rows would leave rsAction open and make every later
// action fail, so the frame closes it again after each statement.
class ActionFrame {
protected:
    ActionFrame();
    void action(const QString& text, db::LockType lock = db::LockType::Optimistic);
};

// The writes of the data layer (letters, notices, notes, registrations, charges, logs, bills).
// Amounts are db::Currency and quantities double; a value the statement carries without
// apostrophes is checked as a number first, so a bad one is refused before anything is sent.
class clsInsertProcedures : public ActionFrame {
public:
    using S = QString;
    void Auction_Letter(const S& AdmissionNumber, const S& PayeeName, const S& Address1, const S& Address2,
                        const S& AuctionDate, const S& AuctionTime, const S& IssueDate);
    void Third_Notice(const S& AdmissionNumber, const S& Address1, const S& Address2, const S& Confinement,
                      const QStringList& Doctors5, const QStringList& DoctorFees5, const S& HospitalBill,
                      const S& HospitalBillAsOf, const S& Interest, const S& InterestEndDate, const S& InterestStartDate,
                      const db::Value& TotalAccountDueAsOf, const S& NoticeDate, const S& FullName);
    void Second_Notice(const S& AdmissionNumber, const S& Address1, const S& Address2, const S& TotalOutstanding,
                       const S& AsOfDate, const S& Confinement, const S& DateRange, const S& DueDate, const S& Interest,
                       const S& NoticeDate, const S& OutstandingAccount, const S& OutstandingAccountAsOf,
                       const S& PatientName, const S& PayeeName, const S& TotalOutstandingAccount,
                       const S& TotalOutstandingAccountAsOf);
    void Barangay_Captain(const S& HospitalNumber, const S& BarangayCaptain);
    struct PromissoryNote {
        S AR, Admitting, Amount, ApprovedBy, Billing, Collateral, CoMaker, CoMakerAddress1, CoMakerAddress2, CoMakerTelNum;
        QStringList Doctors;    // eight
        QStringList DoctorFees; // eight
        S DueDate, HospitalBill, AdmissionNumber, IssueDate, Remarks, ResponsibleParty, RespAddress1, RespAddress2,
            RespTelNum, TermOfPayment, TotalBill;
    };
    void Promissory_Note(const PromissoryNote& n);
    void Company(const S& AccountNumber, const S& Company, const S& Street, const S& Barangay, const S& ZipCode,
                 const S& Status, const S& BusinessClass, const S& Phone, const S& TIN, const S& VAT, const S& Fax,
                 const S& CompanyID);
    void TbVelkReceivableDorvan(const S& AdmissionNumber);
    void Commission(const S& CommissionNumber, const S& StartDate, const S& EndingDate, const S& CurrentDate,
                    const S& CurrentTime, const S& RevenueID);
    void Medicare_Payment(const S& AdmissionNumber, db::Currency Amount, const S& ReferenceNumber);
    void Hospital_Officials(const S& Owner, const S& OIC, const S& Accountant, const S& ARHead, const S& Attorney);
    struct ChattelPaper {
        S AdmissionNumber, Mortgagor, Residence, POAddress, Make, MotorNumber, ChassisNumber, PlateNumber, Color,
            DocumentNumber, PageNumber, BookNumber, ResCertNumber, ResCertIssuedIn, ResCertIssuedOn;
        db::Currency Amount;
        S ChattelDate, Witness;
    };
    void Chattel(const ChattelPaper& c);
    struct MortgagePaper {
        S AdmissionNumber, Mortgagor, Address1, Address2, LandSite, TaxNumber;
        db::Currency Amount;
        qint16 Period = 0;
        S North, South, East, West, Kind, Area, MortgageDate, CommTaxNum1, IssuedIn1, IssuedOn1, CommTaxNum2,
            IssuedIn2, IssuedOn2, Witness, AckDate, TitleNumber, CaseNumber, CADNumber;
        QStringList Lines; // Line1 to Line16; LotNumber goes between the fifteenth and the last
        S LotNumber;
    };
    void Mortgage(const MortgagePaper& m);
    void First_Notice(const S& Address1, const S& Address2, const S& AdmissionNumber, const S& Amount,
                      const S& Confinement, const S& DueDate, const S& NoticeDate, const S& PatientName,
                      const S& PayeeName, const S& Settlement);
    void Demand_Letter(const S& AdmissionNumber, const S& PayeeName, const S& Address1, const S& Address2);
    void Demand_Letter_Selvik(const S& AdmissionNumber, const S& PayeeName, const S& Address1, const S& Address2,
                              const S& IssueDate);
    void Absconded_Letter(const S& AdmissionNumber, const S& PayeeName, const S& Address1, const S& Address2,
                          const S& IssueDate, qint16 PayWithin);
    void SOA_Line(const S& SOALine, qint16 SOALineNumber, const S& UserId);
    void Manual_Registration_To_TbMaster(const S& HospitalNumber, const S& LastName, const S& FirstName,
                                         const S& MiddleName, const S& Housestreet, const S& Barangay,
                                         const S& ZipCode, const S& Sex, const S& BirthDate,
                                         const S& TelephoneNumber, const S& Age, const S& CivilStatus,
                                         const S& SSSGSISNumber);
    void Manual_Registration_To_TbOutpatient(const S& HospitalNumber, const S& AdmissionNumber,
                                             const S& AccountNumber, const S& AdmissionDate, const S& DischargeDate);
    // Room, Nursery, Operating, Delivery, Recovery, Xray, Central, Laboratory, Pharmacy, Rehab,
    // Ultra, Others, Medicare, Discount, Payment, ProfFee.
    void Summary_of_OPD_Services(const S& PatientName, const S& HospitalNumber, const S& AccountNumber,
                                 const std::vector<db::Currency>& Amounts16, const S& UserId);
    void Discharges_Summary(const S& AdmissionNumber, const S& HospitalNumber, const S& PatientName,
                            const S& AccountNumber, const S& Company, const S& ReferenceNumber,
                            const S& Description, db::Currency HospitalBill, db::Currency MedicalFee,
                            const S& Remarks, const S& AdmissionDate, const S& AdmissionTime,
                            const S& DischargeDate, const S& DischargeTime, bool HospitalBillPart, const S& UserId);

    void Endorsement(const S& InvoiceNumber, const S& PatientName, const S& AdmissionNumber,
                     const S& AccountNumber, db::Currency Amount, const S& UserId, const S& DateRange);
    void Automatic_Outpatient_Receivable_Posting_Log(const db::Value& LogDate);
    void Receivable_Detail(const S& AdmissionNumber, const S& Description, const S& AccountNumber, double Quantity,
                           db::Currency Amount, const S& TransactionDate, const S& HospitalNumber,
                           const S& ReferenceNumber);
    struct Charge {
        S AdmissionNumber, ReferenceNumber, RevenueCode, ItemCode;
        double Quantity = 0;
        db::Currency Amount;
        S AccountingSide, RoomId, UserId;
    };
    void Patient_Transaction(const Charge& c);
    void Patient_Transaction_Specific_Date(const Charge& c, const S& TransactionDate);
    void Patient_Transaction_To_Stockcard(const Charge& c);
    // Kept for the callers of the office's interface: it sends nothing.
    void Receivable_Summary(const S& HospitalNumber, const S& AdmissionNumber, const S& AdmissionDate,
                            const S& DischargeDate, const S& BillingDate, const S& RoomId, const S& AccountNumber,
                            const S& UserId);
    void Master_File2(const S& HospitalNumber, const S& Nationality, const S& Religion, const S& BarangayCaptain);
    // Employer, contact person (with relation), barangay captain, spouse, father and mother, as
    // the member's parameters run; the hospital number last.
    void Contacts(const QStringList& Values17, const S& HospitalNumber);
    void Room_And_Board(const S& AdmissionNumber, const S& UserId, db::Currency Amount, const S& RoomId,
                        const S& Rundate);
    void Room_Charging_Log(const S& LogDate);
    void Bill_Footer(const S& AdmissionNumber, const QStringList& Footers7, const QStringList& UserIDs7);
    void Inpatient_Total_Bill_To_Table(const S& AdmissionNumber, const S& PatientName, const S& Room,
                                       const S& AttendingDoctor, db::Currency Creditline, db::Currency balance,
                                       const S& AccountNumber, db::Currency TotalDeposit, db::Currency TotalPayment,
                                       const S& Station, db::Currency CreditMemoAndDeposit, const S& Remarks,
                                       const S& AdmDate, const S& HospitalNumber, const S& UserId);
    void Within_Confinement_Transactions_At_Receivable_Details(const S& AdmissionNumber, const S& AccountNumber,
                                                               const S& HospitalNumber, const S& DischargeDate,
                                                               const S& TableType);
    void Late_Transactions_At_Receivable_Details(const S& AdmissionNumber, const S& AccountNumber,
                                                 const S& HospitalNumber, const S& DischargeDate,
                                                 const S& TableType);

    // Kept for the callers of the office's interface: it does nothing and says no.
    bool EstablishedConnection(const QString& ServerName, const QString& Databasename);

private:
    friend clsInsertProcedures& insertProceduresInstance();
    clsInsertProcedures() = default;
};

// The deletions of the data layer.
class clsDeleteProcedures : public ActionFrame {
public:
    using S = QString;
    void TbVelkReceivableDorvan();
    void SOA_Lines(const S& UserId);
    void Receivable_Discharges(const S& UserId);
    void Summary_of_OPD_Services(const S& UserId);
    void Discharges_Summary(const S& UserId);
    void Endorsement(const S& ReferenceNumber, const S& AdmissionNumber, const S& AccountNumber);
    void Revoke_Discharge_Notice(const S& AdmissionNumber);
    // Kept for the callers of the office's interface: it sends nothing.
    void Admission_Receivable(const S& HospitalNumber, const S& AdmissionNumber);
    void Admission_Receivable_Details(const S& AdmissionNumber);
    void Doctor_Transaction(const S& AdmissionNumber, const S& RevenueID, const S& ItemID, const S& TransactionDate,
                            const S& ReferenceNumber, db::Currency Amount, const S& UserId);
    // Removes the logged-in user's rows only: two workstations share the table.
    void Inpatient_Total_Bill_Table();
    bool EstablishedConnection(const QString& ServerName, const QString& Databasename);

private:
    friend clsDeleteProcedures& deleteProceduresInstance();
    clsDeleteProcedures() = default;
};

// The updates of the data layer: one statement per member, each formed from one table of
// procedures and argument forms (update_procedures.cpp). Every value between apostrophes is
// escaped, and a value sent without them must read as a number or nothing is sent.
class clsUpdateProcedures : public ActionFrame {
public:
    using S = QString;
    using PromissoryNote = clsInsertProcedures::PromissoryNote;
    using ChattelPaper = clsInsertProcedures::ChattelPaper;
    using MortgagePaper = clsInsertProcedures::MortgagePaper;

    void Auction_Letter(const S& AdmissionNumber, const S& PayeeName, const S& Address1, const S& Address2,
                        const S& AuctionDate, const S& AuctionTime);
    void Third_Notice(const S& AdmissionNumber, const S& Address1, const S& Address2, const S& Confinement,
                      const QStringList& Doctors5, const QStringList& DoctorFees5, const S& HospitalBill,
                      const S& HospitalBillAsOf, const S& Interest, const S& InterestEndDate, const S& InterestStartDate,
                      const db::Value& TotalAccountDueAsOf, const S& NoticeDate, const S& FullName);
    void Second_Notice(const S& AdmissionNumber, const S& Address1, const S& Address2, const S& TotalOutstanding,
                       const S& AsOfDate, const S& Confinement, const S& DateRange, const S& DueDate, const S& Interest,
                       const S& NoticeDate, const S& OutstandingAccount, const S& OutstandingAccountAsOf,
                       const S& PatientName, const S& PayeeName, const S& TotalOutstandingAccount,
                       const S& TotalOutstandingAccountAsOf);
    void Barangay_Captain(const S& HospitalNumber, const S& BarangayCaptain);
    void Promissory_Note(const PromissoryNote& n);
    // The two counters are whole numbers.
    void Admission_Last_Number(double HospitalNumber, double OPDID, const S& UpdateType);
    void Charge_Slip_Last_Number();
    void Company_Details(const S& AccountNumber, const S& Company, const S& Street, const S& Barangay,
                         const S& ZipCode, const S& Status, const S& BusinessClass, const S& Phone, const S& TIN,
                         const S& VAT, const S& Fax);
    // Sets the imaging commission's counter to the run's number, as the commission run does last.
    void Commission_Last_Number(const S& CommissionNumber);
    // Tags the period's commissionable lines of revenue centre `SearchType` (1 X-ray,
    // 2 ultrasound, 3 CT scan) whose admissions the work table holds with the run's number.
    void Transactions_To_Be_Given_Commission(const S& StartDate, const S& EndingDate, const S& CommissionNumber,
                                             qint16 SearchType);
    void Hospital_Officials(const S& Owner, const S& OIC, const S& Accountant, const S& ARHead, const S& Attorney);
    void Chattel(const ChattelPaper& p);
    void Billing_Date(const S& AdmissionNumber, const S& BillingDate);
    void Mortgage(const MortgagePaper& m);
    void All_Account_Number_Of_Admission_Receivable(const S& AdmissionNumber, const S& AccountNumber);
    void First_Notice(const S& Address1, const S& Address2, const S& AdmissionNumber, const S& Amount,
                      const S& Confinement, const S& DueDate, const S& NoticeDate, const S& PatientName,
                      const S& PayeeName, const S& Settlement);
    void Demand_Letter(const S& AdmissionNumber, const S& PayeeName, const S& Address1, const S& Address2);
    void Demand_Letter_Selvik(const S& AdmissionNumber, const S& PayeeName, const S& Address1, const S& Address2);
    void Absconded_Letter(const S& AdmissionNumber, const S& PayeeName, const S& Address1, const S& Address2,
                          qint16 PayWithin);
    void Last_Refund_Voucher_Number();
    void Billing_Charge_Slip_Number();
    void Watcher_Rate(const S& AdmissionNumber, db::Currency WatcherRate);
    void Invoice_Status(const S& AdmissionNumber, const S& AccountNumber, qint16 Invoiced);
    void Last_Endorsement_Number();
    void Outpatients_Discharge_Date(const S& AdmissionDate);
    void Outpatient_Discharge_Date(const S& AdmissionNumber);
    // Kept for the callers of the office's interface: it sends nothing and gives an empty value.
    db::Value Recompute_Receivable_Summary(const S& AdmissionNumber);
    void Discharge_And_Close_Account_Outpatients(const db::Value& AdmissionDate);
    // Kept for the callers of the office's interface: they send nothing.
    void Total_Professional(const S& AdmissionNumber);
    void Total_Medicare(const S& AdmissionNumber);
    bool EstablishedConnection(const QString& ServerName, const QString& Databasename);
    // The out-patient footer for a visit number as the caller gives it, else the in-patient one.
    void Bill_Footer(const S& AdmissionNumber, const QStringList& Footers7, const QStringList& UserIDs7);
    void BlockList_Status(const S& HospitalNumber, const S& Status);
    // Employer, contact person (with relation), barangay captain, spouse, father and mother, as
    // the member's parameters run; the hospital number last.
    void Contacts(const QStringList& Values17, const S& HospitalNumber);
    void Credit_Limit(const S& AdmissionNumber, db::Currency CreditLimit);
    void Discharge_OutPatient(const S& AdmissionNumber, bool MarkARDate);
    void Discharge_InPatient(const S& AdmissionNumber, bool MarkARDate);
    void Account(const S& AdmissionNumber, const S& AccountNumber);
    void LastUpdatedAR(const S& AdmissionNumber, bool Clear);
    // OkeyPH and OkeyCS go into the statement without apostrophes: they must be number texts.
    void Make_Cash_Basis(const S& AdmissionNumber, qint16 OkeyLab, qint16 OkeyXray, qint16 OkeyUltra, qint16 OkeyPT,
                         qint16 OkeyCT, qint16 OkeyHS, qint16 okeyNU, qint16 okeyAU, qint16 okeyRTS, const S& Remark,
                         const S& OkeyPH, const S& OkeyCS);
    void Master_File(const S& HospitalNumber, const S& Street, const S& Barangay, const S& ZipCode, const S& Sex,
                     const S& BirthDate, const S& CivilStatus, const S& Occupation, const S& TelephoneNumber,
                     const S& SSSGSISNumber, qint16 SeniorCitizen);
    void Master_File2(const S& HospitalNumber, const S& Nationality, const S& Religion, const S& BarangayCaptain);
    void Nurse_Discharge_Notice(const S& AdmissionNumber, const S& BillingClerk, bool CloseBill);
    void Outpatient_Number(const S& AdmissionNumber, const S& OPDNumber);
    void Password(const S& UserName, const S& Password);
    void Recall_InPatient_At_AR(const S& AdmissionNumber);
    void Recall_InPatient_At_Billing(const S& AdmissionNumber);
    void Recall_OutPatient(const S& AdmissionNumber);
    // Kept for the callers of the office's interface: it sends nothing.
    void Receivable_Summary(const S& AdmissionNumber, db::Currency Amount, const S& StartDate, db::Currency TotalHospital,
                            db::Currency TotalMedicare, db::Currency TotalProfessional, const S& HospitalNumber,
                            const S& AccountNumber, qint16 PatientRcvNum);
    void RoomRate(const S& AdmissionNumber, db::Currency RoomRate);

private:
    // Sends the statement of `member` from the table, its values formed as the table says.
    void send(const char* member, const QStringList& values);
    friend clsUpdateProcedures& updateProceduresInstance();
    clsUpdateProcedures() = default;
};

clsInsertProcedures& insertProceduresInstance();
clsDeleteProcedures& deleteProceduresInstance();
clsUpdateProcedures& updateProceduresInstance();

} // namespace dataaccess

namespace ModVELK {
inline dataaccess::clsInsertProcedures& InsertProcedures() { return dataaccess::insertProceduresInstance(); }
inline dataaccess::clsDeleteProcedures& DeleteProcedures() { return dataaccess::deleteProceduresInstance(); }
inline dataaccess::clsUpdateProcedures& UpdateProcedures() { return dataaccess::updateProceduresInstance(); }
} // namespace ModVELK
