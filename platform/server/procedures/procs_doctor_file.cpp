// Procedures of the doctor master file: the doctor's record by code, by name and as the list,
// its registration and rewrite, its clinic-rental terms, the look-ups of specializations,
// categories and zip codes, and the accounting system's vendors a doctor is linked to.
#include "platform/db/currency.h"
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/server/procedures/office.h"
#include "platform/server/engine/registry.h"
#include "platform/server/engine/server.h"

namespace server {
namespace {

// What each of the 48 positional values of a registration fills, in order. A rewrite swaps the
// ninth and sixteenth (license and PMCC number), as the workstations send them.
enum class Kind { Text, Date, Money, Float };
struct DoctorColumn {
    const char* column;
    Kind kind;
};
constexpr DoctorColumn kDoctorColumns[48] = {
    {"DoctorID", Kind::Text},        {"commoncode", Kind::Text},      {"LastName", Kind::Text},
    {"FirstName", Kind::Text},       {"MiddleName", Kind::Text},      {"Sex", Kind::Text},
    {"doctoraddress", Kind::Text},   {"TelNo", Kind::Text},           {"PMCC", Kind::Text},
    {"TaxNumber", Kind::Text},       {"Status", Kind::Text},          {"Title", Kind::Text},
    {"Visiting", Kind::Text},        {"isForOpdCheckup", Kind::Text}, {"HouseCase", Kind::Text},
    {"License", Kind::Text},         {"BankAccount", Kind::Text},     {"SpecializationID", Kind::Text},
    {"SpecializationID2", Kind::Text}, {"SpecializationID3", Kind::Text}, {"DrClinic", Kind::Text},
    {"CategoryID", Kind::Text},      {"ClinicInfo", Kind::Text},      {"Birthday", Kind::Date},
    {"EmailAdd", Kind::Text},        {"PhilHealthNum", Kind::Text},   {"PMANum", Kind::Text},
    {"TinNum", Kind::Text},          {"CellNum", Kind::Text},         {"schedday1", Kind::Text},
    {"schedday2", Kind::Text},       {"schedday3", Kind::Text},       {"schedday4", Kind::Text},
    {"schedday5", Kind::Text},       {"schedday6", Kind::Text},       {"schedday7", Kind::Text},
    {"WithholdingTax", Kind::Float}, {"CardCode", Kind::Text},        {"DoctorInfo", Kind::Text},
    {"GrossRental", Kind::Money},    {"LightBill", Kind::Money},      {"TelBill", Kind::Money},
    {"WaterBill", Kind::Money},      {"Cable", Kind::Money},          {"RoomId", Kind::Text},
    {"RentalWTax", Kind::Float},     {"ElectricRate", Kind::Money},   {"RentalVAT", Kind::Float},
};
constexpr size_t kPmccSlot = 8, kLicenseSlot = 15, kBankAccountSlot = 16;

std::vector<ProcParam> doctorParams()
{
    std::vector<ProcParam> params;
    for (const auto& c : kDoctorColumns)
        params.push_back({QLatin1Char('@') + QLatin1String(c.column), db::Value(QString()), false});
    return params;
}

db::Value doctorValue(const ProcCall& call, size_t slot, Kind kind, const char* proc)
{
    switch (kind) {
    case Kind::Date: return dateArgument(call, slot, proc);
    case Kind::Money: return numberArgument(call, slot, proc, true);
    case Kind::Float: return numberArgument(call, slot, proc, false);
    case Kind::Text: break;
    }
    return db::Value(call.text(slot));
}

// The clinic-rental terms a doctor can hold: no amount below zero or beyond the centavo, and the
// withholding and the VAT kept in per cent, from 0 to 100; the rentals charge from them every month.
struct RentalTermBound {
    const char* column;
    const char* caption;
    bool percent;
};
constexpr RentalTermBound kRentalTermBounds[] = {
    {"GrossRental", "gross rental", false}, {"LightBill", "light bill", false},   {"TelBill", "telephone bill", false},
    {"WaterBill", "water bill", false},     {"Cable", "cable bill", false},        {"ElectricRate", "electric rate", false},
    {"RentalWTax", "rental withholding tax", true}, {"RentalVAT", "rental VAT", true},
};

void refuseRentalTermOutOfBounds(const char* proc, const char* column, const db::Value& value)
{
    for (const RentalTermBound& b : kRentalTermBounds) {
        if (qstrcmp(b.column, column) != 0 || value.isNull())
            continue;
        const double v = value.toDouble();
        if (v < 0)
            throw db::Error(QStringLiteral("%1: the %2 cannot be negative (%3).").arg(QLatin1String(proc), QLatin1String(b.caption), value.text()));
        if (b.percent && v > 100)
            throw db::Error(QStringLiteral("%1: the %2 is a percentage from 0 to 100, not %3.")
                                .arg(QLatin1String(proc), QLatin1String(b.caption), value.text()));
        // The rentals charge these amounts as they stand: a third decimal would be charged as
        // a figure no receipt pays to the centavo.
        if (!b.percent && value.toCurrency() != value.toCurrency().roundedToCents())
            throw db::Error(QStringLiteral("%1: the %2 is kept in centavos, not %3.")
                                .arg(QLatin1String(proc), QLatin1String(b.caption), value.toCurrency().plain()));
    }
}

bool doctorExists(ProcContext& ctx, const QString& code)
{
    return !ctx.scalar(QStringLiteral("Select DoctorID From Build_File..tbCoDoctor Where DoctorID = ?"), {code}).isNull();
}

// build_file..sp_Bui_Insert_Doctor: a new doctor; a code already in use is refused, since the
// code is the key every fee and rental of the doctor is kept under.
void insertDoctor(ProcCall& call)
{
    static constexpr const char* kProc = "sp_Bui_Insert_Doctor";
    const QString code = call.trimmed(0);
    if (code.isEmpty())
        throw db::Error(QStringLiteral("%1: the doctor's code is missing.").arg(QLatin1String(kProc)));
    if (doctorExists(call.ctx, code))
        throw db::Error(QStringLiteral("%1: there is already a doctor with the code '%2'.").arg(QLatin1String(kProc), code));
    QStringList columns, marks;
    std::vector<db::Value> binds;
    for (size_t i = 0; i < 48; ++i) {
        columns << QLatin1String(kDoctorColumns[i].column);
        marks << QStringLiteral("?");
        binds.push_back(i == 0 ? db::Value(code) : doctorValue(call, i, kDoctorColumns[i].kind, kProc));
        refuseRentalTermOutOfBounds(kProc, kDoctorColumns[i].column, binds.back());
    }
    call.ctx.exec(QStringLiteral("Insert into Build_File..tbCoDoctor (%1) values (%2)").arg(columns.join(u", "), marks.join(u", ")),
                  binds);
}

// build_file..sp_Bui_Update_Doctor_Details: rewrites the doctor's record; the license comes
// ninth and the PMCC number sixteenth.
void updateDoctor(ProcCall& call)
{
    static constexpr const char* kProc = "sp_Bui_Update_Doctor_Details";
    const QString code = call.trimmed(0);
    if (!doctorExists(call.ctx, code))
        throw db::Error(QStringLiteral("%1: there is no doctor with the code '%2'.").arg(QLatin1String(kProc), code));
    // The bank's remittance record holds 16 characters of account; a longer one would be cut there.
    if (call.trimmed(kBankAccountSlot).size() > 16)
        throw db::Error(QStringLiteral("%1: the bank account \"%2\" of doctor %3 is longer than the bank's 16 characters.")
                            .arg(QLatin1String(kProc), call.trimmed(kBankAccountSlot), code));
    QStringList sets;
    std::vector<db::Value> binds;
    for (size_t i = 1; i < 48; ++i) {
        const size_t column = i == kPmccSlot ? kLicenseSlot : i == kLicenseSlot ? kPmccSlot : i;
        sets << QStringLiteral("%1 = ?").arg(QLatin1String(kDoctorColumns[column].column));
        binds.push_back(doctorValue(call, i, kDoctorColumns[column].kind, kProc));
        refuseRentalTermOutOfBounds(kProc, kDoctorColumns[column].column, binds.back());
    }
    binds.push_back(db::Value(code));
    call.ctx.exec(QStringLiteral("Update Build_File..tbCoDoctor Set %1 Where DoctorID = ?").arg(sets.join(u", ")), binds);
}

const char* const kDoctorRecord =
    "Select d.*, s1.Specialization as Specialization, s2.Specialization as Specialization2, "
    "s3.Specialization as Specialization3, c.Category as Category From Build_File..tbCoDoctor d "
    "Left Join Build_File..tbCoSpecialization s1 On s1.SpecializationID = d.SpecializationID "
    "Left Join Build_File..tbCoSpecialization s2 On s2.SpecializationID = d.SpecializationID2 "
    "Left Join Build_File..tbCoSpecialization s3 On s3.SpecializationID = d.SpecializationID3 "
    "Left Join Build_File..tbCoDocCategory c On c.CategoryID = d.CategoryID ";

// build_file..sp_Bui_Search_Doctor @Code (or last name), @FirstName, @MiddleName, @Mode:
// '1' the record of one code, '2' the records of one full name, '3' the list of every doctor
// (name, code, license, tax number) in name order.
void searchDoctor(ProcCall& call)
{
    const QString mode = call.trimmed(3);
    if (mode == QLatin1String("1")) {
        call.results.push_back(call.ctx.query(QLatin1String(kDoctorRecord) + QStringLiteral("Where d.DoctorID = ?"),
                                              {call.trimmed(0)}));
    } else if (mode == QLatin1String("2")) {
        call.results.push_back(call.ctx.query(
            QLatin1String(kDoctorRecord) +
                QStringLiteral("Where Upper(LTrim(RTrim(IsNull(d.LastName, '')))) = ? And "
                               "Upper(LTrim(RTrim(IsNull(d.FirstName, '')))) = ? And "
                               "Upper(LTrim(RTrim(IsNull(d.MiddleName, '')))) = ?"),
            {call.trimmed(0).toUpper(), call.trimmed(1).toUpper(), call.trimmed(2).toUpper()}));
    } else if (mode == QLatin1String("3")) {
        call.results.push_back(call.ctx.query(QStringLiteral(
            "Select IsNull(LastName, '') + ', ' + IsNull(FirstName, '') + ' ' + IsNull(MiddleName, '') as Doctor, "
            "DoctorID, License, TaxNumber From Build_File..tbCoDoctor "
            "Order By IsNull(LastName, ''), IsNull(FirstName, ''), IsNull(MiddleName, ''), DoctorID")));
    } else {
        throw db::Error(QStringLiteral("sp_Bui_Search_Doctor: '%1' is not a mode (1, 2 or 3).").arg(mode));
    }
}

// Billing..VELK_Update_Doctor @DoctorID, @GrossRental, @LightBill, @TelBill, @WaterBill, @Cable,
// @RoomId, @RentalWTax, @ElectricRate, @RentalVAT: the doctor's clinic-rental terms. A code that
// names no doctor is refused, so that terms typed for nobody are not reported as kept; so are
// terms out of bounds.
void updateRentalTerms(ProcCall& call)
{
    static constexpr const char* kProc = "VELK_Update_Doctor";
    const QString code = call.trimmed(0);
    if (!doctorExists(call.ctx, code))
        throw db::Error(QStringLiteral("%1: there is no doctor with the code '%2'.").arg(QLatin1String(kProc), code));
    const std::vector<db::Value> terms = {numberArgument(call, 1, kProc, true), numberArgument(call, 2, kProc, true),
                                          numberArgument(call, 3, kProc, true), numberArgument(call, 4, kProc, true),
                                          numberArgument(call, 5, kProc, true), db::Value(call.trimmed(6)),
                                          numberArgument(call, 7, kProc, false), numberArgument(call, 8, kProc, true),
                                          numberArgument(call, 9, kProc, false), db::Value(code)};
    const char* const columns[] = {"GrossRental", "LightBill", "TelBill", "WaterBill", "Cable", "RoomId", "RentalWTax", "ElectricRate", "RentalVAT"};
    for (size_t i = 0; i < std::size(columns); ++i)
        refuseRentalTermOutOfBounds(kProc, columns[i], terms[i]);
    call.ctx.exec(QStringLiteral("Update Build_File..tbCoDoctor Set GrossRental = ?, LightBill = ?, TelBill = ?, WaterBill = ?, "
                                 "Cable = ?, RoomId = ?, RentalWTax = ?, ElectricRate = ?, RentalVAT = ? Where DoctorID = ?"),
                  terms);
}

// Help_SearchSpecialization / Help_SearchDoctorsCategory @Mode, @Code: '1' the code given,
// '2' the names beginning with the text (every one for an empty text); code, then Description.
void searchSpecialization(ProcCall& call)
{
    const QString text = call.trimmed(1);
    if (call.trimmed(0) == QLatin1String("1"))
        call.results.push_back(call.ctx.query(QStringLiteral("Select SpecializationID as code, Specialization as Description "
                                                             "From Build_File..tbCoSpecialization Where SpecializationID = ?"),
                                              {text}));
    else
        call.results.push_back(call.ctx.query(
            QStringLiteral("Select SpecializationID as code, Specialization as Description From Build_File..tbCoSpecialization "
                           "Where (? = '' Or Specialization Like ? + '%') Order By Specialization, SpecializationID"),
            {text, text}));
}

void searchDoctorsCategory(ProcCall& call)
{
    const QString text = call.trimmed(1);
    if (call.trimmed(0) == QLatin1String("1"))
        call.results.push_back(call.ctx.query(
            QStringLiteral("Select CategoryID as code, Category as Description From Build_File..tbCoDocCategory Where CategoryID = ?"),
            {text}));
    else
        call.results.push_back(call.ctx.query(
            QStringLiteral("Select CategoryID as code, Category as Description From Build_File..tbCoDocCategory "
                           "Where (? = '' Or Category Like ? + '%') Order By Category, CategoryID"),
            {text, text}));
}

// build_file..sp_Bui_Search_Zipcode @Town, @Province, @Type: '1' the zip codes whose town and
// province begin with the texts given (every one for empty texts), by town; any other type the
// zip code given in the first argument. ZipCode, Town, Province.
void searchZipCodes(ProcCall& call)
{
    if (call.trimmed(2) == QLatin1String("1"))
        call.results.push_back(call.ctx.query(
            QStringLiteral("Select ZipCode, Town, Province From Build_File..tbcoAddress "
                           "Where IsNull(Town, '') Like ? + '%' And IsNull(Province, '') Like ? + '%' Order By Town, ZipCode"),
            {call.trimmed(0).toUpper(), call.trimmed(1).toUpper()}));
    else
        call.results.push_back(call.ctx.query(
            QStringLiteral("Select ZipCode, Town, Province From Build_File..tbcoAddress Where ZipCode = ?"), {call.trimmed(0)}));
}

// ACCOUNTING..sp_Search_Vend @Mode, @Criteria, @Class: the vendors of a code or the beginning of
// a name, within the class when one is given. Mode '1' the whole rows (the exact code first,
// then by name), '2' their number as RecCount, '0' the pick list (name first, code second;
// every vendor for an empty text).
void searchVendors(ProcCall& call)
{
    const QString mode = call.trimmed(0);
    const QString text = call.trimmed(1);
    const QString klass = call.trimmed(2);
    if (mode == QLatin1String("1"))
        call.results.push_back(call.ctx.query(
            QStringLiteral("Select VendorID, Company, Addr1, Addr2, Phone, VAT, City, PROV, ZIP, TIN, Contact, Acct, Fax, Class, "
                           "WTax, LastName, FirstName, MiddleName, Active, APType, APTerm, WTXRate, VATRate, INRate "
                           "From Accounting..VEND Where (? = '' Or Class = ?) And "
                           "(VendorID = ? Or Company Like ? + '%' Or LastName Like ? + '%') "
                           "Order By Case When VendorID = ? Then 0 Else 1 End, Company, VendorID"),
            {klass, klass, text, text, text, text}));
    else if (mode == QLatin1String("2"))
        call.results.push_back(call.ctx.query(
            QStringLiteral("Select Count(*) as RecCount From Accounting..VEND Where (? = '' Or Class = ?) And "
                           "(VendorID = ? Or Company Like ? + '%' Or LastName Like ? + '%')"),
            {klass, klass, text, text, text}));
    else if (mode == QLatin1String("0"))
        call.results.push_back(call.ctx.query(
            QStringLiteral("Select Company as Vendor, VendorID as Code, Class, Addr1 as Address, TIN From Accounting..VEND "
                           "Where (? = '' Or Class = ?) And (? = '' Or VendorID = ? Or Company Like ? + '%' Or LastName Like ? + '%') "
                           "Order By Company, VendorID"),
            {klass, klass, text, text, text, text}));
    else
        throw db::Error(QStringLiteral("sp_Search_Vend: '%1' is not a mode (0, 1 or 2).").arg(mode));
}

} // namespace

void registerDoctorFileProcedures(Registry& r)
{
    const QString buildFile = QStringLiteral("Build_File");
    r.addProcedure(buildFile, QStringLiteral("sp_Bui_Search_Doctor"),
                   textParams({"@Code", "@FirstName", "@MiddleName", "@Mode"}), searchDoctor);
    r.addProcedure(buildFile, QStringLiteral("sp_Bui_Insert_Doctor"), doctorParams(), insertDoctor);
    auto updateParams = doctorParams();
    std::swap(updateParams[kPmccSlot], updateParams[kLicenseSlot]);
    r.addProcedure(buildFile, QStringLiteral("sp_Bui_Update_Doctor_Details"), updateParams, updateDoctor);
    r.addProcedure(QStringLiteral("Billing"), QStringLiteral("VELK_Update_Doctor"),
                   textParams({"@DoctorID", "@GrossRental", "@LightBill", "@TelBill", "@WaterBill", "@Cable", "@RoomId",
                               "@RentalWTax", "@ElectricRate", "@RentalVAT"}),
                   updateRentalTerms);
    r.addProcedure(buildFile, QStringLiteral("Help_SearchSpecialization"), textParams({"@Mode", "@Code"}), searchSpecialization);
    r.addProcedure(QStringLiteral("Accounting"), QStringLiteral("sp_Search_Vend"), textParams({"@Mode", "@Criteria", "@Class"}),
                   searchVendors);
    r.addProcedure(buildFile, QStringLiteral("Help_SearchDoctorsCategory"), textParams({"@Mode", "@Code"}), searchDoctorsCategory);
    r.addProcedure(buildFile, QStringLiteral("sp_Bui_Search_Zipcode"), textParams({"@Town", "@Province", "@Type"}), searchZipCodes);
}

} // namespace server
