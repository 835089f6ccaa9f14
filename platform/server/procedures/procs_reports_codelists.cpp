// The office's code lists that the report dialogs sign and collect with (collectors and
// section heads) and the sections of the departments.
#include "platform/db/error.h"
#include "platform/server/procedures/office.h"
#include "platform/server/engine/registry.h"

namespace server {

namespace {

// Each list's statements written whole, so that the check of every source statement reads them.
struct CodeListTable {
    const char* procedure;
    QString load, update, insert;
};

const CodeListTable& collectorsTable()
{
    static const CodeListTable t{
        "sp_VELK_UpdateCollectors",
        QStringLiteral("Select CollectorID As Code, CollectorName As Name, ShortName As Third, "
                       "CASE WHEN Status = 'Y' THEN 'Y' ELSE 'N' END As Status From Billing..tbCashCollector Order By CollectorID"),
        QStringLiteral("Update Billing..tbCashCollector Set CollectorName = ?, ShortName = ?, Status = ? Where LTrim(RTrim(CollectorID)) = ?"),
        QStringLiteral("Insert Into Billing..tbCashCollector (CollectorID, CollectorName, ShortName, Status) Values (?, ?, ?, ?)"),
    };
    return t;
}

const CodeListTable& sectionHeadsTable()
{
    static const CodeListTable t{
        "sp_VELK_UpdateSectionHeads",
        QStringLiteral("Select Code, SectionHead As Name, Title As Third, "
                       "CASE WHEN Status = 'Y' THEN 'Y' ELSE 'N' END As Status From Build_File..tbCoSectionHead Order By Code"),
        QStringLiteral("Update Build_File..tbCoSectionHead Set SectionHead = ?, Title = ?, Status = ? Where LTrim(RTrim(Code)) = ?"),
        QStringLiteral("Insert Into Build_File..tbCoSectionHead (Code, SectionHead, Title, Status) Values (?, ?, ?, ?)"),
    };
    return t;
}

// The list as the windows show it: code, name, third field and flag first, by code.
void loadCodeList(ProcCall& call, const CodeListTable& t) { call.results.push_back(call.ctx.query(t.load)); }

// One row per code: a code not yet listed is added, a listed one takes the new texts. Codes are
// told apart trimmed, as the window tells them: " COL01" is COL01, never a second collector.
void updateCodeList(ProcCall& call, const CodeListTable& t)
{
    const QString code = call.text(0).trimmed();
    if (code.isEmpty())
        throw db::Error(QStringLiteral("%1: the code is empty.").arg(QLatin1String(t.procedure)));
    const QString flag = call.trimmed(3).toUpper() == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N");
    if (call.ctx.exec(t.update, {db::Value(call.text(1)), db::Value(call.text(2)), db::Value(flag), db::Value(code)}) == 0)
        call.ctx.exec(t.insert, {db::Value(code), db::Value(call.text(1)), db::Value(call.text(2)), db::Value(flag)});
}

// The sections of a department, by letter; the code is taken as sent.
void loadDepartmentSections(ProcCall& call)
{
    call.results.push_back(call.ctx.query(
        QStringLiteral("Select SectionName From Billing..tbVelkSection Where Department = ? Order By Letter"),
        {db::Value(call.text(0))}));
}

} // namespace

void registerReportsCodeListProcedures(Registry& r)
{
    const QString billing = QStringLiteral("Billing");
    r.addProcedure(billing, QStringLiteral("sp_Velk_LoadCollectors"), {}, [](ProcCall& c) { loadCodeList(c, collectorsTable()); });
    r.addProcedure(billing, QStringLiteral("sp_Velk_LoadSectionHeads"), {},
                   [](ProcCall& c) { loadCodeList(c, sectionHeadsTable()); });
    r.addProcedure(billing, QStringLiteral("sp_VELK_UpdateCollectors"), textParams({"@Code", "@Name", "@ShortName", "@Status"}),
                   [](ProcCall& c) { updateCodeList(c, collectorsTable()); });
    r.addProcedure(billing, QStringLiteral("sp_VELK_UpdateSectionHeads"), textParams({"@Code", "@Name", "@Title", "@Status"}),
                   [](ProcCall& c) { updateCodeList(c, sectionHeadsTable()); });
    r.addProcedure(billing, QStringLiteral("sp_VELK_LoadSections"), textParams({"@Department"}), loadDepartmentSections);
}

} // namespace server
