// Procedures of the statements of account: the ten footer lines of an admission or visit with
// their writers, the admission or visit consolidated with another, the split of an account
// among companies, the departments, the RUV computations and the statement viewing list.
#include "platform/db/company_paid.h"
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/server/procedures/balances.h"
#include "platform/server/procedures/fee_split.h"
#include "platform/server/procedures/office.h"
#include "platform/server/engine/registry.h"
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <tuple>

namespace server {
namespace {

constexpr int kFooterLines = 10;

// Billing..sp_VELK_LoadSOAFooter @IDNum: one row, Footer1 to Footer10 and the writers' names
// UserName1 to UserName10 (empty for a line never written); no row when the admission or
// visit has no footer line at all.
void loadSOAFooter(ProcCall& call)
{
    QStringList columns;
    for (int n = 1; n <= kFooterLines; ++n)
        columns << QStringLiteral("Footer%1").arg(n);
    for (int n = 1; n <= kFooterLines; ++n)
        columns << QStringLiteral("UserName%1").arg(n);
    const db::Recordset lines = call.ctx.query(
        QStringLiteral("Select F.LineNum, F.FooterText, "
                       "CASE WHEN U.EmployeeID IS NULL THEN isnull(F.UserID, '') "
                       "ELSE isnull(U.FirstName, '') + ' ' + isnull(U.LastName, '') END "
                       "From Billing..tbVelkSOAFooter F "
                       "Left Join Password..tbPasswordMain U On U.EmployeeID = F.UserID "
                       "Where F.IDNum = ? Order By F.LineNum"),
        {call.trimmed(0)});
    if (lines.rows().empty()) {
        call.results.push_back(db::Recordset(columns, {}));
        return;
    }
    std::vector<db::Value> row(2 * kFooterLines, db::Value(QString()));
    for (const auto& line : lines.rows()) {
        const int n = line[0].toInt();
        if (n < 1 || n > kFooterLines)
            continue;
        row[n - 1] = line[1].isNull() ? db::Value(QString()) : line[1];
        row[kFooterLines + n - 1] = line[2];
    }
    call.results.push_back(db::Recordset(columns, {row}));
}

// Billing..sp_VELK_UpdateFooterNew @IDNum, @Text, @UserID, @LineNo: writes one footer line
// (adds it, or replaces its text, writer and time). A line number other than 1 to 10, or no
// admission number, is refused: a line stored under another number would never print.
void updateFooterNew(ProcCall& call)
{
    const QString idnum = call.trimmed(0);
    const QString lineText = call.trimmed(3);
    bool ok = false;
    const int n = lineText.toInt(&ok);
    if (!ok || n < 1 || n > kFooterLines)
        throw db::Error(QStringLiteral("sp_VELK_UpdateFooterNew: footer line '%1' is not a line from 1 to 10.").arg(lineText));
    if (idnum.isEmpty())
        throw db::Error(QStringLiteral("sp_VELK_UpdateFooterNew: no admission number."));
    const std::vector<db::Value> values{call.text(1), call.trimmed(2), call.ctx.now(), idnum, n};
    if (call.ctx.exec(QStringLiteral("Update Billing..tbVelkSOAFooter Set FooterText = ?, UserID = ?, UpdatedAt = ? "
                                     "Where IDNum = ? and LineNum = ?"),
                      values)
        == 0)
        call.ctx.exec(QStringLiteral("Insert into Billing..tbVelkSOAFooter (FooterText, UserID, UpdatedAt, IDNum, LineNum) "
                                     "values (?, ?, ?, ?, ?)"),
                      values);
}

// Billing..sp_Billing_Search_OPDIdNum @IDNum, @Kind: the encounter consolidated with this one,
// as OPDIdnum. Kind 1: the out-patient visit consolidated into the admission; kind 2: the
// admission the visit was consolidated into. No row when there is none.
void searchOPDIdNum(ProcCall& call)
{
    const QString idnum = call.trimmed(0);
    const QString kind = call.trimmed(1);
    if (kind == QLatin1String("1")) {
        call.results.push_back(call.ctx.query(
            QStringLiteral("Select OPDIdnum From Patient_Data..tbPatient Where IDNum = ? and isnull(OPDIdnum, '') <> ''"),
            {idnum}));
    } else if (kind == QLatin1String("2")) {
        call.results.push_back(call.ctx.query(
            QStringLiteral("Select top 1 IDNum as OPDIdnum From Patient_Data..tbPatient Where OPDIdnum = ? Order By IDNum"),
            {idnum}));
    } else {
        throw db::Error(QStringLiteral("sp_Billing_Search_OPDIdNum: kind '%1' is neither 1 nor 2.").arg(kind));
    }
}

// ---- Departments, RUV computations, the viewing list ------------------------------------------

// Billing..sp_VELK_SearchDepartment @Mode, @Text.
// Mode '0': the department whose code is exactly the text: `code`, `Description`.
// Mode '1': every department whose description starts with the text or whose code equals it:
// description, code and its group, in that order (the list reads them by position). The text
// is compared as typed, without wildcards: "%" and "_" are plain characters, and an apostrophe
// arrives doubled by the caller's quoting.
void searchDepartment(ProcCall& call)
{
    const QString mode = call.trimmed(0);
    const QString text = call.text(1);
    if (mode == QLatin1String("0")) {
        call.results.push_back(call.ctx.query(
            QStringLiteral("Select Code as code, Description From Billing..tbVelkDepartment Where Code = ?"), {text.trimmed()}));
    } else if (mode == QLatin1String("1")) {
        const QString t = text.trimmed().toUpper();
        call.results.push_back(call.ctx.query(
            QStringLiteral("Select Description, Code, isnull(DeptGroup, '') as DeptGroup From Billing..tbVelkDepartment "
                           "Where upper(substring(Description, 1, ?)) = ? or upper(Code) = ? Order By Description, Code"),
            {int(t.size()), t, t}));
    } else {
        throw db::Error(QStringLiteral("sp_VELK_SearchDepartment: mode '%1' is neither 0 nor 1.").arg(mode));
    }
}

// What a procedure's relative value units come to at a conversion factor: a printed figure, so
// rounded once, straight to the centavo, halves away from zero. The units are a quantity, read
// to four decimals as every quantity of the program.
db::Currency ruvAmount(db::Currency factor, double units)
{
    return factor.timesToCents(db::Value(units).toCurrency(), db::Currency::fromWhole(1), db::Currency::Halves::AwayFromZero);
}

// Billing..spBilling_ComputeRUV_Footer @IDNum: one row per RUV-rated procedure of the admission
// or visit, in the order they were recorded: `Footer` "units x factor = amount" (worked out now,
// never stored), `RUVDescription` the procedure done, then the doctor, the units, the factor and
// the amount for whoever wants them apart.
void computeRUVFooter(ProcCall& call)
{
    const db::Recordset rows = call.ctx.query(
        QStringLiteral("Select R.ProcedureDone, R.Units, R.ConversionFactor, "
                       "isnull(D.LastName + ', ' + D.FirstName, isnull(R.DoctorID, '')) "
                       "From Billing..tbVelkRUVProcedure R "
                       "Left Join Build_File..tbCoDoctor D On D.DoctorID = R.DoctorID "
                       "Where R.IDNum = ? Order By R.RUVID"),
        {call.trimmed(0)});
    std::vector<std::vector<db::Value>> out;
    out.reserve(rows.rows().size());
    for (const auto& r : rows.rows()) {
        const double units = r[1].isNull() ? 0.0 : r[1].toDouble();
        const db::Currency factor = storedMoney(r[2]);
        const db::Currency amount = ruvAmount(factor, units);
        const QString footer = QString::number(units, 'g', 10) + QStringLiteral(" x ") + factor.grouped() + QStringLiteral(" = ")
                               + amount.grouped();
        out.push_back({footer, r[0], r[3], units, r[2], amount});
    }
    call.results.push_back(db::Recordset(
        {"Footer", "RUVDescription", "Doctor", "Units", "ConversionFactor", "Amount"}, std::move(out)));
}

// Billing..sp_VELK_RepStatementOfAccountViewing @IDNum, @SortType: the statement lines of an
// admission or visit with a running balance that ends at the account's balance. SortType "D"
// orders them by date, "C" by charge slip, "R" by department, anything else by posting.
void repStatementOfAccountViewing(ProcCall& call)
{
    const QString sort = call.trimmed(1).toUpper();
    QString order = QStringLiteral("LineID");
    if (sort == QLatin1String("D"))
        order = QStringLiteral("TransDate, LineID");
    else if (sort == QLatin1String("C"))
        order = QStringLiteral("RefNum, TransDate, LineID");
    else if (sort == QLatin1String("R"))
        order = QStringLiteral("Department, TransDate, LineID");
    const db::Recordset rows = call.ctx.query(
        QStringLiteral("Select TransDate, RefNum, RevenueID, Department, ItemID, Description, Quantity, SignedAmount "
                       "From Billing..vwVelkStatementLines Where IDNum = ? Order By ")
            + order,
        {call.trimmed(0)});
    std::vector<std::vector<db::Value>> out;
    out.reserve(rows.rows().size());
    db::Currency balance;
    for (const auto& r : rows.rows()) {
        const db::Currency amount = storedMoney(r[7]);
        balance += amount;
        out.push_back({r[0], r[1], r[2], r[3], r[4], r[5], r[6], amount.isPositive() ? amount : db::Currency(),
                       amount.isNegative() ? -amount : db::Currency(), balance});
    }
    call.results.push_back(db::Recordset({"TransDate", "RefNum", "Code", "Department", "ItemID", "Description", "Quantity",
                                          "Debit", "Credit", "Balance"},
                                         std::move(out)));
}

// Splits a text into printed lines of at most `width` characters: at its own line breaks
// first, then between words; a word longer than a line is cut. Blanks that open a paragraph
// are kept (the indent); an empty text gives no line. Each character is looked at a bounded
// number of times, so a text of megabytes wraps in a moment; `tick` is called now and then.
std::vector<QString> wrappedLines(const QString& text, int width, const std::function<void()>& tick)
{
    std::vector<QString> lines;
    if (width < 1)
        width = 1;
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList paragraphs = t.split(QLatin1Char('\n'));
    while (!paragraphs.isEmpty() && paragraphs.back().trimmed().isEmpty())
        paragraphs.removeLast();
    auto add = [&](const QString& line) {
        lines.push_back(line);
        if (lines.size() % 4096 == 0)
            tick();
    };
    for (const QString& paragraph : paragraphs) {
        int indent = 0;
        while (indent < paragraph.size() && paragraph[indent] == QLatin1Char(' '))
            ++indent;
        QString line(qMin(indent, width - 1 > 0 ? width - 1 : 0), QLatin1Char(' '));
        bool wordOnLine = false;
        for (QStringView word : QStringView(paragraph).mid(indent).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // what is left of the word is word.mid(at): a cut moves `at`, never copies the rest
            qsizetype at = 0;
            while (at < word.size()) {
                const qsizetype left = word.size() - at;
                const int room = width - int(line.size()) - (wordOnLine ? 1 : 0);
                if (left <= room) {
                    if (wordOnLine)
                        line += QLatin1Char(' ');
                    line += word.mid(at);
                    wordOnLine = true;
                    at = word.size();
                } else if (wordOnLine || !line.trimmed().isEmpty()) {
                    add(line);
                    line.clear();
                    wordOnLine = false;
                } else {
                    const int cut = qMax(1, room);
                    add(line + word.mid(at, cut).toString());
                    at += cut;
                    line.clear();
                }
            }
        }
        if (!line.trimmed().isEmpty() || (!wordOnLine && paragraph.trimmed().isEmpty()))
            add(line);
    }
    return lines;
}

int widthArgument(const ProcCall& call, size_t i)
{
    bool ok = false;
    const int width = call.trimmed(i).toInt(&ok);
    return ok && width > 0 ? width : 90;
}

// Billing..sp_VELK_CertificationText @PatientName, @Address, @AdmDate, @DcrDate, @Sex, @Closing,
// @Width: the text of a certificate of confinement as printed lines (`Part`, `LineNo`,
// `LineText`), so that a report prints texts of any length whole: part 1 the certifying
// paragraph ("he" or "she" by the patient's sex), part 2 the closing sentence as typed.
void certificationText(ProcCall& call)
{
    const bool male = call.trimmed(4).toUpper() == QLatin1String("M");
    const QString dcr = call.trimmed(3);
    QString text = QString(9, QLatin1Char(' ')) + QStringLiteral("This is to certify that ") + call.trimmed(0) + QStringLiteral(", of ")
                   + call.trimmed(1) + QStringLiteral(", was confined in this hospital from ") + call.trimmed(2);
    text += dcr.isEmpty() ? QStringLiteral(" and is still confined as of this date.")
                          : QStringLiteral(" to ") + dcr + QLatin1Char('.');
    text += QStringLiteral(" During the confinement ") + (male ? QStringLiteral("he") : QStringLiteral("she"))
            + QStringLiteral(" incurred the hospital bill and the medical fees shown below.");
    const int width = widthArgument(call, 6);
    std::vector<std::vector<db::Value>> out;
    for (int part : {1, 2}) {
        int n = 0;
        for (const QString& line : wrappedLines(part == 1 ? text : call.text(5), width, [&] { call.ctx.checkTime(); }))
            out.push_back({part, ++n, line});
    }
    call.results.push_back(db::Recordset({"Part", "LineNo", "LineText"}, std::move(out)));
}

} // namespace

// ---- The summarized and multiple-company statements: the statement rows prepared per
// admission and user, the PHIC member data and the second HMO.
namespace {

void requireEncounter(ProcContext& ctx, const QString& idnum, const char* procedure)
{
    const bool found = !idnum.isEmpty()
                       && !ctx.scalar(isAdmissionNumber(idnum)
                                          ? QStringLiteral("Select IDNum From Patient_Data..tbPatient Where IDNum = ?")
                                          : QStringLiteral("Select IDNum From Patient_Data..tbOutPatient Where IDNum = ?"),
                                      {idnum})
                               .isNull();
    if (!found)
        throw db::Error(QStringLiteral("%1: '%2' is no admission or visit.").arg(QLatin1String(procedure), idnum));
}

// One row of a summarized statement: a department (or doctor, or credit) of one bill part.
struct SummaryRow {
    QString section, medicareType, groupKey, department;
    db::Currency charges, discount, phic, hmo, hmo2, payment;
};

int sectionOrder(const QString& section)
{
    static const QString order = QStringLiteral("HKFY");
    const int i = order.indexOf(section);
    return i < 0 ? 9 : i + 1;
}

QString sectionName(const QString& section)
{
    if (section == QLatin1String("H"))
        return QStringLiteral("HOSPITAL BILL");
    if (section == QLatin1String("K"))
        return QStringLiteral("PACKAGE");
    if (section == QLatin1String("F"))
        return QStringLiteral("PROFESSIONAL FEES");
    return QStringLiteral("PAYMENTS AND OTHER CREDITS");
}

// Prepares the statement rows of an admission or visit for one user, replacing that user's
// earlier rows of it: the lines summed by bill part, department (doctor) and PHIC group, the
// HMO shares the bill breakdown saved beside them, and a discount's split by revenue code
// moved from the discount's own row to the departments it went to. The procedure runs in one
// transaction, so a refused call leaves the earlier rows as they were.
void prepareStatementRows(ProcCall& call, const char* procedure, const QString& prepared, bool withHMO, bool alwaysComplete)
{
    ProcContext& ctx = call.ctx;
    const QString idnum = call.trimmed(0);
    const QString complete = alwaysComplete ? QStringLiteral("Y") : call.trimmed(2).toUpper();
    const QString user = call.trimmed(3);
    const bool packageApart = call.trimmed(4).toUpper() == QLatin1String("Y");
    if (complete != QLatin1String("Y") && complete != QLatin1String("N"))
        throw db::Error(QStringLiteral("%1: the complete mark '%2' is neither Y nor N.").arg(QLatin1String(procedure), call.trimmed(2)));
    if (user.isEmpty())
        throw db::Error(QStringLiteral("%1: no user to prepare the statement for.").arg(QLatin1String(procedure)));
    requireEncounter(ctx, idnum, procedure);

    const db::Recordset lines = ctx.query(
        QStringLiteral("Select Section, MedicareType, GroupKey, Department, Kind, IsPackage, sum(Amount) as Amount "
                       "From Billing..vwVelkSummaryLines Where IDNum = ? and (? = 'Y' or InConfinement = 1) "
                       "Group By Section, MedicareType, GroupKey, Department, Kind, IsPackage"),
        {idnum, complete});
    std::vector<SummaryRow> rows;
    auto rowOf = [&rows](const QString& section, const QString& medicare, const QString& key, const QString& department) -> SummaryRow& {
        for (SummaryRow& r : rows)
            if (r.section == section && r.groupKey == key && r.department == department && r.medicareType == medicare)
                return r;
        rows.push_back({section, medicare, key, department});
        return rows.back();
    };
    for (const auto& l : lines.rows()) {
        QString section = l[0].text().trimmed();
        if (packageApart && l[5].toInt() == 1 && section != QLatin1String("Y"))
            section = QStringLiteral("K");
        SummaryRow& r = rowOf(section, l[1].text(), l[2].text().trimmed(), l[3].text());
        const db::Currency amount = storedMoney(l[6]);
        const QString kind = l[4].text().trimmed();
        if (kind == QLatin1String("C"))
            r.charges += amount;
        else if (kind == QLatin1String("D"))
            r.discount += amount;
        else if (kind == QLatin1String("M"))
            r.phic += amount;
        else
            r.payment += amount;
    }
    // A discount split by revenue code: each code's part moves to that department's row.
    const db::Recordset details = ctx.query(
        QStringLiteral("Select RevenueID, DiscountCode, sum(Discount) From Billing..tbVelkDiscountDetails "
                       "Where IDNum = ? Group By RevenueID, DiscountCode"),
        {idnum});
    for (const auto& d : details.rows()) {
        const QString code = d[0].text().trimmed(), type = d[1].text().trimmed();
        const db::Currency amount = storedMoney(d[2]);
        SummaryRow* from = nullptr;
        SummaryRow* to = nullptr;
        for (SummaryRow& r : rows) {
            if (!from && r.groupKey == type && r.discount >= amount && r.section != QLatin1String("Y"))
                from = &r;
            if (!to && r.groupKey == code && r.section == QLatin1String("H") && r.charges.isPositive())
                to = &r;
        }
        if (from && to && from != to) {
            from->discount -= amount;
            to->discount += amount;
        }
    }
    if (withHMO) {
        const db::Recordset shares = ctx.query(
            QStringLiteral("Select DrCr, RevenueID, ItemID, sum(isnull(Amount, 0)), sum(isnull(SecondaryAmount, 0)) "
                           "From Billing..tbBillHMOCharges Where IDNum = ? Group By DrCr, RevenueID, ItemID"),
            {idnum});
        for (const auto& s : shares.rows()) {
            const bool fee = s[0].text().trimmed() == QLatin1String("P");
            const QString key = (fee ? s[2] : s[1]).text().trimmed();
            for (SummaryRow& r : rows)
                if (r.groupKey == key && r.section == (fee ? QLatin1String("F") : QLatin1String("H")) && !r.charges.isZero()) {
                    r.hmo += storedMoney(s[3]);
                    r.hmo2 += storedMoney(s[4]);
                    break;
                }
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const SummaryRow& a, const SummaryRow& b) {
        if (sectionOrder(a.section) != sectionOrder(b.section))
            return sectionOrder(a.section) < sectionOrder(b.section);
        if (a.medicareType != b.medicareType)
            return a.medicareType < b.medicareType;
        return a.department < b.department;
    });
    ctx.exec(QStringLiteral("Delete From Billing..tbVelkSOASummary Where IDNum = ? and UserID = ?"), {idnum, user});
    const QDateTime now = ctx.now();
    int n = 0;
    for (const SummaryRow& r : rows) {
        const db::Currency net = r.charges - r.discount - r.phic;
        ctx.exec(QStringLiteral("Insert into Billing..tbVelkSOASummary (IDNum, UserID, RowNum, Prepared, Complete, Section, "
                                "SectionName, SectionOrder, MedicareType, GroupKey, Department, Charges, Discount, PHIC, HMO, "
                                "HMO2, Excess, Payment, Balance, PreparedAt) "
                                "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {idnum, user, ++n, prepared, complete, r.section, sectionName(r.section), sectionOrder(r.section),
                  r.medicareType, r.groupKey, r.department, r.charges, r.discount, r.phic, r.hmo, r.hmo2,
                  r.section == QLatin1String("Y") ? db::Currency() : net - r.hmo - r.hmo2, r.payment, net - r.payment, now});
    }
}

// Billing..Billing_GetMedicareType @IDNum, Billing..sp_Billing_GetPHICMemAddress @IDNum: the
// PHIC membership of an admission or visit; no row when it has none.
void getMedicareType(ProcCall& call)
{
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select MedicareType From Billing..tbVelkPHICMember Where IDNum = ?"), {call.trimmed(0)}));
}

void getPHICMemAddress(ProcCall& call)
{
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select MedicareType, MemberName, MemAddress From Billing..tbVelkPHICMember Where IDNum = ?"),
        {call.trimmed(0)}));
}

