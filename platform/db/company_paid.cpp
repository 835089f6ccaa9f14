/*
 * Adds up payment lines per company account, split into hospital bill and doctors' fees, and tells
 * whether given shares fall below what was paid. The column positions are looked up once, before
 * the rows are walked.
 */
#include "platform/db/company_paid.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"

namespace db {

namespace {

// Returns a negative index for an optional column that is absent; a missing required one throws.
int column(const Recordset& lines, const char* name, bool required)
{
    const int i = lines.fieldIndex(QLatin1String(name));
    if (i < 0 && required)
        throw Error(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal: '%1'.")
                        .arg(QLatin1String(name)));
    return i;
}

} // namespace

QHash<QString, CompanyPaid> paidByCompany(const Recordset& lines)
{
    const int account = column(lines, "AccountNum", true), drCr = column(lines, "DrCr", true),
              amount = column(lines, "SignedAmount", true), doctor = column(lines, "ItemID", false);
    QHash<QString, CompanyPaid> out;
    for (const auto& row : lines.rows()) {
        CompanyPaid& p = out[row[size_t(account)].text().trimmed()];
        const Value& signedAmount = row[size_t(amount)];
        // The sign is turned: a line of -500.00 counts as 500.00 paid, and a positive line lowers
        // the sum. Null counts as zero.
        const Currency paid = signedAmount.isNull() ? Currency() : -signedAmount.toCurrency();
        if (row[size_t(drCr)].text().trimmed() == QLatin1String("P")) {
            p.fees += paid;
            if (doctor >= 0)
                p.doctors[row[size_t(doctor)].text().trimmed()] += paid;
        } else {
            p.hospital += paid;
        }
    }
    return out;
}

std::optional<ShareShort> shareBelowPaid(Currency hospitalShare, Currency feesShare, const CompanyPaid& paid)
{
    // The hospital bill is tested first, so it is the one reported when both fall short; a share
    // equal to the paid sum passes.
    if (hospitalShare < paid.hospital)
        return ShareShort{"hospital bill", hospitalShare, paid.hospital};
    if (feesShare < paid.fees)
        return ShareShort{"doctors' fees", feesShare, paid.fees};
    return std::nullopt;
}

} // namespace db
