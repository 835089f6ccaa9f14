// Procedures of the transmittals to companies and business classes: the patients a transmittal
// may take, the stamps and header its generation writes, the endorsement request, remarks and
// form-3 rows, the list of transmittals, their receipt and their cancellation.
//
// A transmittal's key is its number with the series: 'O' for the out-patient series of ZEKPO
// (sent as 'OPD'), 'I' for every other. The type the header was sent with is kept beside it.
#include "platform/db/cancel_mark.h"
#include "platform/db/dates.h"
#include "platform/db/error.h"
#include "platform/db/rate.h"
#include "platform/db/value.h"
#include "platform/server/procedures/balances.h"
#include "platform/server/procedures/fee_split.h"
#include "platform/server/procedures/office.h"
#include "platform/server/engine/registry.h"
#include "platform/server/engine/server.h"
#include <QHash>
#include <QSet>

namespace server {
namespace companies {
namespace {

// The series of a type as the generation sends it ('OPD' the out-patient one).
QString seriesOf(const QString& type)
{
    return type.trimmed().compare(QLatin1String("OPD"), Qt::CaseInsensitive) == 0 ? QStringLiteral("O")
                                                                                   : QStringLiteral("I");
}

// The patient type a transmittal shows: 'I', 'O' or 'A' (ZEKPO's 'IPD' and 'OPD' as 'I' and 'O').
QString shownType(const QString& invoiceType)
{
    const QString t = invoiceType.trimmed().toUpper();
    if (t == QLatin1String("IPD"))
        return QStringLiteral("I");
    if (t == QLatin1String("OPD"))
        return QStringLiteral("O");
    return t;
}

// The accounts of an admission with their shares (splitShares); an admission that is not split
// is its own account's whole balance.
std::vector<AccountShare> accountShares(ProcContext& ctx, const QString& idnum)
{
    std::vector<AccountShare> shares = splitShares(ctx, idnum);
    if (shares.empty()) {
        const AccountBalance b = accountBalance(ctx, idnum);
        const QString own =
            ctx.scalar(QStringLiteral("Select AccountNum From Billing..tbVelkMaster Where IDNum = ?"), {idnum}).text().trimmed();
        shares.push_back({own, b.hospitalBalance(), b.feesBalance});
    }
    return shares;
}

// The live transmittal (number) that already holds the stamp of this admission and account.
QString liveStamp(ProcContext& ctx, const QString& idnum, const QString& account)
{
    return ctx.scalar(QStringLiteral("Select Billing.dbo.fnGetInvoiceNum(?, ?)"), {idnum, account}).text().trimmed();
}

// Billing..sp_VELK_LoadPatientsPerAccountNum_New @AccountNum, @PatientType, @StartDate,
// @EndDate, @ClassCode, @ExcludeDate: the discharged receivable accounts of the company (or of
// every company of the class) that no live transmittal holds, of the patient type ('I'
// admissions, 'O' visits, 'A' both), discharged in the period unless the flag is '1', with
// what the account owes (its share when the admission is split; an account that owes nothing is
// left out). Columns in the grid's order.
void loadPatients(ProcCall& call)
{
    static constexpr const char* kName = "sp_VELK_LoadPatientsPerAccountNum_New";
    ProcContext& ctx = call.ctx;
    const QString account = call.trimmed(0);
    const QString type = call.trimmed(1).toUpper();
    const QString klass = call.trimmed(4);
    const bool allDates = call.trimmed(5) == QLatin1String("1");
    const db::Value from = allDates ? db::Value::null() : dateArgument(call, 2, kName);
    db::Value to = allDates ? db::Value::null() : dateArgument(call, 3, kName);
    if (!to.isNull())
        to = db::Value(to.toDate().addDays(1));

    // The companies the transmittal is for.
    QHash<QString, std::pair<QString, QString>> companies; // code -> name, class
    {
        const db::Recordset rs = klass.isEmpty()
            ? ctx.query(QStringLiteral("Select AccountNum, Company, Class From Build_File..tbCoCompany Where AccountNum = ?"), {account})
            : ctx.query(QStringLiteral("Select AccountNum, Company, Class From Build_File..tbCoCompany Where Class = ?"), {klass});
        for (const auto& r : rs.rows())
            companies.insert(r[0].text().trimmed(), {r[1].text().trimmed(), r[2].text().trimmed()});
    }
    const QStringList columns{QStringLiteral("Patient Name"), QStringLiteral("Adm #"),   QStringLiteral("Disch. Date"),
                              QStringLiteral("Amount"),       QStringLiteral("Company"), QStringLiteral("Class")};
    std::vector<std::vector<db::Value>> rows;
    if (companies.isEmpty() || (type != QLatin1String("I") && type != QLatin1String("O") && type != QLatin1String("A"))) {
        call.results.emplace_back(columns, std::move(rows));
        return;
    }
    QString placeholders;
    std::vector<db::Value> binds;
    for (auto it = companies.cbegin(); it != companies.cend(); ++it) {
        placeholders += placeholders.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        binds.emplace_back(it.key());
    }
    QString period;
    if (!from.isNull()) {
        period += QStringLiteral(" and V.DcrDate >= ?");
        binds.push_back(from);
    }
    if (!to.isNull()) {
        period += QStringLiteral(" and V.DcrDate < ?");
        binds.push_back(to);
    }
    // Each row: the admission, the company's account and what it owes in two parts (added up
    // below): for the primary account the balance summed from the charge lines less what the
    // other slots hold, and 0; for another slot its stored hospital and doctors' shares. Then the
    // live transmittal that already holds it.
    const QString select = QStringLiteral(
        "Select V.IDNum, V.DcrDate, %1 as Code, "
        "isnull(P.LastName, '') + ', ' + isnull(P.FirstName, '') + ' ' + isnull(P.MiddleName, '') as PatientName, "
        "%2 as Hospital, %3 as Fees, "
        "(Select top 1 D.InvoiceNum From Billing..tbVelkInvoiceDetail D Join Billing..tbVelkInvoiceMaster H "
        "On H.InvoiceNumber = D.InvoiceNum and H.PatientType = D.PatientType "
        "Where D.IDNum = V.IDNum and D.AccountNum = %1 and isnull(H.Status, '') <> 'C') as Stamp "
        "From Billing..tbVelkMaster V %4 Left Join Patient_Data..tbMaster P On P.HospNum = V.HospNum "
        "Where V.DcrDate is not null and %1 in (%5)%6");
    QString otherHospital, otherFees;
    for (int i = 1; i <= 5; ++i) {
        otherHospital += QStringLiteral(" - isnull(M.HospBill%1, 0)").arg(i);
        otherFees += QStringLiteral(" - isnull(M.ProfFee%1, 0)").arg(i);
    }
    std::vector<std::vector<db::Value>> found;
    auto collect = [&](const QString& sql) {
        const db::Recordset rs = ctx.query(sql, binds);
        for (const auto& r : rs.rows())
            found.push_back(r);
    };
    // Only the total is offered: one sum over both sides reads the account's lines once.
    collect(select.arg(
        QStringLiteral("(case when isnull(M.PrimaryAccount, '') = '' then V.AccountNum else M.PrimaryAccount end)"),
        QStringLiteral("isnull((Select sum(S.SignedAmount) From Billing..vwVelkSignedLines S Where S.IDNum = V.IDNum), 0)")
            + otherHospital + otherFees,
        QStringLiteral("0"),
        QStringLiteral("Left Join Billing..tbVelkMultipleCompanyMaster M On M.IDNum = V.IDNum"), placeholders, period));
    for (int i = 1; i <= 5; ++i)
        collect(select.arg(QStringLiteral("M.Account%1").arg(i), QStringLiteral("isnull(M.HospBill%1, 0)").arg(i),
                           QStringLiteral("isnull(M.ProfFee%1, 0)").arg(i),
                           QStringLiteral("Join Billing..tbVelkMultipleCompanyMaster M On M.IDNum = V.IDNum"), placeholders,
                           period));
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a[1].toDate() != b[1].toDate())
            return a[1].toDate() < b[1].toDate();
        return a[0].text() < b[0].text();
    });
    for (const auto& r : found) {
        const QString idnum = r[0].text().trimmed();
        const bool admission = isAdmissionNumber(idnum);
        if ((type == QLatin1String("I") && !admission) || (type == QLatin1String("O") && admission))
            continue;
        if (!r[6].isNull() && !r[6].text().trimmed().isEmpty())
            continue;
        // An account that owes the company nothing has nothing to transmit.
        const db::Currency owed = storedMoney(r[4]) + storedMoney(r[5]);
        if (!owed.isPositive())
            continue;
        const auto& company = companies[r[2].text().trimmed()];
        rows.push_back({db::Value(r[3].text().trimmed()), db::Value(idnum), r[1], db::Value(owed),
                        db::Value(company.first), db::Value(company.second)});
    }
    call.results.emplace_back(columns, std::move(rows));
}