// Billing..Billing_GetHMO2 @IDNum: the second HMO a two-HMO breakdown stored, with its company
// name; no row when there is none.
void getHMO2(ProcCall& call)
{
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select top 1 H.SecondaryAccount as AccountNum, C.Company From Billing..tbBillHMOCharges H "
                       "Left Join Build_File..tbCoCompany C On C.AccountNum = H.SecondaryAccount "
                       "Where H.IDNum = ? and isnull(H.SecondaryAccount, '') <> '' Order By H.HMOChargeID"),
        {call.trimmed(0)}));
}

} // namespace

static void registerStatementSummaryProcedures(Registry& r)
{
    const QString billing = QStringLiteral("Billing");
    const auto soa = textParams({"@IDNum", "@Account", "@Complete", "@UserID", "@ExecutivePlan"});
    r.addProcedure(billing, QStringLiteral("sp_VELK_LoadSOA"), soa,
                   [](ProcCall& call) { prepareStatementRows(call, "sp_VELK_LoadSOA", QStringLiteral("SOA"), true, false); });
    r.addProcedure(billing, QStringLiteral("sp_VELK_LoadSOA_NoHMO"), soa, [](ProcCall& call) {
        prepareStatementRows(call, "sp_VELK_LoadSOA_NoHMO", QStringLiteral("NOHMO"), false, false);
    });
    r.addProcedure(billing, QStringLiteral("sp_VELK_LoadSOA_Ver2"), soa, [](ProcCall& call) {
        prepareStatementRows(call, "sp_VELK_LoadSOA_Ver2", QStringLiteral("VER2"), true, false);
    });
    r.addProcedure(billing, QStringLiteral("sp_VELK_LoadSOA_PHIC"), soa, [](ProcCall& call) {
        prepareStatementRows(call, "sp_VELK_LoadSOA_PHIC", QStringLiteral("PHIC"), true, true);
    });
    r.addProcedure(billing, QStringLiteral("Billing_GetMedicareType"), textParams({"@IDNum"}), getMedicareType);
    r.addProcedure(billing, QStringLiteral("sp_Billing_GetPHICMemAddress"), textParams({"@IDNum"}), getPHICMemAddress);
    r.addProcedure(billing, QStringLiteral("Billing_GetHMO2"), textParams({"@IDNum"}), getHMO2);
}
// ---- end of the summarized and multiple-company statements

