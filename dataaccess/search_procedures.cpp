/*
 * Builds the statement for each lookup, a stored-procedure call or a plain select, and runs it on
 * the one recordset ModVELK::rsSearch gives. Methods that return a SharedRecordset hand over that
 * recordset itself, still open after a search, for the caller to read and close; methods that
 * return a plain value read it, close the recordset and give back a copy. Since one recordset
 * serves them all, a helper lookup, such as the one for a linked out-patient number, has to be
 * finished before the main search opens. Where a method picks its statement by search type, a type
 * it does not list runs nothing.
 */
#include "dataaccess/search_procedures.h"
#include "app/modcompany.h"
#include "app/modfunctions_basic.h"
#include "app/modvelk_routines.h"
#include "dataaccess/value_forms.h"
#include "platform/db/quote.h"
#include "platform/suite/password.h"

namespace dataaccess {

using namespace forms;

namespace {

// Turns a Latin-1 literal into a QString, so that the statements below can be put together with +.
QString L(const char* s)
{
    return QString::fromLatin1(s);
}

// A procedure's reply read as the office's amount form "####0.00", then as money: an empty or
// NULL field gives 0.
db::Currency amountOf(const QString& text, int style)
{
    const QString formatted = ModVELK::FormatAmount(text, style);
    return db::Value(formatted).toCurrency();
}

} // namespace

// The instance is built at the first call and lives until the program ends. Its constructor
// touches the shared recordset, so the first call is also the moment the cursor setting below is
// made.
clsSearchProcedures& searchProceduresInstance()
{
    static clsSearchProcedures instance;
    return instance;
}

clsSearchProcedures::clsSearchProcedures()
{
    // The setting belongs to the shared recordset and not to this object, so it also holds for
    // later searches on it until something changes it.
    ModVELK::rsSearch().cursorLocation = kUseClient;
}

// The one place where this class opens a statement. The result is a reference to the shared
// recordset, not a copy, so a caller must read or copy what it needs before anything runs the next
// search.
SharedRecordset& clsSearchProcedures::search(const QString& text)
{
    SharedRecordset& rs = ModVELK::rsSearch();
    rs.open(text, ModVELK::dataConnection());
    return rs;
}

// Stands in for a search when the type has no statement. The caller gets the shared recordset as
// the previous search left it, open or closed, with that search's rows if it is still open. The
// reference itself does not tell that nothing was run, so callers have to pass a listed type.
SharedRecordset& clsSearchProcedures::unchanged()
{
    return ModVELK::rsSearch();
}

// Gives one field of the first row, put through CleanUpper, and closes the recordset before
// returning. The value is copied out first, because the row belongs to the open recordset. An
// empty result can mean either that no row was found or that the field was blank.
QString clsSearchProcedures::readText(const QString& text, const QString& field)
{
    SharedRecordset& rs = search(text);
    QString value;
    if (rs.recordCount() > 0)
        value = ModCompany::CleanUpper(rs.field(field).text());
    rs.close();
    return value;
}

// ---- notices, charges and receivables ---------------------------------------------------------

SharedRecordset& clsSearchProcedures::Auction_Letter(const QString& AdmissionNumber)
{
    // The number is cleaned first and quoted last, so the quoting covers the text exactly as it is
    // sent. Many of the one-number searches below are built the same way and likewise return the
    // recordset open.
    return search(L("Billing..sp_velk_search_auction_letter ") + q(cleaned(AdmissionNumber)));
}

// The procedure does the computing; this reads the medicareunderpayment field of the first row and
// closes the recordset. With no row, total keeps its initial value. SearchType is quoted as given,
// without the cleaning the number gets.
db::Currency clsSearchProcedures::Medicare_UnderPayment_Total(const QString& AdmissionNumber, const QString& SearchType)
{
    SharedRecordset& rs = search(L("Billing..sp_velk_compute_medicare_underpayment ") + q(cleaned(AdmissionNumber)) + L(", ") +
                                 q(SearchType));
    db::Currency total;
    if (rs.recordCount() > 0)
        total = amountOf(rs.field(QStringLiteral("medicareunderpayment")).text(), 1);
    rs.close();
    return total;
}

SharedRecordset& clsSearchProcedures::Third_Notice(const QString& AdmissionNumber)
{
    return search(L("Billing..sp_Velk_Search_ProNote_Third_Notice ") + q(cleaned(AdmissionNumber)));
}

SharedRecordset& clsSearchProcedures::Second_Notice(const QString& AdmissionNumber)
{
    return search(L("Billing..sp_velk_search_pronote_second_notice ") + q(cleaned(AdmissionNumber)));
}

// Chooses among three procedures by sort type, by kind of number and by whether an in-patient has
// a linked out-patient number. Sort types 1, 4 and 5 are served. For example, type 5 sends code 4
// for an out-patient and code 3 for an in-patient without a link, while an in-patient with a link
// goes to the consolidated procedure, which takes both numbers and no code.
SharedRecordset& clsSearchProcedures::Transactions_For_SOA(const QString& AdmissionNumber, const QString& RevenueID,
                                                           qint16 SortType)
{
    const QString id = cleaned(AdmissionNumber);
    const bool outPatient = ModFunctionsBasic::IsOutPatientNumber(id);
    // Type 4 is settled before the link is looked up, so a linked out-patient number plays no part
    // in it: the code is 2 for an out-patient number and 1 for any other.
    if (SortType == 4)
        return search(L("Billing..sp_Search_For_Patient_Transactions_Specific_Department ") + q(id) + L(",") +
                      q(cleaned(RevenueID)) + L(",") + (outPatient ? L("2") : L("1")));
    // Past this point the type is 1 or 5, which lets the two code choices below test for 1 alone.
    if (SortType != 1 && SortType != 5)
        return unchanged();
    const QString outCode = SortType == 1 ? L("2") : L("4");
    const QString inCode = SortType == 1 ? L("1") : L("3");
    const QString plain = L("Billing..sp_Search_For_Patient_Transactions_In_Billing_Tables_With_Room_And_Doctor_As_Least_Priority ");
    // An out-patient number returns here, before the link lookup, which is made only for the
    // remaining numbers.
    if (outPatient)
        return search(plain + q(id) + L(",") + outCode);
    // The lookup uses the shared recordset and closes it again, so it has to come before the main
    // search; run afterwards, it would close the rows about to be returned.
    const QString linked = Matching_OPDNumber_In_Inpatient_Table(AdmissionNumber);
    if (ModCompany::IsBlank(linked))
        return search(plain + q(id) + L(",") + inCode);
    // Neither outCode nor inCode is sent on this path, so sort types 1 and 5 give the same call
    // once a link exists.
    return search(L("Billing..sp_Search_For_Patient_Transactions_In_Billing_Tables_Detailed_Consolidated ") + q(AdmissionNumber) +
                  L(",") + q(linked));
}

SharedRecordset& clsSearchProcedures::Barangay_Captain(const QString& HospitalNumber)
{
    return search(L("Billing..sp_Velk_Search_Barangay_Captain ") + q(cleaned(HospitalNumber)));
}

SharedRecordset& clsSearchProcedures::Admission_Last_Number()
{
    return search(L("Billing..sp_Velk_Search_Admission_Last_Number"));
}

SharedRecordset& clsSearchProcedures::Charge_Slip_Last_Number()
{
    return search(L("Billing..sp_Billing_Get_LastChargeSlipNumber"));
}

SharedRecordset& clsSearchProcedures::Company_Last_Number()
{
    return search(L("Build_File..sp_Bui_Find_Company_Last_Number "));
}

// Both dates go through dateText before quoting, so the procedure receives them in one form.
// SearchType follows as a number, without q around it.
SharedRecordset& clsSearchProcedures::Commission_Covered_By_Date_Range(const QString& StartDate, const QString& EndingDate,
                                                                       qint16 SearchType)
{
    return search(L("Billing..sp_Velk_Commission_Covered_By_Date_Range ") + q(dateText(StartDate)) + L(", ") +
                  q(dateText(EndingDate)) + L(", ") + numberText(SearchType));
}

SharedRecordset& clsSearchProcedures::Commission_Last_Number()
{
    return search(L("Billing..sp_velk_search_lastcommissionnum"));
}

SharedRecordset& clsSearchProcedures::Commission(const QString& CommissionNumber)
{
    return search(L("Billing..sp_velk_search_commission_information ") + q(CommissionNumber));
}

SharedRecordset& clsSearchProcedures::Doctor_Transactions(const QString& AdmissionNumber)
{
    return search(L("Billing..sp_Velk_Search_Doctor_Transactions ") + q(cleaned(AdmissionNumber)));
}

namespace {
// The -1 / 0 pairs of the charge lists: -1 the plain procedure, 0 its "_All" twin.
QString chargeList(const char* procedure, qint16 type)
{
    if (type == -1)
        return QString::fromLatin1(procedure);
    if (type == 0)
        return QString::fromLatin1(procedure) + QStringLiteral("_All");
    // The empty name tells the three callers that the type has no procedure, and they then return
    // the recordset unchanged instead of running a statement.
    return QString();
}
} // namespace

// Type -1 runs the plain procedure and type 0 the one whose name ends in "_All", with the same two
// arguments. Any other type runs nothing.
SharedRecordset& clsSearchProcedures::Charges_Under_Encoder(const QString& AdmissionNumber, const QString& Encoder, qint16 SearchType)
{
    const QString proc = chargeList("Billing..sp_Velk_List_All_Charges_Under_Encoder", SearchType);
    if (proc.isEmpty())
        return unchanged();
    // The names from chargeList have no trailing space, so it is added here; without it the
    // procedure name and the first argument would run together.
    return search(proc + L(" ") + q(cleaned(AdmissionNumber)) + L(", ") + q(Encoder));
}

SharedRecordset& clsSearchProcedures::Charges_Under_Reference_Number(const QString& AdmissionNumber, const QString& ReferenceNumber,
                                                                     qint16 SearchType)
{
    const QString proc = chargeList("Billing..sp_Velk_List_All_Charges_Under_Reference_Number", SearchType);
    if (proc.isEmpty())
        return unchanged();
    return search(proc + L(" ") + q(cleaned(AdmissionNumber)) + L(", ") + q(ReferenceNumber));
}

SharedRecordset& clsSearchProcedures::Charges_Under_Transaction_Date(const QString& AdmissionNumber, const QString& TransactionDate,
                                                                     qint16 SearchType)
{
    const QString proc = chargeList("Billing..sp_Velk_List_All_Charges_Under_Transaction_Date", SearchType);
    if (proc.isEmpty())
        return unchanged();
    // The date is brought into dateText's form first, where the two sibling methods above quote
    // their second argument as it was given.
    return search(proc + L(" ") + q(cleaned(AdmissionNumber)) + L(", ") + q(dateText(TransactionDate)));
}

// Uses its own table of types instead of chargeList, since it has more variants. Type -1 lists by
// admission number alone and ignores RevenueID; types 0 to 4 and 100 each have their own procedure
// and pass both values.
SharedRecordset& clsSearchProcedures::Charges_Under_Revenue_Center(const QString& AdmissionNumber, const QString& RevenueID,
                                                                   qint16 SearchType)
{
    const QString id = q(cleaned(AdmissionNumber));
    if (SearchType == -1)
        return search(L("Billing..sp_Velk_List_All_Charges_Revenue_Center ") + id);
    QString proc;
    switch (SearchType) {
    case 0: proc = L("Billing..sp_Velk_List_All_Charges_Under_Revenue_Center_All"); break;
    case 1: proc = L("Billing..sp_Velk_List_All_Charges_Under_Revenue_Center_Charges"); break;
    case 2: proc = L("Billing..sp_Velk_List_All_Charges_Under_Revenue_Center_Credit"); break;
    case 3: proc = L("Billing..sp_Velk_List_All_Charges_Under_Revenue_Center_Medicare"); break;
    case 4: proc = L("Billing..sp_Velk_List_All_Charges_Under_Revenue_Center_ProfFee"); break;
    // Type 100 is the procedure without a suffix. It is not reached by -1, which in the lists
    // above stands for the plain name but here runs a different procedure with one argument.
    case 100: proc = L("Billing..sp_Velk_List_All_Charges_Under_Revenue_Center"); break;
    // Types 5 to 99, for example, end here: no statement is run and the caller gets the recordset
    // of the previous search.
    default: return unchanged();
    }
    return search(proc + L(" ") + id + L(", ") + q(cleaned(RevenueID)));
}

SharedRecordset& clsSearchProcedures::Endorsement_Numbers(const QString& AdmissionNumber)
{
    return search(L("Billing..sp_Velk_Search_Patient_Endorsement ") + q(cleaned(AdmissionNumber)));
}

SharedRecordset& clsSearchProcedures::Hospital_Officials()
{
    return search(L("Billing..sp_Billing_Search_Hospital_Officials"));
}

SharedRecordset& clsSearchProcedures::Chattel(const QString& AdmissionNumber)
{
    return search(L("Billing..sp_Velk_Search_Chattel ") + q(cleaned(AdmissionNumber)));
}

SharedRecordset& clsSearchProcedures::Mortgage(const QString& AdmissionNumber)
{
    return search(L("Billing..sp_Velk_Search_Mortgage ") + q(cleaned(AdmissionNumber)));
}

SharedRecordset& clsSearchProcedures::Promissory_Note(const QString& AdmissionNumber)
{
    return search(L("Billing..sp_velk_search_promissory_note ") + q(cleaned(AdmissionNumber)));
}

SharedRecordset& clsSearchProcedures::Other_Receivable_Accounts(const QString& AdmissionNumber, const QString& CurrentAccount)
{
    return search(L("Billing..sp_Velk_Search_Other_Receivable_Accounts ") + q(cleaned(AdmissionNumber)) + L(", ") +
                  q(cleaned(CurrentAccount)));
}

// Works like Medicare_UnderPayment_Total: the server adds up, this reads the receivabletotal field
// of the first row, and the recordset is closed before the amount is returned.
db::Currency clsSearchProcedures::Receivable_Total(const QString& AdmissionNumber)
{
    SharedRecordset& rs = search(L("Billing..sp_Velk_Search_Admission_Receivable_Total ") + q(cleaned(AdmissionNumber)));
    db::Currency total;
    if (rs.recordCount() > 0)
        total = amountOf(rs.field(QStringLiteral("receivabletotal")).text(), 1);
    rs.close();
    return total;
}

SharedRecordset& clsSearchProcedures::Refund_Vouchers_All(const QString& AdmissionNumber)
{
    return search(L("Billing..sp_billing_search_refund_voucher_all ") + q(cleaned(AdmissionNumber)));
}

SharedRecordset& clsSearchProcedures::First_Notice(const QString& AdmissionNumber)
{
    return search(L("Billing..sp_velk_search_pronote_first_notice ") + q(cleaned(AdmissionNumber)));
}

SharedRecordset& clsSearchProcedures::Demand_Letter(const QString& AdmissionNumber)
{
    return search(L("Billing..sp_velk_search_demand_letter ") + q(cleaned(AdmissionNumber)));
}

SharedRecordset& clsSearchProcedures::Absconded_Letter(const QString& AdmissionNumber)
{
    return search(L("Billing..sp_velk_search_Absconded_letter ") + q(cleaned(AdmissionNumber)));
}

SharedRecordset& clsSearchProcedures::Refund_Voucher(const QString& RefundVoucherNumber)
{
    return search(L("Billing..sp_billing_search_refund_voucher ") + q(cleaned(RefundVoucherNumber)));
}

SharedRecordset& clsSearchProcedures::Last_Refund_Voucher_Number()
{
    return search(L("select * from Billing..tbbillrefundvouchernumber"));
}

SharedRecordset& clsSearchProcedures::Stations()
{
    return search(L("Billing..sp_billing_load_stations "));
}

SharedRecordset& clsSearchProcedures::Rates(qint16 TableType, const QString& RevenueCenter)
{
    return search(L("Billing..sp_Load_Rates ") + numberText(TableType) + L(",") + q(cleaned(RevenueCenter)));
}

SharedRecordset& clsSearchProcedures::Rates_AR(const QString& RevenueCenter)
{
    return search(L("Billing..sp_Velk_Load_Rates ") + q(cleaned(RevenueCenter)));
}

SharedRecordset& clsSearchProcedures::Server_Date()
{
    // The time comes from the database server's clock, not the workstation's. The alias is needed
    // because a computed column has no name of its own to read it by.
    return search(L("select getdate() as serverdate"));
}

// Both criteria are sent on each call, since the procedure takes its arguments by position. A
// caller with one criterion passes the other empty, as clsMaster::OpenMasterFile does with the
// hospital number and type 1.
SharedRecordset& clsSearchProcedures::Master_File(const QString& SearchCriterion1, const QString& SearchCriterion2, qint16 TableType)
{
    return search(L("Billing..sp_Velk_SearchTbMaster ") + q(cleaned(SearchCriterion1)) + L(",") + q(cleaned(SearchCriterion2)) +
                  L(",") + numberText(TableType));
}

// Fetches the stored hashes of the user id and tries the typed password against them, stopping at
// the first match. A user id without a row in department 2 or 00 gives false. The shared recordset
// is closed on return, so the two callers can open their own search right after.
bool clsSearchProcedures::checkPassword(const QString& userId, const QString& password)
{
    SharedRecordset& rs = search(L("select PasswordHash from password..tbpasswordmain where upper(ltrim(rtrim(employeeid))) = ") +
                                 q(cleaned(userId)) + L(" and (departmentid = '2' or departmentid = '00') "));
    bool match = false;
    // The office typed passwords in any case and compared them upper-cased; a hash keeps the
    // case it was made with, so the forms a user may have set it in are each tried.
    const QString typed = password.trimmed();
    // The user id can have more than one row, for instance one in each department, so the rows are
    // gone through until one matches.
    for (int i = 0; !match && i < rs.recordCount(); ++i) {
        // Takes row i by its index, without moving through the recordset. Index 0 is PasswordHash
        // because the select names that column alone; a column put before it would have to change
        // this index.
        const QString hash = rs.rows().rows()[i][0].text();
        // A typed "Abc1" is tried as "Abc1", "ABC1" and "abc1". A hash made from "aBc1" matches
        // none of these unless the user types just that.
        match = suite::verifyPassword(hash, typed) || suite::verifyPassword(hash, typed.toUpper()) ||
                suite::verifyPassword(hash, typed.toLower());
    }
    rs.close();
    return match;
}

// Checks the password in a search of its own, then runs a second one for the user's names. On a
// wrong password the second search still runs but can find no row, so the caller tells success
// from failure by the record count and has the same columns either way.
SharedRecordset& clsSearchProcedures::Billing_User(const QString& UserId, const QString& Password)
{
    const bool match = checkPassword(UserId, Password);
    // Each name part is wrapped in isnull because joining a NULL would by default make the whole
    // name NULL. The joined name comes back under the alias patientname although it is the user's,
    // and the separate middlename is cut to its first letter.
    return search(L("select employeeid, ltrim(rtrim(isnull(lastname,''))) + ', ' + ltrim(rtrim(isnull(firstname,''))) + ' ' + "
                    "ltrim(rtrim(isnull(middlename,''))) as patientname, ltrim(rtrim(isnull(lastname,''))) as lastname, "
                    "ltrim(rtrim(isnull(firstname,''))) as firstname, ltrim(rtrim(left(isnull(middlename,''),1))) as middlename "
                    "from password..tbpasswordmain where upper(ltrim(rtrim(employeeid))) = ") +
                  q(cleaned(UserId)) + (match ? QString() : L(" And 1 = 0")) +
                  L(" and (departmentid = '2' or departmentid = '00') "));
}

// An out-patient number gets the plain procedure with code 2, and an in-patient number without a
// link the same procedure with code 1. An in-patient number with a link gets the consolidated
// procedure, which takes both numbers and no code.
SharedRecordset& clsSearchProcedures::Transactions_Minimum_Data(const QString& AdmissionNumber)
{
    const QString plain = L("Billing..sp_transactions_with_doctor_related_entries ");
    if (ModFunctionsBasic::IsOutPatientNumber(AdmissionNumber))
        return search(plain + q(AdmissionNumber) + L(",2"));
    const QString linked = Matching_OPDNumber_In_Inpatient_Table(AdmissionNumber);
    if (ModCompany::IsBlank(linked))
        return search(plain + q(AdmissionNumber) + L(",1"));
    return search(L("Billing..sp_Transactions_With_Doctor_Related_Entries_Consolidated ") + q(cleaned(AdmissionNumber)) + L(", ") +
                  q(cleaned(linked)));
}

SharedRecordset& clsSearchProcedures::Outpatient_Admitted_On(const QString& DischargeDate)
{
    // The date is quoted as it comes, without dateText, so the caller has to supply it in the form
    // the procedure reads.
    return search(L("Billing..sp_Velk_Load_Outpatients_Specific_Date ") + q(DischargeDate));
}

// Gives 0 when the table has no row. The text passes through FormatAmount before it is turned into
// a number, and the recordset is closed before the return.
double clsSearchProcedures::Last_Endorsement_Number()
{
    SharedRecordset& rs = search(L("select lastinvoicenum from billing..tbvelklastendorsementnumber"));
    double n = 0;
    if (rs.recordCount() > 0)
        n = db::Value(ModVELK::FormatAmount(rs.field(QStringLiteral("lastinvoicenum")).text(), 1)).toDouble();
    rs.close();
    return n;
}

SharedRecordset& clsSearchProcedures::Endorsement(const QString& ReferenceNumber, const QString& AccountNumber,
                                                  const QString& StartDate, const QString& EndingDate, const QString& TableType)
{
    return search(L("Billing..sp_velk_search_endorsement ") + q(cleaned(ReferenceNumber)) + L(", ") + q(cleaned(AccountNumber)) +
                  L(", ") + q(dateText(StartDate)) + L(", ") + q(dateText(EndingDate)) + L(", ") + q(TableType));
}

// Has the same argument order as Endorsement's last three, but takes the dates as database values;
// dateText brings both kinds to text.
SharedRecordset& clsSearchProcedures::Receivables_Specific_Account_Number(const QString& AccountNumber, const db::Value& StartDate,
                                                                          const db::Value& EndingDate, const QString& TableType)
{
    return search(L("Billing..sp_Velk_Search_Receivables_Specific_Company ") + q(cleaned(AccountNumber)) + L(", ") +
                  q(dateText(StartDate)) + L(", ") + q(dateText(EndingDate)) + L(", ") + q(TableType));
}

// The three criteria are positional, so one that is not in use is passed empty and cannot simply
// be left out: the next argument would move into its place.
SharedRecordset& clsSearchProcedures::Admission_Receivable(const QString& SearchCriterion1, const QString& SearchCriterion2,
                                                           const QString& SearchCriterion3, const QString& SearchType)
{
    return search(L("Billing..sp_Velk_Search_Admission_Receivables ") + q(cleaned(SearchCriterion1)) + L(", ") +
                  q(cleaned(SearchCriterion2)) + L(",") + q(cleaned(SearchCriterion3)) + L(", ") + q(SearchType));
}

// Finds the discharges of one day by a range and not by equality, because a discharge stored with
// a time of day would not equal the bare date.
SharedRecordset& clsSearchProcedures::Outpatients_Discharged_At_Date(const db::Value& DischargeDate)
{
    const QString d = q(dateText(DischargeDate));
    // Style 105 reads a text date as day-month-year. The upper bound is joined on the server from
    // the quoted date and ' 23:59:59', so the range runs from midnight to the last second of the
    // day. The constant '' gives the result a roomid column that is empty in each row.
    return search(L("Select hospnum, idnum, admdate, dcrdate, billingdate, '' as roomid, accountnum from Patient_Data..tboutpatient "
                    "tbOutpatient where convert(datetime, dcrdate, 105) between ") +
                  d + L(" and ") + d + L(" + ' 23:59:59'"));
}

// Uses the same one-day range as the out-patient search above, on the in-patient table, but
// returns the admission numbers alone.
SharedRecordset& clsSearchProcedures::Inpatients_Discharged_At_Date(const db::Value& DischargeDate)
{
    const QString d = q(dateText(DischargeDate));
    return search(L("Select idnum from Patient_Data..tbpatient tbpatient where convert(datetime, dcrdate, 105) between ") + d +
                  L(" and ") + d + L(" + ' 23:59:59'"));
}

SharedRecordset& clsSearchProcedures::Automatic_Outpatient_Receivable_Log(const db::Value& LastLog)
{
    // This is an equality test on lastlog, not a range like the discharge searches, so it finds
    // entries stored with exactly the value dateText gives.
    return search(L("select * from billing..tbvelkautoreceivablelog where lastlog = ") + q(dateText(LastLog)));
}

SharedRecordset& clsSearchProcedures::Business_Class(const QString& SearchCriterion, const QString& SearchType)
{
    return search(L("Build_File..sp_Bui_Search_BusinessClass ") + q(cleaned(SearchCriterion)) + L(", ") + q(trimmed(SearchType)));
}

// ---- admissions, users and look-ups -----------------------------------------------------------

SharedRecordset& clsSearchProcedures::Receivable_Summary(const QString& AdmissionNumber, const QString& HospitalNumber,
                                                         const QString& AccountNumber, const QString& TableType)
{
    return search(L("Billing..sp_Velk_Search_tbVelkReceivable ") + q(cleaned(AdmissionNumber)) + L(", ") + q(cleaned(HospitalNumber)) +
                  L(", ") + q(cleaned(AccountNumber)) + L(", ") + q(trimmed(TableType)));
}

SharedRecordset& clsSearchProcedures::Receivable_Details(const QString& AdmissionNumber, const QString& AccountCode,
                                                         const QString& TableType)
{
    return search(L("Billing..sp_Velk_Search_Receivable_Details ") + q(cleaned(AdmissionNumber)) + L(", ") + q(cleaned(AccountCode)) +
                  L(", ") + q(cleaned(TableType)));
}

SharedRecordset& clsSearchProcedures::Inpatients_Account_Status()
{
    return search(L("Billing..sp_Billing_Show_Inpatient_Account_Status"));
}

SharedRecordset& clsSearchProcedures::Room_Transfer(const QString& AdmissionNumber)
{
    return search(L("Billing..sp_billing_searchroomtransfer ") + q(cleaned(AdmissionNumber)));
}

// Sends one of three codes: 2 for an out-patient number, 1 for an in-patient number without a
// linked out-patient number and 3 for one with a link. The linked number itself is not sent; only
// the code tells the procedure that there is one.
SharedRecordset& clsSearchProcedures::Transactions_Specific_Department(const QString& AdmissionNumber, const QString& RevenueID)
{
    // The kind of number is read from the cleaned number the server is given.
    const QString id = cleaned(AdmissionNumber);
    QString code = L("2");
    // The lookup is skipped for out-patient numbers. Where it runs, it has finished with the
    // shared recordset before the search below opens it.
    if (!ModFunctionsBasic::IsOutPatientNumber(id))
        code = ModCompany::IsBlank(Matching_OPDNumber_In_Inpatient_Table(AdmissionNumber)) ? L("1") : L("3");
    return search(L("Billing..sp_Search_For_Patient_Transactions_Specific_Department ") + q(id) + L(",") +
                  q(cleaned(RevenueID)) + L(",") + code);
}

SharedRecordset& clsSearchProcedures::Transaction_Given_Reference_Number(const QString& ReferenceNumber)
{
    return search(L("Billing..sp_Search_For_Patient_Transactions_In_Billing_Tables_Specific_RefNum ") + q(cleaned(ReferenceNumber)));
}

SharedRecordset& clsSearchProcedures::Duplicate_Department_Posting(const QString& AdmissionNumber, const QString& ReferenceNumber,
                                                                   const QString& RevenueID)
{
    const QString id = cleaned(AdmissionNumber);
    // The name in the text has to match the server's procedure letter for letter, "Deparment"
    // included; changing the spelling here alone would ask for another procedure.
    return search(L("Billing..sp_Search_For_Duplicate_Deparment_Posting_In_Billing_Tables ") + q(id) + L(",") +
                  q(cleaned(ReferenceNumber)) + L(",") + q(cleaned(RevenueID)) + L(",") +
                  (ModFunctionsBasic::IsOutPatientNumber(id) ? L("2") : L("1")));
}

SharedRecordset& clsSearchProcedures::Revenue_Center_Items(const QString& RevenueID, const QString& ItemID, qint16 TableType)
{
    return search(L("Billing..sp_display_revenue_center_item ") + q(cleaned(RevenueID)) + L(",") + q(cleaned(ItemID)) + L(", ") +
                  numberText(TableType));
}

SharedRecordset& clsSearchProcedures::Transactions_Order_By_Department(const QString& AdmissionNumber)
{
    const QString id = cleaned(AdmissionNumber);
    // The conditional needs its brackets, since + binds more tightly than ?: and would otherwise
    // take the whole statement text into the condition.
    return search(L("Billing..sp_Search_For_Patient_Transactions_In_Billing_Tables_Order_By_Department ") + q(id) + L(",") +
                  (ModFunctionsBasic::IsOutPatientNumber(id) ? L("2") : L("1")));
}

SharedRecordset& clsSearchProcedures::Revenue_Centers()
{
    return search(L("Billing..sp_billing_load_tbcorevenuecode"));
}

SharedRecordset& clsSearchProcedures::Revenue_Centers_Active()
{
    return search(L("Billing..sp_Billing_Load_Active_Revenue_Centers"));
}

SharedRecordset& clsSearchProcedures::Item_Status(const QString& RevenueID, const QString& ItemID, qint16 TableType)
{
    return search(L("Billing..sp_billing_see_exam_status ") + q(cleaned(RevenueID)) + L(",") + q(cleaned(ItemID)) + L(",") +
                  numberText(TableType));
}

SharedRecordset& clsSearchProcedures::Billing_Admissions(const QString& SearchCriterion1, const QString& SearchCriterion2,
                                                         const QString& TableType)
{
    // Takes the same three arguments as Receivable_Admissions below; the two differ in the
    // procedure they call, so a change to the arguments of one does not carry over to the other.
    return search(L("Billing..sp_Billing_SearchAllAdmissions ") + q(cleaned(SearchCriterion1)) + L(", ") +
                  q(cleaned(SearchCriterion2)) + L(", ") + q(TableType));
}

SharedRecordset& clsSearchProcedures::Receivable_Admissions(const QString& SearchCriterion1, const QString& SearchCriterion2,
                                                            const QString& TableType)
{
    return search(L("Billing..sp_Velk_SearchAllAdmissions ") + q(cleaned(SearchCriterion1)) + L(", ") + q(cleaned(SearchCriterion2)) +
                  L(", ") + q(TableType));
}

SharedRecordset& clsSearchProcedures::List_of_AR_Confinements(const QString& HospitalNumber)
{
    return search(L("Billing..sp_velk_show_list_of_confinements ") + q(cleaned(HospitalNumber)));
}

SharedRecordset& clsSearchProcedures::List_of_Billing_Confinements(const QString& HospitalNumber)
{
    return search(L("Billing..sp_billing_show_list_of_confinements ") + q(cleaned(HospitalNumber)));
}

// Looks in the in-patient table alone. A number that is not there gives an empty string, just as a
// blank clerk does.
QString clsSearchProcedures::Billing_Clerk(const QString& AdmissionNumber)
{
    return readText(L("Select billingclerk from Patient_Data..tbpatient where idnum = ") + q(cleaned(AdmissionNumber)),
                    QStringLiteral("BillingClerk"));
}

namespace {
// Builds the call that the five single-field readers and UserID_Details below share, so a change
// to it reaches all six.
QString passwordSearch(const QString& userId)
{
    return QStringLiteral("Billing..sp_velk_search_password ") + q(cleaned(userId));
}
} // namespace

// Each of these single-field readers runs the full search again and keeps one field of it. Code
// that needs several fields of one user can read them from a single UserID_Details call.
QString clsSearchProcedures::Password_Last_Name(const QString& UserId)
{
    return readText(passwordSearch(UserId), QStringLiteral("LastName"));
}

QString clsSearchProcedures::Password_First_Name(const QString& UserId)
{
    return readText(passwordSearch(UserId), QStringLiteral("FirstName"));
}

QString clsSearchProcedures::Password_Middle_Name(const QString& UserId)
{
    return readText(passwordSearch(UserId), QStringLiteral("MiddleName"));
}

QString clsSearchProcedures::Password_Position(const QString& UserId)
{
    return readText(passwordSearch(UserId), QStringLiteral("Position"));
}

QString clsSearchProcedures::Password_Department(const QString& UserId)
{
    return readText(passwordSearch(UserId), QStringLiteral("Department"));
}

// Runs the same search as the readers above but returns the recordset open, with the fields as
// stored and not put through CleanUpper.
SharedRecordset& clsSearchProcedures::UserID_Details(const QString& UserId)
{
    return search(passwordSearch(UserId));
}

SharedRecordset& clsSearchProcedures::Accounts(const QString& SearchCriterion, qint16 SearchType)
{
    return search(L("Billing..sp_billing_searchcompany ") + q(cleaned(SearchCriterion)) + L(", ") + numberText(SearchType));
}

SharedRecordset& clsSearchProcedures::HospitalNumber(const QString& SearchCriterion1, const QString& SearchCriterion2,
                                                     const QString& SearchCriterion3, const QString& SearchType)
{
    return search(L("Billing..sp_billing_searchhospnum ") + q(cleaned(SearchCriterion1)) + L(", ") + q(cleaned(SearchCriterion2)) +
                  L(", ") + q(cleaned(SearchCriterion3)) + L(",") + db::escape(SearchType));
}

SharedRecordset& clsSearchProcedures::CivilStatus(const QString& SearchCriterion, const QString& SearchType)
{
    return search(L("Billing..sp_velk_searchcivilstatus ") + q(cleaned(SearchCriterion)) + L(", ") + q(SearchType));
}

SharedRecordset& clsSearchProcedures::Nationality(const QString& SearchCriterion, qint16 SearchType)
{
    return search(L("Billing..sp_velk_searchnationality ") + q(cleaned(SearchCriterion)) + L(", ") + numberText(SearchType));
}

SharedRecordset& clsSearchProcedures::Religion(const QString& SearchCriterion, qint16 SearchType)
{
    return search(L("Billing..sp_velk_searchreligion ") + q(cleaned(SearchCriterion)) + L(", ") + numberText(SearchType));
}

SharedRecordset& clsSearchProcedures::ZipCode(const QString& SearchCriterion1, const QString& SearchCriterion2, qint16 SearchType)
{
    return search(L("Billing..sp_billing_searchzipcode ") + q(cleaned(SearchCriterion1)) + L(", ") + q(cleaned(SearchCriterion2)) +
                  L(", ") + numberText(SearchType));
}

SharedRecordset& clsSearchProcedures::Pending_Request(const QString& AdmissionNumber)
{
    return search(L("Billing..sp_billing_searchpendingrequests_screen_only ") + q(cleaned(AdmissionNumber)));
}

namespace {
// Builds a select that looks for the number in the in-patient and the out-patient table at once,
// so callers need not know which kind it is. The column name goes in unquoted and must therefore
// be a fixed name from the code. With "ardate", both halves select ardate, each with the same
// idnum condition.
QString unionOf(const char* column, const QString& id)
{
    const QString c = QString::fromLatin1(column);
    // The two-value form of arg fills %1 and %2 in one pass. With two chained calls, a "%2" inside
    // the first value would be replaced as well.
    return QStringLiteral("select %1 from patient_data..tbpatient where idnum = %2 union all Select %1 from patient_data..tboutpatient "
                          "where idnum = %2")
        .arg(c, q(cleaned(id)));
}
} // namespace

// Does not go through readText, because the value is a date and time to be formatted by
// dateTimeText and not text to be upper-cased. With no row in either table the result is empty.
QString clsSearchProcedures::Receivable_Date(const QString& AdmissionNumber)
{
    SharedRecordset& rs = search(unionOf("ardate", AdmissionNumber));
    QString value;
    if (rs.recordCount() > 0)
        value = dateTimeText(rs.field(QStringLiteral("ardate")));
    rs.close();
    return value;
}

// Works as Receivable_Date does, on the lastupdatedar column: the first row's value as date and
// time text, or an empty string with no row.
QString clsSearchProcedures::Last_Updated_AR(const QString& AdmissionNumber)
{
    SharedRecordset& rs = search(unionOf("lastupdatedar", AdmissionNumber));
    QString value;
    if (rs.recordCount() > 0)
        value = dateTimeText(rs.field(QStringLiteral("LastUpdatedAR")));
    rs.close();
    return value;
}

SharedRecordset& clsSearchProcedures::Discharge_Notice_Details(const QString& AdmissionNumber)
{
    return search(L("Billing..sp_billing_searchinpatientdischargenotice ") + q(cleaned(AdmissionNumber)));
}

SharedRecordset& clsSearchProcedures::Discharge_Notices()
{
    return search(L("Billing..sp_billing_load_discharge_notices"));
}

// Follows the same two steps as Billing_User, the password check and then a select that a failed
// check leaves without rows, but returns just the employee id.
SharedRecordset& clsSearchProcedures::UserId(const QString& UserName, const QString& Password)
{
    const bool match = checkPassword(UserName, Password);
    return search(L("select employeeid from password..tbpasswordmain where upper(ltrim(rtrim(employeeid))) = ") + q(cleaned(UserName)) +
                  (match ? QString() : L(" And 1 = 0")) + L(" and (departmentid = '2' or departmentid = '00') "));
}

SharedRecordset& clsSearchProcedures::Room_And_Board_Logs(const QString& SearchDate)
{
    // Matches lastlog by equality with the dateText form of the date, as
    // Automatic_Outpatient_Receivable_Log does for its own table.
    return search(L("select * from billing..tbbillautoroomlog where lastlog = ") + q(dateText(SearchDate)));
}

SharedRecordset& clsSearchProcedures::Patients_With_No_Room_Accomodation_Charges(const QString& SearchDate)
{
    return search(L("Billing..sp_Billing_Find_No_Room_and_Board ") + q(dateText(SearchDate)));
}

SharedRecordset& clsSearchProcedures::Doctors()
{
    // The empty dumm column takes the place of column 0, which the list window's grid keeps
    // without data. In that grid the doctor's name then falls in column 1, the one its search
    // compares, and the id in column 2.
    return search(L("select '' as dumm, isnull(lastname,'') + ', ' + isnull(firstname,'')  + ' ' + isnull(middlename,'') as "
                    "doctorname, doctorid from build_file..tbcodoctor tbcodoctor order by lastname, firstname "));
}

// Type 1 finds one doctor by id and returns the three name parts as separate columns. Types 2 and
// 3 return rows shaped like those of Doctors, narrowed by the start of the last name or of both
// names. Callers must read the columns that go with the type they passed.
SharedRecordset& clsSearchProcedures::Doctor(const QString& SearchCriterion1, const QString& SearchCriterion2, qint16 SearchType)
{
    const QString list = L("select '' as dumm, isnull(lastname,'') + ', ' + isnull(firstname,'')  + ' ' + isnull(middlename,'') as "
                           "doctorname, doctorid from build_file..tbcodoctor tbcodoctor where ");
    switch (SearchType) {
    case 1:
        return search(L("select isnull(lastname,'') as lastname, isnull(firstname,'') as firstname, isnull(middlename,'') as "
                        "middlename from build_file..tbcodoctor tbcodoctor where doctorid = ") +
                      q(cleaned(SearchCriterion1)));
    case 2:
        // The '%' is added on the server after the quoted text, which makes this a match on the
        // start of the name: "san" finds last names beginning with those letters. An empty
        // criterion leaves '%' alone and so lists the doctors whose last name is not NULL.
        return search(list + L("lastname like ") + q(trimmed(SearchCriterion1)) + L(" + '%' order by lastname, firstname "));
    case 3:
        return search(list + L("lastname like ") + q(trimmed(SearchCriterion1)) + L(" + '%' and firstname like ") +
                      q(cleaned(SearchCriterion2)) + L(" + '%' order by lastname, firstname "));
    // Any other type runs nothing, and the list text built above goes unused.
    default:
        return unchanged();
    }
}

SharedRecordset& clsSearchProcedures::Bill_Footer(const QString& AdmissionNumber)
{
    // The cleaned number chooses the table, as the footer's insert does: a footer filed for
    // "5b" is looked for where it was filed.
    const QString id = cleaned(AdmissionNumber);
    const QString proc = ModFunctionsBasic::IsOutPatientNumber(id) ? L("Billing..sp_billing_search_outpatient_bill_footer ")
                                                                   : L("Billing..sp_billing_search_inpatient_bill_footer ");
    return search(proc + q(id));
}

SharedRecordset& clsSearchProcedures::Rooms_Varying_Sort(qint16 SearchType)
{
    return search(L("Billing..sp_billing_load_rooms ") + numberText(SearchType));
}

// The counterpart of the next method: it starts from an out-patient number and gives the
// in-patient number, or an empty string when there is no match.
QString clsSearchProcedures::Matching_IDNumber_In_Inpatient_Table(const QString& OPDNumber)
{
    return readText(L("Billing..sp_Billing_Search_Matching_IDNumber_At_TbPatient ") + q(cleaned(OPDNumber)), QStringLiteral("IDNum"));
}

// Gives the out-patient number linked to an in-patient number, or an empty string when there is
// none, which callers test with IsBlank to choose between a plain and a consolidated procedure. It
// runs on the shared recordset, so calling it discards whatever rows an earlier search left open
// there.
QString clsSearchProcedures::Matching_OPDNumber_In_Inpatient_Table(const QString& IDNumber)
{
    SharedRecordset& rs = ModVELK::rsSearch();
    // An earlier search may still be open when this is reached from another method, so it is
    // closed before the cursor location is set for the next open.
    if (rs.isOpen())
        rs.close();
    rs.cursorLocation = kUseClient;
    return readText(L("Billing..sp_Billing_Search_Matching_OPDNumber_At_TbPatient ") + q(cleaned(IDNumber)),
                    QStringLiteral("OPDIdnum"));
}

// Looks for a link without first testing the kind of number, unlike Transactions_Minimum_Data.
// With no link the plain procedure gets the number and the sorting type; with one, the
// consolidated procedure gets both numbers and the same sorting type. The lookup comes first
// because it closes the recordset that is then returned open.
SharedRecordset& clsSearchProcedures::Transactions_Varying_Sort(const QString& AdmissionNumber, qint16 SortingType)
{
    const QString linked = Matching_OPDNumber_In_Inpatient_Table(AdmissionNumber);
    if (ModCompany::IsBlank(linked))
        return search(L("Billing..sp_Search_For_Patient_Transactions_In_Billing_Tables ") + q(cleaned(AdmissionNumber)) + L(",") +
                      numberText(SortingType));
    return search(L("Billing..sp_Search_For_Patient_Transactions_In_Billing_Tables_Varying_Sort_Consolidated ") +
                  q(cleaned(AdmissionNumber)) + L(", ") + q(cleaned(linked)) + L(",") + numberText(SortingType));
}

} // namespace dataaccess
