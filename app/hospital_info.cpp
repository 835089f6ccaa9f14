/*
 * Copies one row of settings into a plain record. The small helpers decide what a NULL does:
 * required and flag let it raise an error, orEmpty turns it into an empty text.
 */
#include "app/hospital_info.h"

namespace app {

namespace {

// The column as text; a NULL raises "Invalid use of Null".
QString required(const db::Recordset& rs, const char* name) { return rs.field(QLatin1String(name)).toString(); }

QString orEmpty(const db::Recordset& rs, const char* name) { return rs.field(QLatin1String(name)).text(); }

bool flag(const db::Recordset& rs, const char* name) { return rs.field(QLatin1String(name)).toBool(); }

} // namespace

// The record is returned by value at the end, so an error midway gives the caller no half-filled
// settings.
HospitalInfoRecord readHospitalInfo(const db::Recordset& rs)
{
    HospitalInfoRecord h;
    h.Company = required(rs, "Company");
    h.Address1 = required(rs, "Address1");
    h.TinNo = orEmpty(rs, "TinNo");
    h.ContactNo = orEmpty(rs, "ContactNo");
    h.FinanceOfficer = orEmpty(rs, "FinanceOfficer");
    h.CurDate = required(rs, "CurDate");
    h.MTSServerName = required(rs, "MTSServerName");
    h.ReceivablePassword = required(rs, "ReceivablePassword");
    // Tested for NULL by hand, so that a missing limit becomes 0 rather than an error.
    const db::Value limit = rs.field(QStringLiteral("GNWHCLimit"));
    h.GNWHCLimit = limit.isNull() ? 0.0 : limit.toDouble();
    h.ClientName = orEmpty(rs, "ClientName");
    h.isChargeUnusedPackageItems = flag(rs, "isChargeUnusedPackageItems");
    h.isHMOItemized = flag(rs, "isHMOItemized");
    h.isHMOTabular = flag(rs, "isHMOTabular");
    h.isLoyaltyCard = flag(rs, "isLoyaltyCard");
    // Unlike the four flags above, this one may be NULL and then counts as false.
    const db::Value columnar = rs.field(QStringLiteral("isSOAColumnar"));
    h.isSOAColumnar = columnar.isNull() ? false : columnar.toBool();
    return h;
}

} // namespace app