void registerStatementsProcedures(Registry& r)
{
    const QString billing = QStringLiteral("Billing");
    r.addProcedure(billing, QStringLiteral("sp_VELK_LoadSOAFooter"), textParams({"@IDNum"}), loadSOAFooter);
    r.addProcedure(billing, QStringLiteral("sp_VELK_UpdateFooterNew"), textParams({"@IDNum", "@Text", "@UserID", "@LineNo"}),
                   updateFooterNew);
    r.addProcedure(billing, QStringLiteral("sp_Billing_Search_OPDIdNum"), textParams({"@IDNum", "@Kind"}), searchOPDIdNum);
    registerStatementSummaryProcedures(r);
    r.addProcedure(billing, QStringLiteral("sp_VELK_SearchDepartment"), textParams({"@Mode", "@Text"}), searchDepartment);
    r.addProcedure(billing, QStringLiteral("spBilling_ComputeRUV_Footer"), textParams({"@IDNum"}), computeRUVFooter);
    r.addProcedure(billing, QStringLiteral("sp_VELK_RepStatementOfAccountViewing"), textParams({"@IDNum", "@SortType"}),
                   repStatementOfAccountViewing);
    r.addProcedure(billing, QStringLiteral("sp_VELK_CertificationText"),
                   textParams({"@PatientName", "@Address", "@AdmDate", "@DcrDate", "@Sex", "@Closing", "@Width"}), certificationText);
}