// Billing..sp_Velk_UpdateBSNum @IDNum, @InvoiceNum, @Company [, @Type]: stamps the admission
// for the account of that company among its accounts, with the share it owes now. An
// admission without an account of that company, or one a live transmittal already holds, is
// refused: the generation then rolls back whole.
void updateBSNum(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const QString idnum = call.trimmed(0);
    const QString number = call.trimmed(1);
    const QString company = call.trimmed(2);
    if (idnum.isEmpty() || number.isEmpty())
        throw db::Error(QStringLiteral("sp_Velk_UpdateBSNum: an admission number and an invoice number are needed."));
    if (ctx.scalar(QStringLiteral("Select IDNum From Billing..tbVelkMaster Where IDNum = ?"), {idnum}).isNull())
        throw db::Error(QStringLiteral("sp_Velk_UpdateBSNum: '%1' is no receivable account.").arg(idnum));
    const std::vector<AccountShare> shares = accountShares(ctx, idnum);
    const AccountShare* chosen = nullptr;
    for (const AccountShare& s : shares) {
        const db::Value name = ctx.scalar(QStringLiteral("Select Company From Build_File..tbCoCompany Where AccountNum = ?"), {s.account});
        if (!name.isNull() && name.text().trimmed().compare(company, Qt::CaseInsensitive) == 0) {
            chosen = &s;
            break;
        }
    }
    if (!chosen)
        throw db::Error(QStringLiteral("sp_Velk_UpdateBSNum: admission %1 has no account of the company \"%2\".").arg(idnum, company));
    const QString held = liveStamp(ctx, idnum, chosen->account);
    if (!held.isEmpty())
        throw db::Error(QStringLiteral("sp_Velk_UpdateBSNum: admission %1 is already on invoice # %2.").arg(idnum, held));
    ctx.exec(QStringLiteral("Insert into Billing..tbVelkInvoiceDetail (InvoiceNum, PatientType, IDNum, AccountNum, "
                            "HospitalBill, ProfessionalFee, StampedDate) values (?, ?, ?, ?, ?, ?, ?)"),
             {number, seriesOf(call.text(3)), idnum, chosen->account, db::Value(chosen->hospital),
              db::Value(chosen->fees), ctx.now()});
}

// Billing..sp_VELK_UpdateInvoice @InvoiceNum, @Sender, @Officer, @AccountNum, @PatientType,
// @Total, @UserID, @BegBalance, @BalanceDate: the transmittal's header, dated now. A number
// that already has a header is refused.
void updateInvoice(ProcCall& call)
{
    static constexpr const char* kName = "sp_VELK_UpdateInvoice";
    ProcContext& ctx = call.ctx;
    const QString number = call.trimmed(0);
    const QString type = call.trimmed(4).toUpper();
    if (number.isEmpty())
        throw db::Error(QStringLiteral("sp_VELK_UpdateInvoice: the invoice number is empty."));
    const db::Value total = numberArgument(call, 5, kName, true);
    const db::Value balance = numberArgument(call, 7, kName, true);
    const db::Value balanceDate = dateArgument(call, 8, kName);
    const QString series = seriesOf(type);
    if (!ctx.scalar(QStringLiteral("Select InvoiceNumber From Billing..tbVelkInvoiceMaster Where InvoiceNumber = ? and PatientType = ?"),
                    {number, series})
             .isNull())
        throw db::Error(QStringLiteral("sp_VELK_UpdateInvoice: invoice # %1 exists already.").arg(number));
    ctx.exec(QStringLiteral("Insert into Billing..tbVelkInvoiceMaster (InvoiceNumber, PatientType, AccountNum, InvoiceDate, UserID, "
                            "InvoiceType, Sender, Officer, TotalAmount, BegBalance, BalanceDate) "
                            "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {number, series, call.trimmed(3), ctx.now(), call.trimmed(6), type, call.trimmed(1), call.trimmed(2), total,
              balance, balanceDate});
}

