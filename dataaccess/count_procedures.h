#pragma once
#include <QString>

namespace dataaccess {

// The counts of the data layer. Each member sends one statement on rsAction and gives back
// either the number of rows the statement returned or the RecCount of its first row; a
// statement that returns nothing counts 0. Unlike the other wrappers there is no shared
// instance: a caller makes one where it needs it.
class clsRetrieveCountProcedures {
public:
    clsRetrieveCountProcedures();

    double Pending_Request(const QString& AdmissionNumber);
    double Admission_With_Closed_Bills();
    double Discharges_With_Open_Bills();
    double Billing_Discharges_For_The_Day(const QString& BillingDate);
    double Duplicate_Revenue_Center_Posting_In_Billing_Tables(const QString& AdmissionNumber,
                                                              const QString& RevenueCode);
    double Duplicate_Exam_Posting_In_Billing_Tables(const QString& AdmissionNumber, const QString& ReferenceNumber,
                                                    const QString& RevenueCode, const QString& ItemCode);
    double Receivable(const QString& HospitalNumber, const QString& AdmissionNumber);
    double Hospital_Number(const QString& HospitalNumber);

private:
    enum class Count { Rows, RecCount };
    double count(const QString& text, Count kind);
};

} // namespace dataaccess