// ---- The split of an account among companies: the one writer of the stored split and of the
// doctors' fee assignments. The bill breakdowns and the partition window both save through
// these two (and the partition's variant that names the fee's revenue code).
namespace {

db::Currency splitAmount(const ProcCall& call, size_t slot, const char* procedure)
{
    return numberArgument(call, slot, procedure, true).toCurrency();
}

// Billing..sp_VELK_MultipleCompany @IDNum, the accounts of the primary slot and of slots 1 to
// 5, their totals, @UserID, their hospital shares, their fee shares (26 values): replaces the
// admission's stored split, returns every fee handed to another account to the primary
// account (the fee calls that follow hand them out again), and marks the admission or visit
// as multiple when a slot other than the primary holds an account. A slot with an amount but
// no account, and an account in two slots, are refused: the store could not tell them apart.
// So are slots that do not add up (total = hospital share + fee share), a negative share
// (the primary's too), shares that together bill more than the admission was charged on that
// side or the other companies more than it still owes (refuseSharesBeyondBalance), and an
// inactive company in a partition: each would bill someone money nobody owes.
// A company's stored share includes what it has paid of it (its allocation lines on the
// admission): a share below that would leave the company in credit on an account it still owes
// on, and hand the difference to the primary. Corrections that gave money back count down.
void refuseShareBelowPaid(ProcContext& ctx, const char* proc, const QString& idnum, const QStringList& accounts,
                          const std::vector<db::Currency>& hospital, const std::vector<db::Currency>& fees)
{
    const QHash<QString, AccountPaid> paid = paidByAccount(ctx, idnum);
    for (int i = 1; i < 6; ++i) {
        if (accounts[i].isEmpty() || !paid.contains(accounts[i]))
            continue;
        const AccountPaid& p = paid[accounts[i]];
        if (const auto below = db::shareBelowPaid(hospital[size_t(i)], fees[size_t(i)], {p.hospital, p.fees, {}}))
            throw db::Error(QStringLiteral("%1: '%2' has paid %3 of the %4 of %5 already; its share (%6) cannot be less.")
                                .arg(QLatin1String(proc), accounts[i], below->paid.grouped(), QLatin1String(below->side), idnum,
                                     below->share.grouped()));
    }
}

// What the other companies still hold of a split (each its share less what it paid of it) is
// billed to them, and the primary account holds the balance less that: the others together may
// hold no more than the admission still owes, on each side and in all. A partition of an account
// that owes nothing bills nobody; the charges alone would let it bill a company for money already
// paid, and leave the primary in credit by as much.
void refuseSharesBeyondBalance(ProcContext& ctx, const char* proc, const QString& idnum, const AccountBalance& bill,
                               const QStringList& accounts, const std::vector<db::Currency>& hospital,
                               const std::vector<db::Currency>& fees)
{
    const QHash<QString, AccountPaid> paid = paidByAccount(ctx, idnum);
    db::Currency hospitalHeld, feesHeld;
    for (int i = 1; i < 6; ++i) {
        if (accounts[i].isEmpty())
            continue;
        hospitalHeld += hospital[size_t(i)] - paid.value(accounts[i]).hospital;
        feesHeld += fees[size_t(i)] - paid.value(accounts[i]).fees;
    }
    const auto owed = [](db::Currency balance) { return std::max(db::Currency(), balance); };
    for (const auto& [held, balance, side] : {std::tuple{hospitalHeld, bill.hospitalBalance(), "of the hospital bill"},
                                              std::tuple{feesHeld, bill.feesBalance, "of the doctors' fees"},
                                              std::tuple{hospitalHeld + feesHeld, bill.total(), "in all"}})
        if (held > owed(balance))
            throw db::Error(QStringLiteral("%1: %2 owes %3 %4; the other accounts' shares would bill them %5, more than is owed.")
                                .arg(QLatin1String(proc), idnum, owed(balance).grouped(), QLatin1String(side), held.grouped()));
}

void multipleCompany(ProcCall& call)
{
    static const char* proc = "sp_VELK_MultipleCompany";
    ProcContext& ctx = call.ctx;
    const QString idnum = call.trimmed(0);
    const bool inPatient = isAdmissionNumber(idnum);
    if (ctx.scalar(inPatient ? QStringLiteral("Select IDNum From Patient_Data..tbPatient Where IDNum = ?")
                             : QStringLiteral("Select IDNum From Patient_Data..tbOutPatient Where IDNum = ?"),
                   {idnum})
            .isNull())
        throw db::Error(QStringLiteral("%1: '%2' is no admission or visit.").arg(QLatin1String(proc), idnum));
    QStringList accounts;
    std::vector<db::Currency> totals, hospital, fees;
    for (size_t i = 0; i < 6; ++i) {
        accounts << call.trimmed(1 + i);
        totals.push_back(splitAmount(call, 7 + i, proc));
        hospital.push_back(splitAmount(call, 14 + i, proc));
        fees.push_back(splitAmount(call, 20 + i, proc));
    }
    QSet<QString> seen;
    bool multiple = false;
    for (int i = 0; i < 6; ++i) {
        if (accounts[i].isEmpty()) {
            if (i > 0 && (!totals[i].isZero() || !hospital[i].isZero() || !fees[i].isZero()))
                throw db::Error(QStringLiteral("%1: account %2 has a share but no account.").arg(QLatin1String(proc)).arg(i));
            continue;
        }
        if (seen.contains(accounts[i]))
            throw db::Error(QStringLiteral("%1: the account '%2' holds two slots.").arg(QLatin1String(proc), accounts[i]));
        seen.insert(accounts[i]);
        multiple = multiple || i > 0;
    }
    const auto shown = [](db::Currency v) { return db::Value(v).text(); };
    db::Currency hospitalShares, feeShares;
    for (int i = 0; i < 6; ++i) {
        if (hospital[i].isNegative() || fees[i].isNegative())
            throw db::Error(QStringLiteral("%1: account %2 ('%3') has a negative share (hospital %4, fees %5).")
                                .arg(QLatin1String(proc))
                                .arg(i)
                                .arg(accounts[i], shown(hospital[i]), shown(fees[i])));
        if (totals[i] != hospital[i] + fees[i])
            throw db::Error(QStringLiteral("%1: account %2 ('%3') totals %4, but its shares add up to %5.")
                                .arg(QLatin1String(proc))
                                .arg(i)
                                .arg(accounts[i], shown(totals[i]), shown(hospital[i] + fees[i])));
        hospitalShares += hospital[i];
        feeShares += fees[i];
        if (i > 0 && !accounts[i].isEmpty()
            && ctx.scalar(QStringLiteral("Select isnull(Status, '') From Build_File..tbCoCompany Where AccountNum = ?"), {accounts[i]})
                       .text()
                       .trimmed()
                   == QLatin1String("I"))
            throw db::Error(QStringLiteral("%1: the account '%2' is inactive.").arg(QLatin1String(proc), accounts[i]));
    }
    const AccountBalance bill = accountBalance(ctx, idnum);
    const db::Currency hospitalCharged = bill.hospitalCharges;
    const db::Currency feesCharged = bill.feesCharged;
    if (hospitalShares > std::max(db::Currency(), hospitalCharged))
        throw db::Error(QStringLiteral("%1: the hospital shares add up to %2, more than the hospital bill of %3.")
                            .arg(QLatin1String(proc), shown(hospitalShares), shown(hospitalCharged)));
    if (feeShares > std::max(db::Currency(), feesCharged))
        throw db::Error(QStringLiteral("%1: the fee shares add up to %2, more than the doctors' fees of %3.")
                            .arg(QLatin1String(proc), shown(feeShares), shown(feesCharged)));
    refuseShareBelowPaid(ctx, proc, idnum, accounts, hospital, fees);
    refuseSharesBeyondBalance(ctx, proc, idnum, bill, accounts, hospital, fees);
    std::vector<db::Value> binds{accounts[0], totals[0], hospital[0], fees[0]};
    QString set = QStringLiteral("PrimaryAccount = ?, PrimaryAccountAmount = ?, HospBillPrimary = ?, ProfFeePrimary = ?");
    for (int i = 1; i <= 5; ++i) {
        set += QStringLiteral(", Account%1 = ?, Amount%1 = ?, HospBill%1 = ?, ProfFee%1 = ?").arg(i);
        binds.insert(binds.end(), {accounts[i], totals[i], hospital[i], fees[i]});
    }
    set += QStringLiteral(", UserID = ?, PostedDate = ?");
    binds.insert(binds.end(), {call.trimmed(13), ctx.now()});
    ctx.exec(QStringLiteral("Insert into Billing..tbVelkMultipleCompanyMaster (IDNum) Select ? Where not exists "
                            "(Select 1 From Billing..tbVelkMultipleCompanyMaster Where IDNum = ?)"),
             {idnum, idnum});
    binds.push_back(idnum);
    ctx.exec(QStringLiteral("Update Billing..tbVelkMultipleCompanyMaster set %1 Where IDNum = ?").arg(set), binds);
    ctx.exec(QStringLiteral("Delete From Billing..tbVelkProfFeeAccount Where IDNum = ?"), {idnum});
    ctx.exec(inPatient ? QStringLiteral("Update Patient_Data..tbPatient set isMultiple = ? Where IDNum = ?")
                       : QStringLiteral("Update Patient_Data..tbOutPatient set isMultiple = ? Where IDNum = ?"),
             {db::Value(multiple), idnum});
}

// Billing..sp_VELK_UpdateAccountProfessionalFees @IDNum, @ItemID, @AccountNum, @PrimaryAccount,
// @Amount, @UserID (and the partition's _QIM, which adds @RevenueID): hands that amount of the
// doctor's fee to the account, adding to what the account already carries of that doctor. An
// amount for the primary account itself, or 0, moves nothing. A fee cannot be handed out twice:
// more than the doctor's fee not yet handed to another account is refused.
void updateAccountProfessionalFees(ProcCall& call, bool withRevenueCode)
{
    const char* proc = withRevenueCode ? "sp_VELK_UpdateAccountProfessionalFees_QIM" : "sp_VELK_UpdateAccountProfessionalFees";
    ProcContext& ctx = call.ctx;
    const QString idnum = call.trimmed(0), doctor = call.trimmed(1), account = call.trimmed(2), primary = call.trimmed(3);
    const db::Currency amount = splitAmount(call, 4, proc);
    if (amount.isZero() || account == primary)
        return;
    if (amount.isNegative())
        throw db::Error(QStringLiteral("%1: a negative fee cannot be handed to an account.").arg(QLatin1String(proc)));
    if (account.isEmpty())
        throw db::Error(QStringLiteral("%1: the fee of '%2' is handed to no account.").arg(QLatin1String(proc), doctor));
    if (amount > unassignedFee(ctx, idnum, doctor))
        throw db::Error(QStringLiteral("%1: the fee of '%2' on '%3' is less than %4.")
                            .arg(QLatin1String(proc), doctor, idnum, db::Value(amount).text()));
    // The site's client finds the code by the first daily-bill row of the doctor, which may be
    // a payment's: only a fee's own code is kept, any other leaves the doctor's fee line's code.
    QString revenue = withRevenueCode ? call.trimmed(6) : QString();
    if (!revenue.isEmpty()) {
        const db::Recordset code = ctx.query(
            QStringLiteral("Select DrCr, Sign From Build_File..tbCoRevenueCode Where RevenueID = ?"), {revenue});
        if (code.eof() || code.rows().front()[0].text().trimmed() != QLatin1String("P") || code.rows().front()[1].toDouble() < 0)
            revenue.clear();
    }
    const std::vector<db::Value> key{idnum, doctor, account};
    if (ctx.scalar(QStringLiteral("Select Amount From Billing..tbVelkProfFeeAccount Where IDNum = ? and DoctorID = ? and AccountNum = ?"),
                   key)
            .isNull())
        ctx.exec(QStringLiteral("Insert into Billing..tbVelkProfFeeAccount (IDNum, DoctorID, AccountNum, Amount) values (?, ?, ?, 0)"),
                 key);
    ctx.exec(QStringLiteral("Update Billing..tbVelkProfFeeAccount set Amount = Amount + ?, "
                            "RevenueID = case when ? = '' then RevenueID else ? end, UserID = ?, PostedDate = ? "
                            "Where IDNum = ? and DoctorID = ? and AccountNum = ?"),
             {amount, revenue, revenue, call.trimmed(5), ctx.now(), idnum, doctor, account});
}


// Billing..sp_VELK_LoadMultipleCompanies @IDNum: the stored split as one row of thirty fields
// (each slot's account, company name, total, hospital share and fee share); no row without a
// split. The primary slot's three amounts are computed when read: the admission's balance, per
// side, less what the other slots still hold (their stored shares less their own payments).
void loadMultipleCompanies(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const QString idnum = call.trimmed(0);
    QString select = QStringLiteral("Select PrimaryAccount");
    for (int i = 1; i <= 5; ++i)
        select += QStringLiteral(", Account%1, Amount%1, HospBill%1, ProfFee%1").arg(i);
    const db::Recordset split =
        ctx.query(select + QStringLiteral(" From Billing..tbVelkMultipleCompanyMaster Where IDNum = ?"), {idnum});
    QStringList columns{QStringLiteral("PrimaryAccount"), QStringLiteral("PrimaryAccountCompany"),
                        QStringLiteral("PrimaryAccountAmount"), QStringLiteral("HospBillPrimary"), QStringLiteral("ProfFeePrimary")};
    for (int i = 1; i <= 5; ++i)
        columns << QStringLiteral("Account%1").arg(i) << QStringLiteral("Account%1Company").arg(i)
                << QStringLiteral("Account%1Amount").arg(i) << QStringLiteral("HospBill%1").arg(i) << QStringLiteral("ProfFee%1").arg(i);
    std::vector<std::vector<db::Value>> rows;
    if (!split.eof()) {
        const auto& s = split.rows().front();
        auto company = [&](const QString& account) -> db::Value {
            if (account.isEmpty())
                return QString();
            const db::Value name =
                ctx.scalar(QStringLiteral("Select Company From Build_File..tbCoCompany Where AccountNum = ?"), {account});
            return name.isNull() ? db::Value(QStringLiteral("PERSONAL")) : name;
        };
        std::vector<db::Value> others;
        for (int i = 0; i < 5; ++i) {
            const QString account = s[1 + 4 * i].text().trimmed();
            others.insert(others.end(), {account, company(account), s[2 + 4 * i], s[3 + 4 * i], s[4 + 4 * i]});
        }
        // The primary holds what splitShares gives it: the others' payments do not lower it.
        const AccountShare held = splitShares(ctx, idnum).front();
        const QString primary = s[0].text().trimmed();
        std::vector<db::Value> row{primary, company(primary), db::Value(held.hospital + held.fees),
                                   db::Value(held.hospital), db::Value(held.fees)};
        row.insert(row.end(), others.begin(), others.end());
        rows.push_back(std::move(row));
    }
    call.results.push_back(db::Recordset(columns, std::move(rows)));
}

} // namespace

