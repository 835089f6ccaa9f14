#include "platform/suite/billing.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/suite/connections.h"
#include "platform/suite/pick_list.h"
#include "platform/suite/search_support.h"
#include <QLineEdit>

namespace suite {

namespace {

db::Connection& need(db::Connection* c)
{
    if (!c)
        throw db::Error(QStringLiteral("The billing component has no connection to the database."));
    return *c;
}

double number(const db::Value& v) { return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble(); }

QString amountText(const db::Value& v) { return QString::number(number(v), 'f', 2); }

} // namespace

// ---- searches ------------------------------------------------------------------------------

bool clsBillingSearch::SearchCompany(const QString& text)
{
    const auto row = searchEntry(need(m_connection),
                                 {QStringLiteral("Companies"),
                                  QStringLiteral("Select AccountNum, Company, Class, Status From Build_File..tbCoCompany"),
                                  QString(), QStringLiteral("AccountNum"), QStringLiteral("Company, AccountNum"),
                                  {QStringLiteral("Account #"), QStringLiteral("Company"), QStringLiteral("Class"),
                                   QStringLiteral("Status")}},
                                 text);
    if (!row)
        return false;
    CompanyCode = fieldText(*row, "AccountNum");
    CompanyName = fieldText(*row, "Company");
    return true;
}

bool clsBillingSearch::SearchBusinessClass(const QString& text)
{
    const auto row = searchEntry(need(m_connection),
                                 {QStringLiteral("Business Classes"),
                                  QStringLiteral("Select Code, BusinessClass From Build_File..tbCoBusinessClass"), QString(),
                                  QStringLiteral("Code"), QStringLiteral("BusinessClass, Code"),
                                  {QStringLiteral("Code"), QStringLiteral("Business Class")}},
                                 text);
    if (!row)
        return false;
    BusinessClassCode = fieldText(*row, "Code");
    BusinessClass = fieldText(*row, "BusinessClass");
    return true;
}

bool clsBillingSearch::SearchSectionHead(const QString& text)
{
    const auto row = searchEntry(need(m_connection),
                                 {QStringLiteral("Section Heads"),
                                  QStringLiteral("Select Code, SectionHead, Title From Build_File..tbCoSectionHead"),
                                  QStringLiteral("(Status is null or Status = 'Y')"), QStringLiteral("Code"),
                                  QStringLiteral("SectionHead, Code"),
                                  {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Title")}},
                                 text);
    if (!row)
        return false;
    ResultCode = fieldText(*row, "Code");
    SectionHead = fieldText(*row, "SectionHead");
    SectionHeadTitle = fieldText(*row, "Title");
    return true;
}

bool clsBillingSearch::SearchCollector(const QString& text)
{
    const auto row =
        searchEntry(need(m_connection),
                    {QStringLiteral("Collectors"),
                     QStringLiteral("Select CollectorID, CollectorName, ShortName From Billing..tbCashCollector"),
                     QStringLiteral("(Status is null or Status = 'Y')"), QStringLiteral("CollectorID"),
                     QStringLiteral("CollectorName, CollectorID"),
                     {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Short Name")}},
                    text);
    if (!row)
        return false;
    CollectorID = fieldText(*row, "CollectorID");
    CollectorName = fieldText(*row, "CollectorName");
    return true;
}

bool clsBillingSearch::SearchBarangay(const QString& text)
{
    // The zone is the barangay's code: the windows keep it in their code box and check that
    // box again each time the focus leaves it, so the zone must find its barangay by itself.
    // A barangay's name typed in full is taken too.
    ListingQuery listing{QStringLiteral("Barangays"),
                         QStringLiteral("Select Zone, Barangay, CollectorID From Billing..tbVelkBarangay"),
                         QString(),
                         QStringLiteral("Zone"),
                         QStringLiteral("Barangay, Zone"),
                         {QStringLiteral("Zone"), QStringLiteral("Barangay"), QStringLiteral("Collector")}};
    listing.nameColumn = QStringLiteral("Barangay");
    const auto row = searchEntry(need(m_connection), listing, text);
    if (!row)
        return false;
    Barangay = fieldText(*row, "Barangay");
    Zone = fieldText(*row, "Zone");
    CollectorID = fieldText(*row, "CollectorID");
    return true;
}

bool clsBillingSearch::SearchCoMaker(const QString& text)
{
    const auto row = searchEntry(
        need(m_connection),
        {QStringLiteral("Co-Makers"),
         QStringLiteral("Select CoMakerCode, LastName, FirstName, MiddleName From Billing..tbVelkCoMaker"), QString(),
         QStringLiteral("CoMakerCode"), QStringLiteral("LastName, FirstName, CoMakerCode"),
         {QStringLiteral("Code"), QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("Middle Name")}},
        text);
    if (!row)
        return false;
    CoMakerCode = fieldText(*row, "CoMakerCode");
    QString first = fieldText(*row, "FirstName");
    const QString middle = fieldText(*row, "MiddleName");
    if (!middle.isEmpty())
        first += QLatin1Char(' ') + middle;
    const QString last = fieldText(*row, "LastName");
    CoMakerDesc = first.isEmpty() ? last : last + QStringLiteral(", ") + first;
    return true;
}

bool clsBillingSearch::SearchGuarantor(const QString& text)
{
    const auto row = searchEntry(
        need(m_connection),
        {QStringLiteral("Guarantors"),
         QStringLiteral("Select GuarantorID, GuarantorName, GuarantorAddress From Patient_Data..tbPatientGuarantor"),
         QString(), QStringLiteral("GuarantorID"), QStringLiteral("GuarantorName, GuarantorID"),
         {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Address")}},
        text);
    if (!row)
        return false;
    ResultCode = fieldText(*row, "GuarantorID");
    return true;
}

bool clsBillingSearch::SearchApprovedBy(const QString& text)
{
    const auto row = searchEntry(need(m_connection),
                                 {QStringLiteral("Approved By"),
                                  QStringLiteral("Select ApprovedBy, ApproveByName From Billing..tbVelkApprovedBy"),
                                  QStringLiteral("(Status is null or Status = 'Y')"), QStringLiteral("ApprovedBy"),
                                  QStringLiteral("ApproveByName, ApprovedBy"),
                                  {QStringLiteral("Code"), QStringLiteral("Name")}},
                                 text);
    if (!row)
        return false;
    ApprovedBy = fieldText(*row, "ApprovedBy");
    ApproveByName = fieldText(*row, "ApproveByName");
    return true;
}

bool clsBillingSearch::SearchOPDForConsolidation(const QString& hospNum)
{
    const QString key = hospNum.trimmed();
    if (key.isEmpty())
        return false;
    const auto row = searchEntry(
        need(m_connection),
        {QStringLiteral("Out-Patient Visits"),
         QStringLiteral("Select IDNum, AdmDate, AccountNum From Patient_Data..tbOutPatient"),
         QStringLiteral("HospNum = %1 and IDNum not in (Select OPDIdnum From Patient_Data..tbPatient "
                        "Where OPDIdnum is not null)")
             .arg(db::quoted(key)),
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
    db::Recordset rs = need(m_connection)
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

bool clsBillingRevenueCode::ValidatePostedTransactions(const QString& patientType, const QString& code,
                                                       const QString& idNum)
{
    const QString id = idNum.trimmed();
    if (id.isEmpty())
        return false;
    QString sql = QStringLiteral("Select RefNum, RevenueID, ItemID, Quantity, Amount, AccountNum, TransDate "
                                 "From Billing..tbVelkTransactions Where IDNum = %1")
                      .arg(db::quoted(id));
    if (!patientType.trimmed().isEmpty())
        sql += QStringLiteral(" and PatientType = %1").arg(db::quoted(patientType.trimmed()));
    if (!code.trimmed().isEmpty())
        sql += QStringLiteral(" and RevenueID = %1").arg(db::quoted(code.trimmed()));
    sql += QStringLiteral(" Order By LineID");
    db::Recordset rs = need(m_connection).open(sql, db::CursorType::Dynamic, db::LockType::ReadOnly);

    int chosen = -1;
    if (rs.recordCount() == 1 && !code.trimmed().isEmpty()) {
        chosen = 0;
    } else if (rs.recordCount() > 0) {
        std::vector<QStringList> rows;
        for (const auto& r : rs.rows())
            rows.push_back({r[0].text().trimmed(), r[1].text().trimmed(), r[2].text().trimmed(), r[3].text(),
                            amountText(r[4]), r[5].text().trimmed(), r[6].text()});
        chosen = pickEntry(QStringLiteral("Posted Charges of %1").arg(id),
                           {QStringLiteral("Ref #"), QStringLiteral("Code"), QStringLiteral("Item"),
                            QStringLiteral("Qty"), QStringLiteral("Amount"), QStringLiteral("Account #"),
                            QStringLiteral("Posted")},
                           rows, QString());
    }
    if (chosen < 0)
        return false;
    rs.moveFirst();
    for (int i = 0; i < chosen; ++i)
        rs.moveNext();
    ItemID = fieldText(rs, "ItemID");
    Quantity = number(rs.field("Quantity"));
    Amount = number(rs.field("Amount"));
    RefNum = fieldText(rs, "RefNum");
    AccountNum = fieldText(rs, "AccountNum");
    return true;
}

bool clsBillingRevenueCode::ValidateRevenue(const QString& code)
{
    const QString key = code.trimmed();
    if (key.isEmpty())
        return false;
    db::Recordset rs = need(m_connection)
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
    AccountTotals t;
    db::Recordset rs = connection.open(
        QStringLiteral("Billing..sp_Suite_AccountTotals %1").arg(db::quoted(idNum.trimmed())), db::CursorType::Dynamic,
        db::LockType::ReadOnly);
    if (rs.eof())
        return t;
    t.hospitalBill = number(rs.field("HospitalBill"));
    t.medicalFee = number(rs.field("MedicalFee"));
    t.hospitalBalance = number(rs.field("HospitalBalance"));
    t.medicalFeeBalance = number(rs.field("MedicalFeeBalance"));
    return t;
}

double clsBillingAR::HospitalBill(const QString& idNum) { return accountTotals(need(m_connection), idNum).hospitalBalance; }

double clsBillingAR::MedicalFee(const QString& idNum) { return accountTotals(need(m_connection), idNum).medicalFeeBalance; }

void clsBilling::InitConnection(const QString& connectionString)
{
    db::Connection* c = connectionFor(connectionString);
    if (!c)
        throw db::Error(QStringLiteral("The billing component cannot reach the database: no connection is open with "
                                       "the connection string it was given."));
    m_connection = c;
    clsSearch.setConnection(c);
    clsRevenueCode.setConnection(c);
    clsAR.setConnection(c);
}

double clsBilling::HospitalBill(const QString& idNum) { return accountTotals(need(m_connection), idNum).hospitalBill; }

double clsBilling::MedicalFee(const QString& idNum) { return accountTotals(need(m_connection), idNum).medicalFee; }

} // namespace suite