// The live header a reference or number names: at ZEKPO "IPD-n" or "OPD-n", at JQU
// "<code>-n", elsewhere the number itself. Refuses an unknown number.
std::pair<QString, QString> invoiceOfReference(ProcContext& ctx, const QString& reference, const char* procedure)
{
    const QString r = reference.trimmed();
    const QString number = r.mid(r.lastIndexOf(QLatin1Char('-')) + 1);
    const QString series = r.startsWith(QLatin1String("OPD-"), Qt::CaseInsensitive) ? QStringLiteral("O") : QStringLiteral("I");
    const db::Recordset rs = ctx.query(QStringLiteral("Select PatientType From Billing..tbVelkInvoiceMaster Where InvoiceNumber = ? "
                                                      "and isnull(Status, '') <> 'C' Order By PatientType"),
                                       {number});
    for (const auto& row : rs.rows())
        if (row[0].text().trimmed() == series || rs.rows().size() == 1)
            return {number, row[0].text().trimmed()};
    throw db::Error(QStringLiteral("%1: there is no invoice # %2.").arg(QLatin1String(procedure), r));
}

// Billing..sp_VELK_EndorsementReprint @Reference: marks the transmittal as endorsed, so that
// its reprints say so.
void endorsementReprint(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const auto [number, series] = invoiceOfReference(ctx, call.text(0), "sp_VELK_EndorsementReprint");
    ctx.exec(QStringLiteral("Insert into Billing..tbEndorsementReprint (InvoiceNumber, PatientType, Reference, RequestDate) "
                            "values (?, ?, ?, ?)"),
             {number, series, call.trimmed(0), ctx.now()});
}

// Billing..VELK_SaveTransmittalRemarks @InvoiceNum, @Remarks: the transmittal's remarks, as
// typed (also empty).
void saveTransmittalRemarks(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const QString number = call.trimmed(0);
    if (ctx.exec(QStringLiteral("Update Billing..tbVelkTransmittalRemarks Set Remarks = ? Where InvoiceNum = ?"),
                 {call.text(1), number}) == 0)
        ctx.exec(QStringLiteral("Insert into Billing..tbVelkTransmittalRemarks (InvoiceNum, Remarks) values (?, ?)"),
                 {number, call.text(1)});
}

// Billing..sp_VELK_SaveBillingStatement_Form3 @InvoiceNum, @IncludePF ('Y' or 'N'): the form-3
// rows of the transmittal's stamps, the doctors' fees kept only with 'Y'.
void saveForm3(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const QString number = call.trimmed(0);
    const bool withFees = call.trimmed(1).compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
    ctx.exec(QStringLiteral("Delete from Billing..tbVelkBillingStatementForm3 Where InvoiceNum = ?"), {number});
    ctx.exec(QStringLiteral("Insert into Billing..tbVelkBillingStatementForm3 (InvoiceNum, IDNum, AccountNum, HospitalBill, "
                            "ProfessionalFee, IncludePF) "
                            "Select D.InvoiceNum, D.IDNum, D.AccountNum, D.HospitalBill, %1, ? From Billing..tbVelkInvoiceDetail D "
                            "Join Billing..tbVelkInvoiceMaster H On H.InvoiceNumber = D.InvoiceNum and H.PatientType = D.PatientType "
                            "Where D.InvoiceNum = ? and isnull(H.Status, '') <> 'C'")
                 .arg(withFees ? QStringLiteral("D.ProfessionalFee") : QStringLiteral("0")),
             {withFees ? QStringLiteral("Y") : QStringLiteral("N"), number});
}

// Billing..sp_VELK_LoadInvoices @SearchText: the live transmittals with that number or of
// that company or business class, newest first. The first nine columns are the contract of
// the reprint and cancellation lists (by position).
void loadInvoices(ProcCall& call)
{
    const QString text = call.trimmed(0);
    const db::Recordset rs = call.ctx.query(
        QStringLiteral("Select H.InvoiceDate, H.InvoiceNumber, H.Sender, H.ReceivedBy, H.AccountNum, H.InvoiceType, H.PatientType, "
                       "H.DateReceived, H.DateReceived2, H.ReceivedBy2, H.TotalAmount, "
                       "isnull(C.Company, B.BusinessClass) as AccountName "
                       "From Billing..tbVelkInvoiceMaster H "
                       "Left Join Build_File..tbCoCompany C On C.AccountNum = H.AccountNum "
                       "Left Join Build_File..tbCoBusinessClass B On B.Code = H.AccountNum "
                       "Where isnull(H.Status, '') <> 'C' and (H.InvoiceNumber = ? or H.AccountNum = ?) "
                       "Order By H.InvoiceDate Desc, H.InvoiceNumber Desc"),
        {text, text});
    auto dateText = [](const db::Value& v) {
        return v.isNull() ? db::Value(QString()) : db::Value(v.toDate().toString(QStringLiteral("MM/dd/yyyy")));
    };
    std::vector<std::vector<db::Value>> rows;
    for (const auto& r : rs.rows()) {
        const QString type = r[5].isNull() || r[5].text().trimmed().isEmpty() ? r[6].text().trimmed() : shownType(r[5].text());
        rows.push_back({dateText(r[0]), r[1], db::Value(r[2].text()), db::Value(r[3].text()), r[4], db::Value(type),
                        dateText(r[7]), dateText(r[8]), db::Value(r[9].text()), r[10], db::Value(r[11].text())});
    }
    call.results.emplace_back(QStringList{"InvoiceDate", "InvoiceNum", "Sender", "ReceivedBy", "AccountNum", "PatientType",
                                          "DateReceived", "DateReceived2", "ReceivedBy2", "Amount", "AccountName"},
                              std::move(rows));
}

