// The procedures behind the data layer's reads: one per member of its search class. Each
// answers from the base tables (charge lines, encounters, code files, the documents' own
// tables) and sums balances through the one balance rule, never from stored totals. Where a
// selector's values are not fixed by the callers, every value a caller passes is accepted and
// the comment says what each does.
#include "platform/db/dates.h"
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/server/balances.h"
#include "platform/server/registry.h"
#include "platform/server/server.h"

namespace server {
namespace dataaccess {
namespace {

using Binds = std::vector<db::Value>;

void rows(ProcCall& call, const QString& sql, const Binds& binds = {})
{
    call.results.push_back(call.ctx.query(sql, binds));
}

// The charge lines as the data layer's transaction lists show them: the line, its department,
// its item or doctor, the amounts (as posted and signed) and who posted it when.
const QString kLines = QStringLiteral(
    "Select L.LineID, L.IDNum, L.HospNum, L.RefNum, L.RevenueID, L.RevenueName, L.ItemID, L.Description, L.Quantity, "
    "L.Amount, L.DrCr, L.SignedAmount, L.TransDate, L.UserID, L.RoomID, L.AccountNum, L.PHICBenefit "
    "From Billing..vwVelkReportLines L ");

// A money amount of ten-thousandths as the server's money value.
db::Value money(std::int64_t units)
{
    return db::Value::fromScaledCurrency(units);
}

QString upperTrim(const ProcCall& call, size_t i)
{
    return call.trimmed(i).toUpper();
}

// The admission's lines, or those of the admission and its linked visit.
void linesOf(ProcCall& call, const QString& where, const Binds& binds, const QString& order)
{
    rows(call, kLines + where + QStringLiteral(" Order By ") + order, binds);
}

const QString kRoomAndDoctorLast = QStringLiteral("CASE WHEN L.RevenueID = 'RB' OR L.DrCr = 'P' THEN 1 ELSE 0 END");

// Codes 1 and 2 (in- and out-patient) list by date; 3 and 4 by department, each with the room
// and the doctors' lines after the others.
QString soaOrder(const QString& code)
{
    return (code == QLatin1String("3") || code == QLatin1String("4"))
               ? kRoomAndDoctorLast + QStringLiteral(", L.RevenueID, L.TransDate, L.LineID")
               : kRoomAndDoctorLast + QStringLiteral(", L.TransDate, L.LineID");
}

// The sorting of the plain transaction lists: 1 by date, 2 by department, 3 by reference, any
// other value in the order the lines were posted.
QString sortOrder(const QString& sort)
{
    if (sort == QLatin1String("1"))
        return QStringLiteral("L.TransDate, L.LineID");
    if (sort == QLatin1String("2"))
        return QStringLiteral("L.RevenueID, L.TransDate, L.LineID");
    if (sort == QLatin1String("3"))
        return QStringLiteral("L.RefNum, L.LineID");
    return QStringLiteral("L.LineID");
}

// Receivable admissions with their balances, summed from the lines.
db::Recordset withBalances(ProcContext& ctx, const QString& sql, const Binds& binds)
{
    db::Recordset rs = ctx.query(sql, binds);
    QStringList columns = rs.fieldNames();
    const int id = rs.fieldIndex(QStringLiteral("IDNum"));
    columns << QStringLiteral("HospitalBill") << QStringLiteral("ProfessionalFee") << QStringLiteral("Balance");
    std::vector<std::vector<db::Value>> out;
    for (const auto& row : rs.rows()) {
        const AccountBalance b = accountBalance(ctx, row[id].text());
        std::vector<db::Value> r = row;
        r.push_back(money(b.hospitalBalance()));
        r.push_back(money(b.feesBalance));
        r.push_back(money(b.total()));
        out.push_back(std::move(r));
    }
    return db::Recordset(columns, std::move(out));
}

const QString kReceivables = QStringLiteral(
    "Select V.IDNum, V.HospNum, isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') "
    "as PatientName, V.AccountNum, isnull(C.Company, 'PERSONAL') as Company, V.AdmDate, V.DcrDate, V.DueDate, V.AccountStatus "
    "From Billing..tbVelkMaster V Left Join Patient_Data..tbMaster M On M.HospNum = V.HospNum "
    "Left Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum ");

void addRows(Registry& r, const char* name, std::initializer_list<const char*> params, ProcBody body)
{
    r.addProcedure(QStringLiteral("Billing"), QString::fromLatin1(name), textParams(params), std::move(body));
}

// ---- documents ----------------------------------------------------------------------------

void registerDocuments(Registry& r)
{
    auto notice = [](const char* kind) {
        return [kind](ProcCall& c) {
            rows(c, QStringLiteral("Select * From Billing..tbVelkCollectionNotice Where IDNum = ? and NoticeKind = ?"),
                 {upperTrim(c, 0), QString::fromLatin1(kind)});
        };
    };
    auto letter = [](const char* kind) {
        return [kind](ProcCall& c) {
            rows(c, QStringLiteral("Select * From Billing..tbVelkCollectionLetter Where IDNum = ? and LetterKind = ?"),
                 {upperTrim(c, 0), QString::fromLatin1(kind)});
        };
    };
    addRows(r, "sp_velk_search_pronote_first_notice", {"@IDNum"}, notice("1"));
    addRows(r, "sp_velk_search_pronote_second_notice", {"@IDNum"}, notice("2"));
    addRows(r, "sp_Velk_Search_ProNote_Third_Notice", {"@IDNum"}, notice("3"));
    addRows(r, "sp_velk_search_auction_letter", {"@IDNum"}, letter("AUCTION"));
    addRows(r, "sp_velk_search_Absconded_letter", {"@IDNum"}, letter("ABSCONDED"));
    addRows(r, "sp_velk_search_demand_letter", {"@IDNum"}, letter("DEMAND"));
    addRows(r, "sp_Velk_Search_Chattel", {"@IDNum"}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select * From Billing..tbVelkChattel Where IDNum = ?"), {upperTrim(c, 0)});
    });
    addRows(r, "sp_Velk_Search_Mortgage", {"@IDNum"}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select * From Billing..tbVelkMortgage Where IDNum = ?"), {upperTrim(c, 0)});
    });
    addRows(r, "sp_velk_search_promissory_note", {"@IDNum"}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select * From Billing..tbVelkPromisory Where IDNum = ?"), {upperTrim(c, 0)});
    });
    addRows(r, "sp_Billing_Search_Hospital_Officials", {}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select Owner, OIC, Accountant, ARHead, Attorney From Billing..tbVelkHospitalOfficials"));
    });
    addRows(r, "sp_billing_search_refund_voucher_all", {"@IDNum"}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select * From Billing..tbBillRefundVoucher Where IDNum = ? Order By VoucherNum"), {upperTrim(c, 0)});
    });
    addRows(r, "sp_Velk_Search_Patient_Endorsement", {"@IDNum"}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select D.InvoiceNum, D.PatientType, D.IDNum, D.AccountNum, D.HospitalBill, D.ProfessionalFee, "
                               "H.InvoiceDate, H.UserID From Billing..tbVelkInvoiceDetail D "
                               "Join Billing..tbVelkInvoiceMaster H On H.InvoiceNumber = D.InvoiceNum and H.PatientType = D.PatientType "
                               "Where D.IDNum = ? and isnull(H.Status, '') <> 'C' Order By H.InvoiceDate, D.InvoiceNum"),
             {upperTrim(c, 0)});
    });
    // @TableType 'I' or 'O' keeps one kind of patient; any other value both.
    addRows(r, "sp_velk_search_endorsement", {"@RefNum", "@AccountNum", "@StartDate", "@EndDate", "@TableType"}, [](ProcCall& c) {
        const db::Value from = dateArgument(c, 2, "sp_velk_search_endorsement");
        const db::Value to = dateArgument(c, 3, "sp_velk_search_endorsement");
        const QString type = upperTrim(c, 4);
        rows(c, QStringLiteral("Select H.InvoiceNumber, H.PatientType, H.AccountNum, H.InvoiceDate, D.IDNum, D.HospitalBill, "
                               "D.ProfessionalFee, H.UserID From Billing..tbVelkInvoiceMaster H "
                               "Join Billing..tbVelkInvoiceDetail D On D.InvoiceNum = H.InvoiceNumber and D.PatientType = H.PatientType "
                               "Where isnull(H.Status, '') <> 'C' and (? = '' or H.InvoiceNumber = ?) and (? = '' or H.AccountNum = ?) "
                               "and (? is null or H.InvoiceDate >= ?) and (? is null or H.InvoiceDate < dateadd(day, 1, ?)) "
                               "and (? not in ('I', 'O') or H.PatientType = ?) Order By H.InvoiceNumber, D.IDNum"),
             {upperTrim(c, 0), upperTrim(c, 0), upperTrim(c, 1), upperTrim(c, 1), from, from, to, to, type, type});
    });
    addRows(r, "sp_billing_searchinpatientdischargenotice", {"@IDNum"}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select * From Station..tbNurseDischargeNotice Where IDNum = ?"), {upperTrim(c, 0)});
    });
    addRows(r, "sp_billing_load_discharge_notices", {}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select N.IDNum, N.HospNum, isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + "
                               "isnull(M.MiddleName, '') as PatientName, P.RoomID, N.NoticeDate, N.StationID, N.UserID, N.Remarks "
                               "From Station..tbNurseDischargeNotice N Left Join Patient_Data..tbPatient P On P.IDNum = N.IDNum "
                               "Left Join Patient_Data..tbMaster M On M.HospNum = N.HospNum Order By N.NoticeDate, N.IDNum"));
    });
    addRows(r, "sp_billing_search_inpatient_bill_footer", {"@IDNum"}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select IDNum, LineNum, FooterText, UserID From Billing..tbVelkSOAFooter Where IDNum = ? Order By LineNum"),
             {upperTrim(c, 0)});
    });
    addRows(r, "sp_billing_search_outpatient_bill_footer", {"@IDNum"}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select IDNum, LineNum, FooterText, UserID From Billing..tbVelkSOAFooter Where IDNum = ? Order By LineNum"),
             {upperTrim(c, 0)});
    });
}

