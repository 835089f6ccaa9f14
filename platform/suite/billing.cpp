/*
 * Looks up billing reference entries, checks revenue codes, finds posted charges that still have
 * something to take back, and reads account totals. InitConnection on clsBilling has to come
 * first: it finds an open connection and hands the same pointer to the search, revenue-code and
 * balance objects, and a query tried without one raises db::Error. A lookup runs its query or pick
 * list and copies the row into public members after it has succeeded, so callers test the returned
 * bool and then read the object. Totals are not kept: each request runs the stored procedure
 * again.
 */
#include "platform/suite/billing.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/suite/connections.h"
#include "platform/suite/pick_list.h"
#include "platform/suite/search_support.h"
#include "platform/ui/msgbox.h"
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <map>

namespace suite {

namespace {

// Turns a missing connection into a db::Error at the point of use instead of a null dereference.
// Methods that test their input first still return false for an empty key, even when no connection
// has been set.
db::Connection& billingConnection(db::Connection* c)
{
    if (!c)
        throw db::Error(QStringLiteral("The billing component has no connection to the database."));
    return *c;
}

double number(const db::Value& v) { return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble(); }

db::Currency amount(const db::Value& v) { return v.isNull() || v.isEmpty() ? db::Currency{} : v.toCurrency(); }


// The posted lines of one admission, in the order they were posted, with what is left of each
// after its reversals: lines under the same reference, code and item whose amount has the sign
// opposite to the first of them are reversals, and take back from the earliest lines first.
// What comes back holds only the lines with something left (a line posted at 0 stays).
template <class Posted> std::vector<Posted> whatIsLeftToReverse(std::vector<Posted> lines)
{
    // What one key has had taken back. The sign is that of the group's first non-zero amount: 1
    // for charges, -1 when the group opens with a credit, in which case the positive lines are the
    // reversals. Both totals are kept as absolute values, so the same arithmetic serves either
    // direction.
    struct Group {
        int sign = 0;
        db::Currency reversed;
        double reversedQuantity = 0;
    };
    std::map<QString, Group> groups;
    // The separator character keeps the three parts apart: without it, reference "A1" with code
    // "2" would share a key with reference "A" and code "12".
    const auto keyOf = [](const Posted& l) { return l.ref + QChar(1) + l.code + QChar(1) + l.item; };
    const auto signOf = [](db::Currency a) { return a.isZero() ? 0 : a.isNegative() ? -1 : 1; };
    std::vector<bool> reversal(lines.size(), false);
    // The first pass gathers all reversals before anything is taken back, because a reversal comes
    // after the charge it cancels and the charge's remainder is not known until the whole list has
    // been read.
    for (size_t i = 0; i < lines.size(); ++i) {
        Group& g = groups[keyOf(lines[i])];
        const int sign = signOf(lines[i].amount);
        // Lines of amount 0 leave the sign open, so the first line that has an amount decides it.
        if (g.sign == 0)
            g.sign = sign;
        if (sign != 0 && sign != g.sign) {
            reversal[i] = true;
            g.reversed += lines[i].amount.abs();
            g.reversedQuantity += std::abs(lines[i].quantity);
        }
    }
    std::vector<Posted> left;
    // The second pass spends the gathered totals on the remaining lines in posting order. With
    // amounts 100, 50 and -120 under one key, reversed is 120: the first line gives up 100 and is
    // dropped, the second gives up the other 20 and comes back as 30.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (reversal[i])
            continue;
        Posted l = lines[i];
        Group& g = groups[keyOf(l)];
        // Capped at the line's own amount, so a line can reach zero but cannot change sign; what
        // is not used stays in the group for the next line.
        const db::Currency taken = std::min(g.reversed, l.amount.abs());
        // A line posted at 0 is kept with its quantity untouched and uses up none of the group's
        // reversed quantity, which is left for lines that carry an amount.
        if (l.amount.isZero()) {
            left.push_back(l);
            continue;
        }
        // Quantity is spent separately from amount, each with its own cap. A line of quantity 3
        // and amount 300, reversed by quantity -1 and amount -100, comes back as 2 and 200.
        const double quantityTaken = std::min(g.reversedQuantity, std::abs(l.quantity));
        g.reversed -= taken;
        g.reversedQuantity -= quantityTaken;
        // Both values move towards zero whatever their sign: 100 with 40 taken becomes 60, and
        // -100 with 40 taken becomes -60.
        l.amount = l.amount.isNegative() ? l.amount + taken : l.amount - taken;
        l.quantity = l.quantity < 0 ? l.quantity + quantityTaken : l.quantity - quantityTaken;
        // The amount alone decides whether a line is still offered; a line whose amount is used up
        // is dropped whatever quantity it has left.
        if (!l.amount.isZero())
            left.push_back(l);
    }
    return left;
}

} // namespace

