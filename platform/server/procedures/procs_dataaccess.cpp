// The procedures behind the data layer's reads: one per member of its search class. Each
// answers from the base tables (charge lines, encounters, code files, the documents' own
// tables) and sums balances through the one balance rule, never from stored totals. Where a
// selector's values are not fixed by the callers, every value a caller passes is accepted and
// the comment says what each does.
#include "platform/db/dates.h"
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/server/procedures/balances.h"
#include "platform/server/procedures/office.h"
#include "platform/server/engine/registry.h"
#include "platform/server/engine/server.h"
#include <QRegularExpression>

namespace server {
namespace dataaccess {
namespace {

using Binds = std::vector<db::Value>;

// Appends one recordset to the call's results, so a query that finds nothing still answers with an
// empty result set. Binds go in by position: their order must follow the question marks, and a
// value that is tested twice is listed twice.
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

// The key form of an argument: "ab12 " becomes "AB12". The writers below store admission numbers
// and account codes in this form, so a reader that used the raw text could miss a row they stored.
QString upperTrim(const ProcCall& call, size_t i)
{
    return call.trimmed(i).toUpper();
}

// The admission's lines, or those of the admission and its linked visit.
void linesOf(ProcCall& call, const QString& where, const Binds& binds, const QString& order)
{
    // kLines ends in a space and names the view L, so the condition must open with Where and reach
    // its columns through L. Condition and order are fixed texts from this code; a caller's values
    // arrive as binds.
    rows(call, kLines + where + QStringLiteral(" Order By ") + order, binds);
}

// Gives 0 for an ordinary line and 1 for a room line (RB) or a doctor's line (P). As the first
// sort key it splits a list into two blocks, so a laboratory line with DrCr D comes before a room
// line posted days earlier.
const QString kRoomAndDoctorLast = QStringLiteral("CASE WHEN L.RevenueID = 'RB' OR L.DrCr = 'P' THEN 1 ELSE 0 END");

// Codes 1 and 2 (in- and out-patient) list by date; 3 and 4 by department, each with the room
// and the doctors' lines after the others.
QString soaOrder(const QString& code)
{
    // Inside both blocks the remaining keys decide, with LineID last so that lines of the same
    // moment keep a fixed order. A code other than 3 and 4, blank included, takes the date order.
    return (code == QLatin1String("3") || code == QLatin1String("4"))
               ? kRoomAndDoctorLast + QStringLiteral(", L.RevenueID, L.TransDate, L.LineID")
               : kRoomAndDoctorLast + QStringLiteral(", L.TransDate, L.LineID");
}

// The sorting of the plain transaction lists: 1 by date, 2 by department, 3 by reference, any
// other value in the order the lines were posted.
QString sortOrder(const QString& sort)
{
    // The selector picks one of four fixed texts and does not enter the SQL itself. Each text ends
    // in LineID, which settles ties. The comparison is on text, so "01" is not 1 and falls to the
    // last case.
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
    // Runs the query, then widens each row by three computed columns. The statement must select
    // IDNum, because the balance is looked up by that column, and accountBalance is called once
    // per row, so a long list costs as many calls.
    db::Recordset rs = ctx.query(sql, binds);
    QStringList columns = rs.fieldNames();
    const int id = rs.fieldIndex(QStringLiteral("IDNum"));
    // These names and the values pushed in the loop must stay in step: hospital balance, fees
    // balance, total. The query's own columns keep their places in front.
    columns << QStringLiteral("HospitalBill") << QStringLiteral("ProfessionalFee") << QStringLiteral("Balance");
    std::vector<std::vector<db::Value>> out;
    for (const auto& row : rs.rows()) {
        const AccountBalance b = accountBalance(ctx, row[id].text());
        std::vector<db::Value> r = row;
        r.push_back(db::Value(b.hospitalBalance()));
        r.push_back(db::Value(b.feesBalance));
        r.push_back(db::Value(b.total()));
        out.push_back(std::move(r));
    }
    return db::Recordset(columns, std::move(out));
}

// The left joins keep an account whose patient or company row is missing, the latter shown as
// PERSONAL. The isnull calls protect the name: in SQL, text joined to a null gives null, so a
// patient without a middle name would otherwise show no name. The text stops before Where, which
// the caller adds.
const QString kReceivables = QStringLiteral(
    "Select V.IDNum, V.HospNum, isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + isnull(M.MiddleName, '') "
    "as PatientName, V.AccountNum, isnull(C.Company, 'PERSONAL') as Company, V.AdmDate, V.DcrDate, V.DueDate, V.AccountStatus "
    "From Billing..tbVelkMaster V Left Join Patient_Data..tbMaster M On M.HospNum = V.HospNum "
    "Left Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum ");

// A receivable list's table type: 'I' keeps the admissions, 'O' the visits, any other both.
QString encounterKind(const QString& type)
{
    // The returned text starts with "and", so it has to follow an existing condition on alias V.
    // The kind is decided by which encounter table holds the number, not by a column of the
    // account itself.
    if (type == QLatin1String("I"))
        return QStringLiteral(" and V.IDNum in (Select IDNum From Patient_Data..tbPatient)");
    if (type == QLatin1String("O"))
        return QStringLiteral(" and V.IDNum in (Select IDNum From Patient_Data..tbOutPatient)");
    return QString();
}

// Fixes the catalog to Billing, so procedures of Build_File go to addProcedure directly. Bodies
// read their arguments by position, which makes the order of the names in the list part of what a
// body relies on.
void addRows(Registry& r, const char* name, std::initializer_list<const char*> params, ProcBody body)
{
    r.addProcedure(QStringLiteral("Billing"), QString::fromLatin1(name), textParams(params), std::move(body));
}

// ---- documents ----------------------------------------------------------------------------

void registerDocuments(Registry& r)
{
    // Makes a body for one kind of notice. The kind is kept as a pointer, which works because the
    // registrations below pass string literals. The values 1, 2 and 3 must equal those given to
    // saveNotice, or a stored notice is not found.
    auto notice = [](const char* kind) {
        return [kind](ProcCall& c) {
            rows(c, QStringLiteral("Select * From Billing..tbVelkCollectionNotice Where IDNum = ? and NoticeKind = ?"),
                 {upperTrim(c, 0), QString::fromLatin1(kind)});
        };
    };
    // The counterpart for letters, over their own table, using the words saveLetter stores. The
    // dated and undated demand letters are both stored as DEMAND, so one search finds either.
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
    // Chattel and mortgage papers have no kind column: their writers delete by admission before
    // inserting, so the admission number alone selects the paper.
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
    // The head is matched on number and patient type together, because one endorsement number can
    // have a head for admissions and another for visits. Joined on the number alone, a line would
    // come back once for each head. The isnull keeps heads without a status, since null <> 'C' is
    // not true in SQL.
    addRows(r, "sp_Velk_Search_Patient_Endorsement", {"@IDNum"}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select D.InvoiceNum, D.PatientType, D.IDNum, D.AccountNum, D.HospitalBill, D.ProfessionalFee, "
                               "H.InvoiceDate, H.UserID From Billing..tbVelkInvoiceDetail D "
                               "Join Billing..tbVelkInvoiceMaster H On H.InvoiceNumber = D.InvoiceNum and H.PatientType = D.PatientType "
                               "Where D.IDNum = ? and isnull(H.Status, '') <> 'C' Order By H.InvoiceDate, D.InvoiceNum"),
             {upperTrim(c, 0)});
    });
    // @TableType 'I' or 'O' keeps one kind of patient; any other value both.
    addRows(r, "sp_velk_search_endorsement", {"@RefNum", "@AccountNum", "@StartDate", "@EndDate", "@TableType"}, [](ProcCall& c) {
        // Each date is bound twice in the query: once for the null test that switches its bound
        // off, once for the comparison.
        const db::Value from = dateArgument(c, 2, "sp_velk_search_endorsement");
        const db::Value to = dateArgument(c, 3, "sp_velk_search_endorsement");
        const QString type = upperTrim(c, 4);
        // The end date covers its whole day, since the test is "earlier than the next day": an
        // invoice stamped 14:30 on the end date is in, one at 00:00 the day after is out. An empty
        // number or account does not narrow the list. The ten values follow the ten marks in
        // pairs.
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
    // Starts from the notices and left joins admission and patient, so a notice whose admission
    // row is missing is still listed, without a room.
    addRows(r, "sp_billing_load_discharge_notices", {}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select N.IDNum, N.HospNum, isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + "
                               "isnull(M.MiddleName, '') as PatientName, P.RoomID, N.NoticeDate, N.StationID, N.UserID, N.Remarks "
                               "From Station..tbNurseDischargeNotice N Left Join Patient_Data..tbPatient P On P.IDNum = N.IDNum "
                               "Left Join Patient_Data..tbMaster M On M.HospNum = N.HospNum Order By N.NoticeDate, N.IDNum"));
    });
    // Admission and visit footers share one table, and the two searches run the same statement;
    // the number alone tells whose footer it is.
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
    // Shows the counters as they stand and advances none of them.
    addRows(r, "sp_Velk_Search_Admission_Last_Number", {}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select AdmissionNum, HospNum, OPDNum From Patient_Data..tbLastNumbers"));
    });
    addRows(r, "sp_Billing_Get_LastChargeSlipNumber", {}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select LastChargeSlipNumber From Billing..tbBillChargeSlip"));
    });
    // There is no stored counter for companies: the last number is the greatest AccountNum in the
    // column's own sort order, and an empty company file gives an empty result.
    r.addProcedure(QStringLiteral("Build_File"), QStringLiteral("sp_Bui_Find_Company_Last_Number"), {}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select top 1 AccountNum as LastNumber From Build_File..tbCoCompany Order By AccountNum Desc"));
    });
    addRows(r, "sp_velk_search_lastcommissionnum", {}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select LastCommissionNum From Billing..tbVelkLastCommissionNum"));
    });
    // The imaging commission runs (their own series, apart from the doctors' commission runs).
    addRows(r, "sp_velk_search_commission_information", {"@CommissionNum"}, [](ProcCall& c) {
        // The number is trimmed but not upper-cased, which is also how sp_Velk_Insert_Commission
        // stores it.
        rows(c, QStringLiteral("Select CommissionNum, StartDate, EndingDate, RunDate as Rundate, RunTime as runtime, RevenueID "
                               "From Billing..tbVelkRevenueCommission Where CommissionNum = ?"),
             {c.trimmed(0)});
    });
    // @Type is the revenue centre's place in the run's list: 1 X-ray, 2 ultrasound, 3 CT scan.
    // The period's exams of the centre that no run has tagged yet, admission first: a tagged
    // exam is never offered again.
    addRows(r, "sp_Velk_Commission_Covered_By_Date_Range", {"@StartDate", "@EndDate", "@Type"}, [](ProcCall& c) {
        // The arguments are declared as start, end, centre but bound as centre, start, end, the
        // order of the marks. The centre's place in the list is turned into a department code
        // before it meets RevenueID. The end date counts in full.
        const db::Value from = dateArgument(c, 0, "sp_Velk_Commission_Covered_By_Date_Range");
        const db::Value to = dateArgument(c, 1, "sp_Velk_Commission_Covered_By_Date_Range");
        rows(c, QStringLiteral("Select E.IDNum, E.TransDate, E.Exam, E.Amount, E.DoctorName as AttendingDoctor "
                               "From Billing..vwVelkImagingExams E Where E.RevenueID = ? and E.CommissionNum is null "
                               "and E.TransDate >= ? and E.TransDate < dateadd(day, 1, ?) Order By E.IDNum, E.TransDate, E.LineID"),
             {imagingCentreArgument(c, 2, "sp_Velk_Commission_Covered_By_Date_Range"), from, to});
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
        // The column the criterion is compared with, named through kLines' alias. It becomes SQL
        // text, so it has to come from this table and not from a caller. Unused when date is set.
        const char* column;
        // True makes the criterion a day matched as a range, where an equality test would miss
        // lines stamped with a time.
        bool date;
    };
    static const Pair pairs[] = {
        {"sp_Velk_List_All_Charges_Under_Encoder", "sp_Velk_List_All_Charges_Under_Encoder_All", "L.UserID", false},
        {"sp_Velk_List_All_Charges_Under_Reference_Number", "sp_Velk_List_All_Charges_Under_Reference_Number_All", "L.RefNum", false},
        {"sp_Velk_List_All_Charges_Under_Transaction_Date", "sp_Velk_List_All_Charges_Under_Transaction_Date_All", "L.TransDate", true},
    };
    // Registers six procedures, two from each entry. The bodies capture copies, and name points at
    // a literal, so nothing refers to the loop variables once registration has returned.
    for (const Pair& p : pairs) {
        for (bool all : {false, true}) {
            const char* name = all ? p.all : p.plain;
            const QString column = QString::fromLatin1(p.column);
            const bool date = p.date;
            addRows(r, name, {"@IDNum", "@Criterion"}, [=](ProcCall& c) {
                // Condition and binds grow together: the admission first, then one value for a
                // plain column or the day twice for the range. For a day D the range runs from D
                // up to, but not including, D + 1.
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
                // The sign decides, not the amount as posted: a charge signed 500 stays, a credit
                // signed -500 goes.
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
        // Appended as it stands to a finished Where, so it is either empty or begins with " and".
        // A line signed 0 is in neither the charges nor the credits.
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
    // None of the conditions holds a mark, so the two binds, admission and department, fit each
    // entry.
    for (const Dept& d : depts) {
        const QString condition = QString::fromLatin1(d.condition);
        addRows(r, d.name, {"@IDNum", "@RevenueID"}, [condition](ProcCall& c) {
            linesOf(c, QStringLiteral("Where L.IDNum = ? and L.RevenueID = ?") + condition, {upperTrim(c, 0), upperTrim(c, 1)},
                    QStringLiteral("L.TransDate, L.LineID"));
        });
    }
    // On a line with DrCr P the ItemID holds the doctor's code, which the join in doctorLines also
    // rests on, so this order groups the lines by doctor.
    addRows(r, "sp_Velk_Search_Doctor_Transactions", {"@IDNum"}, [](ProcCall& c) {
        linesOf(c, QStringLiteral("Where L.IDNum = ? and L.DrCr = 'P'"), {upperTrim(c, 0)}, QStringLiteral("L.ItemID, L.TransDate, L.LineID"));
    });
    // The statement's lines. @Code 1 in-patient, 2 out-patient (by date), 3 and 4 the same by
    // department; the room and the doctors' lines come last.
    addRows(r, "sp_Search_For_Patient_Transactions_In_Billing_Tables_With_Room_And_Doctor_As_Least_Priority", {"@IDNum", "@Code"},
            [](ProcCall& c) { linesOf(c, QStringLiteral("Where L.IDNum = ?"), {upperTrim(c, 0)}, soaOrder(c.trimmed(1))); });
    // Both numbers go into one In list, so the admission's and the visit's lines are sorted as one
    // statement and not one after the other. The caller supplies the visit number; it is not
    // looked up here.
    addRows(r, "sp_Search_For_Patient_Transactions_In_Billing_Tables_Detailed_Consolidated", {"@IDNum", "@OPDIdNum"}, [](ProcCall& c) {
        linesOf(c, QStringLiteral("Where L.IDNum in (?, ?)"), {upperTrim(c, 0), upperTrim(c, 1)},
                kRoomAndDoctorLast + QStringLiteral(", L.TransDate, L.LineID"));
    });
    // @Code 1 and 2 one encounter; 3 the admission and the visit consolidated into it.
    addRows(r, "sp_Search_For_Patient_Transactions_Specific_Department", {"@IDNum", "@RevenueID", "@Code"}, [](ProcCall& c) {
        // Here the linked visit is looked up from the admission. The statement has two marks for
        // the number whatever the code, so without a visit the admission is bound twice: In ('A1',
        // 'A1') selects the same lines as = 'A1' and doubles none. Code 3 with a blank OPDIdnum
        // goes the same way.
        const QString id = upperTrim(c, 0);
        QString visit;
        if (c.trimmed(2) == QLatin1String("3"))
            visit = c.ctx.scalar(QStringLiteral("Select OPDIdnum From Patient_Data..tbPatient Where IDNum = ?"), {id}).text().trimmed();
        linesOf(c, QStringLiteral("Where L.IDNum in (?, ?) and L.RevenueID = ?"), {id, visit.isEmpty() ? id : visit, upperTrim(c, 1)},
                QStringLiteral("L.TransDate, L.LineID"));
    });
    // The reference alone selects, whoever the patient is, and IDNum leads the order so that the
    // lines of one encounter stay together.
    addRows(r, "sp_Search_For_Patient_Transactions_In_Billing_Tables_Specific_RefNum", {"@RefNum"}, [](ProcCall& c) {
        linesOf(c, QStringLiteral("Where L.RefNum = ?"), {c.trimmed(0)}, QStringLiteral("L.IDNum, L.LineID"));
    });
    // Answers with the lines already posted under that reference and department, so a result
    // without rows means no earlier posting. Judging a duplicate is left to the caller, and @Code
    // is accepted but not read.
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
        // The test for P sits in the join and not in Where. Charge lines therefore stay in the
        // list with an empty name, and a charge whose item code happens to equal a doctor's code
        // does not pick up that doctor. A doctor missing from the file shows as ", ".
        rows(c, QStringLiteral("Select L.LineID, L.IDNum, L.RefNum, L.RevenueID, L.ItemID, L.Description, L.Quantity, L.Amount, "
                               "L.DrCr, L.SignedAmount, L.TransDate, CASE WHEN L.DrCr = 'P' THEN isnull(D.LastName, '') + ', ' + "
                               "isnull(D.FirstName, '') ELSE '' END as DoctorName From Billing..vwVelkReportLines L "
                               "Left Join Build_File..tbCoDoctor D On D.DoctorID = L.ItemID and L.DrCr = 'P' ") +
                 where + QStringLiteral(" Order By L.TransDate, L.LineID"),
             binds);
    };
    // doctorLines captures nothing and is copied into each body, so the bodies do not depend on
    // this function's locals. @Code is accepted and not read.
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
        // The one-row answer is built in memory from the balance rule. The same total() fills the
        // Balance column of withBalances, so this figure and the lists agree.
        const QString id = upperTrim(c, 0);
        const AccountBalance b = accountBalance(c.ctx, id);
        c.results.push_back(db::Recordset({QStringLiteral("IDNum"), QStringLiteral("receivabletotal")}, {{id, db::Value(b.total())}}));
    });
    // @Side '1' the hospital bill's PHIC benefit, '2' the doctors', any other both: what the
    // national insurer took off the bill, as a positive amount.
    addRows(r, "sp_velk_compute_medicare_underpayment", {"@IDNum", "@Side"}, [](ProcCall& c) {
        // DrCr tells the sides apart: D and C are the hospital's lines, P the doctors'. A blank or
        // a "3" adds no condition and sums both.
        const QString side = c.trimmed(1);
        const QString condition = side == QLatin1String("1") ? QStringLiteral(" and DrCr in ('D', 'C')")
                                  : side == QLatin1String("2") ? QStringLiteral(" and DrCr = 'P'")
                                                               : QString();
        // Benefit lines reduce the bill and so carry a negative sign, hence the negated sum: lines
        // of -1500 and -500 give 2000. With no such line the sum is null and isnull makes it 0, so
        // the caller gets a figure either way.
        rows(c, QStringLiteral("Select isnull(-sum(SignedAmount), 0) as medicareunderpayment From Billing..vwVelkSignedLines "
                               "Where IDNum = ? and isnull(PHICBenefit, 0) <> 0") + condition,
             {upperTrim(c, 0)});
    });
    // The patient's other receivable admissions, those not on the account given.
    addRows(r, "sp_Velk_Search_Other_Receivable_Accounts", {"@IDNum", "@AccountNum"}, [](ProcCall& c) {
        // The subquery leads from the admission to its patient, and an admission unknown to
        // tbVelkMaster gives an empty list. The isnull on the account keeps accounts without a
        // company in the comparison; null <> ? is not true in SQL, and a bare column would drop
        // them.
        c.results.push_back(withBalances(
            c.ctx, kReceivables + QStringLiteral("Where V.HospNum = (Select HospNum From Billing..tbVelkMaster Where IDNum = ?) "
                                                 "and V.IDNum <> ? and isnull(V.AccountNum, '') <> ? Order By V.AdmDate"),
            {upperTrim(c, 0), upperTrim(c, 0), upperTrim(c, 1)}));
    });
    // @TableType 'I' in-patients, 'O' visits, any other both.
    addRows(r, "sp_Velk_Search_Receivables_Specific_Company", {"@AccountNum", "@StartDate", "@EndDate", "@TableType"}, [](ProcCall& c) {
        // A bound that is given also leaves out accounts not yet discharged, since a comparison
        // with a null DcrDate is not true. With both bounds null they are listed. The end date
        // counts in full.
        const db::Value from = dateArgument(c, 1, "sp_Velk_Search_Receivables_Specific_Company");
        const db::Value to = dateArgument(c, 2, "sp_Velk_Search_Receivables_Specific_Company");
        const QString type = upperTrim(c, 3);
        const QString kind = encounterKind(type);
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
        // @Criterion3 is declared but not read. Each branch sets its condition and its binds
        // together, and a change to one needs the other changed too.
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
            // An empty first name gives the pattern '%', and isnull lets that match patients with
            // no first name on file. With "SAN" and an empty second text, the list holds the
            // patients whose last name begins with SAN.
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
        // The criteria combine with "and", so each one given narrows further, and three empty ones
        // list the receivables of the chosen kind. Each switch has the form (? = '' or column =
        // ?), hence two binds per criterion.
        const QString type = upperTrim(c, 3);
        const QString kind = encounterKind(type);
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
        // This selector does not tell admissions from visits as in the searches above; it divides
        // one admission's lines by DrCr. The added text holds no mark, so the three binds stay the
        // same whichever side is chosen.
        const QString type = upperTrim(c, 2);
        const QString side = type == QLatin1String("H") ? QStringLiteral(" and L.DrCr in ('D', 'C')")
                             : type == QLatin1String("P") ? QStringLiteral(" and L.DrCr = 'P'")
                                                          : QString();
        linesOf(c, QStringLiteral("Where L.IDNum = ? and (? = '' or isnull(L.AccountNum, '') = ?)") + side,
                {upperTrim(c, 0), upperTrim(c, 1), upperTrim(c, 1)}, QStringLiteral("L.TransDate, L.LineID"));
    });
    // The admissions still in the hospital, with their bills.
    addRows(r, "sp_Billing_Show_Inpatient_Account_Status", {}, [](ProcCall& c) {
        // Reads tbPatient and not the receivables master, so an admission without a master row is
        // listed too. The columns differ from kReceivables but include IDNum, which withBalances
        // needs. A null discharge date means still in the hospital.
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
    // Unlike the list before it, this one reads the encounter tables and computes no balances.
    // Both halves must give the same columns in the same order, so visits carry an empty RoomID.
    // Order By follows the union and sorts both halves as one list.
    addRows(r, "sp_billing_show_list_of_confinements", {"@HospNum"}, [](ProcCall& c) {
        rows(c, QStringLiteral("Select IDNum, HospNum, AdmDate, DcrDate, AccountNum, RoomID, 'I' as PatientType From Patient_Data..tbPatient "
                               "Where HospNum = ? Union All Select IDNum, HospNum, AdmDate, DcrDate, AccountNum, '' as RoomID, 'O' "
                               "From Patient_Data..tbOutPatient Where HospNum = ? Order By AdmDate"),
             {upperTrim(c, 0), upperTrim(c, 0)});
    });
    // @TableType 'I' admissions, 'O' visits, any other both. The criteria: a hospital number,
    // or a last name and a first name's beginning.
    auto admissions = [](bool receivableOnly) {
        // receivableOnly is the one difference between the two procedures made from this. Text and
        // binds are built side by side, one block for each table searched.
        return [receivableOnly](ProcCall& c) {
            const QString a = upperTrim(c, 0), b = upperTrim(c, 1), type = upperTrim(c, 2);
            // The first criterion is tried both as a hospital number and as the beginning of a
            // last name, so the caller need not say which it is. Left empty, it matches any last
            // name on file.
            const QString who = QStringLiteral("(E.HospNum = ? or (M.LastName like ? + '%' and isnull(M.FirstName, '') like ? + '%'))");
            QString sql;
            Binds binds;
            // Adds one Select to the statement. Table, kind and room expression are fixed texts
            // from the two calls below, which is why they may be joined into the SQL; the caller's
            // values go in as binds.
            auto part = [&](const QString& table, const QString& kind, const QString& room) {
                if (!sql.isEmpty())
                    sql += QStringLiteral(" Union All ");
                sql += QStringLiteral("Select E.IDNum, E.HospNum, isnull(M.LastName, '') + ', ' + isnull(M.FirstName, '') + ' ' + "
                                      "isnull(M.MiddleName, '') as PatientName, E.AdmDate, E.DcrDate, E.AccountNum, ") +
                       room + QStringLiteral(" as RoomID, '") + kind + QStringLiteral("' as PatientType From ") + table +
                       QStringLiteral(" E Left Join Patient_Data..tbMaster M On M.HospNum = E.HospNum Where ") + who;
                if (receivableOnly)
                    sql += QStringLiteral(" and E.IDNum in (Select IDNum From Billing..tbVelkMaster)");
                // One block takes three values in the order of the marks in who: hospital number,
                // last name, first name. A search of both tables therefore binds six.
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
    // With receivableOnly set, the result is the part of the previous procedure's answer that has
    // a row in tbVelkMaster.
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
        // The left join keeps a request whose item is not in the item file, with a blank name.
        // Department and item code are matched together, as in the other item look-ups here.
        rows(c, QStringLiteral("Select R.RequestNum, R.IDNum, R.RevenueID, R.ItemID, isnull(I.ItemName, '') as ItemName, R.RequestDate, "
                               "R.Status From Billing..tbVelkPendingRequest R Left Join Build_File..tbCoRevenueItem I "
                               "On I.RevenueID = R.RevenueID and I.ItemID = R.ItemID Where R.IDNum = ? Order By R.RequestDate"),
             {upperTrim(c, 0)});
    });
    // The admissions in the hospital on that day without a room charge dated that day.
    addRows(r, "sp_Billing_Find_No_Room_and_Board", {"@Date"}, [](ProcCall& c) {
        const db::Value day = dateArgument(c, 0, "sp_Billing_Find_No_Room_and_Board");
        // In the hospital on day D means admitted before D + 1 and not discharged before D, so the
        // days of admission and discharge both count. The line looked for is an RB line dated
        // within D, the kind sp_Billing_Post_Room_And_Board_Auto posts, so a posting for D takes
        // the admission off this list. The day is bound four times.
        rows(c, QStringLiteral("Select P.IDNum, P.HospNum, P.RoomID, P.AdmDate From Patient_Data..tbPatient P "
                               "Where P.AdmDate < dateadd(day, 1, ?) and (P.DcrDate is null or P.DcrDate >= ?) "
                               "and not exists (Select 1 From Billing..tbVelkTransactions T Where T.IDNum = P.IDNum and T.RevenueID = 'RB' "
                               "and T.TransDate >= ? and T.TransDate < dateadd(day, 1, ?)) Order By P.IDNum"),
             {day, day, day, day});
    });
    addRows(r, "sp_Billing_Search_Matching_IDNumber_At_TbPatient", {"@OPDIdNum"}, [](ProcCall& c) {
        // From the visit to the admission it was linked into; the next procedure goes the other
        // way. Top 1 with an order by IDNum gives the same answer each time when several
        // admissions name one visit.
        rows(c, QStringLiteral("Select top 1 IDNum From Patient_Data..tbPatient Where OPDIdnum = ? Order By IDNum"), {upperTrim(c, 0)});
    });
    addRows(r, "sp_Billing_Search_Matching_OPDNumber_At_TbPatient", {"@IDNum"}, [](ProcCall& c) {
        // An admission without a linked visit gives no row instead of a row with a blank, so a
        // caller can test for rows alone.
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
        // A blank or a text that is no number gives 0, which lies outside 1 to 8 and picks RateA;
        // 3 gives 'A' + 2, the column RateC. The name is built from the checked number because a
        // column cannot be passed as a bind. It comes back as Rate whichever was picked.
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
        // The condition and the binds below test the selector separately and must agree: two marks
        // for the name search, three for the number. In the number search "? = ?" is bound with 1
        // and 1 and holds for each row, so the hospital number decides alone.
        const QString where = c.trimmed(2) == QLatin1String("2")
                                  ? QStringLiteral("Where M.LastName like ? + '%' and isnull(M.FirstName, '') like ? + '%'")
                                  : QStringLiteral("Where M.HospNum = ? and ? = ?");
        const Binds binds = c.trimmed(2) == QLatin1String("2") ? Binds{upperTrim(c, 0), upperTrim(c, 1)}
                                                               : Binds{upperTrim(c, 0), 1, 1};
        // Town and province come from the zip code table by a left join, so a patient without a
        // known zip code is still found, with both blank. Several columns are renamed on the way
        // out, such as TelNumber as TelNum, while the writers below use the table's own names.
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
        // The stored employee id is trimmed and upper-cased inside the query, to meet the form
        // upperTrim gives the argument.
        rows(c, QStringLiteral("Select P.EmployeeID, P.LastName, P.FirstName, P.MiddleName, P.Position, P.DepartmentID as Department, "
                               "P.UserID From Password..tbPasswordMain P Where upper(ltrim(rtrim(P.EmployeeID))) = ?"),
             {upperTrim(c, 0)});
    });
    // @Type 3 the list (name first, then the account number), narrowed to the names that begin
    // with the text when one is given; 2 and 1 the account of that code, else the account of
    // that exact name: a pick list writes back the name on some screens and the code on others,
    // and the check that follows must find the account either way.
    addRows(r, "sp_billing_searchcompany", {"@Criterion", "@Type"}, [](ProcCall& c) {
        const QString text = upperTrim(c, 0), type = c.trimmed(1);
        const QString select = QStringLiteral("Select Company, AccountNum, Housestreet, Barangay, ZipCode, Class, Status From Build_File..tbCoCompany ");
        const QString order = QStringLiteral(" Order By Company, AccountNum");
        // The list is the default: 3, a blank and an unknown type all come here. An empty text
        // gives the pattern '%', which does not narrow it.
        if (type != QLatin1String("2") && type != QLatin1String("1")) {
            rows(c, select + QStringLiteral("Where Company like ? + '%'") + order, {text});
            return;
        }
        // Code comes before name, so a text that is one company's code and another's name finds
        // the company of that code. The name is tried when the code finds nothing; an empty text
        // stops at the code search and returns its result as it is.
        db::Recordset byCode = c.ctx.query(select + QStringLiteral("Where AccountNum = ?") + order, {text});
        if (!byCode.rows().empty() || text.isEmpty())
            c.results.push_back(std::move(byCode));
        else
            rows(c, select + QStringLiteral("Where Company = ?") + order, {text});
    });
    // @Type 99 (and 1) the patient of that hospital number; 2 by last name and first name's
    // beginnings; any other value the hospital number.
    addRows(r, "sp_billing_searchhospnum", {"@Criterion1", "@Criterion2", "@Criterion3", "@Type"}, [](ProcCall& c) {
        // The flag is computed once, so the condition and its binds follow the same choice: two
        // values by name, three by number, where 1 and 1 fill a test that holds for each row.
        // @Criterion3 is not read.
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
        // The three names are copied into strings the returned body owns. They come from the
        // registrations below and become SQL text; the caller's text is bound.
        const QString t = QString::fromLatin1(table), k = QString::fromLatin1(code), n = QString::fromLatin1(name);
        return [t, k, n](ProcCall& c) {
            const QString text = upperTrim(c, 0), type = c.trimmed(1);
            // Each form of the condition holds exactly one mark, so the single bind fits whichever
            // is chosen. A blank or unknown type keeps this beginning-of-name search.
            QString where = n + QStringLiteral(" like ? + '%'");
            if (type == QLatin1String("2"))
                where = n + QStringLiteral(" = ?");
            else if (type == QLatin1String("3"))
                where = k + QStringLiteral(" = ?");
            // The four-argument arg fills the places in one pass, so text put in by the condition
            // is not scanned again for places. %1, the name column, is used both to select and to
            // sort.
            rows(c, QStringLiteral("Select %1, %2 From %3 Where %4 Order By %1").arg(n, k, t, where), {text});
        };
    };
    addRows(r, "sp_velk_searchcivilstatus", {"@Criterion", "@Type"}, codeFile("Build_File..tbCoCivilStatus", "CivilStatusID", "CivilStatus"));
    addRows(r, "sp_velk_searchnationality", {"@Criterion", "@Type"}, codeFile("Build_File..tbCoNationality", "NationalityID", "Nationality"));
    addRows(r, "sp_velk_searchreligion", {"@Criterion", "@Type"}, codeFile("Build_File..tbCoReligion", "ReligionID", "Religion"));
    // @Type 3 the town and province of a zip code; 1 the zip codes of the towns that begin with
    // the first text; 2 those of the provinces that begin with it.
    addRows(r, "sp_billing_searchzipcode", {"@Criterion1", "@Criterion2", "@Type"}, [](ProcCall& c) {
        // @Criterion2 is accepted and not read. A type other than 1 and 2 falls to the exact zip
        // code, and each of the three conditions takes the one bind.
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
        // A department with no flag set counts as active, so those flagged 0 are the ones left
        // out. The full list above returns the flag instead of testing it.
        rows(c, QStringLiteral("Select RevenueID, ItemName, DrCr, Sign, LGRP From Build_File..tbCoRevenueCode "
                               "Where isnull(isActive, 1) <> 0 Order By RevenueID"));
    });
    // @TableType 1 to 8 the rate column shown, as for the rate list; an empty item code lists
    // every item of the department.
    addRows(r, "sp_display_revenue_center_item", {"@RevenueID", "@ItemID", "@TableType"}, [](ProcCall& c) {
        // The rule of sp_Load_Rates again: 8 gives RateH; 9, 0 or a blank gives RateA. The two
        // must stay alike, or one item would show different rates in the two lists.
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
        // The flag is worked out from a row in tbCoExamLock, not read from the item. An item the
        // department does not have gives no row at all, which a caller must tell apart from N.
        rows(c, QStringLiteral("Select RevenueID, ItemID, ItemName, CASE WHEN exists (Select 1 From Build_File..tbCoExamLock X Where X.RevenueID = I.RevenueID and X.ItemID = I.ItemID) "
                               "THEN 'Y' ELSE 'N' END as fixed "
                               "From Build_File..tbCoRevenueItem I Where I.RevenueID = ? and I.ItemID = ?"),
             {upperTrim(c, 0), upperTrim(c, 1)});
    });
    // @Type 1 by room code, 2 by description, 3 by class then code; any other value by code.
    addRows(r, "sp_billing_load_rooms", {"@Type"}, [](ProcCall& c) {
        // A column to sort by cannot be bound, so the selector picks a fixed text. RoomID closes
        // each of them and settles rooms with equal descriptions or classes.
        const QString type = c.trimmed(0);
        const QString order = type == QLatin1String("2")   ? QStringLiteral("Description, RoomID")
                              : type == QLatin1String("3") ? QStringLiteral("RoomClassID, RoomID")
                                                           : QStringLiteral("RoomID");
        rows(c, QStringLiteral("Select RoomID, Description, RoomClassID, RoomRate, isActive From Build_File..tbCoRoom Order By ") + order);
    });
    // @Type '1' the whole list (name first, then the code), narrowed to the names that begin with
    // the text; '2' (a one-character text) and '3' (a longer one) the class of that code, else
    // the class of that exact name, since the class pick list writes back the name.
    r.addProcedure(QStringLiteral("Build_File"), QStringLiteral("sp_Bui_Search_BusinessClass"), textParams({"@Criterion", "@Type"}),
                   [](ProcCall& c) {
                       // The same path as sp_billing_searchcompany: the list by default, otherwise
                       // the code first and then the exact name. Types 2 and 3 are treated alike,
                       // so the length of the text makes no difference here.
                       const QString text = upperTrim(c, 0), type = c.trimmed(1);
                       const QString select = QStringLiteral("Select BusinessClass, Code as code From Build_File..tbCoBusinessClass");
                       const QString order = QStringLiteral(" Order By BusinessClass");
                       if (type != QLatin1String("2") && type != QLatin1String("3")) {
                           rows(c, select + QStringLiteral(" Where BusinessClass like ? + '%'") + order, {text});
                           return;
                       }
                       db::Recordset byCode = c.ctx.query(select + QStringLiteral(" Where Code = ?") + order, {text});
                       if (!byCode.rows().empty() || text.isEmpty())
                           c.results.push_back(std::move(byCode));
                       else
                           rows(c, select + QStringLiteral(" Where BusinessClass = ?") + order, {text});
                   });
}

// ---- writes -------------------------------------------------------------------------------

void addWrite(Registry& r, const char* name, std::initializer_list<const char*> params, ProcBody body)
{
    // Registers exactly as addRows does; the separate name marks a procedure that changes data.
    addRows(r, name, params, std::move(body));
}

// A date typed by the caller, Null when blank; a text that is no date is refused by the column.
db::Value dateOrNull(const ProcCall& c, size_t i)
{
    // The text is handed on unconverted, so its format is not checked at this point. A blank
    // becomes Null, so a date left out is not stored as an empty text.
    const QString t = c.trimmed(i);
    return t.isEmpty() ? db::Value::null() : db::Value(t);
}

// A blank gives Null, which keeps a figure left out apart from a typed 0. Parsing here, and not in
// the column, lets the refusal name the procedure and the text.
db::Value moneyOrNull(const ProcCall& c, size_t i, const char* proc)
{
    const QString t = c.trimmed(i);
    if (t.isEmpty())
        return db::Value::null();
    const auto v = db::Currency::parse(t);
    if (!v)
        throw db::Error(QStringLiteral("%1: '%2' is not an amount.").arg(QString::fromLatin1(proc), t));
    return db::Value(*v);
}

// The notices and letters keep one row per admission and kind: a new print replaces the last.
void saveNotice(ProcCall& c, const QString& kind, const QStringList& columns, const Binds& values)
{
    // columns and values run in parallel and both start with the admission number, which is
    // normalised here and bound first, next to the kind. The column names become SQL text, so they
    // must come from this code.
    const QString id = values.front().text().trimmed().toUpper();
    c.ctx.exec(QStringLiteral("Delete From Billing..tbVelkCollectionNotice Where IDNum = ? and NoticeKind = ?"), {id, kind});
    // One mark for each listed column, plus NoticeKind and PostedDate. The first notice lists 10
    // columns, which gives 12 marks: IDNum and NoticeKind, nine further columns, PostedDate.
    QStringList marks;
    for (int i = 0; i < columns.size() + 2; ++i)
        marks << QStringLiteral("?");
    Binds binds{id, kind};
    binds.insert(binds.end(), values.begin() + 1, values.end());
    // The posting time is appended last, to a copy of the binds, because PostedDate closes the
    // column list.
    c.ctx.exec(QStringLiteral("Insert Into Billing..tbVelkCollectionNotice (IDNum, NoticeKind, ") +
                   columns.mid(1).join(QStringLiteral(", ")) + QStringLiteral(", PostedDate) Values (") +
                   marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
               [&] { Binds b = binds; b.push_back(c.ctx.now()); return b; }());
}

// Reads the number, payee and two addresses itself from positions 0 to 3, so a letter procedure
// must declare those four first. What a letter does not carry is passed as Null or an empty text.
// The delete names the kind, so the admission's other letters stay.
void saveLetter(ProcCall& c, const QString& kind, const db::Value& auctionDate, const QString& auctionTime,
                const db::Value& issueDate, const db::Value& payWithin)
{
    const QString id = upperTrim(c, 0);
    c.ctx.exec(QStringLiteral("Delete From Billing..tbVelkCollectionLetter Where IDNum = ? and LetterKind = ?"), {id, kind});
    c.ctx.exec(QStringLiteral("Insert Into Billing..tbVelkCollectionLetter (IDNum, LetterKind, PayeeName, Address1, Address2, "
                              "AuctionDate, AuctionTime, IssueDate, PayWithin, PostedDate) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {id, kind, c.text(1), c.text(2), c.text(3), auctionDate, auctionTime, issueDate, payWithin, c.ctx.now()});
}

// A notice demands no more than the account owes, whichever writer stores it: the bound and the
// refusal of the note's, so that these writers and the notice window refuse one notice alike.
void checkNoticeWithinBalance(ProcCall& c, const char* proc, const QString& idnum, const db::Value& amount)
{
    // An amount left blank is not compared. The callers run this before saveNotice deletes the
    // earlier notice, so a refusal leaves that one stored.
    if (!amount.isNull())
        checkNoteWithinBalance(c.ctx, proc, idnum.trimmed().toUpper(), amount.toCurrency(), "a notice");
}

void registerLetters(Registry& r)
{
    // Of the letters, this is the one that fills the auction date and time; it passes Null for the
    // term to pay.
    addWrite(r, "sp_velk_insert_Auction_Letter",
             {"@IDNum", "@PayeeName", "@Address1", "@Address2", "@AuctionDate", "@AuctionTime", "@IssueDate"},
             [](ProcCall& c) { saveLetter(c, QStringLiteral("AUCTION"), dateOrNull(c, 4), c.trimmed(5), dateOrNull(c, 6), db::Value::null()); });
    addWrite(r, "sp_velk_insert_demand_letter", {"@IDNum", "@PayeeName", "@Address1", "@Address2"}, [](ProcCall& c) {
        saveLetter(c, QStringLiteral("DEMAND"), db::Value::null(), QString(), db::Value::null(), db::Value::null());
    });
    // The variant of the demand letter that carries its date of issue: the same letter.
    addWrite(r, "sp_velk_insert_demand_letter_selvik", {"@IDNum", "@PayeeName", "@Address1", "@Address2", "@IssueDate"},
             [](ProcCall& c) { saveLetter(c, QStringLiteral("DEMAND"), db::Value::null(), QString(), dateOrNull(c, 4), db::Value::null()); });
    addWrite(r, "sp_velk_insert_absconded_letter",
             {"@IDNum", "@PayeeName", "@Address1", "@Address2", "@IssueDate", "@PayWithin"}, [](ProcCall& c) {
                 // toInt reports failure for a blank too, so blank is tested apart: blank gives
                 // Null, "15" gives 15, and "two weeks" is refused before the earlier letter is
                 // deleted.
                 const QString days = c.trimmed(5);
                 bool ok = false;
                 const int n = days.toInt(&ok);
                 if (!days.isEmpty() && !ok)
                     throw db::Error(QStringLiteral("sp_velk_insert_absconded_letter: '%1' is not a number of days.").arg(days));
                 saveLetter(c, QStringLiteral("ABSCONDED"), db::Value::null(), QString(), dateOrNull(c, 4),
                            days.isEmpty() ? db::Value::null() : db::Value(n));
             });

    addWrite(r, "sp_velk_insert_pronote_first_notice",
             {"@Address1", "@Address2", "@IDNum", "@Amount", "@Confinement", "@DueDate", "@NoticeDate", "@PatientName",
              "@PayeeName", "@Settlement"},
             [](ProcCall& c) {
                 static const char* p = "sp_velk_insert_pronote_first_notice";
                 checkNoticeWithinBalance(c, p, c.text(2), moneyOrNull(c, 3, p));
                 // The parameters begin with the addresses, so the values are reordered: position
                 // 2 comes first to meet IDNum. A new column has to be added at the same place in
                 // both lists.
                 saveNotice(c, QStringLiteral("1"),
                            {"IDNum", "Address1", "Address2", "AmountDue", "Confinement", "DueDate", "NoticeDate",
                             "PatientName", "PayeeName", "Settlement"},
                            {c.text(2), c.text(0), c.text(1), moneyOrNull(c, 3, p), c.text(4), dateOrNull(c, 5),
                             dateOrNull(c, 6), c.text(7), c.text(8), c.text(9)});
             });
    addWrite(r, "sp_velk_insert_pronote_second_notice",
             {"@IDNum", "@Address1", "@Address2", "@TotalOutstanding", "@AsOfDate", "@Confinement", "@DateRange",
              "@DueDate", "@Interest", "@NoticeDate", "@OutstandingAccount", "@OutstandingAccountAsOf", "@PatientName",
              "@PayeeName", "@TotalOutstandingAccount", "@TotalOutstandingAccountAsOf"},
             [](ProcCall& c) {
                 static const char* p = "sp_velk_insert_pronote_second_notice";
                 // The amount due and the outstanding account both state what is owed; the totals
                 // add the interest the notice itself demands, which may not be charged yet.
                 checkNoticeWithinBalance(c, p, c.text(0), moneyOrNull(c, 3, p));
                 // The two figures are compared one at a time and not summed, since they describe
                 // the same debt: with 1000 owed, a notice that states 1000 in both places is
                 // within the balance.
                 checkNoticeWithinBalance(c, p, c.text(0), moneyOrNull(c, 10, p));
                 // The "as of" fields and the date range are kept as typed text, while the due and
                 // notice dates become dates or Null.
                 saveNotice(c, QStringLiteral("2"),
                            {"IDNum", "Address1", "Address2", "AmountDue", "AsOfDate", "Confinement", "DateRange",
                             "DueDate", "Interest", "NoticeDate", "OutstandingAccount", "OutstandingAccountAsOf",
                             "PatientName", "PayeeName", "TotalOutstandingAccount", "TotalOutstandingAccountAsOf"},
                            {c.text(0), c.text(1), c.text(2), moneyOrNull(c, 3, p), c.text(4), c.text(5), c.text(6),
                             dateOrNull(c, 7), moneyOrNull(c, 8, p), dateOrNull(c, 9), moneyOrNull(c, 10, p), c.text(11),
                             c.text(12), c.text(13), moneyOrNull(c, 14, p), c.text(15)});
             });
    addWrite(r, "sp_Velk_Insert_ProNote_Third_Notice",
             {"@IDNum", "@Address1", "@Address2", "@Confinement", "@Doctor1", "@Doctor2", "@Doctor3", "@Doctor4",
              "@Doctor5", "@DoctorFee1", "@DoctorFee2", "@DoctorFee3", "@DoctorFee4", "@DoctorFee5", "@HospitalBill",
              "@HospitalBillAsOf", "@Interest", "@InterestEndDate", "@InterestStartDate", "@TotalAccountDueAsOf",
              "@NoticeDate", "@FullName"},
             [](ProcCall& c) {
                 static const char* p = "sp_Velk_Insert_ProNote_Third_Notice";
                 // The hospital bill is the account the notice demands, the doctors' fees named
                 // beside it part of it.
                 checkNoticeWithinBalance(c, p, c.text(0), moneyOrNull(c, 14, p));
                 // The argument list is complete before saveNotice runs, so a fee or bill that is
                 // no amount throws before the earlier notice is deleted. The interest dates stay
                 // text, unlike the notice date.
                 saveNotice(c, QStringLiteral("3"),
                            {"IDNum", "Address1", "Address2", "Confinement", "Doctor1", "Doctor2", "Doctor3", "Doctor4",
                             "Doctor5", "DoctorFee1", "DoctorFee2", "DoctorFee3", "DoctorFee4", "DoctorFee5",
                             "HospitalBill", "HospitalBillAsOf", "Interest", "InterestEndDate", "InterestStartDate",
                             "TotalAccountDueAsOf", "NoticeDate", "FullName"},
                            {c.text(0), c.text(1), c.text(2), c.text(3), c.text(4), c.text(5), c.text(6), c.text(7),
                             c.text(8), moneyOrNull(c, 9, p), moneyOrNull(c, 10, p), moneyOrNull(c, 11, p),
                             moneyOrNull(c, 12, p), moneyOrNull(c, 13, p), moneyOrNull(c, 14, p), c.text(15),
                             moneyOrNull(c, 16, p), c.text(17), c.text(18), c.text(19), dateOrNull(c, 20), c.text(21)});
             });
}

void registerPapers(Registry& r)
{
    addWrite(r, "sp_velk_Insert_Chattel",
             {"@IDNum", "@Mortgagor", "@Residence", "@POAddress", "@Make", "@MotorNumber", "@ChassisNumber",
              "@PlateNumber", "@Color", "@DocumentNumber", "@PageNumber", "@BookNumber", "@ResCertNumber",
              "@ResCertIssuedIn", "@ResCertIssuedOn", "@Amount", "@ChattelDate", "@Witness"},
             [](ProcCall& c) {
                 // One chattel paper is kept per admission, so the old row goes before the new one
                 // is inserted. The number is normalised because the search looks it up in that
                 // form; the descriptive fields are stored as sent.
                 const QString id = upperTrim(c, 0);
                 c.ctx.exec(QStringLiteral("Delete From Billing..tbVelkChattel Where IDNum = ?"), {id});
                 c.ctx.exec(QStringLiteral("Insert Into Billing..tbVelkChattel (IDNum, Mortgagor, Residence, POAddress, Make, "
                                           "MotorNumber, ChassisNumber, PlateNumber, Color, DocumentNumber, PageNumber, BookNumber, "
                                           "ResCertNumber, ResCertIssuedIn, ResCertIssuedOn, Amount, ChattelDate, Witness) "
                                           "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            {id, c.text(1), c.text(2), c.text(3), c.text(4), c.text(5), c.text(6), c.text(7), c.text(8),
                             c.text(9), c.text(10), c.text(11), c.text(12), c.text(13), dateOrNull(c, 14),
                             moneyOrNull(c, 15, "sp_velk_Insert_Chattel"), dateOrNull(c, 16), c.text(17)});
             });
    // Serves twice: as the procedure's parameters and, without the leading @, as the column names
    // of tbVelkMortgage. A name added here needs a column of the same name, and its wording
    // decides how the value is converted.
    std::vector<const char*> mortgage{"@IDNum", "@Mortgagor", "@Address1", "@Address2", "@LandSite", "@TaxNumber",
                                      "@Amount", "@Period", "@North", "@South", "@East", "@West", "@Kind", "@Area",
                                      "@MortgageDate", "@CommTaxNum1", "@IssuedIn1", "@IssuedOn1", "@CommTaxNum2",
                                      "@IssuedIn2", "@IssuedOn2", "@Witness", "@AckDate", "@TitleNumber", "@CaseNumber",
                                      "@CADNumber", "@Line1", "@Line2", "@Line3", "@Line4", "@Line5", "@Line6", "@Line7",
                                      "@Line8", "@Line9", "@Line10", "@Line11", "@Line12", "@Line13", "@Line14",
                                      "@Line15", "@LotNumber", "@Line16"};
    // Registered directly because addRows takes an initializer list and these names are in a
    // vector. The body captures a copy of it, as the local one is gone when the procedure is
    // called.
    r.addProcedure(QStringLiteral("Billing"), QStringLiteral("sp_Velk_Insert_Mortgage"),
                   [&] {
                       std::vector<ProcParam> params;
                       for (const char* name : mortgage)
                           params.push_back(ProcParam{QString::fromLatin1(name), db::Value(QString()), false});
                       return params;
                   }(),
                   [mortgage](ProcCall& c) {
                       const QString id = upperTrim(c, 0);
                       QStringList columns;
                       Binds binds;
                       for (size_t i = 0; i < mortgage.size(); ++i) {
                           // Skips the @, so "@LotNumber" gives LotNumber. The name then picks the
                           // conversion: Amount as money, Period as a whole number, MortgageDate,
                           // AckDate and the two IssuedOn fields as dates, the remainder as text.
                           // A later field whose name ends in Date would be taken for a date too.
                           const QString col = QString::fromLatin1(mortgage[i] + 1);
                           columns << col;
                           if (i == 0)
                               binds.push_back(id);
                           else if (col == QLatin1String("Amount"))
                               binds.push_back(moneyOrNull(c, i, "sp_Velk_Insert_Mortgage"));
                           else if (col == QLatin1String("Period"))
                               binds.push_back(c.trimmed(i).isEmpty() ? db::Value::null() : db::Value(c.trimmed(i).toInt()));
                           else if (col.endsWith(QLatin1String("Date")) || col.startsWith(QLatin1String("IssuedOn")))
                               binds.push_back(dateOrNull(c, i));
                           else
                               binds.push_back(c.text(i));
                       }
                       // Placed after the loop, so a refused amount throws while the stored
                       // mortgage is still there.
                       c.ctx.exec(QStringLiteral("Delete From Billing..tbVelkMortgage Where IDNum = ?"), {id});
                       QStringList marks;
                       for (int i = 0; i < columns.size(); ++i)
                           marks << QStringLiteral("?");
                       c.ctx.exec(QStringLiteral("Insert Into Billing..tbVelkMortgage (") + columns.join(QStringLiteral(", ")) +
                                      QStringLiteral(") Values (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                                  binds);
                   });
    addWrite(r, "sp_Billing_Insert_Hospital_Officials", {"@Owner", "@OIC", "@Accountant", "@ARHead", "@Attorney"},
             [](ProcCall& c) {
                 // Clears the whole table, so the insert leaves a single current set of officials;
                 // the search reads it without a key.
                 c.ctx.exec(QStringLiteral("Delete From Billing..tbVelkHospitalOfficials"));
                 c.ctx.exec(QStringLiteral("Insert Into Billing..tbVelkHospitalOfficials (Owner, OIC, Accountant, ARHead, Attorney) "
                                           "Values (?, ?, ?, ?, ?)"),
                            {c.text(0), c.text(1), c.text(2), c.text(3), c.text(4)});
             });
    addWrite(r, "sp_Velk_Insert_Barangay_Captain", {"@HospNum", "@BarangayCaptain"}, [](ProcCall& c) {
        // The count of updated rows tells whether the patient exists, so no query is needed
        // beforehand. Without the test an unknown hospital number would pass in silence.
        if (c.ctx.exec(QStringLiteral("Update Patient_Data..tbMaster Set BarangayCaptain = ? Where HospNum = ?"),
                       {c.text(1), upperTrim(c, 0)}) == 0)
            throw db::Error(QStringLiteral("Patient %1 is not in the master file.").arg(upperTrim(c, 0)));
    });
}


// The patient type and keys of an admission or visit, from the table it lives in.
struct Encounter {
    QString type, hospNum, account;
};

Encounter encounterOf(ProcContext& ctx, const QString& id, const char* proc)
{
    // Admissions are searched first, so a number found in both tables counts as an admission. The
    // table name comes from this list and is put into the text; the number is bound.
    for (const auto& [table, type] : {std::pair{"Patient_Data..tbPatient", "I"}, std::pair{"Patient_Data..tbOutPatient", "O"}}) {
        const db::Recordset rs = ctx.query(QStringLiteral("Select HospNum, AccountNum From %1 Where IDNum = ?").arg(QLatin1String(table)), {id});
        if (!rs.rows().empty())
            return {QString::fromLatin1(type), rs.rows().front()[0].text(), rs.rows().front()[1].text()};
    }
    // Reached when neither table has the number. Callers rely on the throw to stop before they
    // write; the stock card posting calls this function for that check alone.
    throw db::Error(QStringLiteral("%1: there is no admission or visit %2.").arg(QString::fromLatin1(proc), id));
}

// One charge line through the ledger's own save, so that its checks and columns are the same
// as every other posting's; a date other than the server's today is put on the line after.
void postCharge(ProcCall& c, const char* proc, const QString& id, const QString& ref, const QString& revenue,
                const QString& item, const QString& quantity, const QString& amount, const QString& side,
                const QString& room, const QString& user, const db::Value& date)
{
    // Looked up at each call and not at registration, so it does not matter which of the two
    // procedures is registered first.
    const Registry::Procedure* charges =
        c.ctx.server().registry().procedure(QStringLiteral("Billing"), QStringLiteral("sp_VELK_SaveCharges"));
    if (!charges)
        throw db::Error(QStringLiteral("%1: sp_VELK_SaveCharges is not available.").arg(QString::fromLatin1(proc)));
    // Supplies the patient type, hospital number and account that the callers do not pass, and
    // stops the posting for an unknown number before a line is written.
    const Encounter e = encounterOf(c.ctx, id, proc);
    // Positional arguments for sp_VELK_SaveCharges, so the order must follow its declared
    // parameters. The two empty texts hold places for which this path has no value.
    const std::vector<QString> values{e.type, id, e.hospNum, ref, revenue, item, quantity, amount, user, room,
                                      side, QString(), QString(), e.account};
    // A separate call in the same context. What the save returns stays in this object and is
    // dropped, so the caller's own results are not added to.
    ProcCall line{c.ctx, {}, {}, {}};
    for (const QString& v : values)
        line.args.push_back(db::Value(v));
    // Parameters beyond the fourteen given take their declared defaults, so one added at the end
    // of the ledger's procedure still finds an argument in its place.
    for (size_t i = line.args.size(); i < charges->params.size(); ++i)
        line.args.push_back(charges->params[i].defaultValue);
    charges->body(line);
    // No date is passed to the save, so the new line is found afterwards as the admission's
    // highest LineID and then dated. This has to follow the save directly, before another line is
    // posted for the same number. A Null date leaves the one the save gave.
    if (!date.isNull())
        c.ctx.exec(QStringLiteral("Update Billing..tbVelkTransactions Set TransDate = ? "
                                  "Where LineID = (Select max(LineID) From Billing..tbVelkTransactions Where IDNum = ?)"),
                   {date, id});
}

void registerCharges(Registry& r)
{
    // In-patient form: @IDNum, @RefNum, @RevenueID, @ItemID, @Quantity, @Amount, @DrCr, @RoomID, @UserID.
    auto inpatient = [](const char* proc, bool dated) {
        // Returns a body tied to one procedure name, used in its error texts. Position 9 is read
        // when dated is set; the undated form declares nine parameters, 0 to 8, and has no such
        // place.
        return [proc, dated](ProcCall& c) {
            postCharge(c, proc, upperTrim(c, 0), c.trimmed(1), upperTrim(c, 2), upperTrim(c, 3), c.trimmed(4),
                       c.trimmed(5), upperTrim(c, 6), upperTrim(c, 7), upperTrim(c, 8),
                       dated ? dateOrNull(c, 9) : db::Value::null());
        };
    };
    // Out-patient form: no room.
    auto outpatient = [](const char* proc, bool dated) {
        // One place shorter than the in-patient form: without a room the user moves from 8 to 7
        // and the date from 9 to 8. The ledger is given an empty room.
        return [proc, dated](ProcCall& c) {
            postCharge(c, proc, upperTrim(c, 0), c.trimmed(1), upperTrim(c, 2), upperTrim(c, 3), c.trimmed(4),
                       c.trimmed(5), upperTrim(c, 6), QString(), upperTrim(c, 7),
                       dated ? dateOrNull(c, 8) : db::Value::null());
        };
    };
    // These lists fix the positions the two lambdas read. A parameter inserted in the middle
    // shifts those after it, and the matching indexes have to move as well.
    const std::initializer_list<const char*> in{"@IDNum", "@RefNum", "@RevenueID", "@ItemID", "@Quantity", "@Amount", "@DrCr", "@RoomID", "@UserID"};
    const std::initializer_list<const char*> inDated{"@IDNum", "@RefNum", "@RevenueID", "@ItemID", "@Quantity", "@Amount", "@DrCr", "@RoomID", "@UserID", "@TransDate"};
    const std::initializer_list<const char*> out{"@IDNum", "@RefNum", "@RevenueID", "@ItemID", "@Quantity", "@Amount", "@DrCr", "@UserID"};
    const std::initializer_list<const char*> outDated{"@IDNum", "@RefNum", "@RevenueID", "@ItemID", "@Quantity", "@Amount", "@DrCr", "@UserID", "@TransDate"};
    addWrite(r, "sp_Billing_Post_Charges", in, inpatient("sp_Billing_Post_Charges", false));
    addWrite(r, "sp_Billing_Post_Charges_Specific_Date", inDated, inpatient("sp_Billing_Post_Charges_Specific_Date", true));
    addWrite(r, "sp_Billing_Post_Outpatient_Charges", out, outpatient("sp_Billing_Post_Outpatient_Charges", false));
    addWrite(r, "sp_Billing_Post_Outpatient_Charges_Specific_Date", outDated,
             outpatient("sp_Billing_Post_Outpatient_Charges_Specific_Date", true));
    // The item's issue on the stock card; the charge itself is posted by the charge postings.
    addWrite(r, "sp_Billing_Post_Charges_To_Stockcard", in, [](ProcCall& c) {
        static const char* p = "sp_Billing_Post_Charges_To_Stockcard";
        const QString id = upperTrim(c, 0);
        // Called for its refusal; the result is not used. Stock is thus issued to a known
        // admission or visit, or the call fails.
        encounterOf(c.ctx, id, p);
        c.ctx.exec(QStringLiteral("Insert Into Billing..tbVelkStockCard (IDNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, "
                                  "RoomID, UserID, IssuedAt) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {id, c.trimmed(1), upperTrim(c, 2), upperTrim(c, 3), c.trimmed(4), moneyOrNull(c, 5, p), upperTrim(c, 6),
                    upperTrim(c, 7), upperTrim(c, 8), c.ctx.now()});
    });
    // The room's charge of one run date: once per admission and day.
    addWrite(r, "sp_Billing_Post_Room_And_Board_Auto", {"@IDNum", "@UserID", "@Amount", "@RoomID", "@RunDate"}, [](ProcCall& c) {
        // With a run date, an RB line of the same calendar day, whatever its time, ends the call
        // without an error, so a repeated run adds nothing for that day. Without one there is no
        // day to compare: the check is skipped and the line keeps the date the ledger gives it.
        const QString id = upperTrim(c, 0);
        const db::Value day = dateOrNull(c, 4);
        if (!day.isNull() &&
            c.ctx.scalar(QStringLiteral("Select count(*) From Billing..tbVelkTransactions Where IDNum = ? and RevenueID = 'RB' "
                                        "and datediff(day, TransDate, ?) = 0"),
                         {id, day})
                    .toLong() > 0)
            return;
        // The room code is passed twice, as the item charged and as the room. One day is quantity
        // 1 on side D with an empty reference. The day is handed on so that the line falls on the
        // run date, where the check above finds it next time.
        postCharge(c, "sp_Billing_Post_Room_And_Board_Auto", id, QString(), QStringLiteral("RB"), upperTrim(c, 3),
                   QStringLiteral("1"), c.trimmed(2), QStringLiteral("D"), upperTrim(c, 3), upperTrim(c, 1), day);
    });
}

void registerRecords(Registry& r)
{
    // The commission run's work list is the calling connection's own: the run passes no user
    // or workstation, and two runs at once must not clear or mix each other's admissions.
    addWrite(r, "sp_velk_insert_to_tbvelkReceivableDorvan", {"@IDNum"}, [](ProcCall& c) {
        // Rows are told apart by the connection's id, so a run must add, use and clear its list on
        // one and the same connection.
        c.ctx.exec(QStringLiteral("Insert Into Billing..tbVelkReceivableDorvan (IDNum, ConnectionID) Values (?, ?)"),
                   {upperTrim(c, 0), c.ctx.connectionId()});
    });
    addWrite(r, "sp_Velk_Delete_tbVelkReceivableDorvan", {}, [](ProcCall& c) {
        c.ctx.exec(QStringLiteral("Delete From Billing..tbVelkReceivableDorvan Where ConnectionID = ?"), {c.ctx.connectionId()});
    });
    // An imaging commission run: its period, the workstation's date and time of day ("hh:mm am")
    // and the centre's code (XR, US, CT). A number is recorded once; a period that ends before it
    // starts, a time of day that is none, or a centre the run does not serve are refused.
    addWrite(r, "sp_Velk_Insert_Commission", {"@CommissionNum", "@StartDate", "@EndingDate", "@RunDate", "@RunTime", "@RevenueID"},
             [](ProcCall& c) {
                 // The refusals all come before the single insert at the end, so a refused run
                 // leaves no row and its number can be used again.
                 const QString num = c.trimmed(0);
                 if (num.isEmpty())
                     throw db::Error(QStringLiteral("sp_Velk_Insert_Commission: the run has no control number."));
                 if (c.ctx.scalar(QStringLiteral("Select count(*) From Billing..tbVelkRevenueCommission Where CommissionNum = ?"), {num})
                         .toLong() > 0)
                     throw db::Error(QStringLiteral("Commission run %1 is already recorded.").arg(num));
                 // The period needs both dates, while the run date may be blank and then becomes
                 // the present time at the insert.
                 const db::Value start = dateOrNull(c, 1), end = dateOrNull(c, 2), day = dateOrNull(c, 3);
                 if (start.isNull() || end.isNull())
                     throw db::Error(QStringLiteral("sp_Velk_Insert_Commission: the run's period needs a start and an end date."));
                 // Calendar days are compared, so a period that starts and ends on the same day is
                 // accepted.
                 if (end.toDate().date() < start.toDate().date())
                     throw db::Error(QStringLiteral("sp_Velk_Insert_Commission: the run's period ends before it starts."));
                 // A twelve-hour clock with an optional leading zero, at most one space, and am or
                 // pm in either case: "2:05pm" and "02:05 PM" pass, while "14:05", "0:30 am" and
                 // "2:5 pm" do not. Static, so the pattern is built once.
                 static const QRegularExpression timeOfDay(QStringLiteral("^(0?[1-9]|1[0-2]):[0-5][0-9] ?[ap]m$"),
                                                           QRegularExpression::CaseInsensitiveOption);
                 if (!timeOfDay.match(c.trimmed(4)).hasMatch())
                     throw db::Error(QStringLiteral("sp_Velk_Insert_Commission: \"%1\" is not a time of day such as 02:05 pm.")
                                         .arg(c.trimmed(4)));
                 // This procedure takes the centre's code, where the list of covered exams takes
                 // its place 1 to 3. The refusal quotes the text as typed, not in capitals.
                 const QString centre = upperTrim(c, 5);
                 if (centre != QLatin1String("XR") && centre != QLatin1String("US") && centre != QLatin1String("CT"))
                     throw db::Error(QStringLiteral("sp_Velk_Insert_Commission: \"%1\" is none of the imaging centres XR, US and CT.")
                                         .arg(c.trimmed(5)));
                 // A run pays the exams it tagged; one that tagged none (the period's exams all
                 // under an earlier run) has nothing to record, and its number stays unused.
                 if (c.ctx.scalar(QStringLiteral("Select count(*) From Billing..tbVelkCommissionTag Where CommissionNum = ?"), {num})
                         .toLong() == 0)
                     throw db::Error(QStringLiteral("Commission run %1 tagged no exam from %2 to %3: every exam of the period is "
                                                    "already under an earlier run or not yet fully paid. Nothing was recorded.")
                                         .arg(num, start.toDate().date().toString(QStringLiteral("MM/dd/yyyy")),
                                              end.toDate().date().toString(QStringLiteral("MM/dd/yyyy"))));
                 // Reached when tags exist under this number, so the exams have to be tagged
                 // before the run is recorded; called the other way round, the run is refused. The
                 // time is stored as typed, the centre in capitals.
                 c.ctx.exec(QStringLiteral("Insert Into Billing..tbVelkRevenueCommission (CommissionNum, StartDate, EndingDate, RunDate, "
                                           "RunTime, RevenueID) Values (?, ?, ?, ?, ?, ?)"),
                            {num, start, end, day.isNull() ? db::Value(c.ctx.now()) : day, c.trimmed(4), centre});
             });
    addWrite(r, "sp_Billing_Insert_Medicare_Payment", {"@IDNum", "@Amount", "@RefNum"}, [](ProcCall& c) {
        c.ctx.exec(QStringLiteral("Insert Into Billing..tbVelkMedicarePayment (IDNum, Amount, RefNum, PostedAt) Values (?, ?, ?, ?)"),
                   {upperTrim(c, 0), moneyOrNull(c, 1, "sp_Billing_Insert_Medicare_Payment"), c.trimmed(2), c.ctx.now()});
    });
    addWrite(r, "sp_Bui_Insert_Company",
             {"@AccountNum", "@Company", "@Street", "@Barangay", "@ZipCode", "@Status", "@Class", "@Phone", "@TIN", "@VAT",
              "@Fax", "@CompanyID"},
             [](ProcCall& c) {
                 // Normalised before the checks, so a code that differs from a stored one in outer
                 // blanks or small letters is compared in its stored form and found to be in use.
                 const QString account = upperTrim(c, 0);
                 // A company without a code or a name would head every company pick list.
                 if (account.isEmpty())
                     throw db::Error(QStringLiteral("sp_Bui_Insert_Company: the account code is missing."));
                 if (c.trimmed(1).isEmpty())
                     throw db::Error(QStringLiteral("sp_Bui_Insert_Company: the company's name is missing."));
                 if (c.ctx.scalar(QStringLiteral("Select count(*) From Build_File..tbCoCompany Where AccountNum = ?"), {account}).toLong() > 0)
                     throw db::Error(QStringLiteral("Account %1 is already in use.").arg(account));
                 c.ctx.exec(QStringLiteral("Insert Into Build_File..tbCoCompany (AccountNum, Company, Housestreet, Barangay, ZipCode, "
                                           "Status, Class, Phone, TIN, VAT, Fax) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            {account, c.text(1), c.text(2), c.text(3), c.text(4), c.text(5), c.text(6), c.text(7), c.text(8),
                             c.text(9), c.text(10)});
             });
    addWrite(r, "sp_Velk_Manual_Register_To_TbMaster",
             {"@HospNum", "@LastName", "@FirstName", "@MiddleName", "@Housestreet", "@Barangay", "@ZipCode", "@Sex",
              "@BirthDate", "@TelNumber", "@Age", "@CivilStatus", "@SSSGSISNum"},
             [](ProcCall& c) {
                 // The hospital number must be present and unused; the other fields are stored
                 // without checks. Visits can be registered for this patient after this row
                 // exists.
                 const QString hosp = upperTrim(c, 0);
                 if (hosp.isEmpty())
                     throw db::Error(QStringLiteral("The hospital number is missing."));
                 if (c.ctx.scalar(QStringLiteral("Select count(*) From Patient_Data..tbMaster Where HospNum = ?"), {hosp}).toLong() > 0)
                     throw db::Error(QStringLiteral("Hospital number %1 is already in use.").arg(hosp));
                 c.ctx.exec(QStringLiteral("Insert Into Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Housestreet, "
                                           "Barangay, ZipCode, Sex, BirthDate, TelNumber, Age, CivilStatus, SSSGSISNum) "
                                           "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            {hosp, c.text(1), c.text(2), c.text(3), c.text(4), c.text(5), c.text(6), c.text(7), dateOrNull(c, 8),
                             c.text(9), c.text(10), c.text(11), c.text(12)});
             });
    addWrite(r, "sp_Velk_Manual_Register_To_tbOutpatient", {"@HospNum", "@IDNum", "@AccountNum", "@AdmDate", "@DcrDate"},
             [](ProcCall& c) {
                 // The patient must already be in the master file, so the master registration
                 // comes before this one.
                 const QString hosp = upperTrim(c, 0), id = upperTrim(c, 1);
                 if (id.isEmpty())
                     throw db::Error(QStringLiteral("The visit number is missing."));
                 if (c.ctx.scalar(QStringLiteral("Select count(*) From Patient_Data..tbMaster Where HospNum = ?"), {hosp}).toLong() == 0)
                     throw db::Error(QStringLiteral("Patient %1 is not in the master file.").arg(hosp));
                 // Looks in both encounter tables because encounterOf searches admissions first: a
                 // visit that shared an admission's number would be taken for that admission when
                 // charges are posted.
                 if (c.ctx.scalar(QStringLiteral("Select (Select count(*) From Patient_Data..tbOutPatient Where IDNum = ?) + "
                                                 "(Select count(*) From Patient_Data..tbPatient Where IDNum = ?)"),
                                  {id, id})
                         .toLong() > 0)
                     throw db::Error(QStringLiteral("Visit number %1 is already in use.").arg(id));
                 c.ctx.exec(QStringLiteral("Insert Into Patient_Data..tbOutPatient (IDNum, HospNum, AccountNum, AdmDate, DcrDate) "
                                           "Values (?, ?, ?, ?, ?)"),
                            {id, hosp, upperTrim(c, 2), dateOrNull(c, 3), dateOrNull(c, 4)});
             });
    // The hospital number is appended last because the Where mark follows the Set marks; binds is
    // taken by value so that it can be extended. An update that touches no row means an unknown
    // patient and is reported.
    auto masterUpdate = [](ProcCall& c, const QString& hosp, const QString& sets, Binds binds) {
        binds.push_back(hosp);
        if (c.ctx.exec(QStringLiteral("Update Patient_Data..tbMaster Set ") + sets + QStringLiteral(" Where HospNum = ?"), binds) == 0)
            throw db::Error(QStringLiteral("Patient %1 is not in the master file.").arg(hosp));
    };
    addWrite(r, "sp_velk_insert_TbMaster2", {"@HospNum", "@Nationality", "@Religion", "@BarangayCaptain"}, [masterUpdate](ProcCall& c) {
        masterUpdate(c, upperTrim(c, 0), QStringLiteral("Nationality = ?, Religion = ?, BarangayCaptain = ?"),
                     {c.text(1), c.text(2), c.text(3)});
    });
    // The hospital number comes last here, at position 17, unlike in the other patient writers.
    // The sixteen values leave out position 6 to match the sixteen assignments.
    addWrite(r, "sp_Velk_Insert_Contacts_At_TbMaster2",
             {"@Employer", "@EmployerAddress", "@EmployerTelNo", "@Contact", "@ContactAddress", "@ContactTelNo",
              "@ContactRelation", "@BarangayCaptain", "@Spouse", "@SpouseAddress", "@SpouseTelNo", "@Father",
              "@FatherAddress", "@FatherTelNo", "@Mother", "@MotherAddress", "@MotherTelNo", "@HospNum"},
             [masterUpdate](ProcCall& c) {
                 // The master file has no column for the contact's relation; it is not kept.
                 masterUpdate(c, upperTrim(c, 17),
                              QStringLiteral("Employer = ?, EmployerAddress = ?, EmployerTelNo = ?, Contact = ?, ContactAddress = ?, "
                                             "ContactTelNo = ?, BarangayCaptain = ?, Spouse = ?, SpouseAddress = ?, SpouseTelNo = ?, "
                                             "Father = ?, FatherAddress = ?, FatherTelNo = ?, Mother = ?, MotherAddress = ?, MotherTelNo = ?"),
                              {c.text(0), c.text(1), c.text(2), c.text(3), c.text(4), c.text(5), c.text(7), c.text(8), c.text(9),
                               c.text(10), c.text(11), c.text(12), c.text(13), c.text(14), c.text(15), c.text(16)});
             });
    // Seven footer lines, each with the user who wrote it; a blank line is kept blank.
    auto footer = [](ProcCall& c) {
        const QString id = upperTrim(c, 0);
        c.ctx.exec(QStringLiteral("Delete From Billing..tbVelkSOAFooter Where IDNum = ? and LineNum <= 7"), {id});
        for (int i = 1; i <= 7; ++i)
            c.ctx.exec(QStringLiteral("Insert Into Billing..tbVelkSOAFooter (IDNum, LineNum, FooterText, UserID, UpdatedAt) "
                                      "Values (?, ?, ?, ?, ?)"),
                       {id, i, c.text(size_t(i)), c.trimmed(size_t(i + 7)), c.ctx.now()});
    };
    const std::initializer_list<const char*> footerParams{"@IDNum", "@Footer1", "@Footer2", "@Footer3", "@Footer4", "@Footer5",
                                                          "@Footer6", "@Footer7", "@UserID1", "@UserID2", "@UserID3", "@UserID4",
                                                          "@UserID5", "@UserID6", "@UserID7"};
    // Both names share one body and one table, as the two footer searches do.
    addWrite(r, "sp_billing_insert_inpatient_bill_footer_new", footerParams, footer);
    addWrite(r, "sp_billing_insert_outpatient_bill_footer_new", footerParams, footer);
    addWrite(r, "sp_Velk_Insert_Receivable_Detail",
             {"@IDNum", "@Description", "@AccountNum", "@Quantity", "@Amount", "@TransDate", "@HospNum", "@RefNum"}, [](ProcCall& c) {
                 // Stores what the caller sends, without the test for an existing row made by the
                 // two save procedures further down. A row stored here with the same date,
                 // reference and amount as a charge line keeps them from copying that line.
                 c.ctx.exec(QStringLiteral("Insert Into Billing..tbVelkReceivableDetail (IDNum, Description, AccountNum, Quantity, Amount, "
                                           "TransDate, HospNum, RefNum) Values (?, ?, ?, ?, ?, ?, ?, ?)"),
                            {upperTrim(c, 0), c.text(1), upperTrim(c, 2), c.trimmed(3), moneyOrNull(c, 4, "sp_Velk_Insert_Receivable_Detail"),
                             dateOrNull(c, 5), upperTrim(c, 6), c.trimmed(7)});
             });
    // Empties the admission's details whatever account they are on. The two save procedures then
    // find nothing stored and copy the lines again.
    addWrite(r, "sp_Velk_Delete_Admission_Receivable_Details", {"@IDNum"}, [](ProcCall& c) {
        c.ctx.exec(QStringLiteral("Delete From Billing..tbVelkReceivableDetail Where IDNum = ?"), {upperTrim(c, 0)});
    });
}

void registerWorkTables(Registry& r)
{
    addWrite(r, "sp_billing_soa_add_line", {"@LineText", "@LineNum", "@UserID"}, [](ProcCall& c) {
        // The table's order is user, number, text, the reverse of the parameters, so the positions
        // run 2, 1, 0. Rows collect under the user until the delete below clears them.
        c.ctx.exec(QStringLiteral("Insert Into Billing..tbVelkSOALine (UserID, LineNum, LineText) Values (?, ?, ?)"),
                   {c.text(2), c.trimmed(1).toInt(), c.text(0)});
    });
    // The user id as sent: the add keeps it so.
    addWrite(r, "sp_billing_soa_delete_lines", {"@UserID"}, [](ProcCall& c) {
        c.ctx.exec(QStringLiteral("Delete From Billing..tbVelkSOALine Where UserID = ?"), {c.text(0)});
    });
    addWrite(r, "sp_Velk_Insert_Summary_of_OPD_Services",
             {"@PatientName", "@HospNum", "@AccountNum", "@Room", "@Nursery", "@Operating", "@Delivery", "@Recovery", "@Xray",
              "@Central", "@Laboratory", "@Pharmacy", "@Rehab", "@Ultra", "@Others", "@Medicare", "@Discount", "@Payment",
              "@ProfFee", "@UserID"},
             [](ProcCall& c) {
                 // Four text keys first, then positions 3 to 18 as sixteen amounts in the order of
                 // the columns, Room to ProfFee; 4 + 16 gives the 20 marks. The loop relies on the
                 // amounts standing together and on @UserID coming after them.
                 Binds b{upperTrim(c, 19), c.text(0), upperTrim(c, 1), upperTrim(c, 2)};
                 for (size_t i = 3; i < 19; ++i)
                     b.push_back(moneyOrNull(c, i, "sp_Velk_Insert_Summary_of_OPD_Services"));
                 c.ctx.exec(QStringLiteral("Insert Into Billing..tbVelkSummaryOPDServices (UserID, PatientName, HospNum, AccountNum, Room, "
                                           "Nursery, Operating, Delivery, Recovery, Xray, Central, Laboratory, Pharmacy, Rehab, Ultra, "
                                           "Others, Medicare, Discount, Payment, ProfFee) "
                                           "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            b);
             });
    addWrite(r, "sp_Velk_Delete_Summary_of_OPD_Services", {"@UserID"}, [](ProcCall& c) {
        c.ctx.exec(QStringLiteral("Delete From Billing..tbVelkSummaryOPDServices Where UserID = ?"), {upperTrim(c, 0)});
    });
    addWrite(r, "sp_Velk_Insert_Discharges_Summary",
             {"@IDNum", "@HospNum", "@PatientName", "@AccountNum", "@Company", "@RefNum", "@Description", "@HospitalBill",
              "@MedicalFee", "@Remarks", "@AdmDate", "@AdmTime", "@DcrDate", "@DcrTime", "@BillPart", "@UserID"},
             [](ProcCall& c) {
                 static const char* p = "sp_Velk_Insert_Discharges_Summary";
                 // The user is last among the parameters but leads the columns, and is the key the
                 // delete below clears by. Admission and discharge dates and times are stored as
                 // text, not through dateOrNull.
                 c.ctx.exec(QStringLiteral("Insert Into Billing..tbVelkDischargesSummary (UserID, IDNum, HospNum, PatientName, AccountNum, "
                                           "Company, RefNum, Description, HospitalBill, MedicalFee, Remarks, AdmDate, AdmTime, DcrDate, "
                                           "DcrTime, BillPart) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            {upperTrim(c, 15), upperTrim(c, 0), upperTrim(c, 1), c.text(2), upperTrim(c, 3), c.text(4), c.trimmed(5),
                             c.text(6), moneyOrNull(c, 7, p), moneyOrNull(c, 8, p), c.text(9), c.text(10), c.text(11), c.text(12),
                             c.text(13), upperTrim(c, 14)});
             });
    addWrite(r, "sp_Velk_Delete_tbVelkDischargesSummary", {"@UserID"}, [](ProcCall& c) {
        c.ctx.exec(QStringLiteral("Delete From Billing..tbVelkDischargesSummary Where UserID = ?"), {upperTrim(c, 0)});
    });
    addWrite(r, "sp_velk_delete_receivable_discharges", {"@UserID"}, [](ProcCall& c) {
        c.ctx.exec(QStringLiteral("Delete From Billing..tbVelkReceivableDischarges Where UserID = ?"), {upperTrim(c, 0)});
    });
    // One row per admission and user: a second run of the same user replaces its row.
    addWrite(r, "sp_Billing_Update_Inpatient_Total_Bill",
             {"@IDNum", "@PatientName", "@RoomID", "@AttendingDoctor", "@CreditLine", "@Balance", "@AccountNum",
              "@TotalDeposit", "@TotalPayment", "@Station", "@CreditMemoAndDeposit", "@Remarks", "@AdmDate", "@HospNum", "@UserID"},
             [](ProcCall& c) {
                 static const char* p = "sp_Billing_Update_Inpatient_Total_Bill";
                 // Delete and insert must use the same normalised pair, or the old row would stay
                 // beside the new one. Another user's row for the same admission is not touched.
                 const QString id = upperTrim(c, 0), user = upperTrim(c, 14);
                 c.ctx.exec(QStringLiteral("Delete From Billing..tbBillInpatientTotalBill Where IDNum = ? and UserID = ?"), {id, user});
                 c.ctx.exec(QStringLiteral("Insert Into Billing..tbBillInpatientTotalBill (IDNum, PatientName, RoomID, AttendingDoctor, "
                                           "CreditLine, Balance, AccountNum, TotalDeposit, TotalPayment, Station, CreditMemoAndDeposit, "
                                           "Remarks, AdmDate, HospNum, UserID) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            {id, c.text(1), upperTrim(c, 2), c.text(3), moneyOrNull(c, 4, p), moneyOrNull(c, 5, p), upperTrim(c, 6),
                             moneyOrNull(c, 7, p), moneyOrNull(c, 8, p), c.text(9), moneyOrNull(c, 10, p), c.text(11),
                             dateOrNull(c, 12), upperTrim(c, 13), user});
             });
}

void registerNotesAndEndorsements(Registry& r)
{
    // The note of an admission: its number is kept when it has one, else the next free one.
    addWrite(r, "sp_Velk_Insert_Promissory_Note",
             {"@AR", "@Admitting", "@Amount", "@ApprovedBy", "@Billing", "@Collateral", "@CoMaker", "@CoMakerAddress1",
              "@CoMakerAddress2", "@CoMakerTelNum", "@Doctor1", "@Doctor2", "@Doctor3", "@Doctor4", "@Doctor5", "@Doctor6",
              "@Doctor7", "@Doctor8", "@DoctorFee1", "@DoctorFee2", "@DoctorFee3", "@DoctorFee4", "@DoctorFee5",
              "@DoctorFee6", "@DoctorFee7", "@DoctorFee8", "@DueDate", "@HospitalBill", "@IDNum", "@IssueDate", "@Remarks",
              "@ResponsibleParty", "@RespAddress1", "@RespAddress2", "@RespTelNum", "@TermOfPayment", "@TotalBill"},
             [](ProcCall& c) {
                 static const char* p = "sp_Velk_Insert_Promissory_Note";
                 const QString id = upperTrim(c, 28);
                 if (id.isEmpty())
                     throw db::Error(QStringLiteral("%1: the admission number is missing.").arg(QLatin1String(p)));
                 // A note is kept for a receivable account and promises an amount owed.
                 if (c.ctx.scalar(QStringLiteral("Select IDNum From Billing..tbVelkMaster Where IDNum = ?"), {id}).isNull())
                     throw db::Error(QStringLiteral("%1: %2 is not a receivable account; a promissory note is kept for receivable "
                                                    "accounts only.")
                                         .arg(QLatin1String(p), id));
                 // A blank, a zero and a negative amount are all refused, a blank being reported
                 // as "nothing". The test comes before the balance check, which needs an actual
                 // amount to compare.
                 const db::Value amount = moneyOrNull(c, 2, p);
                 if (amount.isNull() || !amount.toCurrency().isPositive())
                     throw db::Error(QStringLiteral("%1: a promissory note is for an amount owed; the amount must be more than zero, "
                                                    "not %2.")
                                         .arg(QLatin1String(p), amount.isNull() ? QStringLiteral("nothing") : amount.toCurrency().plain()));
                 // Placed before the row is created, so a note above the balance uses up no number
                 // and leaves an existing note unchanged.
                 checkNoteWithinBalance(c.ctx, p, id, amount.toCurrency());
                 // Creates a bare row with just the admission and a number when there is no note
                 // yet. The update below then fills a new row and an existing one alike and does
                 // not touch PnNumber, which is how the number survives a second save.
                 if (c.ctx.scalar(QStringLiteral("Select count(*) From Billing..tbVelkPromisory Where IDNum = ?"), {id}).toLong() == 0) {
                     // With 41 as the highest number the next is 42, stored as "00000042"; an
                     // empty table gives 0 and so "00000001". The numbers are converted before max
                     // so that they are compared by value and not as text.
                     const qint64 last = c.ctx.scalar(QStringLiteral("Select isnull(max(convert(int, PnNumber)), 0) From Billing..tbVelkPromisory"))
                                             .toLong();
                     c.ctx.exec(QStringLiteral("Insert Into Billing..tbVelkPromisory (IDNum, PnNumber) Values (?, ?)"),
                                {id, QString::number(last + 1).rightJustified(8, QLatin1Char('0'))});
                 }
                 // Joins two address parts with a space. The outer trim removes that space when a
                 // part is blank, so one part stands alone and two blanks give an empty text.
                 auto joined = [&](size_t a, size_t b) { return (c.trimmed(a) + QLatin1Char(' ') + c.trimmed(b)).trimmed(); };
                 c.ctx.exec(QStringLiteral("Update Billing..tbVelkPromisory Set ReceivableStaff = ?, AdmittingStaff = ?, Amount = ?, "
                                           "ApprovedBy = ?, BillingStaff = ?, Collateral = ?, CoMakerName = ?, CoMakerAddress = ?, "
                                           "CoMakerTelNo = ?, DueDate = ?, HospBill = ?, PromisoryDate = ?, Remarks = ?, MakerName = ?, "
                                           "MakerAddress = ?, MakerTelNo = ?, Terms = ? Where IDNum = ?"),
                            {c.text(0), c.text(1), amount, c.text(3), c.text(4), c.text(5), c.text(6), joined(7, 8),
                             c.text(9), dateOrNull(c, 26), moneyOrNull(c, 27, p), dateOrNull(c, 29), c.text(30), c.text(31),
                             joined(32, 33), c.text(34), c.text(35), id});
             });
    // One admission's line of an endorsement; the endorsement's head is made by its first line.
    addWrite(r, "sp_Velk_Insert_Endorsement",
             {"@InvoiceNum", "@PatientName", "@IDNum", "@AccountNum", "@Amount", "@UserID", "@InvoiceDate", "@DateRange"},
             [](ProcCall& c) {
                 static const char* p = "sp_Velk_Insert_Endorsement";
                 const QString invoice = upperTrim(c, 0), id = upperTrim(c, 2), account = upperTrim(c, 3);
                 // The type comes from the table that holds the number, not from the caller, and
                 // an unknown number is refused before a head is made. It is part of the head's
                 // key, so admissions and visits under one number get separate heads.
                 const QString type = encounterOf(c.ctx, id, p).type;
                 // The head is inserted once; later lines leave its account, date and user as the
                 // first line set them.
                 if (c.ctx.scalar(QStringLiteral("Select count(*) From Billing..tbVelkInvoiceMaster Where InvoiceNumber = ? and PatientType = ?"),
                                  {invoice, type})
                         .toLong() == 0)
                     c.ctx.exec(QStringLiteral("Insert Into Billing..tbVelkInvoiceMaster (InvoiceNumber, PatientType, AccountNum, InvoiceDate, UserID) "
                                               "Values (?, ?, ?, ?, ?)"),
                                {invoice, type, account, dateOrNull(c, 6), upperTrim(c, 5)});
                 // The key includes the account, so an admission may stand on one endorsement
                 // again under another account, but not twice under the same one.
                 if (c.ctx.scalar(QStringLiteral("Select count(*) From Billing..tbVelkInvoiceDetail Where InvoiceNum = ? and PatientType = ? "
                                                 "and IDNum = ? and AccountNum = ?"),
                                  {invoice, type, id, account})
                         .toLong() > 0)
                     throw db::Error(QStringLiteral("%1 is already on endorsement %2.").arg(id, invoice));
                 c.ctx.exec(QStringLiteral("Insert Into Billing..tbVelkInvoiceDetail (InvoiceNum, PatientType, IDNum, AccountNum, HospitalBill) "
                                           "Values (?, ?, ?, ?, ?)"),
                            {invoice, type, id, account, moneyOrNull(c, 4, p)});
             });
    // Removes the line alone; the head row is not touched.
    addWrite(r, "sp_Velk_Delete_Endorsement", {"@InvoiceNum", "@IDNum", "@AccountNum"}, [](ProcCall& c) {
        c.ctx.exec(QStringLiteral("Delete From Billing..tbVelkInvoiceDetail Where InvoiceNum = ? and IDNum = ? and AccountNum = ?"),
                   {upperTrim(c, 0), upperTrim(c, 1), upperTrim(c, 2)});
    });
    // The admission's lines on the account up to the end of the discharge day (within the
    // confinement) or after it (posted late), copied into its receivable details once each.
    auto details = [](bool late) {
        // late picks which side of the discharge is copied. The two procedures share one parameter
        // list, of which @HospNum and @TableType are not read.
        return [late](ProcCall& c) {
            const QString id = upperTrim(c, 0), account = upperTrim(c, 1);
            const db::Value discharge = dateOrNull(c, 3);
            // datediff counts calendar days: a line at 23:00 on the discharge day gives 0 and is
            // within the confinement, one at 00:10 the next day gives 1 and is late. Without a
            // discharge date nothing is late (1 = 0 selects no line) and the date excludes nothing
            // from the other list, so no line falls in both.
            const QString when = discharge.isNull() ? (late ? QStringLiteral(" and 1 = 0") : QString())
                                 : late         ? QStringLiteral(" and datediff(day, ?, L.TransDate) > 0")
                                                : QStringLiteral(" and datediff(day, ?, L.TransDate) <= 0");
            // The discharge date is bound last because its mark stands after the account's.
            // Without a date the text has no such mark, so no value may be added.
            Binds binds{id, account, account};
            if (!discharge.isNull())
                binds.push_back(discharge);
            // Amounts are copied signed, so credits lower the total of the details. A line counts
            // as copied when a detail has the same admission, date, reference and signed amount;
            // the description is not compared. The isnull makes two missing references equal,
            // which null = null would not, so running this again does not copy such a line a
            // second time.
            c.ctx.exec(QStringLiteral("Insert Into Billing..tbVelkReceivableDetail (IDNum, Description, AccountNum, Quantity, Amount, "
                                      "TransDate, HospNum, RefNum) "
                                      "Select L.IDNum, L.Description, L.AccountNum, L.Quantity, L.SignedAmount, L.TransDate, L.HospNum, L.RefNum "
                                      "From Billing..vwVelkReportLines L Where L.IDNum = ? and (? = '' or isnull(L.AccountNum, '') = ?)") +
                           when +
                           QStringLiteral(" and not exists (Select 1 From Billing..tbVelkReceivableDetail D Where D.IDNum = L.IDNum "
                                          "and D.TransDate = L.TransDate and isnull(D.RefNum, '') = isnull(L.RefNum, '') "
                                          "and D.Amount = L.SignedAmount)"),
                       binds);
        };
    };
    const std::initializer_list<const char*> params{"@IDNum", "@AccountNum", "@HospNum", "@DcrDate", "@TableType"};
    addWrite(r, "sp_Velk_Save_Within_Confinement_Transactions_At_Receivable_Details", params, details(false));
    addWrite(r, "sp_Velk_Save_Late_Transactions_At_Receivable_Details", params, details(true));
}
} // namespace
} // namespace dataaccess

// The entry point of this unit: the group functions sit in an unnamed namespace and cannot be
// called from elsewhere, so a new group takes effect once it is added here.
void registerDataAccessProcedures(Registry& r)
{
    // The groups add entries to the registry and call none of them while doing so. The postings
    // that use another procedure look it up when they run, so no group here needs another to be
    // registered first.
    dataaccess::registerLetters(r);
    dataaccess::registerPapers(r);
    dataaccess::registerCharges(r);
    dataaccess::registerRecords(r);
    dataaccess::registerWorkTables(r);
    dataaccess::registerNotesAndEndorsements(r);
    dataaccess::registerDocuments(r);
    dataaccess::registerCounters(r);
    dataaccess::registerChargeLists(r);
    dataaccess::registerReceivables(r);
    dataaccess::registerLookups(r);
}

} // namespace server