// ---- counters -------------------------------------------------------------------------------

void registerCounters(Registry& r)
{
    addRows(r, "sp_Velk_Search_Admission_Last_Number", {}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select AdmissionNum, HospNum, OPDNum From Patient_Data..tbLastNumbers"));
    });
    addRows(r, "sp_Billing_Get_LastChargeSlipNumber", {}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select LastChargeSlipNumber From Billing..tbBillChargeSlip"));
    });
    r.addProcedure(QStringLiteral("Build_File"), QStringLiteral("sp_Bui_Find_Company_Last_Number"), {}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select top 1 AccountNum as LastNumber From Build_File..tbCoCompany Order By AccountNum Desc"));
    });
    addRows(r, "sp_velk_search_lastcommissionnum", {}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select LastCommissionNum From Billing..tbVelkLastCommissionNum"));
    });
    addRows(r, "sp_velk_search_commission_information", {"@CommissionNum"}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select CommissionNum, StartDate, EndingDate, RunDate as Rundate, RunDate as runtime, RevenueID, ItemID "
                               "From Billing..tbVelkCommission Where CommissionNum = ?"),
             {c.trimmed(0)});
    });
    // @Type is the revenue centre's place in the run's list: 1 X-ray, 2 ultrasound, 3 CT scan.
    addRows(r, "sp_Velk_Commission_Covered_By_Date_Range", {"@StartDate", "@EndDate", "@Type"}, [](ProcCall& c) {
        const db::Value from = dateArgument(c, 0, "sp_Velk_Commission_Covered_By_Date_Range");
        const db::Value to = dateArgument(c, 1, "sp_Velk_Commission_Covered_By_Date_Range");
        const QString type = c.trimmed(2);
        const QString code = type == QLatin1String("2") ? QStringLiteral("US") : type == QLatin1String("3") ? QStringLiteral("CT")
                                                                                                            : QStringLiteral("XR");
        rows(c, QStringLiteral("Select L.IDNum, L.HospNum, L.RefNum, L.RevenueID, L.ItemID, L.Description, L.Quantity, L.Amount, "
                               "L.TransDate From Billing..vwVelkReportLines L Where L.RevenueID = ? and L.SignedAmount > 0 "
                               "and L.TransDate >= ? and L.TransDate < dateadd(day, 1, ?) Order By L.IDNum, L.TransDate, L.LineID"),
             {code, from, to});
    });
}