// The live header of a number, with the series when the number alone is ambiguous (ZEKPO's
// two series): refuses an unknown number, a cancelled one, and an ambiguous one.
QString liveSeries(ProcContext& ctx, const QString& number, const QString& type, const char* procedure)
{
    // The client names the series by the type its list shows ('O' the out-patient one).
    const QString t = type.trimmed().toUpper();
    const QString wanted = t.isEmpty() ? QString() : (t == QLatin1String("O") || t == QLatin1String("OPD")) ? QStringLiteral("O") : QStringLiteral("I");
    const db::Recordset rs = ctx.query(
        QStringLiteral("Select PatientType, isnull(Status, '') From Billing..tbVelkInvoiceMaster Where InvoiceNumber = ?"), {number});
    QStringList live;
    bool cancelled = false;
    for (const auto& r : rs.rows()) {
        const QString series = r[0].text().trimmed();
        if (!wanted.isEmpty() && series != wanted)
            continue;
        if (db::isCancelledMark(r[1].text()))
            cancelled = true;
        else
            live << series;
    }
    if (live.size() == 1)
        return live.front();
    if (live.size() > 1)
        throw db::Error(QStringLiteral("%1: invoice # %2 is in both series; give its patient type.").arg(QLatin1String(procedure), number));
    if (cancelled)
        throw db::Error(QStringLiteral("Invoice # %1 is already cancelled.").arg(number));
    throw db::Error(QStringLiteral("There is no invoice # %1.").arg(number));
}

// Billing..spVelk_SaveReceivedInvoice @InvoiceNum, @ReceivedBy, @DateReceived, @DateReceived2,
// @ReceivedBy2 [, @PatientType]: the transmittal's receipt, all four fields as sent.
void saveReceivedInvoice(ProcCall& call)
{
    static constexpr const char* kName = "spVelk_SaveReceivedInvoice";
    ProcContext& ctx = call.ctx;
    const QString number = call.trimmed(0);
    const db::Value first = dateArgument(call, 2, kName);
    const db::Value second = dateArgument(call, 3, kName);
    const QString series = liveSeries(ctx, number, call.text(5), kName);
    ctx.exec(QStringLiteral("Update Billing..tbVelkInvoiceMaster Set ReceivedBy = ?, DateReceived = ?, DateReceived2 = ?, "
                            "ReceivedBy2 = ? Where InvoiceNumber = ? and PatientType = ?"),
             {call.text(1).trimmed(), first, second, call.text(4).trimmed(), number, series});
}

// Billing..sp_VELK_CancelInvoiceMaster @InvoiceNum [, @UserID, @PatientType]: marks the live
// transmittal cancelled, with the date and user. Its stamps stay as they were written; since
// every reading of the stamps skips a cancelled transmittal, its admissions are free again.
void cancelInvoiceMaster(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const QString number = call.trimmed(0);
    const QString series = liveSeries(ctx, number, call.text(2), "sp_VELK_CancelInvoiceMaster");
    ctx.exec(QStringLiteral("Update Billing..tbVelkInvoiceMaster Set Status = 'C', CancelledDate = ?, CancelledBy = ? "
                            "Where InvoiceNumber = ? and PatientType = ?"),
             {ctx.now(), call.trimmed(1), number, series});
}

} // namespace
} // namespace companies

void registerEmployeeProcedures(Registry& r);
void registerCompanyReportProcedures(Registry& r);

void registerCompaniesProcedures(Registry& r)
{
    using namespace companies;
    const QString billing = QStringLiteral("Billing");
    r.addProcedure(billing, QStringLiteral("sp_VELK_LoadPatientsPerAccountNum_New"),
                   textParams({"@AccountNum", "@PatientType", "@StartDate", "@EndDate", "@ClassCode", "@ExcludeDate"}),
                   loadPatients);
    r.addProcedure(billing, QStringLiteral("sp_Velk_UpdateBSNum"), textParams({"@IDNum", "@InvoiceNum", "@Company", "@Type"}),
                   updateBSNum);
    r.addProcedure(billing, QStringLiteral("sp_VELK_UpdateInvoice"),
                   textParams({"@InvoiceNum", "@Sender", "@Officer", "@AccountNum", "@PatientType", "@Total", "@UserID",
                               "@BegBalance", "@BalanceDate"}),
                   updateInvoice);
    r.addProcedure(billing, QStringLiteral("sp_VELK_EndorsementReprint"), textParams({"@Reference"}), endorsementReprint);
    r.addProcedure(billing, QStringLiteral("VELK_SaveTransmittalRemarks"), textParams({"@InvoiceNum", "@Remarks"}),
                   saveTransmittalRemarks);
    r.addProcedure(billing, QStringLiteral("sp_VELK_SaveBillingStatement_Form3"), textParams({"@InvoiceNum", "@IncludePF"}),
                   saveForm3);
    r.addProcedure(billing, QStringLiteral("sp_VELK_LoadInvoices"), textParams({"@SearchText"}), loadInvoices);
    r.addProcedure(billing, QStringLiteral("spVelk_SaveReceivedInvoice"),
                   textParams({"@InvoiceNum", "@ReceivedBy", "@DateReceived", "@DateReceived2", "@ReceivedBy2", "@PatientType"}),
                   saveReceivedInvoice);
    r.addProcedure(billing, QStringLiteral("sp_VELK_CancelInvoiceMaster"), textParams({"@InvoiceNum", "@UserID", "@PatientType"}),
                   cancelInvoiceMaster);
    registerEmployeeProcedures(r);
    registerCompanyReportProcedures(r);
}

} // namespace server

// ---- Employees as patients: the payroll run, doctors'-fee deductions, departments, commissions --
//
// An employee's account is a company-file account of one of the classes in
// Build_File..tbCoEmployeeClass (view Billing..vwVelkEmployeeAccounts). Balances are summed from
// the signed lines (Billing..vwVelkSignedLines), as everywhere else.