void registerAccountSplitProcedures(Registry& r)
{
    const QString billing = QStringLiteral("Billing");
    std::vector<ProcParam> split = textParams({"@IDNum", "@PrimaryAccount", "@Account1", "@Account2", "@Account3", "@Account4",
                                               "@Account5", "@PrimaryAmount", "@Amount1", "@Amount2", "@Amount3", "@Amount4",
                                               "@Amount5", "@UserID", "@HospBillPrimary", "@HospBill1", "@HospBill2",
                                               "@HospBill3", "@HospBill4", "@HospBill5", "@ProfFeePrimary", "@ProfFee1",
                                               "@ProfFee2", "@ProfFee3", "@ProfFee4", "@ProfFee5"});
    r.addProcedure(billing, QStringLiteral("sp_VELK_MultipleCompany"), split, multipleCompany);
    r.addProcedure(billing, QStringLiteral("sp_VELK_UpdateAccountProfessionalFees"),
                   textParams({"@IDNum", "@ItemID", "@AccountNum", "@PrimaryAccount", "@Amount", "@UserID"}),
                   [](ProcCall& call) { updateAccountProfessionalFees(call, false); });
    r.addProcedure(billing, QStringLiteral("sp_VELK_UpdateAccountProfessionalFees_QIM"),
                   textParams({"@IDNum", "@ItemID", "@AccountNum", "@PrimaryAccount", "@Amount", "@UserID", "@RevenueID"}),
                   [](ProcCall& call) { updateAccountProfessionalFees(call, true); });
    r.addProcedure(billing, QStringLiteral("sp_VELK_LoadMultipleCompanies"), textParams({"@IDNum"}), loadMultipleCompanies);
}
// ---- end of the split among companies

} // namespace server

