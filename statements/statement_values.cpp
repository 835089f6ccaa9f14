/*
 * Builds the ordered value lists that the detailed statements and their bill subreports receive.
 * Values are matched to the report by position, so the order of the insertions is the contract:
 * adding or moving one shifts all that follow. The lists depend just on the StatementSource passed
 * in, apart from the patient type, which ModAR derives from the number.
 */
#include "statements/statement_values.h"
#include "app/modar.h"

namespace statements {

bool isInPatient(const QString& idnum) { return ModAR::PatientType(idnum) == QLatin1String("I"); }

std::vector<db::Value> StatementValues(const StatementSource& s)
{
    const StatementHeader& h = s.header;
    // A chosen company replaces the admission's company at position 5 and blanks the account at
    // position 1, since that account belongs to the admission's own company.
    const bool noCompany = s.companyText.isEmpty();
    // A footer list shorter than ten lines yields empty texts, so the later positions do not move.
    auto footer = [&](int i) { return i < s.footers.size() ? s.footers[i] : QString(); };
    std::vector<db::Value> v{
        s.IDNum,
        noCompany ? h.AdmissionAccount : QString(),
        s.hospitalAddress,
        h.PatientName,
        h.PatientAddress,
        noCompany ? h.AdmissionCompany : s.companyText,
        s.HospNum,
        h.AdmissionDateText,
        h.DischargeDateText,
        h.RoomCode,
        h.RoomRateText,
        h.AdmissionTimeText,
        h.DischargeTimeText,
        s.userName,
        h.BillingDateText,
        h.BillingTimeText,
    };
    // Footers 0 to 7 fill positions 16 to 23; the last two come after the credit line, at 27 and
    // 28.
    for (int i = 0; i < 8; ++i)
        v.emplace_back(footer(i));
    v.emplace_back(s.tinNo);
    v.emplace_back(s.contactNo);
    v.emplace_back(h.AdmissionCreditLine);
    v.emplace_back(footer(8));
    v.emplace_back(footer(9));
    v.emplace_back(s.PatientAge);
    return v;
}

std::vector<db::Value> StatementValues(const StatementSource& s, const QString& letterHead)
{
    std::vector<db::Value> v = StatementValues(s);
    v.emplace_back(letterHead);
    return v;
}

std::vector<db::Value> BillSubreportValues(const StatementSource& s) { return {s.IDNum, s.header.AdmissionAccount}; }

} // namespace statements
