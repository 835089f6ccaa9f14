#include "companies/company_reports.h"
#include "companies/transmittals.h"
#include "platform/db/connection.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/report/format.h"

namespace companies {

namespace {

db::Value text(const QString& s) { return db::Value(s); }

bool oneOf(const QString& upper, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (upper == QLatin1String(n))
            return true;
    return false;
}

} // namespace

bool statementReadsCompany(const QString& reportType)
{
    return oneOf(reportType.toUpper(), {"I", "O", "A", "C", "D", "E"});
}

bool statementLoadsHead(const QString& reportType) { return oneOf(reportType.toUpper(), {"C", "D", "E"}); }

bool statementRecomputesAging(const QString& reportType) { return reportType.toUpper() == QLatin1String("C"); }

CompanyReport statementOfAccountsReport(const StatementChoices& c, const StatementEntries& e)
{
    const QString type = c.reportType.toUpper();
    CompanyReport r;
    // Every report of the dialog offers the KTV question at KTV.
    r.exportKind = c.site == QLatin1String("KTV") ? ReportExport::Report : ReportExport::None;
    if (oneOf(type, {"I", "O", "A"})) {
        if (c.rwzFormat)
            r.file = c.sdSummary ? QStringLiteral("StatementOfAccountII.rpt") : QStringLiteral("StatementOfAccount.rpt");
        else if (c.cutOff)
            r.file = c.talvere ? (c.talvereDetails ? QStringLiteral("TalvereFoundation_withCutOff_Details.rpt")
                                                   : QStringLiteral("TalvereFoundation_withCutOff.rpt"))
                               : QStringLiteral("OverAllStatementOfAccount_CutOff.rpt");
        else
            r.file = c.talvere ? QStringLiteral("TalvereFoundation.rpt") : QStringLiteral("OverAllStatementOfAccount.rpt");
        r.values = {text(e.account), text(e.hospitalAddress), text(e.beginDate), text(e.endDate), text(e.signatory),
                    text(e.signatoryTitle), text(e.companyName), text(e.companyAddress), text(c.reportType),
                    c.rwzFormat ? db::Value(0.0) : text(e.hospitalName)};
        return r;
    }
    if (type == QLatin1String("C")) {
        r.file = QStringLiteral("Aging.rpt");
        r.values = {text(e.beginDate), text(e.endDate), text(e.hospitalAddress), text(e.companyName),
                    text(e.companyAddress), text(e.userName), text(e.collectionHead), text(e.signatory)};
        r.caption = QStringLiteral("Aging by Company") + e.companyName;
        return r;
    }
    if (oneOf(type, {"ENDORSEMENT", "ENDORSEMENT IN PATIENT", "ENDORSEMENT OUT PATIENT", "ENDORSEMENT DETAILED"})) {
        r.file = type == QLatin1String("ENDORSEMENT")             ? QStringLiteral("EndorsementSummary.rpt")
               : type == QLatin1String("ENDORSEMENT IN PATIENT")  ? QStringLiteral("EndorsementSummaryInPatient.rpt")
               : type == QLatin1String("ENDORSEMENT OUT PATIENT") ? QStringLiteral("EndorsementSummaryOutPatient.rpt")
                                                                  : QStringLiteral("TransmittalDetails.rpt");
        r.values = {text(e.beginDate), text(e.endDate), text(e.userCode)};
        if (type == QLatin1String("ENDORSEMENT DETAILED")) {
            r.values.push_back(text(e.hospitalName));
            r.values.push_back(text(e.hospitalAddress));
        }
        r.caption = c.reportType;
        r.closesDialog = true;
        return r;
    }
    if (type == QLatin1String("D") || type == QLatin1String("E")) {
        r.file = QStringLiteral("Aging_Invoice.rpt");
        r.values = {text(e.beginDate), text(e.endDate), text(e.account),
                    text(type == QLatin1String("D") ? QStringLiteral("1") : QStringLiteral("3")),
                    text(e.hospitalAddress), text(e.companyName), text(e.companyAddress), text(e.userName),
                    text(e.headName), text(e.signatory), text(e.officer)};
        r.caption = QStringLiteral("Aging by Company With Invoice Number ") + e.companyName;
        return r;
    }
    if (type == QLatin1String("F") || type == QLatin1String("G")) {
        r.values = {text(e.beginDate), text(e.endDate), text(e.account), text(e.hospitalAddress)};
        if (type == QLatin1String("F")) {
            r.file = QStringLiteral("AgingDetailedVer2.rpt");
            r.caption = QStringLiteral("Aging Detailed (Reports Format)");
        } else {
            r.file = QStringLiteral("AgingSummaryVer2.rpt");
            r.subreport = QStringLiteral("Classification");
            r.caption = QStringLiteral("Aging Summarized (Reports Format)");
        }
        return r;
    }
    // A type no opener passes prints nothing.
    return CompanyReport{};
}

std::vector<db::Value> vonkFormatValues(const QString& account, const QString& beginDate, const QString& endDate,
                                        const QString& hospitalAddress, const QString& signatory,
                                        const QString& signatoryTitle, const QString& companyName,
                                        const QString& companyAddress)
{
    return {text(account.trimmed()), text(beginDate), text(endDate), text(hospitalAddress), text(signatory),
            text(signatoryTitle), text(companyName.toUpper()), text(companyAddress.toUpper())};
}

CompanyReport dateEntryReport(const DateEntryChoices& c)
{
    struct Row {
        const char* type;
        const char* file;
        const char* caption;
        ReportExport exportAtKtv; // Report: the KTV question; File: the own question everywhere
        bool alsoJqu;
    };
    static const Row rows[] = {
        {"YMT REPORT", "DailyOPDChargesBC_YMT.rpt", "Daily Charges", ReportExport::Report, false},
        {"TRANSMITTED SOA - SUMMARY", "ListOfTransmittedSOA.rpt", "List of Transmitted SOA", ReportExport::Report, false},
        {"TRANSMITTED SOA - DETAILED", "ListOfTransmittedSOADetailed.rpt", "List of Transmitted SOA", ReportExport::Report, false},
        {"TRANSMITTAL AGING", "TransmittalAging.rpt", "Aging - Transmitted Accounts (Summary)", ReportExport::Report, true},
        {"TRANSMITTAL AGING - DETAILED", "TransmittalAgingDetailed.rpt", "Aging - Transmitted Accounts (Detailed)",
         ReportExport::Report, true},
        {"HMO LEDGER", "TransmittedOutstandingBalances.rpt", "HMO LEDGER", ReportExport::File, false},
        {"ALLOCATED HOSPITAL BILL PAYMENTS", "SummaryOfHospitalBillPayments.rpt", "", ReportExport::Report, false},
        {"ALLOCATED HOSPITAL BILL PAYMENTS - DETAILED", "SummaryOfHospitalBillPaymentsDetailed.rpt",
         "Summary of Allocated Hospital Bill Payments", ReportExport::Report, false},
        {"PF ALLOCATED PAYMENTS", "DoctorsAllocatedPayment.rpt", "Summary of Allocated Prof. Fee", ReportExport::File, false},
        {"PRAV Report", "PRAVCharges.rpt", "PRAV Charges Report", ReportExport::Report, false},
    };
    // Compared exactly: another case or blank is no report type, and hands the dates back.
    const Row* row = nullptr;
    for (const Row& r : rows)
        if (c.reportType == QLatin1String(r.type))
            row = &r;
    if (!row)
        return CompanyReport{};
    CompanyReport r;
    r.file = QLatin1String(row->file);
    r.caption = QLatin1String(row->caption);
    r.groupTree = c.reportType == QLatin1String("HMO LEDGER");
    if (row->exportAtKtv == ReportExport::File)
        r.exportKind = ReportExport::File;
    else if (c.site == QLatin1String("KTV") || (row->alsoJqu && c.site == QLatin1String("JQU")))
        r.exportKind = ReportExport::Report;
    const db::Value from = text(c.from), to = text(c.to), name = text(c.hospitalName), address = text(c.hospitalAddress);
    const QString& t = c.reportType;
    if (t == QLatin1String("YMT REPORT")) {
        r.values = {text({}), address, text({}), text({}), text({}), text({}), from, text(QStringLiteral("M")), to};
    } else if (t == QLatin1String("TRANSMITTAL AGING") || t == QLatin1String("TRANSMITTAL AGING - DETAILED")) {
        r.values = {from, to, name, address, text(c.userName), db::Value(static_cast<std::int16_t>(c.cutOff ? 1 : 0))};
    } else if (t == QLatin1String("HMO LEDGER")) {
        r.values = {from, to, text({}), name, address, text(c.userName)};
    } else if (t == QLatin1String("PRAV Report")) {
        if (c.department)
            r.file = QStringLiteral("PRAVChargesByDepartment.rpt");
        r.values = {from, to, text(c.pravKind), name, address};
    } else {
        r.values = {from, to, name, address};
    }
    return r;
}

void recomputeAging(db::Connection& connection, const QString& beginDate, const QString& endDate,
                    const QString& account)
{
    connection.execute(QStringLiteral("Billing..sp_BILLING_RepAgingRecompute_ByAccount ") + db::quoted(beginDate)
                       + QStringLiteral(",") + db::quoted(endDate) + QStringLiteral(", ") + db::quoted(account));
}

std::optional<QString> userName(db::Connection& connection, const QString& code)
{
    db::Recordset rs = connection.open(QStringLiteral("Select Billing.dbo.fncGetUserName( ") + db::quoted(code.trimmed())
                                       + QStringLiteral(") as UserName "));
    // The function answers every code with a row; an unknown code's is NULL, refused as no row.
    if (rs.eof() || rs.field(QStringLiteral("UserName")).isNull())
        return std::nullopt;
    return rs.field(QStringLiteral("UserName")).text().trimmed();
}

db::Recordset companyList(db::Connection& connection)
{
    return connection.open(QStringLiteral("build_file..sp_bui_search_company '','1'"));
}

db::Recordset companyRecord(db::Connection& connection, const QString& code)
{
    return connection.open(QStringLiteral("build_file..sp_bui_search_company ") + db::quoted(code.trimmed().toUpper())
                           + QStringLiteral(",'2'"));
}

int nextCompanyId(db::Connection& connection)
{
    db::Recordset rs = connection.open(QStringLiteral("build_file..get_nextid '1'"));
    return rs.eof() || rs.field(QStringLiteral("CompanyID")).isNull() ? 0
                                                                      : static_cast<int>(rs.field(QStringLiteral("CompanyID")).toDouble());
}

std::vector<UploadRow> uploadRows(db::Connection& connection)
{
    db::Recordset rs = connection.open(
        QStringLiteral("BILLING..sp_Velk_Search_Upload_Data_For_tbVelkCreditAndCollectionReportForGNW_Main"));
    const QString pattern = QStringLiteral("###,###,###,###,##0.00");
    auto amount = [&](const db::Value& v) { return v.isNull() || v.isEmpty() ? QString() : report::formatValue(v, pattern); };
    std::vector<UploadRow> rows;
    for (; !rs.eof(); rs.moveNext()) {
        UploadRow r;
        r.accountName = rs.field(QStringLiteral("AccountName")).text();
        r.accountNum = rs.field(QStringLiteral("AccountNum")).text();
        r.className = rs.field(QStringLiteral("Class")).text();
        const db::Value b = rs.field(QStringLiteral("BeginningBalance")), a = rs.field(QStringLiteral("AR")),
                        c = rs.field(QStringLiteral("Collection"));
        r.beginning = amount(b);
        r.ar = amount(a);
        r.collection = amount(c);
        // A figure that was never loaded cannot be added: the ending balance stays empty
        // rather than showing a sum that leaves it out.
        if (!r.beginning.isEmpty() && !r.ar.isEmpty() && !r.collection.isEmpty()) {
            db::Currency total = b.toCurrency();
            total += db::Currency::fromTenThousandths(a.toCurrency().tenThousandths() + c.toCurrency().tenThousandths());
            r.ending = report::formatValue(db::Value(total), pattern);
        }
        rows.push_back(r);
    }
    rs.close();
    return rows;
}

} // namespace companies