// ---- The bill breakdown: an admission's charges by revenue code (or per item) and its
// doctors' fees, each with its discount, PHIC benefit and the HMO shares the last breakdown
// save kept; and that save's store.
namespace server {
namespace {

struct CodeInfo {
    QString name, side, lgrp, medicareType;
    int sign = 0;
};

QHash<QString, CodeInfo> codeTable(ProcContext& ctx)
{
    QHash<QString, CodeInfo> codes;
    const db::Recordset rs = ctx.query(
        QStringLiteral("Select RevenueID, ItemName, DrCr, LGRP, MedicareType, Sign From Build_File..tbCoRevenueCode"));
    for (const auto& r : rs.rows())
        codes.insert(r[0].text().trimmed(),
                     {r[1].text(), r[2].text().trimmed(), r[3].text().trimmed(), r[4].text().trimmed(), r[5].isNull() ? 0 : r[5].toInt()});
    return codes;
}

bool isHospitalDiscount(const QString& code)
{
    return code == QLatin1String("DS") || code == QLatin1String("CD") || code == QLatin1String("CO");
}

// One row of a breakdown: a revenue code's (or one item's, or one doctor's) lines net of
// corrections, with what takes away from them and the stored shares.
struct BreakdownRow {
    QString revenueID, itemID, description, itemDesc, lgrp, medicareType, drcr;
    db::Currency amount, discount, phic, payment, hmo, hmo2;
};

// The admission's hospital charges per code and item (in the order of their first lines), and
// the discounts and PHIC benefit by the code their lines name. Credits of the bill (payments,
// deposits and the like) take no part in a breakdown.
struct HospitalLines {
    std::vector<BreakdownRow> items;
    QHash<QString, db::Currency> discountByCode, phicByCode;
};

HospitalLines hospitalLines(ProcContext& ctx, const QString& idnum, const QHash<QString, CodeInfo>& codes)
{
    HospitalLines h;
    QHash<QString, size_t> at;
    const db::Recordset rs = ctx.query(
        QStringLiteral("Select RevenueID, isnull(ItemID, ''), Description, SignedAmount, isnull(PHICBenefit, '') "
                       "From Billing..vwVelkReportLines Where IDNum = ? and DrCr in ('D', 'C') Order By LineID"),
        {idnum});
    for (const auto& r : rs.rows()) {
        const QString code = r[0].text().trimmed(), item = r[1].text().trimmed();
        const db::Currency signedAmount = storedMoney(r[3]);
        if (r[4].text().trimmed() == QLatin1String("H")) {
            h.phicByCode[item] -= signedAmount;
            continue;
        }
        if (isHospitalDiscount(code)) {
            h.discountByCode[item] -= signedAmount;
            continue;
        }
        const CodeInfo info = codes.value(code);
        if (info.side != QLatin1String("D"))
            continue;
        const QString key = code + QLatin1Char('\n') + item;
        auto found = at.find(key);
        if (found == at.end()) {
            BreakdownRow row;
            row.revenueID = code;
            row.itemID = item;
            row.description = info.name;
            row.itemDesc = r[2].text();
            row.lgrp = info.lgrp;
            row.medicareType = info.medicareType;
            row.drcr = QStringLiteral("D");
            found = at.insert(key, h.items.size());
            h.items.push_back(row);
        }
        h.items[*found].amount += signedAmount;
    }
    return h;
}

// Spreads a code's amount over its items by their amounts, in whole centavos, the rounding
// left on the largest item, so that the items sum to it exactly. Each item's part drops every
// fraction of a centavo, so that no part exceeds its exact share and what is left for the
// largest item has the sign of the total. Rounded to the nearest centavo instead, three parts
// of 0.05 would be 0.02 each and leave the largest item a credit.
void spread(db::Currency total, std::vector<BreakdownRow*>& items, db::Currency BreakdownRow::*field)
{
    if (items.empty() || total.isZero())
        return;
    db::Currency weight;
    BreakdownRow* largest = items.front();
    for (BreakdownRow* r : items) {
        weight += std::max(r->amount, db::Currency());
        if (r->amount > largest->amount)
            largest = r;
    }
    db::Currency given;
    if (weight.isPositive())
        for (BreakdownRow* r : items) {
            const db::Currency part = total.timesToCentsTruncated(std::max(r->amount, db::Currency()), weight);
            r->*field += part;
            given += part;
        }
    largest->*field += total - given;
}

// The stored shares, by revenue code for the hospital (per item from the per-item store) and
// by doctor for the fees.
QHash<QString, std::pair<db::Currency, db::Currency>> storedShares(ProcContext& ctx, const QString& idnum, bool fees, bool perItem)
{
    const db::Recordset rs =
        perItem ? ctx.query(QStringLiteral("Select isnull(RevenueID, ''), isnull(ItemID, ''), isnull(HMO, 0), 0, isnull(DrCr, '') "
                                           "From Billing..tbBillHMOChargesDetailed Where IDNum = ?"),
                            {idnum})
                : ctx.query(QStringLiteral("Select isnull(RevenueID, ''), isnull(ItemID, ''), isnull(Amount, 0), isnull(SecondaryAmount, 0), "
                                           "isnull(DrCr, '') From Billing..tbBillHMOCharges Where IDNum = ?"),
                            {idnum});
    QHash<QString, std::pair<db::Currency, db::Currency>> shares;
    for (const auto& r : rs.rows()) {
        if ((r[4].text().trimmed() == QLatin1String("P")) != fees)
            continue;
        const QString code = r[0].text().trimmed(), item = r[1].text().trimmed();
        auto& s = shares[fees ? item : (perItem ? code + QLatin1Char('\n') + item : code)];
        s.first += storedMoney(r[2]);
        s.second += storedMoney(r[3]);
    }
    return shares;
}

// The group of a code in the order the breakdown shows them: 1 to 4, then the other charges.
QString groupOrder(const QString& medicareType) { return medicareType.isEmpty() ? QStringLiteral("~") : medicareType; }

// Billing..sp_BILLING_LoadHospCharges_Columns @IDNum: the hospital charges by revenue code,
// each PHIC group together in group order; a group whose codes carry a PHIC benefit opens with
// a TransType "1" record holding the group's benefit.
void loadHospChargesColumns(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const QString idnum = call.trimmed(0);
    const auto codes = codeTable(ctx);
    const HospitalLines h = hospitalLines(ctx, idnum, codes);
    std::vector<BreakdownRow> rows;
    QHash<QString, size_t> at;
    for (const BreakdownRow& item : h.items) {
        auto found = at.find(item.revenueID);
        if (found == at.end()) {
            BreakdownRow row = item;
            row.itemID.clear();
            row.amount = db::Currency();
            found = at.insert(item.revenueID, rows.size());
            rows.push_back(row);
        }
        rows[*found].amount += item.amount;
    }
    const auto shares = storedShares(ctx, idnum, false, false);
    for (BreakdownRow& r : rows) {
        r.discount = h.discountByCode.value(r.revenueID);
        r.phic = h.phicByCode.value(r.revenueID);
        r.hmo = shares.value(r.revenueID).first;
        r.hmo2 = shares.value(r.revenueID).second;
    }
    QMap<QString, db::Currency> groupPhic;
    for (auto p = h.phicByCode.begin(); p != h.phicByCode.end(); ++p)
        groupPhic[groupOrder(codes.value(p.key()).medicareType)] += p.value();
    std::stable_sort(rows.begin(), rows.end(), [](const BreakdownRow& a, const BreakdownRow& b) {
        return std::pair(groupOrder(a.medicareType), a.revenueID) < std::pair(groupOrder(b.medicareType), b.revenueID);
    });
    const QStringList columns{"MedicareType", "TransType", "PHIC", "RevenueID", "Description", "Amount",
                              "Discount", "hmo", "ItemID", "DrCr", "LGRP", "hmo2"};
    std::vector<std::vector<db::Value>> out;
    QSet<QString> opened;
    auto openGroup = [&](const QString& order) {
        if (opened.contains(order))
            return;
        opened.insert(order);
        const db::Currency phic = groupPhic.value(order);
        const db::Currency none;
        if (!phic.isZero())
            out.push_back({order == QLatin1String("~") ? QString() : order, QStringLiteral("1"), phic, QString(), QString(),
                           none, none, none, QString(), QString(), QString(), none});
    };
    for (const BreakdownRow& r : rows) {
        openGroup(groupOrder(r.medicareType));
        out.push_back({r.medicareType, QStringLiteral("0"), r.phic, r.revenueID, r.description, r.amount, r.discount, r.hmo,
                       r.itemID, r.drcr, r.lgrp, r.hmo2});
    }
    // A benefit on codes not charged still shows, as its group's own record.
    for (auto g = groupPhic.begin(); g != groupPhic.end(); ++g)
        openGroup(g.key());
    call.results.push_back(db::Recordset(columns, std::move(out)));
}

// Billing..sp_BILLING_LoadHospCharges_Columns_PerItem @IDNum: one record per item, each code's
// discount and PHIC spread over its items so that they sum to the code's.
void loadHospChargesPerItem(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const QString idnum = call.trimmed(0);
    HospitalLines h = hospitalLines(ctx, idnum, codeTable(ctx));
    QMap<QString, std::vector<BreakdownRow*>> byCode;
    for (BreakdownRow& r : h.items)
        byCode[r.revenueID].push_back(&r);
    for (auto c = byCode.begin(); c != byCode.end(); ++c) {
        spread(h.discountByCode.value(c.key()), c.value(), &BreakdownRow::discount);
        spread(h.phicByCode.value(c.key()), c.value(), &BreakdownRow::phic);
    }
    const auto shares = storedShares(ctx, idnum, false, true);
    std::vector<std::vector<db::Value>> out;
    for (const BreakdownRow& r : h.items)
        out.push_back({r.revenueID, r.description, r.itemID, r.itemDesc, r.amount, r.discount, r.phic,
                       shares.value(r.revenueID + QLatin1Char('\n') + r.itemID).first, r.drcr, r.lgrp});
    call.results.push_back(db::Recordset(
        {"RevenueID", "Description", "ItemID", "ItemDesc", "Amount", "Discount", "PHIC", "hmo", "DrCr", "LGRP"}, std::move(out)));
}

// Billing..sp_BILLING_LoadProfessionalFees @IDNum (and _PerItem): one record per doctor, in the
// order of the doctors' first lines: the fees, the payments and other deductions, the discount,
// the PHIC benefit and the stored shares.
void loadProfessionalFees(ProcCall& call, bool perItem)
{
    ProcContext& ctx = call.ctx;
    const QString idnum = call.trimmed(0);
    const auto codes = codeTable(ctx);
    std::vector<BreakdownRow> rows;
    QHash<QString, size_t> at;
    const db::Recordset rs = ctx.query(
        QStringLiteral("Select RevenueID, isnull(ItemID, ''), Description, SignedAmount, isnull(PHICBenefit, '') "
                       "From Billing..vwVelkReportLines Where IDNum = ? and DrCr = 'P' Order By LineID"),
        {idnum});
    for (const auto& r : rs.rows()) {
        const QString code = r[0].text().trimmed(), doctor = r[1].text().trimmed();
        const db::Currency signedAmount = storedMoney(r[3]);
        auto found = at.find(doctor);
        if (found == at.end()) {
            BreakdownRow row;
            row.itemID = doctor;
            row.drcr = QStringLiteral("P");
            found = at.insert(doctor, rows.size());
            rows.push_back(row);
        }
        BreakdownRow& row = rows[*found];
        if (r[4].text().trimmed() == QLatin1String("F"))
            row.phic -= signedAmount;
        else if (code == QLatin1String("FD"))
            row.discount -= signedAmount;
        else if (codes.value(code).sign > 0) {
            row.amount += signedAmount;
            if (row.revenueID.isEmpty()) {
                row.revenueID = code;
                row.description = r[2].text();
                row.lgrp = codes.value(code).lgrp;
            }
        } else
            row.payment -= signedAmount;
    }
    const auto shares = storedShares(ctx, idnum, true, perItem);
    std::vector<std::vector<db::Value>> out;
    for (const BreakdownRow& r : rows) {
        if (r.revenueID.isEmpty())
            continue; // deductions without a fee of that doctor on the admission
        std::vector<db::Value> v{r.revenueID, r.description, r.payment,     r.amount, r.discount,
                                 r.phic,      shares.value(r.itemID).first, r.itemID, r.drcr,   r.lgrp};
        if (!perItem)
            v.push_back(shares.value(r.itemID).second);
        out.push_back(std::move(v));
    }
    QStringList columns{"RevenueID", "Description", "Payment", "Amount", "Discount", "PHIC", "hmo", "ItemID", "DrCr", "LGRP"};
    if (!perItem)
        columns << QStringLiteral("hmo2");
    call.results.push_back(db::Recordset(columns, std::move(out)));
}

// Billing..sp_BILLING_SaveHMO (12, 13 or 18 values) and _Detailed (12 or 13): one share row.
// An empty amount counts 0; an amount that is not a number is refused, so that no share is
// stored as a figure nobody typed.
void saveHMO(ProcCall& call, bool detailed)
{
    const char* proc = detailed ? "sp_BILLING_SaveHMO_Detailed" : "sp_BILLING_SaveHMO";
    const QString idnum = call.trimmed(0);
    if (idnum.isEmpty())
        throw db::Error(QStringLiteral("%1: no admission number.").arg(QLatin1String(proc)));
    auto amount = [&](size_t slot) { return numberArgument(call, slot, proc, true); };
    std::vector<db::Value> v{idnum, call.trimmed(1), call.trimmed(2), call.text(3), amount(4), amount(5), amount(6), amount(7),
                             amount(8), call.trimmed(9), call.trimmed(10), amount(11), call.trimmed(12)};
    if (detailed) {
        v.push_back(call.ctx.now());
        call.ctx.exec(QStringLiteral("Insert into Billing..tbBillHMOChargesDetailed (IDNum, RevenueID, ItemID, Description, "
                                     "Amount, PHIC, HMO, Excess, Discount, DrCr, LGRP, Payment, MedicareType, PostedDate) "
                                     "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      v);
        return;
    }
    v.insert(v.end(), {amount(13), call.trimmed(14), call.trimmed(15), amount(16), amount(17), call.ctx.now()});
    call.ctx.exec(QStringLiteral("Insert into Billing..tbBillHMOCharges (IDNum, RevenueID, ItemID, Description, ChargeAmount, PHIC, "
                                 "Amount, Excess, Discount, DrCr, LGRP, Payment, MedicareType, SecondaryAmount, PrimaryAccount, "
                                 "SecondaryAccount, PrimaryInCost, SecondaryInCost, PostedDate) "
                                 "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  v);
}

// Billing..sp_BILLING_SaveHMO_Summary @IDNum: the per-item shares summed per revenue code (the
// fees per doctor) into tbBillHMOCharges, replacing what it held, so the statements read one
// store whichever breakdown saved.
void saveHMOSummary(ProcCall& call)
{
    ProcContext& ctx = call.ctx;
    const QString idnum = call.trimmed(0);
    const auto codes = codeTable(ctx);
    const db::Recordset rs = ctx.query(
        QStringLiteral("Select isnull(RevenueID, ''), isnull(ItemID, ''), Description, Amount, PHIC, HMO, Excess, Discount, "
                       "isnull(DrCr, ''), LGRP, Payment From Billing..tbBillHMOChargesDetailed Where IDNum = ? Order By RowID"),
        {idnum});
    std::vector<BreakdownRow> rows;
    QHash<QString, size_t> at;
    for (const auto& r : rs.rows()) {
        const QString code = r[0].text().trimmed(), drcr = r[8].text().trimmed();
        const bool fee = drcr == QLatin1String("P");
        const QString item = fee ? r[1].text().trimmed() : QString();
        const QString key = code + QLatin1Char('\n') + item + QLatin1Char('\n') + (fee ? drcr : QString());
        auto found = at.find(key);
        if (found == at.end()) {
            BreakdownRow row;
            row.revenueID = code;
            row.itemID = item;
            row.description = fee ? r[2].text() : codes.value(code, {code}).name;
            row.drcr = drcr;
            row.lgrp = r[9].text().trimmed();
            row.medicareType = fee ? QString() : codes.value(code).medicareType;
            found = at.insert(key, rows.size());
            rows.push_back(row);
        }
        BreakdownRow& row = rows[*found];
        row.amount += storedMoney(r[3]);
        row.phic += storedMoney(r[4]);
        row.hmo += storedMoney(r[5]);
        row.hmo2 += storedMoney(r[6]); // the excess, summed alike
        row.discount += storedMoney(r[7]);
        row.payment += storedMoney(r[10]);
    }
    ctx.exec(QStringLiteral("Delete From Billing..tbBillHMOCharges Where IDNum = ?"), {idnum});
    for (const BreakdownRow& r : rows)
        ctx.exec(QStringLiteral("Insert into Billing..tbBillHMOCharges (IDNum, RevenueID, ItemID, Description, ChargeAmount, PHIC, "
                                "Amount, Excess, Discount, DrCr, LGRP, Payment, MedicareType, SecondaryAmount, PostedDate) "
                                "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                 {idnum, r.revenueID, r.itemID, r.description, r.amount, r.phic, r.hmo, r.hmo2, r.discount, r.drcr, r.lgrp,
                  r.payment, r.medicareType, ctx.now()});
}

} // namespace

void registerBreakdownProcedures(Registry& r)
{
    const QString billing = QStringLiteral("Billing");
    r.addProcedure(billing, QStringLiteral("sp_BILLING_LoadHospCharges_Columns"), textParams({"@IDNum"}), loadHospChargesColumns);
    r.addProcedure(billing, QStringLiteral("sp_BILLING_LoadHospCharges_Columns_PerItem"), textParams({"@IDNum"}),
                   loadHospChargesPerItem);
    r.addProcedure(billing, QStringLiteral("sp_BILLING_LoadProfessionalFees"), textParams({"@IDNum"}),
                   [](ProcCall& call) { loadProfessionalFees(call, false); });
    r.addProcedure(billing, QStringLiteral("sp_BILLING_LoadProfessionalFees_PerItem"), textParams({"@IDNum"}),
                   [](ProcCall& call) { loadProfessionalFees(call, true); });
    r.addProcedure(billing, QStringLiteral("sp_BILLING_ClearPxHMO"), textParams({"@IDNum"}), [](ProcCall& call) {
        call.ctx.exec(QStringLiteral("Delete From Billing..tbBillHMOCharges Where IDNum = ?"), {call.trimmed(0)});
    });
    r.addProcedure(billing, QStringLiteral("sp_BILLING_ClearPxHMO_PerItem"), textParams({"@IDNum"}), [](ProcCall& call) {
        call.ctx.exec(QStringLiteral("Delete From Billing..tbBillHMOChargesDetailed Where IDNum = ?"), {call.trimmed(0)});
    });
    const auto share = textParams({"@IDNum", "@RevenueID", "@ItemID", "@Description", "@Amount", "@PHIC", "@HMO", "@Excess",
                                   "@Discount", "@DrCr", "@LGRP", "@Payment", "@MedicareType", "@HMO2", "@PrimaryAccount",
                                   "@SecondaryAccount", "@PrimaryInCost", "@SecondaryInCost"});
    r.addProcedure(billing, QStringLiteral("sp_BILLING_SaveHMO"), share, [](ProcCall& call) { saveHMO(call, false); });
    r.addProcedure(billing, QStringLiteral("sp_BILLING_SaveHMO_Detailed"),
                   std::vector<ProcParam>(share.begin(), share.begin() + 13), [](ProcCall& call) { saveHMO(call, true); });
    r.addProcedure(billing, QStringLiteral("sp_BILLING_SaveHMO_Summary"), textParams({"@IDNum"}), saveHMOSummary);
}
// ---- end of the bill breakdown

} // namespace server
