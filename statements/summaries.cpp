/*
 * Prepares and loads the summary statements. An option routine gathers a SummaryInputs from the
 * OptionRun, asks the user or the database for what the site requires, runs a server procedure
 * that prepares the figures, and then loads a report file with the list that summaryValues builds,
 * adding the footer subreport last. Six list layouts share fifteen opening positions and differ
 * after that according to one table. Site differences are kept as flags in siteRules, so the
 * routines test a flag and not a site code. PHICPackageMark is shared state that outlives a single
 * print.
 */
#include "statements/summaries.h"
#include "platform/db/connection.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/ui/msgbox.h"
#include "statements/statement_values.h"
#include <stdexcept>

namespace statements {

// A one-shot request for the PHIC package layout: LoadSummaryColumns uses it for one tabular HMO
// print and then clears it, so the next print gets the ordinary file.
bool PHICPackageMark = false;

// The match is exact, case included. An unknown or empty site gets the row in which all flags are
// false. Both tables are static, so a caller may keep the reference.
const SiteRules& siteRules(const QString& site)
{
    //                                      split  TARQ   JQU    KTV    GORV   LH     footer WENFIK VEQ
    static const SiteRules kSites[] = {
        {"ZEKPO", true, false, false, false, false, false, false, false, false},
        {"TARQ", false, true, false, false, false, false, false, false, false},
        {"JQU", false, false, true, false, false, false, false, false, false},
        {"KTV", false, false, false, true, false, false, false, false, false},
        {"GORV", false, false, false, false, true, false, false, false, false},
        {"RWZ", false, false, false, false, false, true, true, false, false},
        {"WENFIK", false, false, false, false, false, false, false, true, false},
        {"VEQ", false, false, false, false, false, false, false, false, true},
    };
    static const SiteRules kOther{"", false, false, false, false, false, false, false, false, false};
    for (const SiteRules& r : kSites)
        if (site == QLatin1String(r.code))
            return r;
    return kOther;
}

namespace {

// What a position of a value list holds.
enum class V {
    None, // the list has no such position
    Acct, AdmissionAccount, Age, Mark, Yes, No, Empty, Doctor, CreditLine, Remarks, UserCode, Tin, Contact, Zero,
    OwnLetterHead, FrameLetterHead, FooterAnswer, MedicareType, ControlNum, Position, BillingDateTime,
    // valueOf turns Company1 to Company5 and Share0 to Share5 into array indexes by subtraction,
    // so each run must stay unbroken and in this order.
    Primary, Company1, Company2, Company3, Company4, Company5,
    Share0, Share1, Share2, Share3, Share4, Share5,
};

// Positions 15 onward of each list, in the order T, H, E, M, P, B.
struct ListRow {
    int position;
    V t, h, e, m, p, b;
};
// Each column is one list, read downward until its first None, so a column must have no gaps: a
// None in the middle would drop everything below it. B stops after position 24 and so has 25
// values; M runs to 37 and has 38. Row order decides where a value lands, so rows must stay in
// ascending position.
const ListRow kLists[] = {
    {15, V::Acct, V::Acct, V::AdmissionAccount, V::Acct, V::Acct, V::Age},
    {16, V::Age, V::Age, V::Age, V::Age, V::Age, V::Doctor},
    {17, V::Mark, V::Mark, V::Mark, V::Yes, V::No, V::Empty},
    {18, V::Doctor, V::Doctor, V::Doctor, V::Doctor, V::Doctor, V::Remarks},
    {19, V::Empty, V::Empty, V::Empty, V::CreditLine, V::CreditLine, V::Tin},
    {20, V::Remarks, V::Remarks, V::Remarks, V::Remarks, V::Remarks, V::Contact},
    {21, V::UserCode, V::UserCode, V::UserCode, V::UserCode, V::UserCode, V::Empty},
    {22, V::Tin, V::Tin, V::Tin, V::Tin, V::Tin, V::Empty},
    {23, V::Contact, V::Contact, V::Contact, V::Contact, V::Contact, V::Position},
    {24, V::Empty, V::Empty, V::Empty, V::Empty, V::Empty, V::BillingDateTime},
    {25, V::Empty, V::Empty, V::OwnLetterHead, V::Primary, V::FooterAnswer, V::None},
    {26, V::Zero, V::Zero, V::None, V::Company1, V::None, V::None},
    {27, V::OwnLetterHead, V::OwnLetterHead, V::None, V::Company2, V::None, V::None},
    {28, V::Empty, V::Empty, V::None, V::Company3, V::None, V::None},
    {29, V::Empty, V::Empty, V::None, V::Company4, V::None, V::None},
    {30, V::MedicareType, V::MedicareType, V::None, V::Company5, V::None, V::None},
    {31, V::Empty, V::Empty, V::None, V::Share0, V::None, V::None},
    {32, V::ControlNum, V::None, V::None, V::Share1, V::None, V::None},
    {33, V::None, V::None, V::None, V::Share2, V::None, V::None},
    {34, V::None, V::None, V::None, V::Share3, V::None, V::None},
    {35, V::None, V::None, V::None, V::Share4, V::None, V::None},
    {36, V::None, V::None, V::None, V::Share5, V::None, V::None},
    {37, V::None, V::None, V::None, V::FrameLetterHead, V::None, V::None},
};

V kindAt(const ListRow& r, SummaryList list)
{
    switch (list) {
    case SummaryList::T: return r.t;
    case SummaryList::H: return r.h;
    case SummaryList::E: return r.e;
    case SummaryList::M: return r.m;
    case SummaryList::P: return r.p;
    case SummaryList::B: return r.b;
    }
    // Reached just for a value outside the enum; None then ends the list at its fifteen opening
    // values.
    return V::None;
}

db::Value valueOf(V kind, SummaryList list, const SummaryInputs& in)
{
    const StatementHeader& h = in.source.header;
    const bool noCompany = in.source.companyText.isEmpty();
    switch (kind) {
    // E always gives the admission's own account. H gives the second HMO's account and the other
    // lists the admission's, both blanked when a company is chosen in the combo.
    case V::Acct:
        if (list == SummaryList::E)
            return h.AdmissionAccount;
        if (list == SummaryList::H)
            return noCompany ? in.hmo2Account : QString();
        return noCompany ? h.AdmissionAccount : QString();
    case V::AdmissionAccount: return h.AdmissionAccount;
    case V::Age: return in.source.PatientAge;
    case V::Mark: return in.completeMark;
    case V::Yes: return QStringLiteral("Y");
    case V::No: return QStringLiteral("N");
    case V::Empty: return QString();
    case V::Doctor: return in.attendingDoctor;
    case V::CreditLine: return in.creditLineText;
    case V::Remarks: return in.remarks;
    case V::UserCode: return in.userCode;
    case V::Tin: return in.source.tinNo;
    case V::Contact: return in.source.contactNo;
    // A number and not a text, unlike the neighbouring V::Empty.
    case V::Zero: return 0.0;
    case V::OwnLetterHead: return in.ownLetterHead;
    case V::FrameLetterHead: return in.frameLetterHead;
    case V::FooterAnswer: return in.footerAnswer;
    case V::MedicareType: return in.medicareType;
    case V::ControlNum: return in.controlNum;
    case V::Position: return in.userPosition;
    // The space is added unconditionally, so an unset date and time give a single space rather
    // than an empty text.
    case V::BillingDateTime: return h.BillingDateText + QLatin1Char(' ') + h.BillingTimeText;
    case V::Primary: return in.companies.primary;
    case V::Company1: case V::Company2: case V::Company3: case V::Company4: case V::Company5:
        // Company3 is two places after Company1 and reads names[2], the third company.
        return in.companies.names[int(kind) - int(V::Company1)];
    case V::Share0: case V::Share1: case V::Share2: case V::Share3: case V::Share4: case V::Share5:
        // Share0 reads shares[0], which follows the same order as the table: Share0 sits at
        // position 31, after the primary company and companies 1 to 5 at 25 to 30.
        return in.shares[size_t(int(kind) - int(V::Share0))];
    case V::None: break;
    }
    return QString();
}

// Sites without the flag get "N" with no question. Where it is asked, No is the default button, so
// just pressing Enter also gives "N".
QString letterHeadQuestion(const OptionRun& run)
{
    if (!siteRules(run.site).asksLetterHead)
        return QStringLiteral("N");
    return ui::msgBox(QStringLiteral("Are you using paper with letter head?"), ui::YesNo | ui::Question | ui::DefaultButton2)
                   == ui::Answer::Yes
               ? QStringLiteral("Y")
               : QStringLiteral("N");
}

QString mark(bool complete) { return complete ? QStringLiteral("Y") : QStringLiteral("N"); }

// Null is tested first so that text() is called just on a value that holds something; the reports
// then receive an empty text instead of a null.
QString summaryText(const db::Value& v) { return v.isNull() || v.isEmpty() ? QString() : v.text(); }

QString medicareType(const OptionRun& run)
{
    db::Recordset rs = run.connection->open(SummaryStatements::medicareTypeStatement(run.source.IDNum));
    // No row counts as no type and gives an empty text, so the print goes on.
    return rs.eof() ? QString() : summaryText(rs[QStringLiteral("MedicareType")]);
}

// Takes a copy of the run as it stands, so changes made to the run afterwards do not reach the
// report. The caller still has to fill in what depends on its own list, such as the completeness
// mark, the letter-head answer, the shares or the second HMO.
SummaryInputs inputsOf(const OptionRun& run)
{
    SummaryInputs in;
    in.source = run.source;
    in.attendingDoctor = run.source.header.AttendingDoctor;
    in.creditLineText = run.creditLineText;
    in.controlNum = run.patientControlNum;
    in.remarks = run.patientRemarks;
    in.userCode = run.userCode;
    in.userPosition = run.userPosition;
    in.frameLetterHead = run.letterHead;
    in.companies = run.companies;
    return in;
}

// Called after the main report is loaded, since the subreport belongs to it.
void footer(OptionRun& run) { run.reports->loadSubreport(QStringLiteral("ReportFooter"), {run.source.IDNum}); }

} // namespace

std::vector<db::Value> summaryValues(SummaryList list, const SummaryInputs& in)
{
    const StatementHeader& h = in.source.header;
    const bool noCompany = in.source.companyText.isEmpty();
    QString company = h.AdmissionCompany;
    // Only M lets the combo's company replace the admission's. H names the second HMO whatever the
    // combo says, and the other lists keep the admission's company.
    if (list == SummaryList::M && !noCompany)
        company = in.source.companyText;
    else if (list == SummaryList::H)
        company = in.hmo2Company;
    // Positions 0 to 14, common to all six lists. Just the address at 3, the account at 4 and the
    // company at 5 vary with the list; inserting a value here would shift the positions given in
    // kLists.
    std::vector<db::Value> v{in.source.IDNum,
                             in.source.hospitalAddress,
                             h.PatientName,
                             list == SummaryList::P ? in.memberAddress : h.PatientAddress,
                             valueOf(V::Acct, list, in),
                             company,
                             in.source.HospNum,
                             h.AdmissionDateText,
                             h.DischargeDateText,
                             h.RoomCode,
                             h.RoomRateText,
                             h.AdmissionTimeText,
                             h.DischargeTimeText,
                             0.0,
                             in.source.userName};
    for (const ListRow& r : kLists) {
        const V kind = kindAt(r, list);
        // The first None is the end of this list, so nothing is added for it and the length comes
        // out right for the report.
        if (kind == V::None)
            break;
        v.push_back(valueOf(kind, list, in));
    }
    return v;
}

// Chooses the layout and whether the statement covers the complete bill. Options 4 and 7 are the
// confinement forms of 5 and 1. Option 7 with the tabular box ticked gives ExecutivePlanColumns
// with complete false; unticked, it gives Block. Options 15, 16 and 18 ignore the box, and any
// other number throws.
MemberChoice memberOf(int option, bool tabularFormat)
{
    switch (option) {
    case 4: return {tabularFormat ? SummaryMember::Columns : SummaryMember::Block, false};
    case 5: return {tabularFormat ? SummaryMember::Columns : SummaryMember::Block, true};
    case 7: return {tabularFormat ? SummaryMember::ExecutivePlanColumns : SummaryMember::Block, false};
    case 1: return {tabularFormat ? SummaryMember::ExecutivePlanColumns : SummaryMember::Block, true};
    case 15: return {SummaryMember::MultipleColumns, true};
    case 16: return {SummaryMember::PHIC, true};
    case 18: return {SummaryMember::Columns, true};
    default: break;
    }
    throw std::logic_error("no summary for this option");
}

// Builds a call with four arguments: the admission, an empty text, the mark and the user code. The
// executive plan appends 'Y' as a fifth; without it the argument is left out altogether, so the
// procedure's own default applies.
QString SummaryStatements::prepare(const QString& procedure, const QString& idnum, const QString& mark, const QString& userCode,
                                   bool executivePlan)
{
    return QStringLiteral("BILLING..") + procedure + QLatin1Char(' ') + db::quoted(idnum) + QStringLiteral(",'',") + db::quoted(mark)
           + QLatin1Char(',') + db::quoted(userCode) + (executivePlan ? QStringLiteral(",'Y'") : QString());
}

QString SummaryStatements::medicareTypeStatement(const QString& idnum)
{
    return QStringLiteral("Billing..Billing_GetMedicareType ") + db::quoted(idnum);
}

QString SummaryStatements::hmo2Statement(const QString& idnum) { return QStringLiteral("Billing..Billing_GetHMO2 ") + db::quoted(idnum); }

QString SummaryStatements::memberAddressStatement(const QString& idnum)
{
    return QStringLiteral("Billing..sp_Billing_GetPHICMemAddress ") + db::quoted(idnum);
}

// In-patients and out-patients are kept in separate tables. The left join keeps the patient's row
// when the package is missing, in which case Package comes back null.
QString SummaryStatements::packageStatement(const QString& idnum)
{
    return QStringLiteral("select Px.PackageID, P.Package")
           + (isInPatient(idnum) ? QStringLiteral(" from PATIENT_DATA..tbPatient2 Px") : QStringLiteral(" from PATIENT_DATA..tbOutPatient Px"))
           + QStringLiteral(" left join BUILD_FILE..tbCoAdmPackage P on Px.PackageID = P.PackageID") + QStringLiteral(" where Px.IDNum = ")
           + db::quoted(idnum);
}

QString GetAdmissionPackage(db::Connection& c, const QString& idnum)
{
    db::Recordset rs = c.open(SummaryStatements::packageStatement(idnum));
    // No patient row and a patient without a package both end as an empty text.
    return rs.eof() ? QString() : summaryText(rs[QStringLiteral("Package")]);
}

// Collects the answers first, then has the server prepare the figures, and loads the report last,
// because the report depends on what the procedure prepared. The HMO choice decides both the
// procedure and the file, and the two must stay paired.
void LoadSummaryColumns(OptionRun& run, bool complete)
{
    SummaryInputs in = inputsOf(run);
    in.ownLetterHead = letterHeadQuestion(run);
    in.completeMark = mark(complete);
    // List T always has a place for the type at position 30; sites without the flag skip the query
    // and leave that input unset.
    if (siteRules(run.site).medicareType)
        in.medicareType = medicareType(run);
    QString file;
    if (run.isHMOTabular) {
        run.connection->execute(SummaryStatements::prepare(QStringLiteral("sp_VELK_LoadSOA"), run.source.IDNum, in.completeMark, run.userCode));
        file = PHICPackageMark ? QStringLiteral("\\SOA_Summarized_Columns_PHICPackage.rpt") : QStringLiteral("\\SOA_Summarized_Columns.rpt");
        // Cleared once the file is chosen, so the mark does not carry over to the next tabular HMO
        // print.
        PHICPackageMark = false;
    } else {
        run.connection->execute(
            SummaryStatements::prepare(QStringLiteral("sp_VELK_LoadSOA_NoHMO"), run.source.IDNum, in.completeMark, run.userCode));
        file = QStringLiteral("\\SOA_Summarized_Columns_NoHMO.rpt");
    }
    run.reports->load(run.reportFolder + file, summaryValues(SummaryList::T, in));
    // Sites with this flag get one more subreport, which takes the admission number alone.
    if (siteRules(run.site).partitionCharges)
        run.reports->loadSubreport(QStringLiteral("PartitionCharges"), {run.source.IDNum});
    footer(run);
}

void LoadSummaryBlock(OptionRun& run, bool complete)
{
    const QString m = mark(complete);
    run.connection->execute(SummaryStatements::prepare(QStringLiteral("sp_VELK_LoadSOA_Ver2"), run.source.IDNum, m, run.userCode));
    const QString file =
        run.withPersonalPayment ? QStringLiteral("\\SOA_Summarized_Block.rpt") : QStringLiteral("\\SOA_Summarized_BlockWOPayement.rpt");
    // The block never prints the ledger's remarks; at WENFIK that place holds the package deal.
    run.patientRemarks = siteRules(run.site).packageInRemarks ? GetAdmissionPackage(*run.connection, run.source.IDNum) : QString();
    SummaryInputs in = inputsOf(run);
    in.completeMark = m;
    run.reports->load(run.reportFolder + file, summaryValues(SummaryList::B, in));
    // Blank when a company is chosen, matching position 4 of the main list. The detailed formats
    // differ: their subreports always get the admission's account.
    const QString account = run.source.companyText.isEmpty() ? run.source.header.AdmissionAccount : QString();
    // Both subreports take these four values in this order, twice as many as the subreports of the
    // same names in the detailed formats.
    const std::vector<db::Value> sub{run.source.IDNum, account, QStringLiteral("N"), run.userCode};
    run.reports->loadSubreport(QStringLiteral("HospitalBill"), sub);
    run.reports->loadSubreport(QStringLiteral("MedicalFee"), sub);
    footer(run);
}

void LoadExecutivePlanColumns(OptionRun& run, bool complete)
{
    SummaryInputs in = inputsOf(run);
    in.ownLetterHead = letterHeadQuestion(run);
    in.completeMark = mark(complete);
    // Uses the same procedure as the tabular HMO summary; the final true adds the fifth argument
    // that selects the executive plan.
    run.connection->execute(
        SummaryStatements::prepare(QStringLiteral("sp_VELK_LoadSOA"), run.source.IDNum, in.completeMark, run.userCode, true));
    run.reports->load(run.reportFolder + QStringLiteral("\\SOA_Summarized_Columns.rpt"), summaryValues(SummaryList::E, in));
    footer(run);
}

// Returns true when a report was loaded. False means that the admission has no second HMO or that
// the layout is not tabular; no report has been loaded then, though the letter-head question may
// already have been answered.
bool LoadSummaryHMO2(OptionRun& run, bool complete)
{
    SummaryInputs in = inputsOf(run);
    in.ownLetterHead = letterHeadQuestion(run);
    in.completeMark = mark(complete);
    if (siteRules(run.site).medicareType)
        in.medicareType = medicareType(run);
    {
        // The inner block ends the recordset's life before the procedure below runs on the same
        // connection.
        db::Recordset rs = run.connection->open(SummaryStatements::hmo2Statement(run.source.IDNum));
        if (rs.eof())
            return false;
        in.hmo2Company = summaryText(rs[QStringLiteral("Company")]);
        in.hmo2Account = summaryText(rs[QStringLiteral("AccountNum")]);
    }
    // Without the tabular HMO layout there is no second-HMO statement to print.
    if (!run.isHMOTabular)
        return false;
    run.connection->execute(SummaryStatements::prepare(QStringLiteral("sp_VELK_LoadSOA"), run.source.IDNum, in.completeMark, run.userCode));
    run.reports->load(run.reportFolder + QStringLiteral("\\SOA_Summarized_Columns_HMO2.rpt"), summaryValues(SummaryList::H, in));
    footer(run);
    return true;
}

void addSummaryFormats(OptionTable& table)
{
    auto add = [&table](int option, std::function<void(OptionRun&)> load) {
        if (!table.emplace(option, StatementOption{std::move(load)}).second)
            throw std::logic_error("statement option built twice");
    };
    // The option number is captured by value, and memberOf runs at print time, so the tabular box
    // counts as it stands at that moment and not when the table was built.
    for (int option : {1, 4, 5, 7})
        add(option, [option](OptionRun& run) {
            const MemberChoice c = memberOf(option, run.tabularFormat);
            if (c.member == SummaryMember::Block)
                LoadSummaryBlock(run, c.complete);
            else if (c.member == SummaryMember::Columns)
                LoadSummaryColumns(run, c.complete);
            else
                LoadExecutivePlanColumns(run, c.complete);
        });
    // "Multiple Company Summary (Tabular)": the shares with the HMO test, at every site.
    add(15, [](OptionRun& run) {
        SummaryInputs in = inputsOf(run);
        const db::Currency hmo = CompanyShareReads::hmoChargeTotal(*run.connection, run.source.IDNum);
        // The shares are worked out from the companies, the chosen company and the HMO charge
        // total, and fill positions 31 to 36 of list M.
        in.shares = sharesOf(run.companies, run.source.companyText, hmo);
        // The mark is fixed at "Y", in line with memberOf, where option 15 is always complete.
        run.connection->execute(SummaryStatements::prepare(QStringLiteral("sp_VELK_LoadSOA"), run.source.IDNum, QStringLiteral("Y"), run.userCode));
        run.reports->load(run.reportFolder + QStringLiteral("\\SOA_Summarized_Columns_Multiple.rpt"), summaryValues(SummaryList::M, in));
        footer(run);
    });
    // "PHIC Summary ".
    add(16, [](OptionRun& run) {
        SummaryInputs in = inputsOf(run);
        // The patient's address is the fallback. It stays when the site has no member lookup or
        // the lookup finds no row; a row with a null address replaces it with an empty text.
        in.memberAddress = run.source.header.PatientAddress;
        const SiteRules& rules = siteRules(run.site);
        if (rules.memberAddress) {
            db::Recordset rs = run.connection->open(SummaryStatements::memberAddressStatement(run.source.IDNum));
            if (!rs.eof())
                in.memberAddress = summaryText(rs[QStringLiteral("MemAddress")]);
        }
        // Other sites load the report without running this procedure first.
        if (rules.preparesPHIC)
            run.connection->execute(
                SummaryStatements::prepare(QStringLiteral("sp_VELK_LoadSOA_PHIC"), run.source.IDNum, QStringLiteral("Y"), run.userCode));
        // Asked after the figures are prepared and before the values are built, because the answer
        // is position 25 of list P. No is the default button.
        if (rules.asksFooter)
            in.footerAnswer = ui::msgBox(QStringLiteral("Do you want to include the FOOTER (Remarks) in the Print-out?"),
                                         ui::YesNo | ui::Question | ui::DefaultButton2)
                                      == ui::Answer::Yes
                                  ? QStringLiteral("Y")
                                  : QStringLiteral("N");
        run.reports->load(run.reportFolder + QStringLiteral("\\SOA_Summarized_Columns_PHIC.rpt"), summaryValues(SummaryList::P, in));
        footer(run);
    });
}

} // namespace statements