namespace server {
namespace employees {
namespace {

// The day after a date argument: lines "at" a date are those posted before its next midnight.
db::Value dayAfter(const db::Value& date) { return db::Value(QDateTime(date.toDate().date().addDays(1), QTime(0, 0))); }

// Billing..sp_VELK_ShowEmployeesUnpaidAccount_Ver2 @ReportPeriod, @ClassCode, @UserID.
// Replaces the user's work rows with the receivable admissions of the class's employees'
// accounts (every employees' class when the code is empty) whose hospital bill or doctors'
// fees, summed from the lines posted up to the period date, are above 0. One statement over
// the employees' admissions, so that the whole hospital's payroll prepares at once.
void showEmployeesUnpaidAccount(ProcCall& call)
{
    static constexpr const char* kName = "sp_VELK_ShowEmployeesUnpaidAccount_Ver2";
    const db::Value period = dateArgument(call, 0, kName);
    if (period.isNull())
        throw db::Error(QStringLiteral("sp_VELK_ShowEmployeesUnpaidAccount_Ver2: the report period is missing."));
    const QString klass = call.trimmed(1);
    const QString user = call.trimmed(2);
    call.ctx.exec(QStringLiteral("Delete From Billing..tbVelkSalaryDeductionList Where UserID = ?"), {user});
    call.ctx.exec(
        QStringLiteral(
            "Insert into Billing..tbVelkSalaryDeductionList (UserID, IDNum, HospNum, PxName, Employee, HB, MD) "
            "Select ?, V.IDNum, V.HospNum, "
            "isnull(P.LastName, '') + ', ' + isnull(P.FirstName, '') + ' ' + isnull(P.MiddleName, ''), A.Employee, B.HB, B.MD "
            "From (Select S.IDNum, "
            "sum(CASE WHEN S.DrCr = 'P' THEN 0 ELSE S.SignedAmount END) AS HB, "
            "sum(CASE WHEN S.DrCr = 'P' THEN S.SignedAmount ELSE 0 END) AS MD "
            "From Billing..tbVelkMaster E "
            "Join Billing..vwVelkEmployeeAccounts EA On EA.AccountNum = E.AccountNum "
            "Join Billing..vwVelkSignedLines S On S.IDNum = E.IDNum "
            "Join Billing..tbVelkTransactions T On T.LineID = S.LineID "
            "Where (? = '' or EA.Class = ?) and T.TransDate < ? "
            "Group By S.IDNum) B "
            "Join Billing..tbVelkMaster V On V.IDNum = B.IDNum "
            "Join Billing..vwVelkEmployeeAccounts A On A.AccountNum = V.AccountNum "
            "Left Join Patient_Data..tbMaster P On P.HospNum = V.HospNum "
            "Where B.HB > 0 or B.MD > 0"),
        {user, klass, klass, dayAfter(period)});
}

// Billing..VELK_LoadForSalaryDeduction @UserID: the user's work rows by employee and patient.
void loadForSalaryDeduction(ProcCall& call)
{
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select IDNum, HospNum, PxName, Employee, HB, MD From Billing..tbVelkSalaryDeductionList "
                       "Where UserID = ? Order By Employee, PxName, IDNum"),
        {call.trimmed(0)}));
}

// Billing..VELK_LoadProfSalaryDeduction @IDNum, @UserID: the admission's doctors whose fee
// balance is above 0, with that balance.
void loadProfSalaryDeduction(ProcCall& call)
{
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select F.DoctorID AS ItemID, 'DR. ' + isnull(D.FirstName, '') + ' ' + isnull(D.LastName, '') AS DoctorName, "
                       "F.Balance AS MD From Billing..vwVelkDoctorFees F "
                       "Left Join Build_File..tbCoDoctor D On D.DoctorID = F.DoctorID "
                       "Where F.IDNum = ? and F.Balance > 0 Order By D.LastName, D.FirstName, F.DoctorID"),
        {call.trimmed(0)}));
}

// Billing..VELK_UpdateProfDeduction @IDNum, @UserID, @DoctorID, @Deduction: one doctor's
// deduction for the user, replacing one stored before for the same admission and doctor; no
// more than that doctor's fee still owes, and never less than nothing.
void updateProfDeduction(ProcCall& call)
{
    static constexpr const char* kName = "VELK_UpdateProfDeduction";
    const QString idnum = call.trimmed(0), user = call.trimmed(1), doctor = call.trimmed(2);
    if (idnum.isEmpty() || doctor.isEmpty())
        throw db::Error(QStringLiteral("VELK_UpdateProfDeduction: the admission number or the doctor code is missing."));
    const db::Value amount = numberArgument(call, 3, kName, true);
    if (call.ctx.scalar(QStringLiteral("Select count(*) From Billing..tbVelkMaster Where IDNum = ?"), {idnum}).toLong() == 0)
        throw db::Error(QStringLiteral("VELK_UpdateProfDeduction: %1 is not a receivable account.").arg(idnum));
    if (call.ctx.scalar(QStringLiteral("Select count(*) From Build_File..tbCoDoctor Where DoctorID = ?"), {doctor}).toLong() == 0)
        throw db::Error(QStringLiteral("VELK_UpdateProfDeduction: there is no doctor %1.").arg(doctor));
    // A deduction is kept only as far as the fee owes now; the posting checks again, since
    // another clerk's deduction may land in between.
    if (amount.toCurrency().isNegative())
        throw db::Error(QStringLiteral("VELK_UpdateProfDeduction: a deduction of %1 from doctor %2's fee is less than nothing.")
                            .arg(amount.toCurrency().grouped(), doctor));
    refuseFeePaymentBeyondBalance(call.ctx, kName, idnum, doctor, amount.toCurrency());
    call.ctx.exec(QStringLiteral("Delete From Billing..tbVelkProfDeduction Where UserID = ? and IDNum = ? and DoctorID = ?"),
                  {user, idnum, doctor});
    call.ctx.exec(QStringLiteral("Insert into Billing..tbVelkProfDeduction (UserID, IDNum, DoctorID, Deduction) values (?, ?, ?, ?)"),
                  {user, idnum, doctor, amount});
}

