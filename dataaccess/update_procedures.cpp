// The update members of the data layer. Each member's statement comes from one table: the text
// that starts it and the form of each argument in order. The members only turn their typed
// values into text and choose between rows where the office's class chooses.
#include "app/modfunctions_basic.h"
#include "dataaccess/action_procedures.h"
#include "dataaccess/value_forms.h"
#include "platform/db/error.h"
#include "platform/suite/password.h"
#include <cmath>

namespace dataaccess {

namespace {

using namespace dataaccess::forms;
using S = QString;

// The forms, one token per argument ("U*11" repeats a form; a token in apostrophes is a
// constant written at that place):
//   U  cleaned (trimmed, upper-cased), quoted     T  trimmed, quoted
//   R  unchanged, quoted                          D  a date "mm/dd/yyyy", quoted
//   H  a time "hh:mm:ss", quoted                  F  the first 80 characters, quoted
//   A  an amount with two decimals, bare          Aq the same, quoted
//   N  a number's plain text, bare                Nq the same, quoted
//   B  unchanged, bare                            Tb trimmed, bare
// Every bare value must read as a number: anything else would become part of the statement.
struct Statement {
    // Key that send() looks up, compared exactly and with case. It is the method's name except for
    // Bill_Footer, which has two keys, one for each kind of patient.
    const char* member;
    const char* head;
    const char* forms;
};

// A row and the value list in its method must change together. For Chattel, "U*14 D A D U" means
// 14 + 1 + 1 + 1 + 1 = 18 values, and its method passes 18.
constexpr Statement kStatements[] = {
    {"Auction_Letter", "Billing..sp_velk_update_Auction_Letter ", "U R R R D H"},
    {"Third_Notice", "Billing..sp_Velk_Update_ProNote_Third_Notice ", "U R R R R*5 Aq*5 Aq D Aq D D D R U"},
    {"Second_Notice", "BILLING..sp_velk_update_pronote_second_notice ", "U T T Tb T*8 U U T T"},
    {"Barangay_Captain", "Billing..sp_Velk_Update_Barangay_Captain ", "U U"},
    {"Promissory_Note", "Billing..sp_Velk_Update_Promissory_Note ", "U U A U*23 D N U D U*6 A"},
    {"Admission_Last_Number", "Billing..sp_Velk_Update_Admission_Last_Number ", "N N R"},
    {"Charge_Slip_Last_Number", "Billing..sp_billing_increment_lastchargeslipnumber ", ""},
    {"Company_Details", "Billing..sp_Bui_Update_Company_Details ", "U*11"},
    {"Commission_Last_Number", "Billing..sp_Velk_Update_LastCommissionNum ", "R"},
    {"Transactions_To_Be_Given_Commission", "Billing..sp_Velk_Tag_Transactions_To_Be_Given_Commission ", "D D R N"},
    {"Hospital_Officials", "Billing..sp_Billing_Update_Hospital_Officials ", "U*5"},
    {"Chattel", "Billing..sp_velk_Update_Chattel ", "U*14 D A D U"},
    {"Billing_Date", "Billing..sp_Velk_Update_Billing_Date ", "R D"},
    {"Mortgage", "Billing..sp_Velk_Update_Mortgage ", "U*6 A N U*6 D U U D U U D U D U U U R*15 U R"},
    {"All_Account_Number_Of_Admission_Receivable", "Billing..sp_Velk_Update_All_Receivable_Accounts ", "U U"},
    {"First_Notice", "Billing..sp_velk_update_pronote_first_notice ", "U U U Tb U T T T T R"},
    {"Demand_Letter", "Billing..sp_velk_update_demand_letter ", "U R R R"},
    {"Demand_Letter_Selvik", "Billing..sp_velk_update_demand_letter_Selvik ", "U R R R"},
    {"Absconded_Letter", "Billing..sp_velk_update_absconded_letter ", "U R R R Nq"},
    {"Last_Refund_Voucher_Number", "update billing..tbbillrefundvouchernumber set lastrvnum = lastrvnum + 1", ""},
    {"Billing_Charge_Slip_Number", "Billing..sp_billing_increment_lastchargeslipnumber ", ""},
    {"Watcher_Rate", "Billing..sp_Billing_Update_WatcherRate ", "U Nq"},
    {"Invoice_Status", "Billing..sp_Velk_Update_Invoice_Status ", "U U N"},
    {"Last_Endorsement_Number", "update billing..tbvelklastendorsementnumber set lastinvoicenum = lastinvoicenum + 1", ""},
    {"Outpatients_Discharge_Date", "Billing..sp_Velk_Discharge_OutPatients ", "D"},
    {"Outpatient_Discharge_Date", "Billing..sp_Velk_Discharge_OutPatient ", "U"},
    {"Discharge_And_Close_Account_Outpatients", "Billing..sp_Velk_Discharge_and_Close_Account_Outpatients ", "D"},
    {"Bill_Footer out", "Billing..sp_billing_update_outpatient_bill_footer_new ", "U F*7 U*7"},
    {"Bill_Footer in", "Billing..sp_billing_update_inpatient_bill_footer_new ", "U F*7 U*7"},
    {"BlockList_Status", "Billing..sp_Velk_BlockList_Status ", "U U"},
    {"Contacts", "Billing..sp_Velk_Update_Contacts_At_TbMaster2 ", "U*18"},
    {"Credit_Limit", "Billing..sp_billing_update_creditlimit ", "U N"},
    {"Discharge_OutPatient", "Billing..sp_billing_discharge_outpatient ", "U R"},
    {"Discharge_InPatient", "Billing..sp_billing_discharge_Inpatient ", "U R"},
    {"Account", "Billing..sp_billing_update_account ", "U U R"},
    {"LastUpdatedAR", "Billing..sp_Velk_Update_LastUpdatedAR ", "U R"},
    {"Make_Cash_Basis", "Billing..sp_Billing_Make_Cash_Basis ", "U N*9 R B B"},
    {"Master_File", "Billing..sp_velk_update_tbmaster ", "U*10 N"},
    {"Master_File2", "Billing..sp_velk_update_TbMaster2 ", "U*4"},
    {"Nurse_Discharge_Notice", "Billing..sp_Billing_Update_Nurse_Discharge_Notice ", "T U '1'"},
    {"Outpatient_Number", "Billing..sp_Billing_Update_Outpatient_Number ", "U U"},
    {"Recall_InPatient_At_AR", "Billing..sp_billing_recall_patient ", "U '1'"},
    {"Recall_InPatient_At_Billing", "Billing..sp_billing_recall_patient ", "U '3'"},
    {"Recall_OutPatient", "Billing..sp_billing_recall_patient ", "U '2'"},
    {"RoomRate", "Billing..sp_Billing_Update_RoomRate ", "U Nq"},
};

const Statement& statementOf(const char* member)
{
    for (const Statement& s : kStatements)
        if (qstrcmp(s.member, member) == 0)
            return s;
    throw db::Error(QStringLiteral("No update statement is known as %1.").arg(QLatin1String(member)));
}

// Turns one value into the text that stands in the statement. With U, " ab1 " is trimmed,
// upper-cased and quoted as 'AB1'; with R the spaces and the case stay as they came.
S formed(const QString& form, const S& v)
{
    if (form == QLatin1String("U"))
        return q(cleaned(v));
    if (form == QLatin1String("T"))
        return q(trimmed(v));
    if (form == QLatin1String("R"))
        return q(v);
    if (form == QLatin1String("D"))
        return q(looseDate(v));
    if (form == QLatin1String("H"))
        return q(timeText(v));
    if (form == QLatin1String("F"))
        return q(first80(v));
    // The number check comes first because this result is written without quotes; the two decimals
    // are applied to text that has passed it.
    if (form == QLatin1String("A"))
        return amount(bareNumber(v, QStringLiteral("amount")));
    if (form == QLatin1String("Aq"))
        return q(amount(v));
    if (form == QLatin1String("N") || form == QLatin1String("B") || form == QLatin1String("Tb"))
        return bareNumber(v, QStringLiteral("value"));
    if (form == QLatin1String("Nq"))
        return q(bareNumber(v, QStringLiteral("value")));
    throw db::Error(QStringLiteral("Unknown argument form %1.").arg(form));
}

// A whole number as the counters keep it, no decimals and no grouping.
S whole(double n)
{
    // llround rounds halves away from zero, so 41.5 becomes 42. The cast to an integer matters:
    // QString::number on the double 1234567 would give "1.23457e+06" with its default six digits.
    return QString::number(static_cast<qint64>(std::llround(n)));
}

S number(qint16 n)
{
    return numberText(n);
}

// A null or empty value becomes empty text instead of going through toString. The rows that take
// the result use form D, so a filled date passes looseDate a second time in formed().
S dateOf(const db::Value& v)
{
    return v.isNull() || v.isEmpty() ? S() : looseDate(v.toString());
}

// Reading past the end gives empty text, which lets padded() fill short lists and lets send() run
// through a row before it compares the counts. The index must not be negative.
S valueAt(const QStringList& list, int i)
{
    return i < list.size() ? list.at(i) : S();
}

// Returns exactly n entries: with n = 5, a list of 3 gains two empty texts and a list of 7 loses
// its last two. Callers need this because the values after the list are placed by position.
QStringList padded(const QStringList& list, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << valueAt(list, i);
    return out;
}

// The procedures get this flag as text, "1" for true and "2" for false, not as 1 and 0; the rows
// using it quote it through form R.
S oneOrTwo(bool one)
{
    return one ? QStringLiteral("1") : QStringLiteral("2");
}

} // namespace

// Builds and sends one statement: it finds the row, walks its tokens, uses up the values from left
// to right, and joins the arguments with commas behind the head. The whole text is formed and the
// count checked before action() is called, so a value that is refused leaves nothing sent.
void clsUpdateProcedures::send(const char* member, const QStringList& values)
{
    const Statement& s = statementOf(member);
    QStringList args;
    int next = 0;
    // SkipEmptyParts matters for rows without arguments: splitting "" would otherwise give one
    // empty token, which formed() rejects. With it the loop does not run and the head is sent
    // alone.
    for (const QString& token : QString::fromLatin1(s.forms).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A constant goes in as it is written in the table, apostrophes included, and uses up no
        // value. So "U '2'" gives two arguments from one value.
        if (token.startsWith(QLatin1Char('\''))) {
            args << token;
            continue;
        }
        const int star = token.indexOf(QLatin1Char('*'));
        const QString form = star < 0 ? token : token.left(star);
        // "U*11" gives form U and 11 rounds, and a token without a star gives one round. Text
        // after the star that is no number would read as 0 and leave the argument out.
        const int times = star < 0 ? 1 : token.mid(star + 1).toInt();
        for (int i = 0; i < times; ++i)
            args << formed(form, valueAt(values, next++));
    }
    // next counts the values the row asks for, even those past the end of the list, so both too
    // few and too many are caught. A row "U R R R" given 3 values ends with next at 4 and throws.
    if (next != values.size())
        throw db::Error(QStringLiteral("%1 takes %2 values, not %3.").arg(QLatin1String(member)).arg(next).arg(values.size()));
    action(QLatin1String(s.head) + args.join(QStringLiteral(", ")));
}

void clsUpdateProcedures::Auction_Letter(const S& AdmissionNumber, const S& PayeeName, const S& Address1,
                                         const S& Address2, const S& AuctionDate, const S& AuctionTime)
{
    send("Auction_Letter", {AdmissionNumber, PayeeName, Address1, Address2, AuctionDate, AuctionTime});
}

// The row asks for 22 values: 4 texts, 5 doctors, 5 fees and 8 closing values. Both lists are
// padded to 5 so that a note with fewer doctors keeps the bill and the dates in their places. The
// interest's end date goes before its start date, and the notice date is sent unchanged, not as
// form D.
void clsUpdateProcedures::Third_Notice(const S& AdmissionNumber, const S& Address1, const S& Address2,
                                       const S& Confinement, const QStringList& Doctors5,
                                       const QStringList& DoctorFees5, const S& HospitalBill,
                                       const S& HospitalBillAsOf, const S& Interest, const S& InterestEndDate,
                                       const S& InterestStartDate, const db::Value& TotalAccountDueAsOf,
                                       const S& NoticeDate, const S& FullName)
{
    send("Third_Notice", QStringList{AdmissionNumber, Address1, Address2, Confinement} + padded(Doctors5, 5) +
                             padded(DoctorFees5, 5) +
                             QStringList{HospitalBill, HospitalBillAsOf, Interest, InterestEndDate, InterestStartDate,
                                         dateOf(TotalAccountDueAsOf), NoticeDate, FullName});
}

// TotalOutstanding is the one value sent without quotes and must read as a number; the other sums,
// such as Interest, are trimmed and quoted as they came. The dates too are sent as trimmed text
// and are not brought to mm/dd/yyyy, so the caller chooses how they look.
void clsUpdateProcedures::Second_Notice(const S& AdmissionNumber, const S& Address1, const S& Address2,
                                        const S& TotalOutstanding, const S& AsOfDate, const S& Confinement,
                                        const S& DateRange, const S& DueDate, const S& Interest,
                                        const S& NoticeDate, const S& OutstandingAccount,
                                        const S& OutstandingAccountAsOf, const S& PatientName,
                                        const S& PayeeName, const S& TotalOutstandingAccount,
                                        const S& TotalOutstandingAccountAsOf)
{
    send("Second_Notice", {AdmissionNumber, Address1, Address2, TotalOutstanding, AsOfDate, Confinement, DateRange,
                           DueDate, Interest, NoticeDate, OutstandingAccount, OutstandingAccountAsOf, PatientName,
                           PayeeName, TotalOutstandingAccount, TotalOutstandingAccountAsOf});
}

void clsUpdateProcedures::Barangay_Captain(const S& HospitalNumber, const S& BarangayCaptain)
{
    send("Barangay_Captain", {HospitalNumber, BarangayCaptain});
}

// Sends 37 values: 10, then 8 doctors, 8 fees and 11 more. Form U*23 covers ApprovedBy to
// CoMakerTelNum (7) and both lists (16), so changing a list's length means changing that number
// too. Amount and TotalBill get two decimals, while HospitalBill is sent as a plain number.
void clsUpdateProcedures::Promissory_Note(const PromissoryNote& n)
{
    send("Promissory_Note",
         QStringList{n.AR, n.Admitting, n.Amount, n.ApprovedBy, n.Billing, n.Collateral, n.CoMaker, n.CoMakerAddress1,
                     n.CoMakerAddress2, n.CoMakerTelNum} +
             padded(n.Doctors, 8) + padded(n.DoctorFees, 8) +
             QStringList{n.DueDate, n.HospitalBill, n.AdmissionNumber, n.IssueDate, n.Remarks, n.ResponsibleParty,
                         n.RespAddress1, n.RespAddress2, n.RespTelNum, n.TermOfPayment, n.TotalBill});
}

void clsUpdateProcedures::Admission_Last_Number(double HospitalNumber, double OPDID, const S& UpdateType)
{
    send("Admission_Last_Number", {whole(HospitalNumber), whole(OPDID), UpdateType});
}

// Runs the same stored procedure as Billing_Charge_Slip_Number, so calling both for one slip sends
// the increment twice.
void clsUpdateProcedures::Charge_Slip_Last_Number()
{
    send("Charge_Slip_Last_Number", {});
}

void clsUpdateProcedures::Company_Details(const S& AccountNumber, const S& Company, const S& Street,
                                          const S& Barangay, const S& ZipCode, const S& Status,
                                          const S& BusinessClass, const S& Phone, const S& TIN, const S& VAT,
                                          const S& Fax)
{
    send("Company_Details", {AccountNumber, Company, Street, Barangay, ZipCode, Status, BusinessClass, Phone, TIN, VAT, Fax});
}

void clsUpdateProcedures::Commission_Last_Number(const S& CommissionNumber)
{
    send("Commission_Last_Number", {CommissionNumber});
}

void clsUpdateProcedures::Transactions_To_Be_Given_Commission(const S& StartDate, const S& EndingDate,
                                                              const S& CommissionNumber, qint16 SearchType)
{
    send("Transactions_To_Be_Given_Commission", {StartDate, EndingDate, CommissionNumber, number(SearchType)});
}

void clsUpdateProcedures::Hospital_Officials(const S& Owner, const S& OIC, const S& Accountant, const S& ARHead,
                                             const S& Attorney)
{
    send("Hospital_Officials", {Owner, OIC, Accountant, ARHead, Attorney});
}

void clsUpdateProcedures::Chattel(const ChattelPaper& p)
{
    send("Chattel", {p.AdmissionNumber, p.Mortgagor, p.Residence, p.POAddress, p.Make, p.MotorNumber, p.ChassisNumber,
                     p.PlateNumber, p.Color, p.DocumentNumber, p.PageNumber, p.BookNumber, p.ResCertNumber,
                     p.ResCertIssuedIn, p.ResCertIssuedOn, amount(p.Amount), p.ChattelDate, p.Witness});
}

void clsUpdateProcedures::Billing_Date(const S& AdmissionNumber, const S& BillingDate)
{
    send("Billing_Date", {AdmissionNumber, BillingDate});
}

void clsUpdateProcedures::Mortgage(const MortgagePaper& m)
{
    // Padding to 16 makes lines.at(15) valid however short m.Lines is.
    const QStringList lines = padded(m.Lines, 16);
    // The first 15 lines go in together, then LotNumber, then the 16th line, as the row's end
    // "R*15 U R" asks. With the 26 values before them that makes 43.
    send("Mortgage", QStringList{m.AdmissionNumber, m.Mortgagor, m.Address1, m.Address2, m.LandSite, m.TaxNumber,
                                 amount(m.Amount), number(m.Period), m.North, m.South, m.East, m.West, m.Kind, m.Area,
                                 m.MortgageDate, m.CommTaxNum1, m.IssuedIn1, m.IssuedOn1, m.CommTaxNum2, m.IssuedIn2,
                                 m.IssuedOn2, m.Witness, m.AckDate, m.TitleNumber, m.CaseNumber, m.CADNumber} +
                         lines.mid(0, 15) + QStringList{m.LotNumber, lines.at(15)});
}

void clsUpdateProcedures::All_Account_Number_Of_Admission_Receivable(const S& AdmissionNumber, const S& AccountNumber)
{
    send("All_Account_Number_Of_Admission_Receivable", {AdmissionNumber, AccountNumber});
}

// The two addresses come before the admission number here, unlike in the second and third notices,
// and the row's forms follow that order. Amount is sent bare and must read as a number.
void clsUpdateProcedures::First_Notice(const S& Address1, const S& Address2, const S& AdmissionNumber, const S& Amount,
                                       const S& Confinement, const S& DueDate, const S& NoticeDate,
                                       const S& PatientName, const S& PayeeName, const S& Settlement)
{
    send("First_Notice",
         {Address1, Address2, AdmissionNumber, Amount, Confinement, DueDate, NoticeDate, PatientName, PayeeName, Settlement});
}

void clsUpdateProcedures::Demand_Letter(const S& AdmissionNumber, const S& PayeeName, const S& Address1,
                                        const S& Address2)
{
    send("Demand_Letter", {AdmissionNumber, PayeeName, Address1, Address2});
}

void clsUpdateProcedures::Demand_Letter_Selvik(const S& AdmissionNumber, const S& PayeeName, const S& Address1,
                                               const S& Address2)
{
    send("Demand_Letter_Selvik", {AdmissionNumber, PayeeName, Address1, Address2});
}

void clsUpdateProcedures::Absconded_Letter(const S& AdmissionNumber, const S& PayeeName, const S& Address1,
                                           const S& Address2, qint16 PayWithin)
{
    send("Absconded_Letter", {AdmissionNumber, PayeeName, Address1, Address2, number(PayWithin)});
}

// Sends a complete update statement that adds 1 to the stored number on the server. It returns
// nothing, so a caller that needs the number has to read it separately.
void clsUpdateProcedures::Last_Refund_Voucher_Number()
{
    send("Last_Refund_Voucher_Number", {});
}

void clsUpdateProcedures::Billing_Charge_Slip_Number()
{
    send("Billing_Charge_Slip_Number", {});
}

void clsUpdateProcedures::Watcher_Rate(const S& AdmissionNumber, db::Currency WatcherRate)
{
    send("Watcher_Rate", {AdmissionNumber, shortest(WatcherRate)});
}

void clsUpdateProcedures::Invoice_Status(const S& AdmissionNumber, const S& AccountNumber, qint16 Invoiced)
{
    send("Invoice_Status", {AdmissionNumber, AccountNumber, number(Invoiced)});
}

void clsUpdateProcedures::Last_Endorsement_Number()
{
    send("Last_Endorsement_Number", {});
}

// Takes an admission date, while Outpatient_Discharge_Date takes one admission number; the two
// names differ by a single letter.
void clsUpdateProcedures::Outpatients_Discharge_Date(const S& AdmissionDate)
{
    send("Outpatients_Discharge_Date", {AdmissionDate});
}

void clsUpdateProcedures::Outpatient_Discharge_Date(const S& AdmissionNumber)
{
    send("Outpatient_Discharge_Date", {AdmissionNumber});
}

db::Value clsUpdateProcedures::Recompute_Receivable_Summary(const S&)
{
    return {};
}

void clsUpdateProcedures::Discharge_And_Close_Account_Outpatients(const db::Value& AdmissionDate)
{
    send("Discharge_And_Close_Account_Outpatients", {dateOf(AdmissionDate)});
}

void clsUpdateProcedures::Total_Professional(const S&)
{
}

void clsUpdateProcedures::Total_Medicare(const S&)
{
}

bool clsUpdateProcedures::EstablishedConnection(const QString&, const QString&)
{
    return false;
}

// The admission number alone decides which table row, and so which procedure, is used; both rows
// have the same forms. The lists are padded to 7 each, giving 1 + 7 + 7 = 15 values, and each
// footer is cut to its first 80 characters by form F.
void clsUpdateProcedures::Bill_Footer(const S& AdmissionNumber, const QStringList& Footers7, const QStringList& UserIDs7)
{
    send(ModFunctionsBasic::IsOutPatientNumber(AdmissionNumber) ? "Bill_Footer out" : "Bill_Footer in",
         QStringList{AdmissionNumber} + padded(Footers7, 7) + padded(UserIDs7, 7));
}

void clsUpdateProcedures::BlockList_Status(const S& HospitalNumber, const S& Status)
{
    send("BlockList_Status", {HospitalNumber, Status});
}

// The hospital number goes last, behind exactly 17 values; padding keeps it at position 18 when
// the list is short.
void clsUpdateProcedures::Contacts(const QStringList& Values17, const S& HospitalNumber)
{
    send("Contacts", padded(Values17, 17) << HospitalNumber);
}

void clsUpdateProcedures::Credit_Limit(const S& AdmissionNumber, db::Currency CreditLimit)
{
    send("Credit_Limit", {AdmissionNumber, shortest(CreditLimit)});
}

void clsUpdateProcedures::Discharge_OutPatient(const S& AdmissionNumber, bool MarkARDate)
{
    send("Discharge_OutPatient", {AdmissionNumber, oneOrTwo(MarkARDate)});
}

void clsUpdateProcedures::Discharge_InPatient(const S& AdmissionNumber, bool MarkARDate)
{
    send("Discharge_InPatient", {AdmissionNumber, oneOrTwo(MarkARDate)});
}

// The third argument is worked out from the admission number, '2' for an outpatient number and '1'
// otherwise, so the caller cannot pass a kind that disagrees with it.
void clsUpdateProcedures::Account(const S& AdmissionNumber, const S& AccountNumber)
{
    send("Account", {AdmissionNumber, AccountNumber, oneOrTwo(!ModFunctionsBasic::IsOutPatientNumber(AdmissionNumber))});
}

void clsUpdateProcedures::LastUpdatedAR(const S& AdmissionNumber, bool Clear)
{
    // Clear takes precedence: it gives "3" without looking at the kind of number. Otherwise the
    // mark is "1" or "2" as in Account().
    const S mark = Clear ? QStringLiteral("3") : oneOrTwo(!ModFunctionsBasic::IsOutPatientNumber(AdmissionNumber));
    send("LastUpdatedAR", {AdmissionNumber, mark});
}

// The nine qint16 flags fill N*9 in the order given, so swapping two of them still compiles but
// sends each in the other's place. OkeyPH and OkeyCS come as text but are written bare, so they
// have to read as numbers.
void clsUpdateProcedures::Make_Cash_Basis(const S& AdmissionNumber, qint16 OkeyLab, qint16 OkeyXray, qint16 OkeyUltra,
                                          qint16 OkeyPT, qint16 OkeyCT, qint16 OkeyHS, qint16 okeyNU, qint16 okeyAU,
                                          qint16 okeyRTS, const S& Remark, const S& OkeyPH, const S& OkeyCS)
{
    send("Make_Cash_Basis", {AdmissionNumber, number(OkeyLab), number(OkeyXray), number(OkeyUltra), number(OkeyPT),
                             number(OkeyCT), number(OkeyHS), number(okeyNU), number(okeyAU), number(okeyRTS), Remark,
                             OkeyPH, OkeyCS});
}

void clsUpdateProcedures::Master_File(const S& HospitalNumber, const S& Street, const S& Barangay, const S& ZipCode,
                                      const S& Sex, const S& BirthDate, const S& CivilStatus, const S& Occupation,
                                      const S& TelephoneNumber, const S& SSSGSISNumber, qint16 SeniorCitizen)
{
    send("Master_File", {HospitalNumber, Street, Barangay, ZipCode, Sex, BirthDate, CivilStatus, Occupation,
                         TelephoneNumber, SSSGSISNumber, number(SeniorCitizen)});
}

void clsUpdateProcedures::Master_File2(const S& HospitalNumber, const S& Nationality, const S& Religion,
                                       const S& BarangayCaptain)
{
    send("Master_File2", {HospitalNumber, Nationality, Religion, BarangayCaptain});
}

// When the bill is not closed the clerk is sent as an empty text, not left out, so the procedure
// still gets three arguments: number, clerk and the constant '1'.
void clsUpdateProcedures::Nurse_Discharge_Notice(const S& AdmissionNumber, const S& BillingClerk, bool CloseBill)
{
    send("Nurse_Discharge_Notice", {AdmissionNumber, CloseBill ? BillingClerk : S()});
}

void clsUpdateProcedures::Outpatient_Number(const S& AdmissionNumber, const S& OPDNumber)
{
    send("Outpatient_Number", {AdmissionNumber, OPDNumber});
}

// Builds its statement directly instead of using a table row. The hash is quoted without cleaning,
// since upper-casing would change it, while the user name is trimmed and upper-cased before it is
// compared with employeeid. If no row matches, the update changes nothing.
void clsUpdateProcedures::Password(const S& UserName, const S& Password)
{
    // The password is kept the way the log-in checks it, as its salted hash: the plain text goes
    // into no statement, no trace and no column.
    action(QStringLiteral("update password..tbpasswordmain set PasswordHash = ") + q(suite::hashPassword(Password)) +
           QStringLiteral(" where employeeid = ") + q(cleaned(UserName)));
}

// The three recall members share one procedure and differ by the constant in their rows: '1' here,
// '3' for the recall at billing and '2' for outpatients.
void clsUpdateProcedures::Recall_InPatient_At_AR(const S& AdmissionNumber)
{
    send("Recall_InPatient_At_AR", {AdmissionNumber});
}

void clsUpdateProcedures::Recall_InPatient_At_Billing(const S& AdmissionNumber)
{
    send("Recall_InPatient_At_Billing", {AdmissionNumber});
}

void clsUpdateProcedures::Recall_OutPatient(const S& AdmissionNumber)
{
    send("Recall_OutPatient", {AdmissionNumber});
}

void clsUpdateProcedures::Receivable_Summary(const S&, db::Currency, const S&, db::Currency, db::Currency, db::Currency,
                                             const S&, const S&, qint16)
{
}

void clsUpdateProcedures::RoomRate(const S& AdmissionNumber, db::Currency RoomRate)
{
    send("RoomRate", {AdmissionNumber, shortest(RoomRate)});
}

} // namespace dataaccess
