/*
 * Answers, for a numeric list code, how the shared list window is shaped, what a pick in it does,
 * how far its left column may step and which search fills it. The layouts are built once from
 * small helpers that create a layout, or take one by value, change it and hand it on; listLayout
 * then finds the entry whose codes hold the number. The other lookups are independent of that
 * table, so a code can have a pick and no layout, as 900 does, or a layout and no pick, as 8000
 * does. A new code has to be entered in each lookup whose behaviour it needs.
 */
#include "dataaccess/list_codes.h"
#include "app/modcompany.h"
#include <algorithm>
#include <numeric>

namespace dataaccess {

namespace {

using E = ListLayout::Extra;

// Columns count from 0 and headings start at column 1, so three columns go with the two pieces of
// "Company Name?Acct. No.?". `fitColumns` is a count that starts at column 0, not the number of
// the last column shown; columns past it are reached by scrolling.
ListLayout fit(std::vector<int> codes, QString title, QString headers, int columns, std::vector<int> widths, QString alignment,
               int fitColumns, E extra = E::None)
{
    ListLayout l;
    l.codes = std::move(codes);
    l.title = std::move(title);
    l.headers = std::move(headers);
    l.columns = columns;
    l.widths = std::move(widths);
    l.alignment = std::move(alignment);
    l.widthColumns = fitColumns;
    l.extra = extra;
    return l;
}

ListLayout withFormat(ListLayout l, QString format)
{
    l.format = std::move(format);
    return l;
}

// Switches the width rule from a count to a last column, which is itself included. It overwrites
// the value given to fit, which is why the entries wrapped in this pass 0 there.
ListLayout summed(ListLayout l, int lastColumn)
{
    l.widthColumns = lastColumn;
    l.summed = true;
    return l;
}

ListLayout many(ListLayout l, QString titleMany)
{
    l.titleMany = std::move(titleMany);
    return l;
}

// Nine pieces for columns 1 to 9, while the format below has ten symbols because it starts at
// column 0. A column added to one must be added to the other and to the widths of the entries that
// use them.
const QString kChargeLines = QStringLiteral("Date?Dept.?Ref. No.?Amount?Code?Description?Qty.?Encoder?Room?");
const QString kChargeLineFormat = QStringLiteral("<|<|<|<|>|<|<|>|<|>");
const QString kAccountStatus =
    QStringLiteral("Patient Name?Adm. No.?HNO?Adm. Date?Adm. Time?Room?Doctor?Payment?Balance?Acct. No.?Room Rate?");
const QString kAccountStatusAlignment = QStringLiteral("<|<|>|>|>|>|>|<|>|>|>|>");
const QString kPatientQuery = QStringLiteral("Patient Name?Billed?Disc. Date?Acct. #?Adm. No.?");
const QString kCompanies = QStringLiteral("List of Companies");
const QString kCompanyHeads = QStringLiteral("Company Name?Acct. No.?");

std::vector<ListLayout> buildLayouts()
{
    // The order of headings has to follow the order of the fields in the search result: the grid
    // shows the first field in column 1, and a heading is matched to its data by position alone.
    std::vector<ListLayout> t;
    t.push_back(fit({1}, "List of Inpatients' Room Confinement", "Room?Patient Name?Acct No.?Adm. No.?Hosp. No.?Adm. Date?", 7,
                    {0, 1000, 4000, 1000, 1100, 1100, 2400}, "<|>|<|>|>|>", 7));
    // The run of blanks is inside one piece, so Date and Time share column 5, whose 2400 twips
    // serve both.
    t.push_back(many(fit({2}, "Discharge Notice",
                         "Name of Patient?Adm. No.?Sent By?Room?Date" + QString(21, QLatin1Char(' ')) + "Time?Proc. By?", 7,
                         {0, 4000, 1100, 2000, 1000, 2400, 1000}, "<|<|>|<|>|<|<", 7),
                     "List of Discharge Notices"));
    t.push_back(many(fit({3}, "Room Rate", "Room No.?Rate" + QString(20, QLatin1Char(' ')) + "?Class?Station?", 5,
                         {0, 1000, 1400, 600, 2500}, "<|>|>|^|<", 5, E::RoomRates),
                     "Room Rates"));
    // Nine columns, 0 to 8, count toward the width: 1300 + 1400 + 1000 + 1000 + 1200 + 700 + 700 +
    // 2500 = 9800, plus 310 gives 10110 twips. Dept., Item and Description lie to the right of
    // that and come into view by stepping the left column.
    t.push_back(many(fit({4}, "Charge Slip with Reference #",
                         "Ref. No.?Amount?Check #?Hosp. #?Adm. #?By?RBy?Date / Time?Dept.?Item?Description?", 12,
                         {0, 1300, 1400, 1000, 1000, 1200, 700, 700, 2500, 1000, 1000, 5000}, "<|>|>|>|>|>|<|<|>|<|<|<", 9,
                         E::ChargeSlips),
                     "Charge Slips with Reference #"));
    t.push_back(fit({5}, "Patient Query Results", kPatientQuery, 6, {0, 4000, 1400, 1400, 1000, 1000}, "<|<|>|>|>|>", 6));
    t.push_back(fit({7}, "List of Inpatients", kPatientQuery, 6, {0, 4000, 1400, 1400, 1000, 1000}, "<|<|>|>|>|>", 6));
    // The 6 replaces the 0 given to fit, and the width becomes 1400 + 800 + 1600 + 1400 + 600 +
    // 4000 = 9800 plus 360, or 10160 twips. Qty., Encoder and Room therefore start outside the
    // grid's visible part.
    t.push_back(summed(withFormat(fit({10, 610, 23000}, QString(), kChargeLines, 10,
                                      {0, 1400, 800, 1600, 1400, 600, 4000, 1000, 1000, 1000}, kChargeLineFormat, 0),
                                  kChargeLineFormat),
                       6));
    // The format alone carries the alignment here. Its six symbols equal the column count set
    // after it, so no alignment is dropped when the count is applied.
    t.push_back(withFormat(fit({11}, "History of Room Accomodation", "Date?Time?Old?New?Old Room Rate?", 6,
                               {0, 1500, 1000, 1000, 1000, 1400}, QString(), 6),
                           ">|>|>|>|>|>"));
    t.push_back(fit({15}, QString(), kAccountStatus, 12, {0, 4000, 1000, 1000, 1400, 1400, 1200, 2000, 1200, 1200, 1200, 1200},
                    kAccountStatusAlignment, 5));
    t.push_back(fit({16}, "Patient's Statement of Account Sorted By Date", kChargeLines, 10,
                    {0, 1200, 1000, 1000, 1500, 1000, 3400, 1000, 1000, 1000}, "<|<|<|<|>|<|<|>|<|>", 7));
    t.push_back(fit({19, 26}, "List of Patients", "Patient Name?Billed?Disc. Date?Acct. #?Adm. #?", 6,
                    {0, 4000, 1400, 1400, 1000, 1000}, "<|<|>|>|>|>", 6));
    t.push_back(fit({27000}, QString(), "Acct. Code?Account?Trans. Date?Ref. No.?Description?Amount?", 7,
                    {0, 1200, 3400, 1200, 1200, 3000, 1200}, "<|>|<|>|<|<|>", 7));
    // The columns are those of the larger company group that starts with 1001. The entries stay
    // apart because these codes also get bold, centred headings.
    t.push_back(fit({29, 30000, 32001, 32003, 32006}, kCompanies, kCompanyHeads, 3, {0, 4000, 1200}, "<|<|>", 3, E::CompanyHeads));
    t.push_back(withFormat(fit({69}, "List of Pending Requests", "Date?Ref. No.?Dept.?Item?Description?RBy?", 7,
                               {0, 1800, 1200, 1200, 1200, 4000, 1000}, QString(), 7),
                           "<|<|>|>|>|>|<"));
    // The headings are those of code 15, but the window is wider: columns 0 to 5 give 8800 + 360 =
    // 9160 twips, where code 15 counts columns 0 to 4 and gets 7400 + 310 = 7710.
    t.push_back(summed(fit({80}, "Patients Account Status Sorted by Account Balance", kAccountStatus, 12,
                           {0, 4000, 1000, 1000, 1400, 1400, 1200, 3000, 1200, 1200, 1200, 1200}, kAccountStatusAlignment, 0),
                       5));
    t.push_back(fit({100}, "List of Inpatients", "Patient Name?Billed?Disc. Date?Acct. #?Adm. No.?Adm. Date?", 7,
                    {0, 4000, 1200, 1200, 1000, 1000, 1200}, "<|<|>|>|>|>", 7));
    t.push_back(fit({101}, "List of Inpatients", kPatientQuery, 6, {0, 4000, 1200, 1200, 1000, 1000}, "<|<|>|>|>|>", 6));
    t.push_back(fit({1000}, "List of Zipcodes", "Province?Town?Zipcode?", 4, {0, 2000, 2000, 1200}, "<|<|<|>", 4));
    t.push_back(fit({1001, 7000, 7001, 7002, 14000, 14100, 20000, 20001, 20005}, kCompanies, kCompanyHeads, 3, {0, 4000, 1200},
                    "<|<|>", 3));
    t.push_back(fit({1100, 1101, 12000, 13000, 30400, 30500, 32004}, kCompanies, "Company?Code?", 3, {0, 4000, 1400}, "<|<|>", 3));
    // Town precedes Province here and follows it in the entry for 1000, so the two zipcode lists
    // cannot be merged without putting headings over the wrong data.
    t.push_back(fit({1102, 31001}, "List of Zipcodes", "Town?Province?Code?", 4, {0, 3000, 3000, 2000}, "<|<|<|>", 4));
    t.push_back(fit({1103, 31003}, "List of Nationalities", "Nationality?Code?", 3, {0, 4000, 1400}, "<|<|>", 3));
    t.push_back(fit({1104, 31004}, "List of Religions", "Religion?Code?", 3, {0, 4000, 1400}, "<|<|>", 3));
    t.push_back(fit({1105, 31002}, "List of Civil Statuses", "Civil Status?Code?", 3, {0, 4000, 1400}, "<|<|>", 3));
    t.push_back(fit({3000}, "List of Inpatients", "A?B?C?D?E?F?G?", 7, {0, 4000, 1200, 1200, 1200, 1200, 1200}, QString(), 7));
    t.push_back(fit({4000, 14200, 20002, 20003, 20004}, "List of Business Classes", "Name?Code?", 3, {0, 4000, 1000}, "<|<|<", 3));
    t.push_back(fit({4001}, "List of Zip Codes", "Town?Province?Zipcode?", 4, {0, 2000, 2000, 1200}, "<|<|<|>", 4));
    t.push_back(fit({6000, 7501}, "List of Admissions", "Name?Hosp. No.?Adm. Date? Disc. Date? Adm. Type? Adm. No?", 7,
                    {0, 4000, 1200, 1200, 1200, 1400, 1200}, "<|<|>|<|<|<|>", 7));
    t.push_back(fit({8000, 18000}, "List of Doctors", "Doctor?Code?", 3, {0, 4000, 1200}, "<|<|>", 3));
    t.push_back(fit({10000, 32005}, "List of Admissions", "Name?Hosp. No.?Adm. Date? Disc. Date? Adm. Type? Adm. No?Acct. No.?", 8,
                    {0, 4000, 1200, 1200, 1200, 1400, 1200, 1400}, "<|<|>|<|<|<|>|<", 8));
    t.push_back(fit({10500}, "List of Admission Receivables", "Name?Hosp.No.?Adm. No.?Company?Amount?", 6,
                    {0, 4200, 1200, 1200, 1200, 1400}, "<|<|>|>|>", 6));
    t.push_back(fit({13500}, "List of Invoiced Patients", "Name?Adm.No?Amount?O.R. #?", 5, {0, 4000, 1200, 1000, 1400}, "<|<|>|>|>", 5));
    t.push_back(fit({15000}, "List of Endorsement Numbers Issued", "Inv. Date?Inv. No.?Count?User?", 5, {0, 1200, 1600, 1000, 1400},
                    "<|>|>|>|>", 5));
    t.push_back(fit({21000}, "List of Patient's Confinement and Respective Balances", "Adm. Date?Disc. Date?Adm. No.?Account?Balance?", 6,
                    {0, 1200, 1200, 1200, 1400, 1600}, "<|>|>|>|>|>", 6));
    t.push_back(fit({22050}, "List of Revenue Centers", "Revenue Center?Code?", 3, {0, 4000, 1200}, "<|<|>", 3));
    t.push_back(fit({22100}, "List of Items", "Item Name?Code?", 3, {0, 4000, 1200}, "<|<|>", 3));
    {
        // One string serves as format and as alignment, so the two cannot drift apart; its eleven
        // symbols cover columns 0 to 10.
        const QString format = QStringLiteral("<|<|<|>|<|<|>|<|>|<|>");
        t.push_back(summed(withFormat(fit({23100}, QString(), "Date?Name?Adm.No.?Dept.?Description?Amount?Code?Qty.?Encoder?Room?", 11,
                                          {0, 1200, 3000, 1200, 800, 4000, 1200, 600, 1000, 1000, 1000}, format, 0),
                                      format),
                           6));
    }
    t.push_back(withFormat(fit({31000}, "Receivable Details", "Account?Trans. Date?Ref. No.?Description.?Amount?", 6,
                               {0, 2400, 1200, 1200, 3500, 1200}, QString(), 6),
                           "<|<|<|<|<|>"));
    t.push_back(fit({32000}, "List of Patients", "Last Name?First Name?Middle Name?Hosp. No.?", 5, {0, 2000, 2000, 2000, 1400},
                    "<|<|<|<|>", 5));
    return t;
}

} // namespace

int ListLayout::gridWidth() const
{
    if (summed) {
        // The last column is included, so the range ends one past it. The minimum keeps that end
        // inside `widths` if an entry names a column beyond the final one.
        const int last = std::min(widthColumns + 1, int(widths.size()));
        return std::accumulate(widths.begin(), widths.begin() + last, 0) + 360;
    }
    // The header row counts as a row, so the fit always leaves room for the scroll bar.
    return ModCompany::GridFitWidth(widths, widthColumns, 1, 0);
}

const std::vector<ListLayout>& listLayouts()
{
    // Built on the first call and kept until the program ends, so the pointers listLayout hands
    // out stay valid and callers must not delete them.
    static const std::vector<ListLayout> layouts = buildLayouts();
    return layouts;
}

const ListLayout* listLayout(int code)
{
    // Entries are tried in table order, so a code placed in two of them would get the earlier one.
    for (const ListLayout& l : listLayouts())
        if (std::find(l.codes.begin(), l.codes.end(), code) != l.codes.end())
            return &l;
    return nullptr;
}

ListPick listPick(int code)
{
    // A code without a case below keeps Kind::Nothing, and OK then leaves its window open.
    ListPick p;
    switch (code) {
    // The account number in column 2 goes back to the opener. Code 20005 shows the same columns
    // but returns column 1, the company name, so the column belongs to the code and not to the
    // layout.
    case 14000:
        p = {ListPick::Kind::ReturnValue, QStringLiteral("frmAgingOptions"), QStringLiteral("txtFirstCompany"), 2, {}, false};
        break;
    case 14200:
        p = {ListPick::Kind::ReturnValue, QStringLiteral("frmAgingOptions"), QStringLiteral("txtClassification"), 1, {}, false};
        break;
    case 20005:
        p = {ListPick::Kind::ReturnValue, QStringLiteral("frmMovementOptions"), QStringLiteral("txtFirstCompany"), 1, {}, false};
        break;
    case 900: p.kind = ListPick::Kind::StoreTwo; break;
    case 10: case 11: case 15: case 16: case 28: case 69: case 80: case 328: case 428: case 610: case 3000:
        p.kind = ListPick::Kind::Close;
        break;
    // This code and 20003 pick from the same layout of business classes. They differ in the report
    // file and in `summary`, which makes the window pass one more value to the report.
    case 20002:
        p.kind = ListPick::Kind::PrintSpecification;
        p.report = QStringLiteral("agingspecification.rpt");
        break;
    case 20003:
        p.kind = ListPick::Kind::PrintSpecification;
        p.report = QStringLiteral("agingspecification_summary.rpt");
        p.summary = true;
        break;
    default: break;
    }
    return p;
}

std::optional<int> columnStepLimit(int code)
{
    // The limit bounds the remembered column, and the grid is asked for one column more once it is
    // reached: with 4, code 10 can be scrolled as far as column 5.
    switch (code) {
    case 4: return 7;
    case 15: case 17: case 80: return 6;
    case 10: case 16: case 610: case 23000: case 23100: return 4;
    default: return std::nullopt;
    }
}

const ListOpener* listOpener(int code)
{
    static const QString companies =
        QStringLiteral("The company build file has no record. You may contact your local EDP for support.");
    // These are the same three codes that listPick answers with ReturnValue. A code needs both:
    // this table chooses the search that fills the list, listPick names the box that receives the
    // result. Static storage keeps the returned pointers valid.
    static const std::vector<ListOpener> openers = {
        {14000, ListOpener::Search::Accounts, false, companies},
        {14200, ListOpener::Search::BusinessClasses, false,
         QStringLiteral("The company business class build file has no record. Please contact your local EDP for support.")},
        {20005, ListOpener::Search::Accounts, true, companies},
    };
    for (const ListOpener& o : openers)
        if (o.code == code)
            return &o;
    return nullptr;
}

} // namespace dataaccess