// Billing..VELK_SaveProfSalaryDeduction @UserID: posts every deduction stored for the user as
// an 'SF' line on the doctors' side, through sp_VELK_SaveCharges, and clears the user's rows.
// The charge-line writer bounds each by the fee as it stands now: a deduction another clerk
// posted since this one was stored refuses the whole save.
void saveProfSalaryDeduction(ProcCall& call)
{
    const QString user = call.trimmed(0);
    const Registry::Procedure* charges =
        call.ctx.server().registry().procedure(QStringLiteral("Billing"), QStringLiteral("sp_VELK_SaveCharges"));
    if (!charges)
        throw db::Error(QStringLiteral("VELK_SaveProfSalaryDeduction: sp_VELK_SaveCharges is not available."));
    const db::Recordset rows = call.ctx.query(
        QStringLiteral("Select D.IDNum, V.HospNum, D.DoctorID, D.Deduction From Billing..tbVelkProfDeduction D "
                       "Left Join Billing..tbVelkMaster V On V.IDNum = D.IDNum "
                       "Where D.UserID = ? and D.Deduction <> 0 Order By D.IDNum, D.DoctorID"),
        {user});
    for (const auto& r : rows.rows()) {
        const QString idnum = r[0].text();
        const std::vector<QString> values{isAdmissionNumber(idnum) ? QStringLiteral("I") : QStringLiteral("O"),
                                          idnum, r[1].text(), QString(), QStringLiteral("SF"), r[2].text(),
                                          QStringLiteral("1"), r[3].text(), user, QString(), QStringLiteral("P"), QString()};
        ProcCall line{call.ctx, {}, {}, {}};
        for (const QString& v : values)
            line.args.push_back(db::Value(v));
        for (size_t i = line.args.size(); i < charges->params.size(); ++i)
            line.args.push_back(charges->params[i].defaultValue);
        charges->body(line);
    }
    call.ctx.exec(QStringLiteral("Delete From Billing..tbVelkProfDeduction Where UserID = ?"), {user});
}

// Billing..sp_VELK_UpdateEmployeesDepartment @AccountNum, @DepartmentCode: the department of an
// employee's account. An account that is no employee's, or a department that does not exist,
// is refused with a message that names it.
void updateEmployeesDepartment(ProcCall& call)
{
    const QString account = call.trimmed(0), department = call.trimmed(1);
    if (call.ctx.scalar(QStringLiteral("Select count(*) From Billing..vwVelkEmployeeAccounts Where AccountNum = ?"), {account})
            .toLong() == 0)
        throw db::Error(QStringLiteral("Account '%1' is not an employee's account.").arg(account));
    if (call.ctx.scalar(QStringLiteral("Select count(*) From Billing..tbVelkDepartment Where Code = ?"), {department}).toLong() == 0)
        throw db::Error(QStringLiteral("Department '%1' does not exist.").arg(department));
    call.ctx.exec(QStringLiteral("Update Build_File..tbCoCompany Set DepartmentCode = ? Where AccountNum = ?"), {department, account});
}

// Billing..spVelk_GenerateDoctorsCommisionPaid @StartDate, @EndDate, @CommissionNum, @RevenueID,
// @ItemID: the commission of every doctor on the period's charges of the revenue code (and
// item): the admission's attending doctor (a visit's doctor) earns the rate of the item, else
// of the code, on each line. The run is stored under its control number, which a second run
// may not take, and the counter is set to it; the procedure's savepoint makes it one step. A
// line an earlier run already commissioned is left out, so that a period run again (or an item
// run after its whole code) pays no line twice; a correction posted later is a line of its own
// and takes its commission back in the run of its period.
void generateDoctorsCommission(ProcCall& call)
{
    static constexpr const char* kName = "spVelk_GenerateDoctorsCommisionPaid";
    const db::Value start = dateArgument(call, 0, kName);
    const db::Value end = dateArgument(call, 1, kName);
    if (start.isNull() || end.isNull())
        throw db::Error(QStringLiteral("The commission's report period is missing."));
    if (start.toDate().date() > end.toDate().date())
        throw db::Error(QStringLiteral("The commission's report period starts after it ends."));
    const QString number = call.trimmed(2);
    bool numeric = !number.isEmpty() && number.size() <= 8;
    for (const QChar c : number)
        numeric = numeric && c.isDigit();
    if (!numeric)
        throw db::Error(QStringLiteral("Invalid control number '%1'.").arg(number));
    const QString revenue = call.trimmed(3).toUpper();
    const QString item = call.trimmed(4).toUpper();
    if (call.ctx.scalar(QStringLiteral("Select count(*) From Build_File..tbCoRevenueCode Where RevenueID = ?"), {revenue}).toLong() == 0)
        throw db::Error(QStringLiteral("Revenue code '%1' does not exist.").arg(revenue));
    if (!item.isEmpty() &&
        call.ctx.scalar(QStringLiteral("Select count(*) From Build_File..tbCoRevenueItem Where RevenueID = ? and ItemID = ?"),
                        {revenue, item}).toLong() == 0)
        throw db::Error(QStringLiteral("Item '%1' of revenue code '%2' does not exist.").arg(item, revenue));
    if (call.ctx.scalar(QStringLiteral("Select count(*) From Billing..tbVelkCommission Where CommissionNum = ?"), {number}).toLong() > 0)
        throw db::Error(QStringLiteral("Control number %1 was already used by another commission run. "
                                       "Close the window and open a new run for the next number.").arg(number));
    const QDateTime now = call.ctx.now();
    call.ctx.exec(QStringLiteral("Insert into Billing..tbVelkCommission (CommissionNum, StartDate, EndingDate, RunDate, RevenueID, "
                                 "ItemID) values (?, ?, ?, ?, ?, ?)"),
                  {number, start, end, now, revenue, item.isEmpty() ? db::Value::null() : db::Value(item)});
    const db::Recordset lines = call.ctx.query(
        QStringLiteral(
            "Select T.LineID, coalesce(P.AttendingDoctor1, O.Doctor1) AS DoctorID, T.IDNum, T.HospNum, T.ItemID, T.TransDate, "
            "S.SignedAmount, coalesce(RI.Rate, RC.Rate) AS Rate "
            "From Billing..tbVelkTransactions T "
            "Join Billing..vwVelkSignedLines S On S.LineID = T.LineID "
            "Left Join Patient_Data..tbPatient P On P.IDNum = T.IDNum "
            "Left Join Patient_Data..tbOutPatient O On O.IDNum = T.IDNum "
            "Left Join Build_File..tbCoCommissionRate RI On RI.RevenueID = T.RevenueID and RI.ItemID = T.ItemID and RI.ItemID <> '' "
            "Left Join Build_File..tbCoCommissionRate RC On RC.RevenueID = T.RevenueID and RC.ItemID = '' "
            "Where T.RevenueID = ? and T.DrCr = 'D' and (? = '' or T.ItemID = ?) and T.TransDate >= ? and T.TransDate < ? "
            "and not exists (Select * From Billing..tbVelkCommissionDetail D Where D.LineID = T.LineID) "
            "Order By T.LineID"),
        {revenue, item, item, db::Value(QDateTime(start.toDate().date(), QTime(0, 0))), dayAfter(end)});
    for (const auto& r : lines.rows()) {
        const QString doctor = r[1].text().trimmed();
        if (doctor.isEmpty() || r[7].isNull())
            continue;
        // The rate is a fraction kept as a float (0.0255 for 2.55 %), read to four decimals as
        // every stored rate is; the commission is rounded once from the exact product, halves away
        // from zero. A product taken in doubles put some halves on the wrong side (2.55 % of
        // 30.00 paid 0.76).
        const db::Currency rate = db::rateOf(r[7].toDouble());
        const db::Currency amount = storedMoney(r[6]);
        const db::Currency commission = amount.timesToCents(rate.tenThousandths(), 10000, db::Currency::Halves::AwayFromZero);
        call.ctx.exec(QStringLiteral("Insert into Billing..tbVelkCommissionDetail (CommissionNum, LineID, DoctorID, IDNum, HospNum, "
                                     "RevenueID, ItemID, TransDate, Amount, Rate, Commission) "
                                     "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {number, r[0], doctor, r[2], r[3], revenue, r[4], r[5], db::Value(amount), r[7], db::Value(commission)});
    }
    if (call.ctx.scalar(QStringLiteral("Select count(*) From Billing..tbVelkCommissionNumber")).toLong() == 0)
        call.ctx.exec(QStringLiteral("Insert into Billing..tbVelkCommissionNumber (LastCommissionNum) values (?)"), {number.toInt()});
    else
        call.ctx.exec(QStringLiteral("Update Billing..tbVelkCommissionNumber Set LastCommissionNum = ?"), {number.toInt()});
}

} // namespace
} // namespace employees