// ---- charge lines ---------------------------------------------------------------------------

void registerChargeLists(Registry& r)
{
    // The encoder's, the reference's or the day's charges (lines that add to the bill) of an
    // admission; the "_All" twins every line, credits included.
    struct Pair {
        const char* plain;
        const char* all;
        const char* column;
        bool date;
    };
    static const Pair pairs[] = {
        {"sp_Velk_List_All_Charges_Under_Encoder", "sp_Velk_List_All_Charges_Under_Encoder_All", "L.UserID", false},
        {"sp_Velk_List_All_Charges_Under_Reference_Number", "sp_Velk_List_All_Charges_Under_Reference_Number_All", "L.RefNum", false},
        {"sp_Velk_List_All_Charges_Under_Transaction_Date", "sp_Velk_List_All_Charges_Under_Transaction_Date_All", "L.TransDate", true},
    };
    for (const Pair& p : pairs) {
        for (bool all : {false, true}) {
            const char* name = all ? p.all : p.plain;
            const QString column = QString::fromLatin1(p.column);
            const bool date = p.date;
            addRows(r, name, {"@IDNum", "@Criterion"}, [=](ProcCall& c) {
                QString where = QStringLiteral("Where L.IDNum = ? and ");
                Binds binds{upperTrim(c, 0)};
                if (date) {
                    const db::Value day = dateArgument(c, 1, name);
                    where += QStringLiteral("L.TransDate >= ? and L.TransDate < dateadd(day, 1, ?)");
                    binds.push_back(day);
                    binds.push_back(day);
                } else {
                    where += column + QStringLiteral(" = ?");
                    binds.push_back(c.trimmed(1));
                }
                if (!all)
                    where += QStringLiteral(" and L.SignedAmount > 0");
                linesOf(c, where, binds, QStringLiteral("L.TransDate, L.LineID"));
            });
        }
    }
    addRows(r, "sp_Velk_List_All_Charges_Revenue_Center", {"@IDNum"}, [](ProcCall& c) {
        linesOf(c, QStringLiteral("Where L.IDNum = ?"), {upperTrim(c, 0)}, QStringLiteral("L.RevenueID, L.TransDate, L.LineID"));
    });
    // One department's lines: all of them, its charges, its credits, its PHIC benefit lines, its
    // doctors' lines, and (the name without a suffix) its charges again, as the office's list had.
    struct Dept {
        const char* name;
        const char* condition;
    };
    static const Dept depts[] = {
        {"sp_Velk_List_All_Charges_Under_Revenue_Center_All", ""},
        {"sp_Velk_List_All_Charges_Under_Revenue_Center_Charges", " and L.SignedAmount > 0"},
        {"sp_Velk_List_All_Charges_Under_Revenue_Center_Credit", " and L.SignedAmount < 0"},
        {"sp_Velk_List_All_Charges_Under_Revenue_Center_Medicare", " and isnull(L.PHICBenefit, 0) <> 0"},
        {"sp_Velk_List_All_Charges_Under_Revenue_Center_ProfFee", " and L.DrCr = 'P'"},
        {"sp_Velk_List_All_Charges_Under_Revenue_Center", " and L.SignedAmount > 0"},
    };
    for (const Dept& d : depts) {
        const QString condition = QString::fromLatin1(d.condition);
        addRows(r, d.name, {"@IDNum", "@RevenueID"}, [condition](ProcCall& c) {
            linesOf(c, QStringLiteral("Where L.IDNum = ? and L.RevenueID = ?") + condition, {upperTrim(c, 0), upperTrim(c, 1)},
                    QStringLiteral("L.TransDate, L.LineID"));
        });
    }
    addRows(r, "sp_Velk_Search_Doctor_Transactions", {"@IDNum"}, [](ProcCall& c) {
        linesOf(c, QStringLiteral("Where L.IDNum = ? and L.DrCr = 'P'"), {upperTrim(c, 0)}, QStringLiteral("L.ItemID, L.TransDate, L.LineID"));
    });
    // The statement's lines. @Code 1 in-patient, 2 out-patient (by date), 3 and 4 the same by
    // department; the room and the doctors' lines come last.
    addRows(r, "sp_Search_For_Patient_Transactions_In_Billing_Tables_With_Room_And_Doctor_As_Least_Priority", {"@IDNum", "@Code"},
            [](ProcCall& c) { linesOf(c, QStringLiteral("Where L.IDNum = ?"), {upperTrim(c, 0)}, soaOrder(c.trimmed(1))); });
    addRows(r, "sp_Search_For_Patient_Transactions_In_Billing_Tables_Detailed_Consolidated", {"@IDNum", "@OPDIdNum"}, [](ProcCall& c) {
        linesOf(c, QStringLiteral("Where L.IDNum in (?, ?)"), {upperTrim(c, 0), upperTrim(c, 1)},
                kRoomAndDoctorLast + QStringLiteral(", L.TransDate, L.LineID"));
    });
    // @Code 1 and 2 one encounter; 3 the admission and the visit consolidated into it.
    addRows(r, "sp_Search_For_Patient_Transactions_Specific_Department", {"@IDNum", "@RevenueID", "@Code"}, [](ProcCall& c) {
        const QString id = upperTrim(c, 0);
        QString visit;
        if (c.trimmed(2) == QLatin1String("3"))
            visit = c.ctx.scalar(QStringLiteral("Select OPDIdnum From Patient_Data..tbPatient Where IDNum = ?"), {id}).text().trimmed();
        linesOf(c, QStringLiteral("Where L.IDNum in (?, ?) and L.RevenueID = ?"), {id, visit.isEmpty() ? id : visit, upperTrim(c, 1)},
                QStringLiteral("L.TransDate, L.LineID"));
    });
    addRows(r, "sp_Search_For_Patient_Transactions_In_Billing_Tables_Specific_RefNum", {"@RefNum"}, [](ProcCall& c) {
        linesOf(c, QStringLiteral("Where L.RefNum = ?"), {c.trimmed(0)}, QStringLiteral("L.IDNum, L.LineID"));
    });
    addRows(r, "sp_Search_For_Duplicate_Deparment_Posting_In_Billing_Tables", {"@IDNum", "@RefNum", "@RevenueID", "@Code"}, [](ProcCall& c) {
        linesOf(c, QStringLiteral("Where L.IDNum = ? and L.RefNum = ? and L.RevenueID = ?"), {upperTrim(c, 0), c.trimmed(1), upperTrim(c, 2)},
                QStringLiteral("L.LineID"));
    });
    addRows(r, "sp_Search_For_Patient_Transactions_In_Billing_Tables_Order_By_Department", {"@IDNum", "@Code"}, [](ProcCall& c) {
        linesOf(c, QStringLiteral("Where L.IDNum = ?"), {upperTrim(c, 0)}, QStringLiteral("L.RevenueID, L.TransDate, L.LineID"));
    });
    addRows(r, "sp_Search_For_Patient_Transactions_In_Billing_Tables", {"@IDNum", "@Sort"}, [](ProcCall& c) {
        linesOf(c, QStringLiteral("Where L.IDNum = ?"), {upperTrim(c, 0)}, sortOrder(c.trimmed(1)));
    });
    addRows(r, "sp_Search_For_Patient_Transactions_In_Billing_Tables_Varying_Sort_Consolidated", {"@IDNum", "@OPDIdNum", "@Sort"},
            [](ProcCall& c) {
                linesOf(c, QStringLiteral("Where L.IDNum in (?, ?)"), {upperTrim(c, 0), upperTrim(c, 1)}, sortOrder(c.trimmed(2)));
            });
    // The lines a statement shows beside the doctors who charged them: each doctor's line
    // carries the doctor's name.
    auto doctorLines = [](ProcCall& c, const QString& where, const Binds& binds) {
        rows(c, QStringLiteral("Select L.LineID, L.IDNum, L.RefNum, L.RevenueID, L.ItemID, L.Description, L.Quantity, L.Amount, "
                               "L.DrCr, L.SignedAmount, L.TransDate, CASE WHEN L.DrCr = 'P' THEN isnull(D.LastName, '') + ', ' + "
                               "isnull(D.FirstName, '') ELSE '' END as DoctorName From Billing..vwVelkReportLines L "
                               "Left Join Build_File..tbCoDoctor D On D.DoctorID = L.ItemID and L.DrCr = 'P' ") +
                 where + QStringLiteral(" Order By L.TransDate, L.LineID"),
             binds);
    };
    addRows(r, "sp_transactions_with_doctor_related_entries", {"@IDNum", "@Code"},
            [doctorLines](ProcCall& c) { doctorLines(c, QStringLiteral("Where L.IDNum = ?"), {upperTrim(c, 0)}); });
    addRows(r, "sp_Transactions_With_Doctor_Related_Entries_Consolidated", {"@IDNum", "@OPDIdNum"}, [doctorLines](ProcCall& c) {
        doctorLines(c, QStringLiteral("Where L.IDNum in (?, ?)"), {upperTrim(c, 0), upperTrim(c, 1)});
    });
}