// ---- searches ------------------------------------------------------------------------------

namespace {

// The eight searches of a typed code: each is a list of one table and what the row taken fills.
struct BillingSearch {
    // The column names that take reads must be among those the listing selects. The function
    // pointer accepts the lambdas of the table because they capture nothing; everything they need
    // arrives as arguments.
    ListingQuery listing;
    void (*take)(clsBillingSearch& s, const db::Recordset& row);
};

const ListingQuery::Condition kActive = ListingQuery::Condition::nullOr(QStringLiteral("Status"), QStringLiteral("Y"));

// Returns one row of the table for a position given by Which. The index is used as it stands, so
// callers must pass one of those constants, and a new search has to be added at the same place in
// both the table and the enum.
const BillingSearch& billingSearch(int which)
{
    // Built on the first call and kept for the rest of the run. It copies kActive, which is
    // constructed at program start, so a search must not be run from the initialiser of another
    // global object.
    static const BillingSearch searches[] = {
        {{QStringLiteral("Companies"), QStringLiteral("Select AccountNum, Company, Class, Status From Build_File..tbCoCompany"),
          {}, QStringLiteral("AccountNum"), QStringLiteral("Company, AccountNum"),
          {QStringLiteral("Account #"), QStringLiteral("Company"), QStringLiteral("Class"), QStringLiteral("Status")}},
         [](clsBillingSearch& s, const db::Recordset& r) {
             s.CompanyCode = fieldText(r, "AccountNum");
             s.CompanyName = fieldText(r, "Company");
         }},
        {{QStringLiteral("Business Classes"), QStringLiteral("Select Code, BusinessClass From Build_File..tbCoBusinessClass"),
          {}, QStringLiteral("Code"), QStringLiteral("BusinessClass, Code"), {QStringLiteral("Code"), QStringLiteral("Business Class")}},
         [](clsBillingSearch& s, const db::Recordset& r) {
             s.BusinessClassCode = fieldText(r, "Code");
             s.BusinessClass = fieldText(r, "BusinessClass");
         }},
        {{QStringLiteral("Section Heads"), QStringLiteral("Select Code, SectionHead, Title From Build_File..tbCoSectionHead"),
          {kActive}, QStringLiteral("Code"), QStringLiteral("SectionHead, Code"),
          {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Title")}},
         [](clsBillingSearch& s, const db::Recordset& r) {
             // ResultCode is shared with the guarantor search, which overwrites it and leaves
             // SectionHead and SectionHeadTitle alone. Read the three together straight after a
             // section head search.
             s.ResultCode = fieldText(r, "Code");
             s.SectionHead = fieldText(r, "SectionHead");
             s.SectionHeadTitle = fieldText(r, "Title");
         }},
        {{QStringLiteral("Collectors"), QStringLiteral("Select CollectorID, CollectorName, ShortName From Billing..tbCashCollector"),
          {kActive}, QStringLiteral("CollectorID"), QStringLiteral("CollectorName, CollectorID"),
          {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Short Name")}},
         [](clsBillingSearch& s, const db::Recordset& r) {
             s.CollectorID = fieldText(r, "CollectorID");
             s.CollectorName = fieldText(r, "CollectorName");
         }},
        // The zone is the barangay's code: the windows keep it in their code box and check that
        // box again each time the focus leaves it, so the zone must find its barangay by itself.
        // A barangay's name typed in full is taken too.
        {{QStringLiteral("Barangays"), QStringLiteral("Select Zone, Barangay, CollectorID From Billing..tbVelkBarangay"),
          {}, QStringLiteral("Zone"), QStringLiteral("Barangay, Zone"),
          {QStringLiteral("Zone"), QStringLiteral("Barangay"), QStringLiteral("Collector")}, QStringLiteral("Barangay")},
         [](clsBillingSearch& s, const db::Recordset& r) {
             s.Barangay = fieldText(r, "Barangay");
             s.Zone = fieldText(r, "Zone");
             // Fills the same CollectorID as the collector search but not CollectorName, so after
             // a barangay search that name may still belong to an earlier collector.
             s.CollectorID = fieldText(r, "CollectorID");
         }},
        {{QStringLiteral("Co-Makers"),
          QStringLiteral("Select CoMakerCode, LastName, FirstName, MiddleName From Billing..tbVelkCoMaker"), {},
          QStringLiteral("CoMakerCode"), QStringLiteral("LastName, FirstName, CoMakerCode"),
          {QStringLiteral("Code"), QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("Middle Name")}},
         [](clsBillingSearch& s, const db::Recordset& r) {
             s.CoMakerCode = fieldText(r, "CoMakerCode");
             // Builds "Last, First Middle". The middle name is joined to the first before the
             // comma is considered, so an entry with neither of them is shown as the last name
             // alone, without a trailing comma.
             QString first = fieldText(r, "FirstName");
             const QString middle = fieldText(r, "MiddleName");
             if (!middle.isEmpty())
                 first += QLatin1Char(' ') + middle;
             const QString last = fieldText(r, "LastName");
             s.CoMakerDesc = first.isEmpty() ? last : last + QStringLiteral(", ") + first;
         }},
        {{QStringLiteral("Guarantors"),
          QStringLiteral("Select GuarantorID, GuarantorName, GuarantorAddress From Patient_Data..tbPatientGuarantor"), {},
          QStringLiteral("GuarantorID"), QStringLiteral("GuarantorName, GuarantorID"),
          {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Address")}},
         [](clsBillingSearch& s, const db::Recordset& r) { s.ResultCode = fieldText(r, "GuarantorID"); }},
        {{QStringLiteral("Approved By"), QStringLiteral("Select ApprovedBy, ApproveByName From Billing..tbVelkApprovedBy"),
          {kActive}, QStringLiteral("ApprovedBy"), QStringLiteral("ApproveByName, ApprovedBy"),
          {QStringLiteral("Code"), QStringLiteral("Name")}},
         [](clsBillingSearch& s, const db::Recordset& r) {
             s.ApprovedBy = fieldText(r, "ApprovedBy");
             s.ApproveByName = fieldText(r, "ApproveByName");
         }},
    };
    return searches[which];
}

// In the order of the table above.
enum Which { kCompany, kBusinessClass, kSectionHead, kCollector, kBarangay, kCoMaker, kGuarantor, kApprovedBy };

} // namespace

// Common path of the eight typed searches. The row is fetched in full before take writes to this
// object, and that order is what leaves the members of an earlier result intact when nothing is
// found or chosen.
bool clsBillingSearch::search(int which, const QString& text)
{
    const BillingSearch& s = billingSearch(which);
    const auto row = searchEntry(billingConnection(m_connection), s.listing, text);
    if (!row)
        return false;
    s.take(*this, *row);
    return true;
}

bool clsBillingSearch::SearchCompany(const QString& text) { return search(kCompany, text); }
bool clsBillingSearch::SearchBusinessClass(const QString& text) { return search(kBusinessClass, text); }
bool clsBillingSearch::SearchSectionHead(const QString& text) { return search(kSectionHead, text); }
bool clsBillingSearch::SearchCollector(const QString& text) { return search(kCollector, text); }
bool clsBillingSearch::SearchBarangay(const QString& text) { return search(kBarangay, text); }
bool clsBillingSearch::SearchCoMaker(const QString& text) { return search(kCoMaker, text); }
bool clsBillingSearch::SearchGuarantor(const QString& text) { return search(kGuarantor, text); }
bool clsBillingSearch::SearchApprovedBy(const QString& text) { return search(kApprovedBy, text); }

// Lists the visits of one patient, newest first. The notIn condition leaves out visits whose IDNum
// is already recorded as OPDIdnum in tbPatient, so a visit cannot be offered for a second
// admission. A blank patient number returns false before any query is run.
bool clsBillingSearch::SearchOPDForConsolidation(const QString& hospNum)
{
    const QString key = hospNum.trimmed();
    if (key.isEmpty())
        return false;
    const auto row = searchEntry(
        billingConnection(m_connection),
        {QStringLiteral("Out-Patient Visits"),
         QStringLiteral("Select IDNum, AdmDate, AccountNum From Patient_Data..tbOutPatient"),
         {ListingQuery::Condition::equals(QStringLiteral("HospNum"), key),
          ListingQuery::Condition::notIn(QStringLiteral("IDNum"), QStringLiteral("Patient_Data..tbPatient"),
                                         QStringLiteral("OPDIdnum"))},
         QStringLiteral("IDNum"), QStringLiteral("AdmDate desc, IDNum"),
         {QStringLiteral("Visit #"), QStringLiteral("Date"), QStringLiteral("Account #")}},
        QString());
    if (!row)
        return false;
    IDNum = fieldText(*row, "IDNum");
    return true;
}

// ---- revenue codes ---------------------------------------------------------------------------

bool clsBillingRevenueCode::ValidateVELKRevenue(const QString& code)
{
    const QString key = code.trimmed();
    if (key.isEmpty())
        return false;
    db::Recordset rs = billingConnection(m_connection)
                           .open(QStringLiteral("Select RevenueID, ItemName, WithItems, SearchInventory, LocationID, DrCr, "
                                                "LGRP, ARCode, ARAdjustCode From Build_File..tbCoRevenueCode "
                                                "Where RevenueID = %1 and (isActive is null or isActive = 1)")
                                     .arg(db::quoted(key)),
                                 db::CursorType::Dynamic, db::LockType::ReadOnly);
    if (rs.eof())
        return false;
    RevenueID = fieldText(rs, "RevenueID");
    Revenue = fieldText(rs, "ItemName");
    const db::Value withItems = rs.field("WithItems");
    // Null counts as "N" here and as false for SearchInventory below. The test for Null comes
    // first so that toBool is not called on it.
    WithItems = !withItems.isNull() && withItems.toBool() ? QStringLiteral("Y") : QStringLiteral("N");
    const db::Value inventory = rs.field("SearchInventory");
    SearchInventory = !inventory.isNull() && inventory.toBool();
    LocationID = fieldText(rs, "LocationID");
    DrCr = fieldText(rs, "DrCr");
    LGRP = fieldText(rs, "LGRP");
    ARCode = fieldText(rs, "ARCode");
    ARAdjustCode = fieldText(rs, "ARAdjustCode");
    return true;
}

// Reads the posted lines of an admission or visit, reduces them to what can still be taken back
// when a code is given, and then settles on one line directly or through the pick list. Quantity
// and Amount therefore hold the remainder, not the posted figures: a charge of 100 with 40 already
// reversed gives 60. Without a code nothing is netted and the posted figures come back. A blank
// patientType puts no limit on the type.
bool clsBillingRevenueCode::ValidatePostedTransactions(const QString& patientType, const QString& code,
                                                       const QString& idNum)
{
    const QString id = idNum.trimmed();
    if (id.isEmpty())
        return false;
    QString sql = QStringLiteral("Select RefNum, RevenueID, ItemID, Quantity, Amount, AccountNum, TransDate "
                                 "From Billing..tbVelkTransactions Where IDNum = %1")
                      .arg(db::quoted(id));
    // Each condition fills in its own placeholder before it is appended, so a value that happens
    // to contain "%1" is not replaced by a later argument.
    if (!patientType.trimmed().isEmpty())
        sql += QStringLiteral(" and PatientType = %1").arg(db::quoted(patientType.trimmed()));
    if (!code.trimmed().isEmpty())
        sql += QStringLiteral(" and RevenueID = %1").arg(db::quoted(code.trimmed()));
    // Posting order is required by whatIsLeftToReverse: it takes the sign of a group from its
    // first line and spends reversals on the earliest lines first.
    sql += QStringLiteral(" Order By LineID");
    const db::Recordset rs = billingConnection(m_connection).open(sql, db::CursorType::Dynamic, db::LockType::ReadOnly);

    // The member names ref, code, item, quantity and amount are used by whatIsLeftToReverse, which
    // is a template so that it can take this local type.
    struct Posted {
        QString ref, code, item, account, date;
        double quantity = 0;
        db::Currency amount;
    };
    std::vector<Posted> lines;
    // Columns are read by position, so these indexes must follow the order of the Select above:
    // account is the sixth column, r[5], although it is the fourth member of Posted.
    for (const auto& r : rs.rows())
        lines.push_back({r[0].text().trimmed(), r[1].text().trimmed(), r[2].text().trimmed(), r[5].text().trimmed(),
                         r[6].text(), number(r[3]), amount(r[4])});
    // A correction picks what is left to take back: a line already reversed in full, and the
    // reversal lines themselves, are not offered (the list of posted charges shows them all).
    if (!code.trimmed().isEmpty())
        lines = whatIsLeftToReverse(std::move(lines));

    int chosen = -1;
    // A single line is taken without asking only when a code was given. With an empty code even
    // one line goes through the list, since the caller asked to see what is posted.
    if (lines.size() == 1 && !code.trimmed().isEmpty()) {
        chosen = 0;
    } else if (!lines.empty()) {
        // One row for each line and in the same order, because the position pickEntry returns is
        // used as an index into lines.
        std::vector<QStringList> rows;
        for (const Posted& l : lines)
            rows.push_back({l.ref, l.code, l.item, db::numberText(l.quantity), l.amount.twoDecimals(), l.account, l.date});
        chosen = pickEntry(QStringLiteral("Posted Charges of %1").arg(id),
                           {QStringLiteral("Ref #"), QStringLiteral("Code"), QStringLiteral("Item"),
                            QStringLiteral("Qty"), QStringLiteral("Amount"), QStringLiteral("Account #"),
                            QStringLiteral("Posted")},
                           rows, QString());
    } else if (rs.recordCount() > 0) {
        ui::msgBox(QStringLiteral("Every posted line of %1 has already been reversed.").arg(code.trimmed()),
                   ui::Information);
    }
    if (chosen < 0)
        return false;
    const Posted& l = lines[size_t(chosen)];
    ItemID = l.item;
    Quantity = l.quantity;
    Amount = l.amount;
    RefNum = l.ref;
    AccountNum = l.account;
    return true;
}

// The shorter check: it refreshes RevenueID and Revenue and leaves WithItems, LocationID, ARCode
// and the rest as the last ValidateVELKRevenue set them, so those may describe a different code
// afterwards.
bool clsBillingRevenueCode::ValidateRevenue(const QString& code)
{
    const QString key = code.trimmed();
    if (key.isEmpty())
        return false;
    db::Recordset rs = billingConnection(m_connection)
                           .open(QStringLiteral("Select RevenueID, ItemName From Build_File..tbCoRevenueCode "
                                                "Where RevenueID = %1 and (isActive is null or isActive = 1)")
                                     .arg(db::quoted(key)),
                                 db::CursorType::Dynamic, db::LockType::ReadOnly);
    if (rs.eof())
        return false;
    RevenueID = fieldText(rs, "RevenueID");
    Revenue = fieldText(rs, "ItemName");
    return true;
}

bool clsBillingRevenueCode::ValidateRevenue(const QLineEdit* box) { return box && ValidateRevenue(box->text()); }

bool clsBillingRevenueCode::ValidateBillingRevenue(const QString& code) { return ValidateRevenue(code); }

// ---- totals ----------------------------------------------------------------------------------

AccountTotals accountTotals(db::Connection& connection, const QString& idNum)
{
    // All four totals start as default amounts and are returned that way when the procedure gives
    // no row; a Null column also becomes a default amount. An unknown account is therefore not
    // reported as an error.
    AccountTotals t;
    db::Recordset rs = connection.open(
        QStringLiteral("Billing..sp_Suite_AccountTotals %1").arg(db::quoted(idNum.trimmed())), db::CursorType::Dynamic,
        db::LockType::ReadOnly);
    if (rs.eof())
        return t;
    t.hospitalBill = amount(rs.field("HospitalBill"));
    t.medicalFee = amount(rs.field("MedicalFee"));
    t.hospitalBalance = amount(rs.field("HospitalBalance"));
    t.medicalFeeBalance = amount(rs.field("MedicalFeeBalance"));
    return t;
}

// Returns the balance still owed, whereas the method of the same name on clsBilling returns the
// amount charged. The two are not interchangeable.
db::Currency clsBillingAR::HospitalBill(const QString& idNum) { return accountTotals(billingConnection(m_connection), idNum).hospitalBalance; }

db::Currency clsBillingAR::MedicalFee(const QString& idNum) { return accountTotals(billingConnection(m_connection), idNum).medicalFeeBalance; }

// Must run before the lookups and totals. The error is raised before any member changes, so a
// failed call leaves an earlier connection in use. The pointer is stored as it is, so the
// connection has to stay open as long as this component uses it.
void clsBilling::InitConnection(const QString& connectionString)
{
    db::Connection* c = connectionFor(connectionString);
    if (!c)
        throw db::Error(QStringLiteral("The billing component cannot reach the database: no connection is open with "
                                       "the connection string it was given."));
    m_connection = c;
    // The helpers keep their own copies of the pointer; one left out here would go on using its
    // old connection or none.
    clsSearch.setConnection(c);
    clsRevenueCode.setConnection(c);
    clsAR.setConnection(c);
}

// Runs the procedure for all four totals and keeps one, so asking for both the hospital bill and
// the medical fee queries the database twice.
db::Currency clsBilling::HospitalBill(const QString& idNum) { return accountTotals(billingConnection(m_connection), idNum).hospitalBill; }

db::Currency clsBilling::MedicalFee(const QString& idNum) { return accountTotals(billingConnection(m_connection), idNum).medicalFee; }

} // namespace suite
