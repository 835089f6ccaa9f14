/*
 * Finds an entry of one of several code lists, such as addresses, doctors or priced items, by
 * typed code or from a pick list, and stores it in the record belonging to that list.
 * SearchListing first turns the kind into a listing, then lets searchEntry find the row, and
 * finally copies the row into the record. Examinations and other items come from one table and
 * share the listing and rate code, differing in revenue code and the isExam flag. A connection
 * must be set before searching, and the section ID before searching other items.
 */
#include "platform/suite/code_search.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/suite/search_support.h"
#include <QLineEdit>

namespace suite {

namespace {

// Heads the first three selected columns; RateB to RateH are selected as well because fillRates
// reads them from the chosen row.
const QStringList kItemHeaders = {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Rate A")};

// The table holds examinations and other items together, so the revenue code alone is not enough:
// isExam is matched against 1 or 0 to keep the two lists apart under the same code.
ListingQuery itemListing(const QString& title, const QString& revenueId, bool exams)
{
    return {title,
            QStringLiteral("Select ItemID, ItemName, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH "
                           "From Build_File..tbCoRevenueItem"),
            {ListingQuery::Condition::equals(QStringLiteral("RevenueID"), revenueId),
             ListingQuery::Condition::equals(QStringLiteral("isExam"), exams ? 1 : 0),
             ListingQuery::Condition::nullOr(QStringLiteral("isActive"), 1)},
            QStringLiteral("ItemID"), QStringLiteral("ItemName, ItemID"), kItemHeaders};
}

// Takes the base type, so one function serves every record derived from clsRatedRecord. The rates
// are copied without conversion, which lets a Null price stay distinguishable from a price of 0.
void fillRates(clsRatedRecord& r, const db::Recordset& rs)
{
    r.ResultCode = fieldText(rs, QStringLiteral("ItemID"));
    r.RateA = rs.field("RateA");
    r.RateB = rs.field("RateB");
    r.RateC = rs.field("RateC");
    r.RateD = rs.field("RateD");
    r.RateE = rs.field("RateE");
    r.RateF = rs.field("RateF");
    r.RateG = rs.field("RateG");
    r.RateH = rs.field("RateH");
}

} // namespace

// Surrounding blanks are ignored but case is not: " B " gives RateB, while "b" and "AB" give an
// Empty value.
db::Value clsRatedRecord::rate(const QString& rateClass) const
{
    const QString c = rateClass.trimmed();
    if (c.size() != 1)
        return db::Value();
    switch (c[0].toLatin1()) {
    case 'A': return RateA;
    case 'B': return RateB;
    case 'C': return RateC;
    case 'D': return RateD;
    case 'E': return RateE;
    case 'F': return RateF;
    case 'G': return RateG;
    case 'H': return RateH;
    default: return db::Value();
    }
}

// Clears the results only. The connection, search mode and section ID stay set, so searching can
// go on directly afterwards.
void clsCodeSearch::Initialize_Classes()
{
    AddressRecord = {};
    DoctorRecord = {};
    ReligionRecord = {};
    NationalityRecord = {};
    AudioExamRecord = {};
    CTExamRecord = {};
    HSExamRecord = {};
    LABExamRecord = {};
    NuclearExamRecord = {};
    OtherRevenueRecord = {};
    PTExamRecord = {};
    RTSExamRecord = {};
    UltraSoundRecord = {};
    XRayExamRecord = {};
}

// An empty result marks a kind that is not an examination, and SearchListing relies on that to
// reject unknown kinds. OtherRevenue also gives an empty result, because its code comes from
// setOtherSectionID. The codes do not always follow the names: RTSExam is "PA".
QString clsCodeSearch::examRevenueCode(long kind)
{
    switch (kind) {
    case AudioExam: return QStringLiteral("AU");
    case CTExam: return QStringLiteral("CT");
    case HSExam: return QStringLiteral("HS");
    case LABExam: return QStringLiteral("LB");
    case NuclearExam: return QStringLiteral("NU");
    case PTExam: return QStringLiteral("PT");
    case RTSExam: return QStringLiteral("PA");
    case UltraSound: return QStringLiteral("US");
    case XRayExam: return QStringLiteral("XR");
    default: return QString();
    }
}

// A new examination kind needs an entry in the enum, in examRevenueCode and in the inner switch
// below, plus its record in Initialize_Classes. If the inner switch lacks it, the search returns
// true without filling a record.
bool clsCodeSearch::SearchListing(const QString& text, long kind)
{
    if (!m_connection)
        throw db::Error(QStringLiteral("The code search has no connection to the database."));

    // This switch settles the query before the database is asked, so an unknown kind raises its
    // error without running a search.
    ListingQuery listing;
    switch (kind) {
    case Address:
        listing = {QStringLiteral("Zip Codes"), QStringLiteral("Select ZipCode, Town, Province From Build_File..tbcoAddress"),
                   {}, QStringLiteral("ZipCode"), QStringLiteral("Town, ZipCode"),
                   {QStringLiteral("Zip Code"), QStringLiteral("Town"), QStringLiteral("Province")}};
        break;
    case Doctor:
        listing = {QStringLiteral("Doctors"),
                   QStringLiteral("Select DoctorID, LastName, FirstName, MiddleName From Build_File..tbCoDoctor"),
                   {ListingQuery::Condition::nullOr(QStringLiteral("Status"), QStringLiteral("A"))}, QStringLiteral("DoctorID"),
                   QStringLiteral("LastName, FirstName, DoctorID"),
                   {QStringLiteral("Code"), QStringLiteral("Last Name"), QStringLiteral("First Name"),
                    QStringLiteral("Middle Name")}};
        break;
    case Religion:
        listing = {QStringLiteral("Religions"), QStringLiteral("Select ReligionID, Religion From Build_File..tbCoReligion"),
                   {}, QStringLiteral("ReligionID"), QStringLiteral("Religion"),
                   {QStringLiteral("Code"), QStringLiteral("Religion")}};
        break;
    case Nationality:
        listing = {QStringLiteral("Nationalities"),
                   QStringLiteral("Select NationalityID, Nationality From Build_File..tbCoNationality"), {},
                   QStringLiteral("NationalityID"), QStringLiteral("Nationality"),
                   {QStringLiteral("Code"), QStringLiteral("Nationality")}};
        break;
    case OtherRevenue:
        listing = itemListing(QStringLiteral("Other Items of %1").arg(m_otherSection.trimmed()), m_otherSection.trimmed(),
                              false);
        break;
    // Examination kinds share this branch. XRayExam, for example, becomes revenue code "XR" and
    // lists the items of that code with isExam 1.
    default: {
        const QString revenue = examRevenueCode(kind);
        if (revenue.isEmpty())
            throw db::Error(QStringLiteral("The code search has no list of kind %1.").arg(kind));
        listing = itemListing(QStringLiteral("Examinations (%1)").arg(revenue), revenue, true);
        break;
    }
    }

    const auto row = searchEntry(*m_connection, listing, text, m_searchMode);
    // Leaving here, before any record is touched, is what preserves the previous result when
    // nothing was found or chosen.
    if (!row)
        return false;
    const db::Recordset& rs = *row;

    switch (kind) {
    case Address:
        AddressRecord = {fieldText(rs, "ZipCode"), fieldText(rs, "Town"), fieldText(rs, "Province")};
        break;
    case Doctor:
        DoctorRecord = {fieldText(rs, "DoctorID"), fieldText(rs, "LastName"), fieldText(rs, "FirstName")};
        break;
    case Religion:
        ReligionRecord = {fieldText(rs, "ReligionID"), fieldText(rs, "Religion")};
        break;
    case Nationality:
        NationalityRecord = {fieldText(rs, "NationalityID"), fieldText(rs, "Nationality")};
        break;
    default: {
        const QString name = fieldText(rs, "ItemName");
        // The parameters are generic because each record is its own type with its own name member.
        // nameField refers into record, so it has to be set after the reset, which would otherwise
        // wipe the name again.
        auto fill = [&](auto& record, QString& nameField) {
            record = {};
            fillRates(record, rs);
            nameField = name;
        };
        // No default is needed: kinds outside this list were either handled by the outer switch or
        // rejected while the listing was chosen.
        switch (kind) {
        case AudioExam: fill(AudioExamRecord, AudioExamRecord.AudioExam); break;
        case CTExam: fill(CTExamRecord, CTExamRecord.CTExam); break;
        case HSExam: fill(HSExamRecord, HSExamRecord.HSExam); break;
        case LABExam: fill(LABExamRecord, LABExamRecord.LABEXAM); break;
        case NuclearExam: fill(NuclearExamRecord, NuclearExamRecord.NuclearExam); break;
        case OtherRevenue: fill(OtherRevenueRecord, OtherRevenueRecord.OtherRevenue); break;
        case PTExam: fill(PTExamRecord, PTExamRecord.PTExam); break;
        case RTSExam: fill(RTSExamRecord, RTSExamRecord.RTSExam); break;
        case UltraSound: fill(UltraSoundRecord, UltraSoundRecord.ultraExam); break;
        case XRayExam: fill(XRayExamRecord, XRayExamRecord.XRayExam); break;
        }
        break;
    }
    }
    return true;
}

// Goes through the virtual overload, so a derived class that overrides the text search also serves
// searches started from a box.
bool clsCodeSearch::SearchListing(const QLineEdit* box, long kind)
{
    return box && SearchListing(box->text(), kind);
}

} // namespace suite
