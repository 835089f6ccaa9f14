/*
 * Builds the text of each insert or delete as one SQL statement, usually a stored procedure call
 * with positional arguments, and runs it on the data connection. A method puts each value into a
 * textual form (quoted by c, t, d or x, or a number form), joins the pieces in the order the
 * procedure takes them and passes the text to ActionFrame::action. That runs it on the one
 * recordset shared through ModVELK::rsAction(), so action closes the recordset before and after
 * use. Rows a statement returns are dropped. The accessors at the end hand out one lasting
 * instance per class.
 */
#include "dataaccess/action_procedures.h"
#include "app/modcompany.h"
#include "app/modfunctions_basic.h"
#include "app/modvelk.h"
#include "dataaccess/value_forms.h"
#include "platform/db/error.h"
#include "platform/suite/current_user.h"

namespace dataaccess {

// Constructing a frame changes the recordset that all users of rsAction() share, not a private
// one.
ActionFrame::ActionFrame()
{
    // action() does not set the cursor location itself, so it relies on this setting still
    // standing when a statement runs.
    ModVELK::rsAction().cursorLocation = kUseClient;
}

// Runs one statement to its end on the shared recordset: close what is open, run, close again.
// Nothing is caught here, so an error thrown by run() reaches the method's caller and skips the
// closing step below; the check at the top of the next call then closes whatever was left open.
void ActionFrame::action(const QString& text, db::LockType lock)
{
    SharedRecordset& rs = ModVELK::rsAction();
    // An earlier statement that returned rows must not block this one: the office's frame left
    // it open and every later write failed with "object is open".
    if (rs.isOpen())
        rs.close();
    // The connection is fetched anew for each statement rather than kept, so a statement uses
    // whatever ModVELK::dataConnection() gives at that moment.
    rs.run(text, ModVELK::dataConnection(), lock);
    // Closed at once because the rows are not read here, and other code sharing this recordset
    // should not find it open after a write.
    if (rs.isOpen())
        rs.close();
}

bool clsInsertProcedures::EstablishedConnection(const QString&, const QString&)
{
    return false;
}

bool clsDeleteProcedures::EstablishedConnection(const QString&, const QString&)
{
    return false;
}

namespace {

using namespace dataaccess::forms;
using S = QString;

// The quoted forms the statements use most.
S c(const S& v) { return q(cleaned(v)); }
// Like c, but with the trimmed form in place of the cleaned one. The two are not interchangeable:
// the choice per argument decides the text the server receives.
S t(const S& v) { return q(trimmed(v)); }
// For dates that go through looseDate before quoting. Some methods send a date by t or x instead,
// and then the caller's own wording of the date reaches the procedure.
S d(const S& v) { return q(looseDate(v)); }
// Quotes the value with neither the cleaned nor the trimmed form applied, so blanks and wording
// stay as the caller gave them up to q.
S x(const S& v) { return q(v); }

// Values joined with ", ", the separator most statements use.
S join(std::initializer_list<S> values)
{
    // Adds separators and nothing else, so each value must already be in its final form, quoted
    // where it needs quotes. An empty entry is not dropped: "5", "" and "7" give "5, , 7", so an
    // argument with no value must still come in as some quoted or numeric text.
    return QStringList(values).join(QStringLiteral(", "));
}

// Gives empty text for an index past the end, so a loop over a fixed count yields the full number
// of arguments even from a short list. Only the upper end is checked; the index must not be
// negative.
S at(const QStringList& list, int i)
{
    return i < list.size() ? list.at(i) : S();
}

} // namespace

// Arguments are matched by position, so their order here is part of the contract with the
// procedure. Only the admission number is cleaned; payee and addresses go by x.
void clsInsertProcedures::Auction_Letter(const S& AdmissionNumber, const S& PayeeName, const S& Address1,
                                         const S& Address2, const S& AuctionDate, const S& AuctionTime,
                                         const S& IssueDate)
{
    action(QStringLiteral("Billing..sp_velk_insert_Auction_Letter ") +
           join({c(AdmissionNumber), x(PayeeName), x(Address1), x(Address2), d(AuctionDate), q(timeText(AuctionTime)),
                 d(IssueDate)}));
}

// Sends 22 arguments: four of identity and address, five doctors, five fees, then eight more.
// Among the last eight the interest end date comes before the start date, as in the parameter list
// above, and the notice date goes by x while the other dates pass through looseDate.
void clsInsertProcedures::Third_Notice(const S& AdmissionNumber, const S& Address1, const S& Address2,
                                       const S& Confinement, const QStringList& Doctors5,
                                       const QStringList& DoctorFees5, const S& HospitalBill,
                                       const S& HospitalBillAsOf, const S& Interest, const S& InterestEndDate,
                                       const S& InterestStartDate, const db::Value& TotalAccountDueAsOf,
                                       const S& NoticeDate, const S& FullName)
{
    // Two lists, because the statement wants all five doctors first and then all five fees, not
    // pairs. With two doctors given, positions three to five are still filled from empty text,
    // which keeps the later arguments in their places.
    QStringList doctors, fees;
    for (int i = 0; i < 5; ++i) {
        doctors << x(at(Doctors5, i));
        fees << q(amount(at(DoctorFees5, i)));
    }
    // A null or empty value becomes empty text without passing through looseDate. It is still
    // quoted below, so the argument keeps its position.
    const S dueAsOf = TotalAccountDueAsOf.isNull() || TotalAccountDueAsOf.isEmpty()
                          ? S()
                          : looseDate(TotalAccountDueAsOf.toString());
    action(QStringLiteral("Billing..sp_Velk_Insert_ProNote_Third_Notice ") +
           join({c(AdmissionNumber), x(Address1), x(Address2), x(Confinement)}) + QStringLiteral(",  ") +
           doctors.join(QStringLiteral(", ")) + QStringLiteral(", ") + fees.join(QStringLiteral(", ")) +
           QStringLiteral(", ") +
           join({q(amount(HospitalBill)), d(HospitalBillAsOf), q(amount(Interest)), d(InterestEndDate),
                 d(InterestStartDate), q(dueAsOf), x(NoticeDate), c(FullName)}));
}

// The figures other than the total outstanding are treated as text here: they are trimmed and
// quoted just like the dates and addresses around them.
void clsInsertProcedures::Second_Notice(const S& AdmissionNumber, const S& Address1, const S& Address2,
                                        const S& TotalOutstanding, const S& AsOfDate, const S& Confinement,
                                        const S& DateRange, const S& DueDate, const S& Interest,
                                        const S& NoticeDate, const S& OutstandingAccount,
                                        const S& OutstandingAccountAsOf, const S& PatientName,
                                        const S& PayeeName, const S& TotalOutstandingAccount,
                                        const S& TotalOutstandingAccountAsOf)
{
    // The one argument that goes into the statement without quotes, hence the pass through
    // bareNumber first. It is worked out before the text is built, so if bareNumber throws,
    // nothing has been sent.
    const S total = bareNumber(TotalOutstanding, QStringLiteral("total outstanding"));
    action(QStringLiteral("Billing..sp_velk_insert_pronote_second_notice ") +
           join({c(AdmissionNumber), t(Address1), t(Address2), total, t(AsOfDate), t(Confinement), t(DateRange),
                 t(DueDate), t(Interest), t(NoticeDate), t(OutstandingAccount), t(OutstandingAccountAsOf),
                 c(PatientName), c(PayeeName), t(TotalOutstandingAccount)}) +
           QStringLiteral(",  ") + t(TotalOutstandingAccountAsOf));
}

void clsInsertProcedures::Barangay_Captain(const S& HospitalNumber, const S& BarangayCaptain)
{
    action(QStringLiteral("Billing..sp_Velk_Insert_Barangay_Captain ") + join({c(HospitalNumber), c(BarangayCaptain)}));
}

// Sends 37 arguments: seven, then three for the co-maker, sixteen for doctors and fees, and eleven
// more. The three figures taken through bareNumber are the unquoted ones; a new field must be
// added at the position where the procedure expects it.
void clsInsertProcedures::Promissory_Note(const PromissoryNote& n)
{
    // bareNumber works on the typed text first and amount then shapes its result. The hospital
    // bill below stops after the first step, so it is sent in the form bareNumber returns.
    const S amountValue = amount(bareNumber(n.Amount, QStringLiteral("amount")));
    const S hospitalBill = bareNumber(n.HospitalBill, QStringLiteral("hospital bill"));
    const S totalBill = amount(bareNumber(n.TotalBill, QStringLiteral("total bill")));
    // One list holds both groups: names at indexes 0 to 7 and fees at 8 to 15, so the fee of the
    // doctor at index 2 is at index 10.
    QStringList doctors;
    for (int i = 0; i < 8; ++i)
        doctors << c(at(n.Doctors, i));
    // The fees go as cleaned, quoted text and not through amount, unlike the doctors' fees of
    // Third_Notice.
    for (int i = 0; i < 8; ++i)
        doctors << c(at(n.DoctorFees, i));
    action(QStringLiteral("Billing..sp_Velk_Insert_Promissory_Note ") +
           join({c(n.AR), c(n.Admitting), amountValue, c(n.ApprovedBy), c(n.Billing), c(n.Collateral), c(n.CoMaker)}) +
           QStringLiteral(",  ") +
           join({c(n.CoMakerAddress1), c(n.CoMakerAddress2), c(n.CoMakerTelNum)}) + QStringLiteral(", ") +
           doctors.join(QStringLiteral(", ")) + QStringLiteral(", ") +
           join({d(n.DueDate), hospitalBill, c(n.AdmissionNumber), d(n.IssueDate), c(n.Remarks), c(n.ResponsibleParty),
                 c(n.RespAddress1), c(n.RespAddress2), c(n.RespTelNum), c(n.TermOfPayment), totalBill}));
}

// The check comes before any text is built, so a refused company leaves the database untouched and
// the caller gets a db::Error to show or handle.
void clsInsertProcedures::Company(const S& AccountNumber, const S& Company, const S& Street, const S& Barangay,
                                  const S& ZipCode, const S& Status, const S& BusinessClass, const S& Phone,
                                  const S& TIN, const S& VAT, const S& Fax, const S& CompanyID)
{
    // A company without a code or a name would head every company pick list, pickable.
    if (ModCompany::IsBlank(AccountNumber) || ModCompany::IsBlank(Company))
        throw db::Error(QStringLiteral("A company needs its account code and its name; nothing was saved."));
    // The separators here differ only in their blanks, which SQL ignores between arguments. What
    // matters is the twelve values and their order; the company ID is the only one sent without
    // cleaning or trimming.
    action(QStringLiteral("Billing..sp_Bui_Insert_Company ") + c(AccountNumber) + QStringLiteral(",  ") +
           join({c(Company), c(Street), c(Barangay), t(ZipCode), c(Status), c(BusinessClass)}) + QStringLiteral(",") +
           join({c(Phone), c(TIN), c(VAT), c(Fax), x(CompanyID)}));
}

void clsInsertProcedures::TbVelkReceivableDorvan(const S& AdmissionNumber)
{
    action(QStringLiteral("Billing..sp_velk_insert_to_tbvelkReceivableDorvan ") + c(AdmissionNumber));
}

// The start and end of the period pass through looseDate, while the current date and time are sent
// as the caller worded them.
void clsInsertProcedures::Commission(const S& CommissionNumber, const S& StartDate, const S& EndingDate,
                                     const S& CurrentDate, const S& CurrentTime, const S& RevenueID)
{
    action(QStringLiteral("Billing..sp_Velk_Insert_Commission ") +
           join({x(CommissionNumber), d(StartDate), d(EndingDate), x(CurrentDate), x(CurrentTime)}) +
           QStringLiteral(",") + x(RevenueID));
}

// Amount is already a Currency, so no bareNumber step is needed. It is quoted here, while
// Receivable_Detail sends its amount unquoted.
void clsInsertProcedures::Medicare_Payment(const S& AdmissionNumber, db::Currency Amount, const S& ReferenceNumber)
{
    action(QStringLiteral("Billing..sp_Billing_Insert_Medicare_Payment ") +
           join({c(AdmissionNumber), q(amount(Amount)), c(ReferenceNumber)}));
}

void clsInsertProcedures::Hospital_Officials(const S& Owner, const S& OIC, const S& Accountant, const S& ARHead,
                                             const S& Attorney)
{
    action(QStringLiteral("Billing..sp_Billing_Insert_Hospital_Officials ") +
           join({c(Owner), c(OIC), c(Accountant), c(ARHead), c(Attorney)}));
}

// Sends 18 arguments. The amount is the only unquoted one, and the two dates go through looseDate.
void clsInsertProcedures::Chattel(const ChattelPaper& p)
{
    action(QStringLiteral("Billing..sp_velk_Insert_Chattel ") +
           join({c(p.AdmissionNumber), c(p.Mortgagor), c(p.Residence), c(p.POAddress), c(p.Make), c(p.MotorNumber),
                 c(p.ChassisNumber), c(p.PlateNumber), c(p.Color), c(p.DocumentNumber), c(p.PageNumber),
                 c(p.BookNumber), c(p.ResCertNumber), c(p.ResCertIssuedIn), d(p.ResCertIssuedOn), amount(p.Amount),
                 d(p.ChattelDate), c(p.Witness)}));
}

// Sends 43 arguments: 26 from the paper's fields, the first fifteen text lines, the lot number and
// then the sixteenth line. Amount and period are the only unquoted ones.
void clsInsertProcedures::Mortgage(const MortgagePaper& m)
{
    QStringList lines;
    // Stops at index 14 on purpose: the line at index 15 is added after the lot number below.
    // Running the loop to sixteen would push the lot number one position too far.
    for (int i = 0; i < 15; ++i)
        lines << x(at(m.Lines, i));
    action(QStringLiteral("Billing..sp_Velk_Insert_Mortgage ") +
           join({c(m.AdmissionNumber), c(m.Mortgagor), c(m.Address1), c(m.Address2), c(m.LandSite), c(m.TaxNumber),
                 amount(m.Amount), numberText(m.Period), c(m.North), c(m.South), c(m.East), c(m.West), c(m.Kind),
                 c(m.Area), d(m.MortgageDate), c(m.CommTaxNum1), c(m.IssuedIn1), d(m.IssuedOn1), c(m.CommTaxNum2),
                 c(m.IssuedIn2), d(m.IssuedOn2), c(m.Witness), d(m.AckDate), c(m.TitleNumber), c(m.CaseNumber),
                 c(m.CADNumber)}) +
           QStringLiteral(", ") + lines.join(QStringLiteral(", ")) + QStringLiteral(", ") + c(m.LotNumber) +
           QStringLiteral(", ") + x(at(m.Lines, 15)));
}

// The two addresses come before the admission number here, unlike in the second and third notices,
// so an argument list cannot be copied from one notice to another.
void clsInsertProcedures::First_Notice(const S& Address1, const S& Address2, const S& AdmissionNumber,
                                       const S& Amount, const S& Confinement, const S& DueDate,
                                       const S& NoticeDate, const S& PatientName, const S& PayeeName,
                                       const S& Settlement)
{
    // Goes unquoted into the statement in the form bareNumber returns, without the amount step
    // that Promissory_Note adds for its own amount.
    const S amountValue = bareNumber(Amount, QStringLiteral("amount"));
    action(QStringLiteral("Billing..sp_velk_insert_pronote_first_notice ") +
           join({c(Address1), c(Address2), c(AdmissionNumber), amountValue, c(Confinement), t(DueDate), t(NoticeDate),
                 t(PatientName), t(PayeeName), x(Settlement)}));
}

void clsInsertProcedures::Demand_Letter(const S& AdmissionNumber, const S& PayeeName, const S& Address1,
                                        const S& Address2)
{
    action(QStringLiteral("Billing..sp_velk_insert_demand_letter ") +
           join({c(AdmissionNumber), x(PayeeName), x(Address1), x(Address2)}));
}

void clsInsertProcedures::Demand_Letter_Selvik(const S& AdmissionNumber, const S& PayeeName, const S& Address1,
                                               const S& Address2, const S& IssueDate)
{
    action(QStringLiteral("Billing..sp_velk_insert_demand_letter_selvik ") +
           join({c(AdmissionNumber), x(PayeeName), x(Address1), x(Address2), d(IssueDate)}));
}

// PayWithin is a number but is sent quoted, whereas SOA_Line sends its line number bare.
void clsInsertProcedures::Absconded_Letter(const S& AdmissionNumber, const S& PayeeName, const S& Address1,
                                           const S& Address2, const S& IssueDate, qint16 PayWithin)
{
    action(QStringLiteral("Billing..sp_velk_insert_absconded_letter ") +
           join({c(AdmissionNumber), x(PayeeName), x(Address1), x(Address2), d(IssueDate), q(numberText(PayWithin))}));
}

// The line's text goes through ticks rather than the cleaned form used for most text. The user id
// is sent by x, as in clsDeleteProcedures::SOA_Lines; changing the form in one of the two alone
// could make adding and deleting name the same user differently.
void clsInsertProcedures::SOA_Line(const S& SOALine, qint16 SOALineNumber, const S& UserId)
{
    action(QStringLiteral("Billing..sp_billing_soa_add_line ") +
           join({q(ticks(SOALine)), numberText(SOALineNumber), x(UserId)}));
}

// Birth date, telephone number and age go by x, so the birth date is not passed through looseDate
// and must already be worded as the procedure expects it.
void clsInsertProcedures::Manual_Registration_To_TbMaster(const S& HospitalNumber, const S& LastName,
                                                          const S& FirstName, const S& MiddleName,
                                                          const S& Housestreet, const S& Barangay,
                                                          const S& ZipCode, const S& Sex, const S& BirthDate,
                                                          const S& TelephoneNumber, const S& Age,
                                                          const S& CivilStatus, const S& SSSGSISNumber)
{
    action(QStringLiteral("Billing..sp_Velk_Manual_Register_To_TbMaster ") + c(HospitalNumber) + QStringLiteral(",") +
           c(LastName) + QStringLiteral(",  ") +
           join({c(FirstName), c(MiddleName), c(Housestreet), c(Barangay), c(ZipCode), c(Sex)}) +
           QStringLiteral(" ,") + join({x(BirthDate), x(TelephoneNumber), x(Age), c(CivilStatus), c(SSSGSISNumber)}));
}

void clsInsertProcedures::Manual_Registration_To_TbOutpatient(const S& HospitalNumber, const S& AdmissionNumber,
                                                              const S& AccountNumber, const S& AdmissionDate,
                                                              const S& DischargeDate)
{
    action(QStringLiteral("Billing..sp_Velk_Manual_Register_To_tbOutpatient ") +
           join({c(HospitalNumber), c(AdmissionNumber), c(AccountNumber), d(AdmissionDate), d(DischargeDate)}));
}

void clsInsertProcedures::Summary_of_OPD_Services(const S& PatientName, const S& HospitalNumber,
                                                  const S& AccountNumber, const std::vector<db::Currency>& Amounts16,
                                                  const S& UserId)
{
    QStringList amounts;
    // Always writes sixteen amounts. The size is tested before the element is read, so three given
    // amounts are followed by thirteen default ones, and amounts after the sixteenth are ignored.
    for (size_t i = 0; i < 16; ++i)
        amounts << shortest(i < Amounts16.size() ? Amounts16[i] : db::Currency{});
    action(QStringLiteral("Billing..sp_Velk_Insert_Summary_of_OPD_Services ") + c(PatientName) +
           QStringLiteral(", ") + c(HospitalNumber) + QStringLiteral(" , ") + c(AccountNumber) + QStringLiteral(" , ") +
           amounts.join(QStringLiteral(", ")) + QStringLiteral(", ") + c(UserId));
}

void clsInsertProcedures::Discharges_Summary(const S& AdmissionNumber, const S& HospitalNumber,
                                             const S& PatientName, const S& AccountNumber, const S& Company,
                                             const S& ReferenceNumber, const S& Description,
                                             db::Currency HospitalBill, db::Currency MedicalFee, const S& Remarks,
                                             const S& AdmissionDate, const S& AdmissionTime,
                                             const S& DischargeDate, const S& DischargeTime,
                                             bool HospitalBillPart, const S& UserId)
{
    // Sends 16 arguments. The admission and discharge dates and times are passed on by x as the
    // caller worded them, the two bill amounts are unquoted, and the part flag travels as the
    // quoted text aOrB returns.
    action(QStringLiteral("Billing..sp_Velk_Insert_Discharges_Summary ") +
           join({c(AdmissionNumber), c(HospitalNumber), c(PatientName), c(AccountNumber), c(Company),
                 c(ReferenceNumber), c(Description), amount(HospitalBill), amount(MedicalFee), c(Remarks),
                 x(AdmissionDate)}) +
           QStringLiteral(" ,") + join({x(AdmissionTime), x(DischargeDate), x(DischargeTime), q(aOrB(HospitalBillPart)),
                                        c(UserId)}));
}

// The entry date is not a parameter: today() supplies it when the statement is built. The delete
// counterpart finds an endorsement by reference, admission and account number, and those are
// cleaned there as they are here.
void clsInsertProcedures::Endorsement(const S& InvoiceNumber, const S& PatientName, const S& AdmissionNumber,
                                      const S& AccountNumber, db::Currency Amount, const S& UserId,
                                      const S& DateRange)
{
    action(QStringLiteral("Billing..sp_Velk_Insert_Endorsement ") + c(InvoiceNumber) + QStringLiteral(",") +
           c(PatientName) + QStringLiteral(",  ") + c(AdmissionNumber) + QStringLiteral(",") + c(AccountNumber) +
           QStringLiteral(",  ") + amount(Amount) + QStringLiteral(", ") + c(UserId) + QStringLiteral(",") +
           q(today()) + QStringLiteral(", ") + x(DateRange));
}

// Writes to the log table directly instead of through a procedure, adding a row at each call.
void clsInsertProcedures::Automatic_Outpatient_Receivable_Posting_Log(const db::Value& LogDate)
{
    // A null or empty date becomes empty text without reaching looseDate. The insert still runs,
    // so a call without a date is not skipped.
    const S date = LogDate.isNull() || LogDate.isEmpty() ? S() : looseDate(LogDate.toString());
    action(QStringLiteral("insert into billing..tbvelkautoreceivablelog(lastlog) values (") + q(date) +
           QStringLiteral(")"));
}

// The quantity is a double and takes its shortest form, the amount takes the amount form; both go
// unquoted.
void clsInsertProcedures::Receivable_Detail(const S& AdmissionNumber, const S& Description,
                                            const S& AccountNumber, double Quantity, db::Currency Amount,
                                            const S& TransactionDate, const S& HospitalNumber,
                                            const S& ReferenceNumber)
{
    action(QStringLiteral("Billing..sp_Velk_Insert_Receivable_Detail ") +
           join({c(AdmissionNumber), c(Description), c(AccountNumber), shortest(Quantity), amount(Amount),
                 d(TransactionDate), c(HospitalNumber), c(ReferenceNumber)}));
}

namespace {

// The in-patient form of a charge posting: the room argument, a blank before the comma after
// the reference number, the amount quoted.
S inpatientCharge(const S& procedure, const clsInsertProcedures::Charge& ch)
{
    // Nine arguments, with the room between the accounting side and the user. The procedure name
    // must end in a blank, since the first argument is appended straight to it.
    return procedure + c(ch.AdmissionNumber) + QStringLiteral(", ") + c(ch.ReferenceNumber) + QStringLiteral(" , ") +
           c(ch.RevenueCode) + QStringLiteral(",") + c(ch.ItemCode) + QStringLiteral(", ") + shortest(ch.Quantity) +
           QStringLiteral(", ") + q(shortest(ch.Amount)) + QStringLiteral(",") + c(ch.AccountingSide) +
           QStringLiteral(", ") + c(ch.RoomId) + QStringLiteral(",") + c(ch.UserId);
}

// Eight arguments, with no room and with the amount unquoted. The flag exists because the two
// callers differ: Patient_Transaction sends side and user by x, the dated posting sends them
// cleaned.
S outpatientCharge(const S& procedure, const clsInsertProcedures::Charge& ch, bool cleanSideAndUser)
{
    const auto side = cleanSideAndUser ? c(ch.AccountingSide) : x(ch.AccountingSide);
    const auto user = cleanSideAndUser ? c(ch.UserId) : x(ch.UserId);
    return procedure + c(ch.AdmissionNumber) + QStringLiteral(", ") + c(ch.ReferenceNumber) + QStringLiteral(",") +
           c(ch.RevenueCode) + QStringLiteral(", ") + c(ch.ItemCode) + QStringLiteral(", ") + shortest(ch.Quantity) +
           QStringLiteral(", ") + shortest(ch.Amount) + QStringLiteral(", ") + side + QStringLiteral(", ") + user;
}

} // namespace

// Picks both the procedure and the argument layout from the admission number. The two must change
// together, because an out-patient call has one argument fewer than an in-patient one.
void clsInsertProcedures::Patient_Transaction(const Charge& ch)
{
    // The test uses the cleaned number, the same form that is sent, so the choice and the posted
    // number cannot disagree over characters that cleaning changes.
    if (ModFunctionsBasic::IsOutPatientNumber(cleaned(ch.AdmissionNumber)))
        action(outpatientCharge(QStringLiteral("Billing..sp_Billing_Post_Outpatient_Charges "), ch, false));
    else
        action(inpatientCharge(QStringLiteral("Billing..sp_Billing_Post_Charges "), ch));
}

// Reuses the undated layouts and appends the date last, which makes it the ninth argument for an
// out-patient and the tenth for an in-patient. An argument added to either layout shifts the date
// as well.
void clsInsertProcedures::Patient_Transaction_Specific_Date(const Charge& ch, const S& TransactionDate)
{
    if (ModFunctionsBasic::IsOutPatientNumber(cleaned(ch.AdmissionNumber)))
        action(outpatientCharge(QStringLiteral("Billing..sp_Billing_Post_Outpatient_Charges_Specific_Date "), ch, true) +
               QStringLiteral(", ") + d(TransactionDate));
    else
        action(inpatientCharge(QStringLiteral("Billing..sp_Billing_Post_Charges_Specific_Date "), ch) +
               QStringLiteral(", ") + d(TransactionDate));
}

// Uses the in-patient layout whatever the admission number is, so the room is always among the
// arguments.
void clsInsertProcedures::Patient_Transaction_To_Stockcard(const Charge& ch)
{
    action(inpatientCharge(QStringLiteral("Billing..sp_Billing_Post_Charges_To_Stockcard "), ch));
}

void clsInsertProcedures::Receivable_Summary(const S&, const S&, const S&, const S&, const S&, const S&, const S&,
                                             const S&)
{
}

void clsInsertProcedures::Master_File2(const S& HospitalNumber, const S& Nationality, const S& Religion,
                                       const S& BarangayCaptain)
{
    action(QStringLiteral("Billing..sp_velk_insert_TbMaster2 ") +
           join({c(HospitalNumber), c(Nationality), c(Religion), c(BarangayCaptain)}));
}

// Sends 18 arguments, with the hospital number last although it is the key. The cut after the
// ninth value changes only the blanks around one comma; the seventeen values stay in their given
// order.
void clsInsertProcedures::Contacts(const QStringList& Values17, const S& HospitalNumber)
{
    QStringList v;
    for (int i = 0; i < 17; ++i)
        v << c(at(Values17, i));
    action(QStringLiteral("Billing..sp_Velk_Insert_Contacts_At_TbMaster2 ") + v.mid(0, 9).join(QStringLiteral(", ")) +
           QStringLiteral(" , ") + v.mid(9).join(QStringLiteral(", ")) + QStringLiteral(", ") + c(HospitalNumber));
}

// Here the admission number and user id go by x and only the room is cleaned, the reverse of what
// most charge postings do with the admission number.
void clsInsertProcedures::Room_And_Board(const S& AdmissionNumber, const S& UserId, db::Currency Amount,
                                         const S& RoomId, const S& Rundate)
{
    action(QStringLiteral("Billing..sp_Billing_Post_Room_And_Board_Auto ") +
           join({x(AdmissionNumber), x(UserId), shortest(Amount), c(RoomId), d(Rundate)}));
}

// The date is only trimmed, not passed through looseDate as in the receivable posting log, so the
// caller's wording is what gets stored or converted by the server.
void clsInsertProcedures::Room_Charging_Log(const S& LogDate)
{
    action(QStringLiteral("insert into billing..tbbillautoroomlog(lastlog) values (") + t(LogDate) + QStringLiteral(")"));
}

void clsInsertProcedures::Bill_Footer(const S& AdmissionNumber, const QStringList& Footers7,
                                      const QStringList& UserIDs7)
{
    // The cleaned number chooses the procedure: a blank typed before a visit number must not
    // file the visit's footer under the admissions'.
    const S procedure = ModFunctionsBasic::IsOutPatientNumber(cleaned(AdmissionNumber))
                            ? QStringLiteral("Billing..sp_billing_insert_outpatient_bill_footer_new ")
                            : QStringLiteral("Billing..sp_billing_insert_inpatient_bill_footer_new ");
    // Fifteen arguments in the end: the admission number, seven footers, then seven user ids. The
    // user of the footer at index 3 is therefore at index 11 of this list, not beside the footer.
    QStringList v{c(AdmissionNumber)};
    // Each footer passes through first80 before it is quoted, so quoting works on the text that is
    // really sent. Missing footers are filled in as empty text.
    for (int i = 0; i < 7; ++i)
        v << q(first80(at(Footers7, i)));
    for (int i = 0; i < 7; ++i)
        v << c(at(UserIDs7, i));
    action(procedure + v.join(QStringLiteral(", ")));
}

void clsInsertProcedures::Inpatient_Total_Bill_To_Table(const S& AdmissionNumber, const S& PatientName,
                                                        const S& Room, const S& AttendingDoctor,
                                                        db::Currency Creditline, db::Currency balance,
                                                        const S& AccountNumber, db::Currency TotalDeposit,
                                                        db::Currency TotalPayment, const S& Station,
                                                        db::Currency CreditMemoAndDeposit, const S& Remarks,
                                                        const S& AdmDate, const S& HospitalNumber, const S& UserId)
{
    // Sends 15 arguments in mixed number forms: credit line and credit memo are quoted amounts,
    // while balance, deposit and payment are bare shortest forms. The user id sent here matters
    // later, since Inpatient_Total_Bill_Table deletes by user id in the same cleaned form.
    action(QStringLiteral("Billing..sp_Billing_Update_Inpatient_Total_Bill ") +
           join({c(AdmissionNumber), c(PatientName), c(Room), x(AttendingDoctor), q(amount(Creditline))}) +
           QStringLiteral(",  ") + shortest(balance) + QStringLiteral(", ") + c(AccountNumber) + QStringLiteral(",  ") +
           join({shortest(TotalDeposit), shortest(TotalPayment), c(Station), q(amount(CreditMemoAndDeposit)), c(Remarks),
                 d(AdmDate), c(HospitalNumber), c(UserId)}));
}

// Takes the same five arguments as the late transactions method below, but trims the table type
// where that one sends it by x.
void clsInsertProcedures::Within_Confinement_Transactions_At_Receivable_Details(
    const S& AdmissionNumber, const S& AccountNumber, const S& HospitalNumber, const S& DischargeDate,
    const S& TableType)
{
    action(QStringLiteral("Billing..sp_Velk_Save_Within_Confinement_Transactions_At_Receivable_Details ") +
           join({c(AdmissionNumber), c(AccountNumber), c(HospitalNumber), d(DischargeDate), t(TableType)}));
}

void clsInsertProcedures::Late_Transactions_At_Receivable_Details(const S& AdmissionNumber,
                                                                  const S& AccountNumber,
                                                                  const S& HospitalNumber,
                                                                  const S& DischargeDate, const S& TableType)
{
    action(QStringLiteral("Billing..sp_Velk_Save_Late_Transactions_At_Receivable_Details ") +
           join({c(AdmissionNumber), c(AccountNumber), c(HospitalNumber), d(DischargeDate), x(TableType)}));
}

void clsDeleteProcedures::TbVelkReceivableDorvan()
{
    action(QStringLiteral("Billing..sp_Velk_Delete_tbVelkReceivableDorvan"));
}

// The one statement here that names its lock type instead of taking the default of action().
void clsDeleteProcedures::SOA_Lines(const S& UserId)
{
    action(QStringLiteral("Billing..sp_billing_soa_delete_lines ") + x(UserId), db::LockType::Unspecified);
}

void clsDeleteProcedures::Receivable_Discharges(const S& UserId)
{
    action(QStringLiteral("Billing..sp_velk_delete_receivable_discharges ") + c(UserId));
}

void clsDeleteProcedures::Summary_of_OPD_Services(const S& UserId)
{
    action(QStringLiteral("Billing..sp_Velk_Delete_Summary_of_OPD_Services ") + c(UserId));
}

void clsDeleteProcedures::Discharges_Summary(const S& UserId)
{
    action(QStringLiteral("Billing..sp_Velk_Delete_tbVelkDischargesSummary ") + c(UserId));
}

void clsDeleteProcedures::Endorsement(const S& ReferenceNumber, const S& AdmissionNumber, const S& AccountNumber)
{
    action(QStringLiteral("Billing..sp_Velk_Delete_Endorsement ") +
           join({c(ReferenceNumber), c(AdmissionNumber), c(AccountNumber)}));
}

// Deletes directly in the Station database, and by admission number alone, so all notices filed
// under that number go, not just the latest.
void clsDeleteProcedures::Revoke_Discharge_Notice(const S& AdmissionNumber)
{
    action(QStringLiteral("delete Station..tbNurseDischargeNotice where idnum = ") + c(AdmissionNumber));
}

void clsDeleteProcedures::Admission_Receivable(const S&, const S&)
{
}

void clsDeleteProcedures::Admission_Receivable_Details(const S& AdmissionNumber)
{
    action(QStringLiteral("Billing..sp_Velk_Delete_Admission_Receivable_Details ") + c(AdmissionNumber));
}

// No line id is used: the line is found by comparing admission, revenue, item, day, reference,
// amount and user. Two lines alike in all of these are both deleted, and a difference in any one
// of them leaves the line in place.
void clsDeleteProcedures::Doctor_Transaction(const S& AdmissionNumber, const S& RevenueID, const S& ItemID,
                                             const S& TransactionDate, const S& ReferenceNumber,
                                             db::Currency Amount, const S& UserId)
{
    // The cleaned number chooses the table: a blank typed before a visit number must not aim
    // the delete at the admissions' lines.
    const S table = ModFunctionsBasic::IsOutPatientNumber(cleaned(AdmissionNumber))
                        ? QStringLiteral("billing..tbbillopdailyout")
                        : QStringLiteral("billing..tbbilldailybill");
    // Quoted once and used twice below, as the start of the day and, with a time added by the
    // server, as its end.
    const S day = q(cleaned(looseDate(TransactionDate)));
    // The stored date is converted and compared with a range, so a line posted at 14:30 on the day
    // is found although the caller gives no time. A stored reference number that is null or padded
    // with blanks is reduced to plain text first, because in SQL a comparison with null would
    // never match.
    action(QStringLiteral("delete ") + table + QStringLiteral(" where idnum = ") + c(AdmissionNumber) +
           QStringLiteral(" and revenueid = ") + c(RevenueID) + QStringLiteral(" and itemid = ") + c(ItemID) +
           QStringLiteral(" and convert(datetime,transdate,105) between ") + day + QStringLiteral(" and ") + day +
           QStringLiteral(" +  ' 23:59:59' and ltrim(rtrim(isnull(refnum,''))) = ") + c(ReferenceNumber) +
           QStringLiteral(" and amount = ") + amount(Amount) + QStringLiteral(" and userid = ") + c(UserId));
}

void clsDeleteProcedures::Inpatient_Total_Bill_Table()
{
    // The table holds every workstation's figures; emptying it whole would take another
    // user's run from under it.
    const S user = ModVELK::CurrentUser ? ModVELK::CurrentUser->employeecode() : S();
    // With no current user the name is empty but the condition stays in the statement, so the
    // delete never widens to the whole table.
    action(QStringLiteral("delete billing..tbbillinpatienttotalbill where userid = ") + c(user));
}

// The instance is created on the first call, not at program start, and lasts until the program
// ends. Callers get a reference to the shared object and must not delete it.
clsInsertProcedures& insertProceduresInstance()
{
    static clsInsertProcedures instance;
    return instance;
}

// Separate from the insert instance, yet its statements run on the same shared recordset.
clsDeleteProcedures& deleteProceduresInstance()
{
    static clsDeleteProcedures instance;
    return instance;
}

clsUpdateProcedures& updateProceduresInstance()
{
    static clsUpdateProcedures instance;
    return instance;
}

} // namespace dataaccess