// ---- receivables ----------------------------------------------------------------------------

void registerReceivables(Registry& r)
{
    addRows(r, "sp_Velk_Search_Admission_Receivable_Total", {"@IDNum"}, [](ProcCall& c) {
        const QString id = upperTrim(c, 0);
        const AccountBalance b = accountBalance(c.ctx, id);
        c.results.push_back(db::Recordset({QStringLiteral("IDNum"), QStringLiteral("receivabletotal")}, {{id, money(b.total())}}));
    });
    // @Side '1' the hospital bill's PHIC benefit, '2' the doctors', any other both: what the
    // national insurer took off the bill, as a positive amount.
    addRows(r, "sp_velk_compute_medicare_underpayment", {"@IDNum", "@Side"}, [](ProcCall& c) {
        const QString side = c.trimmed(1);
        const QString condition = side == QLatin1String("1") ? QStringLiteral(" and DrCr in ('D', 'C')")
                                  : side == QLatin1String("2") ? QStringLiteral(" and DrCr = 'P'")
                                                               : QString();
        rows(c, QStringLiteral("Select isnull(-sum(SignedAmount), 0) as medicareunderpayment From Billing..vwVelkSignedLines "
                               "Where IDNum = ? and isnull(PHICBenefit, 0) <> 0") + condition,
             {upperTrim(c, 0)});
    });
    // The patient's other receivable admissions, those not on the account given.
    addRows(r, "sp_Velk_Search_Other_Receivable_Accounts", {"@IDNum", "@AccountNum"}, [](ProcCall& c) {
        c.results.push_back(withBalances(
            c.ctx, kReceivables + QStringLiteral("Where V.HospNum = (Select HospNum From Billing..tbVelkMaster Where IDNum = ?) "
                                                 "and V.IDNum <> ? and isnull(V.AccountNum, '') <> ? Order By V.AdmDate"),
            {upperTrim(c, 0), upperTrim(c, 0), upperTrim(c, 1)}));
    });
    // @TableType 'I' in-patients, 'O' visits, any other both.
    addRows(r, "sp_Velk_Search_Receivables_Specific_Company", {"@AccountNum", "@StartDate", "@EndDate", "@TableType"}, [](ProcCall& c) {
        const db::Value from = dateArgument(c, 1, "sp_Velk_Search_Receivables_Specific_Company");
        const db::Value to = dateArgument(c, 2, "sp_Velk_Search_Receivables_Specific_Company");
        const QString type = upperTrim(c, 3);
        QString kind;
        if (type == QLatin1String("I"))
            kind = QStringLiteral(" and V.IDNum in (Select IDNum From Patient_Data..tbPatient)");
        else if (type == QLatin1String("O"))
            kind = QStringLiteral(" and V.IDNum in (Select IDNum From Patient_Data..tbOutPatient)");
        c.results.push_back(withBalances(c.ctx,
                                         kReceivables + QStringLiteral("Where V.AccountNum = ? and (? is null or V.DcrDate >= ?) and "
                                                                       "(? is null or V.DcrDate < dateadd(day, 1, ?))") +
                                             kind + QStringLiteral(" Order By V.DcrDate, V.IDNum"),
                                         {upperTrim(c, 0), from, from, to, to}));
    });
    // @Type '1' by hospital number, '2' by admission number, '3' by last and first name (the
    // name's beginning), '4' the admissions of an account; any other value by admission or
    // hospital number alike.
    addRows(r, "sp_Velk_Search_Admission_Receivables", {"@Criterion1", "@Criterion2", "@Criterion3", "@Type"}, [](ProcCall& c) {
        const QString a = upperTrim(c, 0), b = upperTrim(c, 1), type = c.trimmed(3);
        QString where;
        Binds binds;
        if (type == QLatin1String("1")) {
            where = QStringLiteral("Where V.HospNum = ?");
            binds = {a};
        } else if (type == QLatin1String("2")) {
            where = QStringLiteral("Where V.IDNum = ?");
            binds = {a};
        } else if (type == QLatin1String("3")) {
            where = QStringLiteral("Where M.LastName like ? + '%' and isnull(M.FirstName, '') like ? + '%'");
            binds = {a, b};
        } else if (type == QLatin1String("4")) {
            where = QStringLiteral("Where V.AccountNum = ?");
            binds = {a};
        } else {
            where = QStringLiteral("Where V.IDNum = ? or V.HospNum = ?");
            binds = {a, a};
        }
        c.results.push_back(withBalances(c.ctx, kReceivables + where + QStringLiteral(" Order By V.AdmDate, V.IDNum"), binds));
    });
    // Any criterion left empty does not narrow the list. @TableType as above ('I', 'O', both).
    addRows(r, "sp_Velk_Search_tbVelkReceivable", {"@IDNum", "@HospNum", "@AccountNum", "@TableType"}, [](ProcCall& c) {
        const QString type = upperTrim(c, 3);
        QString kind;
        if (type == QLatin1String("I"))
            kind = QStringLiteral(" and V.IDNum in (Select IDNum From Patient_Data..tbPatient)");
        else if (type == QLatin1String("O"))
            kind = QStringLiteral(" and V.IDNum in (Select IDNum From Patient_Data..tbOutPatient)");
        c.results.push_back(withBalances(c.ctx,
                                         kReceivables + QStringLiteral("Where (? = '' or V.IDNum = ?) and (? = '' or V.HospNum = ?) "
                                                                       "and (? = '' or V.AccountNum = ?)") +
                                             kind + QStringLiteral(" Order By V.AdmDate, V.IDNum"),
                                         {upperTrim(c, 0), upperTrim(c, 0), upperTrim(c, 1), upperTrim(c, 1), upperTrim(c, 2),
                                          upperTrim(c, 2)}));
    });
    // The admission's lines on one account (all its lines when the account is empty); @TableType
    // 'H' the hospital side only, 'P' the doctors', any other both.
    addRows(r, "sp_Velk_Search_Receivable_Details", {"@IDNum", "@AccountNum", "@TableType"}, [](ProcCall& c) {
        const QString type = upperTrim(c, 2);
        const QString side = type == QLatin1String("H") ? QStringLiteral(" and L.DrCr in ('D', 'C')")
                             : type == QLatin1String("P") ? QStringLiteral(" and L.DrCr = 'P'")
                                                          : QString();
        linesOf(c, QStringLiteral("Where L.IDNum = ? and (? = '' or isnull(L.AccountNum, '') = ?)") + side,
                {upperTrim(c, 0), upperTrim(c, 1), upperTrim(c, 1)}, QStringLiteral("L.TransDate, L.LineID"));
    });
    // The admissions still in the hospital, with their bills.
    addRows(r, "sp_Billing_Show_Inpatient_Account_Status", {}, [](ProcCall& c) {
        c.results.push_back(withBalances(
            c.ctx,
            QStringLiteral("Select P.IDNum, P.HospNum, isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + "
                           "isnull(M.MiddleName, '') as PatientName, P.RoomID, P.AdmDate, P.AccountNum, P.Creditline "
                           "From Patient_Data..tbPatient P Left Join Patient_Data..tbMaster M On M.HospNum = P.HospNum "
                           "Where P.DcrDate is null Order By P.RoomID, P.IDNum"),
            {}));
    });
    addRows(r, "sp_velk_show_list_of_confinements", {"@HospNum"}, [](ProcCall& c) {
        c.results.push_back(withBalances(c.ctx, kReceivables + QStringLiteral("Where V.HospNum = ? Order By V.AdmDate"), {upperTrim(c, 0)}));
    });
    addRows(r, "sp_billing_show_list_of_confinements", {"@HospNum"}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select IDNum, HospNum, AdmDate, DcrDate, AccountNum, RoomID, 'I' as PatientType From Patient_Data..tbPatient "
                               "Where HospNum = ? Union All Select IDNum, HospNum, AdmDate, DcrDate, AccountNum, '' as RoomID, 'O' "
                               "From Patient_Data..tbOutPatient Where HospNum = ? Order By AdmDate"),
             {upperTrim(c, 0), upperTrim(c, 0)});
    });
    // @TableType 'I' admissions, 'O' visits, any other both. The criteria: a hospital number,
    // or a last name and a first name's beginning.
    auto admissions = [](bool receivableOnly) {
        return [receivableOnly](ProcCall& c) {
            const QString a = upperTrim(c, 0), b = upperTrim(c, 1), type = upperTrim(c, 2);
            const QString who = QStringLiteral("(E.HospNum = ? or (M.LastName like ? + '%' and isnull(M.FirstName, '') like ? + '%'))");
            QString sql;
            Binds binds;
            auto part = [&](const QString& table, const QString& kind, const QString& room) {
                if (!sql.isEmpty())
                    sql += QStringLiteral(" Union All ");
                sql += QStringLiteral("Select E.IDNum, E.HospNum, isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + "
                                      "isnull(M.MiddleName, '') as PatientName, E.AdmDate, E.DcrDate, E.AccountNum, ") +
                       room + QStringLiteral(" as RoomID, '") + kind + QStringLiteral("' as PatientType From ") + table +
                       QStringLiteral(" E Left Join Patient_Data..tbMaster M On M.HospNum = E.HospNum Where ") + who;
                if (receivableOnly)
                    sql += QStringLiteral(" and E.IDNum in (Select IDNum From Billing..tbVelkMaster)");
                binds.insert(binds.end(), {a, a, b});
            };
            if (type != QLatin1String("O"))
                part(QStringLiteral("Patient_Data..tbPatient"), QStringLiteral("I"), QStringLiteral("E.RoomID"));
            if (type != QLatin1String("I"))
                part(QStringLiteral("Patient_Data..tbOutPatient"), QStringLiteral("O"), QStringLiteral("''"));
            rows(c, sql + QStringLiteral(" Order By AdmDate"), binds);
        };
    };
    addRows(r, "sp_Billing_SearchAllAdmissions", {"@Criterion1", "@Criterion2", "@TableType"}, admissions(false));
    addRows(r, "sp_Velk_SearchAllAdmissions", {"@Criterion1", "@Criterion2", "@TableType"}, admissions(true));
    addRows(r, "sp_Velk_Load_Outpatients_Specific_Date", {"@Date"}, [](ProcCall& c) {
        const db::Value day = dateArgument(c, 0, "sp_Velk_Load_Outpatients_Specific_Date");
        rows(c, QStringLiteral("Select IDNum, HospNum, AdmDate, DcrDate, BillingDate, AccountNum From Patient_Data..tbOutPatient "
                               "Where AdmDate >= ? and AdmDate < dateadd(day, 1, ?) Order By AdmDate, IDNum"),
             {day, day});
    });
    addRows(r, "sp_billing_searchroomtransfer", {"@IDNum"}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select IDNum, RoomID, RoomName, DateFrom, DateTo, Days, Rate, Amount From Billing..vwVelkRoomHistory "
                               "Where IDNum = ? Order By DateFrom"),
             {upperTrim(c, 0)});
    });
    addRows(r, "sp_billing_searchpendingrequests_screen_only", {"@IDNum"}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select R.RequestNum, R.IDNum, R.RevenueID, R.ItemID, isnull(I.ItemName, '') as ItemName, R.RequestDate, "
                               "R.Status From Billing..tbVelkPendingRequest R Left Join Build_File..tbCoRevenueItem I "
                               "On I.RevenueID = R.RevenueID and I.ItemID = R.ItemID Where R.IDNum = ? Order By R.RequestDate"),
             {upperTrim(c, 0)});
    });
    // The admissions in the hospital on that day without a room charge dated that day.
    addRows(r, "sp_Billing_Find_No_Room_and_Board", {"@Date"}, [](ProcCall& c) {
        const db::Value day = dateArgument(c, 0, "sp_Billing_Find_No_Room_and_Board");
        rows(c, QStringLiteral("Select P.IDNum, P.HospNum, P.RoomID, P.AdmDate From Patient_Data..tbPatient P "
                               "Where P.AdmDate < dateadd(day, 1, ?) and (P.DcrDate is null or P.DcrDate >= ?) "
                               "and not exists (Select 1 From Billing..tbVelkTransactions T Where T.IDNum = P.IDNum and T.RevenueID = 'RB' "
                               "and T.TransDate >= ? and T.TransDate < dateadd(day, 1, ?)) Order By P.IDNum"),
             {day, day, day, day});
    });
    addRows(r, "sp_Billing_Search_Matching_IDNumber_At_TbPatient", {"@OPDIdNum"}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select top 1 IDNum From Patient_Data..tbPatient Where OPDIdnum = ? Order By IDNum"), {upperTrim(c, 0)});
    });
    addRows(r, "sp_Billing_Search_Matching_OPDNumber_At_TbPatient", {"@IDNum"}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select OPDIdnum From Patient_Data..tbPatient Where IDNum = ? and isnull(OPDIdnum, '') <> ''"),
             {upperTrim(c, 0)});
    });
}

