// The office's code lists that the report dialogs sign and collect with: collectors and
// section heads.
#include "platform/db/error.h"
#include "platform/server/registry.h"

namespace server {

namespace {

// Serves two code lists of the same shape, collectors and section heads, with one pair of
// functions. Each list is described by a constant CodeListTable holding its table and column
// names, and the registered procedures are thin lambdas that pass the matching constant to
// loadCodeList or updateCodeList. The load returns both lists under the same column names, so a
// caller can read either alike.
struct CodeListTable {
    const char* table;
    const char* code;
    const char* name;
    const char* third;
    // Used only in the error text, so that a refused code names the procedure that was called.
    const char* procedure;
};

const CodeListTable kCollectorsTable{"Billing..tbCashCollector", "CollectorID", "CollectorName", "ShortName",
                                     "sp_VELK_UpdateCollectors"};
const CodeListTable kSectionHeadsTable{"Build_File..tbCoSectionHead", "Code", "SectionHead", "Title",
                                       "sp_VELK_UpdateSectionHeads"};

// The list as the windows show it: code, name, third field and flag first, by code.
void loadCodeList(ProcCall& call, const CodeListTable& t)
{
    // Table and column names cannot be bound as values, so they are written into the text from the
    // constants above. A Null Status falls to the ELSE branch and reads as 'N'.
    call.results.push_back(call.ctx.query(QStringLiteral("Select %1 As Code, %2 As Name, %3 As Third, "
                                                         "CASE WHEN Status = 'Y' THEN 'Y' ELSE 'N' END As Status "
                                                         "From %4 Order By %1")
                                              .arg(QLatin1String(t.code), QLatin1String(t.name), QLatin1String(t.third),
                                                   QLatin1String(t.table))));
}

// One row per code: a code not yet listed is added, a listed one takes the new texts.
void updateCodeList(ProcCall& call, const CodeListTable& t)
{
    const QString code = call.text(0);
    if (code.trimmed().isEmpty())
        throw db::Error(QStringLiteral("%1: the code is empty.").arg(QLatin1String(t.procedure)));
    // Anything but Y counts as N: " y " is stored as 'Y', while an empty text or "1" becomes 'N'.
    const QString flag = call.trimmed(3).toUpper() == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N");
    // The order follows the Update's placeholders, with the code last for its where clause; the
    // Insert below takes the code first and so needs its own list.
    const std::vector<db::Value> values{db::Value(call.text(1)), db::Value(call.text(2)), db::Value(flag), db::Value(code)};
    const int changed = call.ctx.exec(QStringLiteral("Update %1 Set %2 = ?, %3 = ?, Status = ? Where %4 = ?")
                                          .arg(QLatin1String(t.table), QLatin1String(t.name), QLatin1String(t.third),
                                               QLatin1String(t.code)),
                                      values);
    // No row changed means that the code is not listed yet.
    if (changed == 0)
        call.ctx.exec(QStringLiteral("Insert Into %1 (%2, %3, %4, Status) Values (?, ?, ?, ?)")
                          .arg(QLatin1String(t.table), QLatin1String(t.code), QLatin1String(t.name), QLatin1String(t.third)),
                      {db::Value(code), db::Value(call.text(1)), db::Value(call.text(2)), db::Value(flag)});
}

} // namespace

void registerReportsCodeListProcedures(Registry& r)
{
    const QString billing = QStringLiteral("Billing");
    r.addProcedure(billing, QStringLiteral("sp_Velk_LoadCollectors"), {}, [](ProcCall& c) { loadCodeList(c, kCollectorsTable); });
    r.addProcedure(billing, QStringLiteral("sp_Velk_LoadSectionHeads"), {},
                   [](ProcCall& c) { loadCodeList(c, kSectionHeadsTable); });
    r.addProcedure(billing, QStringLiteral("sp_VELK_UpdateCollectors"), textParams({"@Code", "@Name", "@ShortName", "@Status"}),
                   [](ProcCall& c) { updateCodeList(c, kCollectorsTable); });
    r.addProcedure(billing, QStringLiteral("sp_VELK_UpdateSectionHeads"), textParams({"@Code", "@Name", "@Title", "@Status"}),
                   [](ProcCall& c) { updateCodeList(c, kSectionHeadsTable); });
}

} // namespace server