void registerEmployeeProcedures(Registry& r)
{
    using namespace employees;
    const QString billing = QStringLiteral("Billing");
    r.addProcedure(billing, QStringLiteral("sp_VELK_ShowEmployeesUnpaidAccount_Ver2"),
                   textParams({"@ReportPeriod", "@ClassCode", "@UserID"}), showEmployeesUnpaidAccount);
    r.addProcedure(billing, QStringLiteral("VELK_LoadForSalaryDeduction"), textParams({"@UserID"}), loadForSalaryDeduction);
    r.addProcedure(billing, QStringLiteral("VELK_LoadProfSalaryDeduction"), textParams({"@IDNum", "@UserID"}),
                   loadProfSalaryDeduction);
    r.addProcedure(billing, QStringLiteral("VELK_UpdateProfDeduction"), textParams({"@IDNum", "@UserID", "@DoctorID", "@Deduction"}),
                   updateProfDeduction);
    r.addProcedure(billing, QStringLiteral("VELK_SaveProfSalaryDeduction"), textParams({"@UserID"}), saveProfSalaryDeduction);
    r.addProcedure(billing, QStringLiteral("sp_VELK_UpdateEmployeesDepartment"), textParams({"@AccountNum", "@DepartmentCode"}),
                   updateEmployeesDepartment);
    r.addProcedure(billing, QStringLiteral("spVelk_GenerateDoctorsCommisionPaid"),
                   textParams({"@StartDate", "@EndDate", "@CommissionNum", "@RevenueID", "@ItemID"}), generateDoctorsCommission);
}

} // namespace server

// ---- company reports: aging, user names, the company file, the upload figures --------------

