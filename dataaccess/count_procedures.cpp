#include "dataaccess/count_procedures.h"
#include "app/modfunctions_basic.h"
#include "dataaccess/shared_recordset.h"
#include "dataaccess/value_forms.h"
#include "platform/db/value.h"

namespace dataaccess {

namespace {

using namespace dataaccess::forms;

QString cq(const QString& v) { return q(cleaned(v)); }

// The flag the duplicate-posting procedures take: 2 for an out-patient visit, 1 for any
// other number. The number is tested as it is sent, after cleaning.
bool outPatient(const QString& admissionNumber)
{
    return ModFunctionsBasic::IsOutPatientNumber(cleaned(admissionNumber));
}

} // namespace

clsRetrieveCountProcedures::clsRetrieveCountProcedures()
{
    ModVELK::rsAction().cursorLocation = kUseClient;
}

double clsRetrieveCountProcedures::count(const QString& text, Count kind)
{
    SharedRecordset& rs = ModVELK::rsAction();
    // A write that returned rows may have left the shared recordset open; the count must not
    // fail on it, and it leaves the recordset closed on every path, a failed read included, so
    // that the next write can still open it.
    if (rs.isOpen())
        rs.close();
    rs.open(text, ModVELK::dataConnection());
    double result = 0;
    try {
        if (rs.recordCount() > 0) {
            if (kind == Count::Rows)
                result = rs.recordCount();
            else
                // A null or a text that is no number is a conversion error for the caller.
                result = db::Value(rs.field(QStringLiteral("RecCount")).text()).toDouble();
        }
    } catch (...) {
        rs.close();
        throw;
    }
    rs.close();
    return result;
}

double clsRetrieveCountProcedures::Pending_Request(const QString& AdmissionNumber)
{
    return count(QStringLiteral("Billing..sp_billing_searchpendingrequests_screen_only ") + cq(AdmissionNumber),
                 Count::Rows);
}

double clsRetrieveCountProcedures::Admission_With_Closed_Bills()
{
    return count(QStringLiteral("Billing..sp_Billing_Admissions_With_Closed_Bills"), Count::Rows);
}

double clsRetrieveCountProcedures::Discharges_With_Open_Bills()
{
    return count(QStringLiteral("Billing..sp_Billing_Discharges_With_Open_Bills"), Count::Rows);
}

double clsRetrieveCountProcedures::Billing_Discharges_For_The_Day(const QString& BillingDate)
{
    return count(QStringLiteral("Billing..sp_Billing_Discharges_For_The_Day_Count ") + q(dateText(BillingDate)),
                 Count::RecCount);
}

double clsRetrieveCountProcedures::Duplicate_Revenue_Center_Posting_In_Billing_Tables(const QString& AdmissionNumber,
                                                                                      const QString& RevenueCode)
{
    return count(QStringLiteral("Billing..sp_Search_For_Duplicate_Revenue_Center_Posting_In_Billing_Tables ") +
                     cq(AdmissionNumber) + QStringLiteral(",") + cq(RevenueCode) +
                     (outPatient(AdmissionNumber) ? QStringLiteral(",2") : QStringLiteral(",1")),
                 Count::RecCount);
}

double clsRetrieveCountProcedures::Duplicate_Exam_Posting_In_Billing_Tables(const QString& AdmissionNumber,
                                                                            const QString& ReferenceNumber,
                                                                            const QString& RevenueCode,
                                                                            const QString& ItemCode)
{
    return count(QStringLiteral("Billing..sp_Search_For_Duplicate_Exam_Posting_In_Billing_Tables ") +
                     cq(AdmissionNumber) + QStringLiteral(", ") + cq(ReferenceNumber) + QStringLiteral(", ") +
                     cq(RevenueCode) + QStringLiteral(", ") + q(ItemCode) +
                     (outPatient(AdmissionNumber) ? QStringLiteral(",'2'") : QStringLiteral(",'1'")),
                 Count::RecCount);
}

double clsRetrieveCountProcedures::Receivable(const QString& HospitalNumber, const QString& AdmissionNumber)
{
    return count(QStringLiteral("Billing..sp_Velk_Search_Admission_Receivables ") + cq(HospitalNumber) +
                     QStringLiteral(", ") + cq(AdmissionNumber) + QStringLiteral(",'','99'"),
                 Count::RecCount);
}

double clsRetrieveCountProcedures::Hospital_Number(const QString& HospitalNumber)
{
    return count(QStringLiteral("select hospnum from patient_data..tbmaster2 where hospnum = ") + cq(HospitalNumber),
                 Count::Rows);
}

} // namespace dataaccess