// ---- code files and look-ups ------------------------------------------------------------------

void registerLookups(Registry& r)
{
    addRows(r, "sp_Velk_Search_Barangay_Captain", {"@HospNum"}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select HospNum, BarangayCaptain From Patient_Data..tbMaster Where HospNum = ?"), {upperTrim(c, 0)});
    });
    addRows(r, "sp_billing_load_stations", {}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select StationID, Station From Build_File..tbCoStation Order By StationID"));
    });
    // @TableType 1 to 8 are the eight rate columns A to H; any other value the first.
    addRows(r, "sp_Load_Rates", {"@TableType", "@RevenueID"}, [](ProcCall& c) {
        const int type = c.trimmed(0).toInt();
        const QString column = QStringLiteral("Rate") + QChar(QLatin1Char('A' + ((type >= 1 && type <= 8) ? type - 1 : 0)));
        rows(c, QStringLiteral("Select RevenueID, ItemID, ItemName, ") + column + QStringLiteral(" as Rate From Build_File..tbCoRevenueItem "
                                                                                             "Where RevenueID = ? Order By ItemName"),
             {upperTrim(c, 1)});
    });
    addRows(r, "sp_Velk_Load_Rates", {"@RevenueID"}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select RevenueID, ItemID, ItemName, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH "
                               "From Build_File..tbCoRevenueItem Where RevenueID = ? Order By ItemName"),
             {upperTrim(c, 0)});
    });
    // @TableType 1 by hospital number; 2 by last name and first name's beginnings; any other
    // value by hospital number.
    addRows(r, "sp_Velk_SearchTbMaster", {"@Criterion1", "@Criterion2", "@TableType"}, [](ProcCall& c) {
        const QString where = c.trimmed(2) == QLatin1String("2")
                                  ? QStringLiteral("Where M.LastName like ? + '%' and isnull(M.FirstName, '') like ? + '%'")
                                  : QStringLiteral("Where M.HospNum = ? and ? = ?");
        const Binds binds = c.trimmed(2) == QLatin1String("2") ? Binds{upperTrim(c, 0), upperTrim(c, 1)}
                                                               : Binds{upperTrim(c, 0), 1, 1};
        rows(c, QStringLiteral("Select M.HospNum, M.LastName, M.FirstName, M.MiddleName, M.Housestreet, M.Barangay, M.ZipCode, "
                               "isnull(A.Town, '') as Town, isnull(A.Province, '') as Province, M.Sex, M.TelNumber as TelNum, "
                               "M.SeniorCitizenID as SeniorCitizen, M.Nationality, M.Religion, M.Spouse, M.Employer, M.EmployerAddress, "
                               "M.EmployerTelNo as EmployerTelNum, M.Contact as ContactName, M.ContactAddress, "
                               "M.ContactTelNo as ContactTelNum, M.ContactRelation, M.BarangayCaptain, M.SpouseAddress, "
                               "M.SpouseTelNo as SpouseTelNum, M.Father, M.FatherAddress, M.FatherTelNo as FatherTelNum, M.Mother, "
                               "M.MotherAddress, M.MotherTelNo as MotherTelNum, M.SSSGSISNum, M.CivilStatus, M.PatientStatus, "
                               "M.BirthDate, M.Occupation, M.AccountNum From Patient_Data..tbMaster M "
                               "Left Join Build_File..tbcoAddress A On A.ZipCode = M.ZipCode ") +
                 where + QStringLiteral(" Order By M.LastName, M.FirstName"),
             binds);
    });
    addRows(r, "sp_velk_search_password", {"@UserID"}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select P.EmployeeID, P.LastName, P.FirstName, P.MiddleName, P.Position, P.DepartmentID as Department, "
                               "P.UserID From Password..tbPasswordMain P Where upper(ltrim(rtrim(P.EmployeeID))) = ?"),
             {upperTrim(c, 0)});
    });
    // @Type 3 the list (name first, then the account number), narrowed to the names that begin
    // with the text when one is given; 2 the account of that code; 1 the account of that name.
    addRows(r, "sp_billing_searchcompany", {"@Criterion", "@Type"}, [](ProcCall& c) {
        const QString text = upperTrim(c, 0), type = c.trimmed(1);
        QString where;
        if (type == QLatin1String("2"))
            where = QStringLiteral("Where AccountNum = ?");
        else if (type == QLatin1String("1"))
            where = QStringLiteral("Where Company = ?");
        else
            where = QStringLiteral("Where Company like ? + '%'");
        rows(c, QStringLiteral("Select Company, AccountNum, Housestreet, Barangay, ZipCode, Class, Status From Build_File..tbCoCompany ") +
                     where + QStringLiteral(" Order By Company, AccountNum"),
             {text});
    });
    // @Type 99 (and 1) the patient of that hospital number; 2 by last name and first name's
    // beginnings; any other value the hospital number.
    addRows(r, "sp_billing_searchhospnum", {"@Criterion1", "@Criterion2", "@Criterion3", "@Type"}, [](ProcCall& c) {
        const bool byName = c.trimmed(3) == QLatin1String("2");
        rows(c, QStringLiteral("Select M.HospNum, isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') "
                               "as PatientName, M.Housestreet, M.Barangay, M.ZipCode, M.AccountNum From Patient_Data..tbMaster M ") +
                     (byName ? QStringLiteral("Where M.LastName like ? + '%' and isnull(M.FirstName, '') like ? + '%'")
                             : QStringLiteral("Where M.HospNum = ? and ? = ?")) +
                     QStringLiteral(" Order By M.LastName, M.FirstName"),
             byName ? Binds{upperTrim(c, 0), upperTrim(c, 1)} : Binds{upperTrim(c, 0), 1, 1});
    });
    // The code files' searches: @Type 1 (and '1') the list of those that begin with the text,
    // 2 the exact name, 3 the exact code.
    auto codeFile = [](const char* table, const char* code, const char* name) {
        const QString t = QString::fromLatin1(table), k = QString::fromLatin1(code), n = QString::fromLatin1(name);
        return [t, k, n](ProcCall& c) {
            const QString text = upperTrim(c, 0), type = c.trimmed(1);
            QString where = n + QStringLiteral(" like ? + '%'");
            if (type == QLatin1String("2"))
                where = n + QStringLiteral(" = ?");
            else if (type == QLatin1String("3"))
                where = k + QStringLiteral(" = ?");
            rows(c, QStringLiteral("Select %1, %2 From %3 Where %4 Order By %1").arg(n, k, t, where), {text});
        };
    };
    addRows(r, "sp_velk_searchcivilstatus", {"@Criterion", "@Type"}, codeFile("Build_File..tbCoCivilStatus", "CivilStatusID", "CivilStatus"));
    addRows(r, "sp_velk_searchnationality", {"@Criterion", "@Type"}, codeFile("Build_File..tbCoNationality", "NationalityID", "Nationality"));
    addRows(r, "sp_velk_searchreligion", {"@Criterion", "@Type"}, codeFile("Build_File..tbCoReligion", "ReligionID", "Religion"));
    // @Type 3 the town and province of a zip code; 1 the zip codes of the towns that begin with
    // the first text; 2 those of the provinces that begin with it.
    addRows(r, "sp_billing_searchzipcode", {"@Criterion1", "@Criterion2", "@Type"}, [](ProcCall& c) {
        const QString type = c.trimmed(2);
        const QString where = type == QLatin1String("1")   ? QStringLiteral("Town like ? + '%'")
                              : type == QLatin1String("2") ? QStringLiteral("Province like ? + '%'")
                                                           : QStringLiteral("ZipCode = ?");
        rows(c, QStringLiteral("Select ZipCode, Town, Province From Build_File..tbcoAddress Where ") + where +
                     QStringLiteral(" Order By Town, ZipCode"),
             {upperTrim(c, 0)});
    });
    addRows(r, "sp_billing_load_tbcorevenuecode", {}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select RevenueID, ItemName, DrCr, Sign, LGRP, isActive From Build_File..tbCoRevenueCode Order By RevenueID"));
    });
    addRows(r, "sp_Billing_Load_Active_Revenue_Centers", {}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select RevenueID, ItemName, DrCr, Sign, LGRP From Build_File..tbCoRevenueCode "
                               "Where isnull(isActive, 1) <> 0 Order By RevenueID"));
    });
    // @TableType 1 to 8 the rate column shown, as for the rate list; an empty item code lists
    // every item of the department.
    addRows(r, "sp_display_revenue_center_item", {"@RevenueID", "@ItemID", "@TableType"}, [](ProcCall& c) {
        const int type = c.trimmed(2).toInt();
        const QString column = QStringLiteral("Rate") + QChar(QLatin1Char('A' + ((type >= 1 && type <= 8) ? type - 1 : 0)));
        rows(c, QStringLiteral("Select RevenueID, ItemID, ItemName, ") + column +
                     QStringLiteral(" as Rate, isExam, isActive From Build_File..tbCoRevenueItem Where RevenueID = ? and (? = '' or ItemID = ?) "
                                    "Order By ItemName"),
             {upperTrim(c, 0), upperTrim(c, 1), upperTrim(c, 1)});
    });
    // Whether an exam may still be charged or cancelled: `fixed` 'Y' for an item taken out of
    // use. The selector names the section that asks and changes nothing here.
    addRows(r, "sp_billing_see_exam_status", {"@RevenueID", "@ItemID", "@Selector"}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select RevenueID, ItemID, ItemName, CASE WHEN isnull(isActive, 1) = 0 THEN 'Y' ELSE 'N' END as fixed "
                               "From Build_File..tbCoRevenueItem Where RevenueID = ? and ItemID = ?"),
             {upperTrim(c, 0), upperTrim(c, 1)});
    });
    // @Type 1 by room code, 2 by description, 3 by class then code; any other value by code.
    addRows(r, "sp_billing_load_rooms", {"@Type"}, [](ProcCall& c) {
        const QString type = c.trimmed(0);
        const QString order = type == QLatin1String("2")   ? QStringLiteral("Description, RoomID")
                              : type == QLatin1String("3") ? QStringLiteral("RoomClassID, RoomID")
                                                           : QStringLiteral("RoomID");
        rows(c, QStringLiteral("Select RoomID, Description, RoomClassID, RoomRate, isActive From Build_File..tbCoRoom Order By ") + order);
    });
    // @Type '1' the whole list (name first, then the code); '2' the class of that name; '3' the
    // class of that code.
    r.addProcedure(QStringLiteral("Build_File"), QStringLiteral("sp_Bui_Search_BusinessClass"), textParams({"@Criterion", "@Type"}),
                   [](ProcCall& c) {
                       const QString text = upperTrim(c, 0), type = c.trimmed(1);
                       QString where;
                       if (type == QLatin1String("2"))
                           where = QStringLiteral(" Where BusinessClass = ?");
                       else if (type == QLatin1String("3"))
                           where = QStringLiteral(" Where Code = ?");
                       else
                           where = QStringLiteral(" Where BusinessClass like ? + '%'");
                       rows(c, QStringLiteral("Select BusinessClass, Code as code From Build_File..tbCoBusinessClass") + where +
                                   QStringLiteral(" Order By BusinessClass"),
                            {text});
                   });
}

} // namespace
} // namespace dataaccess

void registerDataAccessProcedures(Registry& r)
{
    dataaccess::registerDocuments(r);
    dataaccess::registerCounters(r);
    dataaccess::registerChargeLists(r);
    dataaccess::registerReceivables(r);
    dataaccess::registerLookups(r);
}

} // namespace server