namespace server {
namespace companyreports {
namespace {

// Billing.dbo.fnVelkAgingBucket(from, asOf): the bucket of an age counted in days from `from`
// to `asOf`: 1 under 30 days, 2 under 60, 3 under 90, 4 under 120, 5 otherwise; 0 for a
// missing date or one after the as-of date. Every aging sorts its amounts through here.
db::Value agingBucketFunction(ProcContext&, const std::vector<db::Value>& args)
{
    if (args.size() < 2 || args[0].isNull() || args[1].isNull() || args[0].isEmpty() || args[1].isEmpty())
        return db::Value(0);
    return db::Value(db::agingBucket(args[0].toDay(), args[1].toDay()));
}

// Billing..sp_BILLING_RepAgingRecompute_ByAccount @BeginDate, @EndDate, @AccountNum: replaces
// the account's aging rows with what each admission or visit owes the account at the ending
// date (its lines posted up to that day, and for a split account the company's share, as
// Billing..vwVelkCompanyStatementLines gives them), in the bucket of the age of its discharge
// (a visit: its date) at that day. Accounts discharged after the ending date, those still in the
// house (no discharge: nothing to age) and those that owe nothing get no row. The call runs in one
// transaction: a failure leaves the previous rows.
void agingRecompute(ProcCall& call)
{
    static constexpr const char* kName = "sp_BILLING_RepAgingRecompute_ByAccount";
    ProcContext& ctx = call.ctx;
    const db::Value begin = dateArgument(call, 0, kName);
    const db::Value end = dateArgument(call, 1, kName);
    const QString account = call.trimmed(2);
    if (end.isNull())
        throw db::Error(QStringLiteral("%1: the ending date is needed.").arg(QLatin1String(kName)));
    const QDate asOf = end.toDate().date();
    const db::Value nextDay(QDateTime(asOf.addDays(1), QTime(0, 0)));
    const db::Recordset rs = ctx.query(
        QStringLiteral("Select L.IDNum, max(L.PatientType), max(L.HospNum), max(L.PatientName), max(L.Company), "
                       "max(L.DcrDate), sum(L.SignedAmount) "
                       "From Billing..vwVelkCompanyStatementLines L "
                       "Where L.AccountNum = ? And L.TransDate < ? "
                       "Group By L.IDNum Having sum(L.SignedAmount) <> 0"),
        {account, nextDay});
    ctx.exec(QStringLiteral("Delete From Billing..tbVelkRepAging Where AccountNum = ?"), {account});
    for (const auto& r : rs.rows()) {
        if (r[5].isNull())
            continue;
        const int bucket = db::agingBucket(r[5].toDate().date(), asOf);
        if (bucket == 0)
            continue; // discharged after the as-of date
        std::vector<db::Value> values{db::Value(account), r[0], r[1], r[2], r[3], r[4], r[5], begin, end, r[6]};
        for (int b = 1; b <= 5; ++b)
            values.push_back(b == bucket ? r[6] : db::Value(db::Currency{}));
        ctx.exec(QStringLiteral("Insert Into Billing..tbVelkRepAging (AccountNum, IDNum, PatientType, HospNum, PatientName, "
                                "Company, DcrDate, BeginDate, AsOfDate, Balance, Bucket1, Bucket2, Bucket3, Bucket4, Bucket5) "
                                "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 values);
    }
}

// Billing.dbo.fncGetUserName(code): the user's name, "LASTNAME, FIRSTNAME"; NULL for a code
// no user has.
db::Value userNameFunction(ProcContext& ctx, const std::vector<db::Value>& args)
{
    const QString code = args.empty() || args[0].isNull() ? QString() : args[0].text().trimmed();
    if (code.isEmpty())
        return db::Value::null();
    return ctx.scalar(QStringLiteral("Select isnull(LastName, '') + ', ' + isnull(FirstName, '') "
                                     "From Password..tbPasswordMain Where EmployeeID = ?"),
                      {code});
}

// build_file..sp_bui_search_company @Search, @Mode: mode 1 the companies whose name begins
// with the text (all for an empty one) as name, code, class name and status, by name; mode 2
// the company of that code with its class's description and the province of its zip code.
void searchCompany(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const QString text = call.trimmed(0);
    const QString mode = call.trimmed(1);
    if (mode == QLatin1String("2")) {
        call.results.push_back(ctx.query(
            QStringLiteral("Select C.AccountNum, C.Company, C.Class, B.BusinessClass as Description, C.Housestreet, C.Barangay, "
                           "C.ZipCode, A.Province, C.ContactPerson, C.Officer, C.CreditLimit, C.CompanyDiscount, C.CardCode, "
                           "C.EmployeeID, C.TIN, C.VAT, C.Phone, C.Fax, C.Position, C.Status "
                           "From Build_File..tbCoCompany C "
                           "Left Join Build_File..tbCoBusinessClass B On B.Code = C.Class "
                           "Left Join Build_File..tbcoAddress A On A.ZipCode = C.ZipCode "
                           "Where C.AccountNum = ?"),
            {text}));
        return;
    }
    call.results.push_back(ctx.query(
        QStringLiteral("Select C.Company, C.AccountNum, isnull(B.BusinessClass, C.Class) as BusinessClass, C.Status "
                       "From Build_File..tbCoCompany C "
                       "Left Join Build_File..tbCoBusinessClass B On B.Code = C.Class "
                       "Where ? = '' Or C.Company Like ? "
                       "Order By C.Company, C.AccountNum"),
        {text, text + QLatin1Char('%')}));
}

// build_file..get_nextid @Type: '1' the next company number (one past the highest numeric
// account code) as CompanyID.
void nextId(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    if (call.trimmed(0) != QLatin1String("1")) {
        call.results.emplace_back(QStringList{"CompanyID"}, std::vector<std::vector<db::Value>>{});
        return;
    }
    const db::Recordset rs = ctx.query(QStringLiteral("Select AccountNum From Build_File..tbCoCompany"));
    qint64 highest = 0;
    for (const auto& r : rs.rows()) {
        bool ok = false;
        const qint64 n = r[0].text().trimmed().toLongLong(&ok);
        if (ok && n > highest)
            highest = n;
    }
    call.results.emplace_back(QStringList{"CompanyID"}, std::vector<std::vector<db::Value>>{{db::Value(highest + 1)}});
}

// BILLING..sp_Velk_Search_Upload_Data_For_tbVelkCreditAndCollectionReportForGNW_Main: the
// saved credit-and-collection figures of the latest month saved, per account, by name. A
// figure never loaded comes back NULL.
void searchUploadData(ProcCall& call)
{
    call.results.push_back(call.ctx.query(QStringLiteral(
        "Select isnull(C.Company, '') as AccountName, U.AccountNum, C.Class, U.BeginningBalance, U.AR, U.Collection "
        "From Billing..tbVelkCreditAndCollectionReportForGNW U "
        "Left Join Build_File..tbCoCompany C On C.AccountNum = U.AccountNum "
        "Where U.ReportMonth = (Select max(ReportMonth) From Billing..tbVelkCreditAndCollectionReportForGNW) "
        "Order By C.Company, U.AccountNum")));
}

} // namespace
} // namespace companyreports

void registerCompanyReportProcedures(Registry& r)
{
    using namespace companyreports;
    const QString billing = QStringLiteral("Billing");
    const QString buildFile = QStringLiteral("Build_File");
    r.addFunction(billing, QStringLiteral("fnVelkAgingBucket"), 2, agingBucketFunction);
    r.addFunction(billing, QStringLiteral("fncGetUserName"), 1, userNameFunction);
    r.addProcedure(billing, QStringLiteral("sp_BILLING_RepAgingRecompute_ByAccount"),
                   textParams({"@BeginDate", "@EndDate", "@AccountNum"}), agingRecompute);
    r.addProcedure(buildFile, QStringLiteral("sp_bui_search_company"), textParams({"@Search", "@Mode"}), searchCompany);
    r.addProcedure(buildFile, QStringLiteral("get_nextid"), textParams({"@Type"}), nextId);
    r.addProcedure(billing, QStringLiteral("sp_Velk_Search_Upload_Data_For_tbVelkCreditAndCollectionReportForGNW_Main"), {},
                   searchUploadData);
}

} // namespace server
