// Procedures of the statements of account: the ten footer lines of an admission or visit with
// their writers, and the admission or visit consolidated with another.
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/server/registry.h"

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

} // namespace

void registerStatementsProcedures(Registry& r)
{
    const QString billing = QStringLiteral("Billing");
    r.addProcedure(billing, QStringLiteral("sp_VELK_LoadSOAFooter"), textParams({"@IDNum"}), loadSOAFooter);
    r.addProcedure(billing, QStringLiteral("sp_VELK_UpdateFooterNew"), textParams({"@IDNum", "@Text", "@UserID", "@LineNo"}),
                   updateFooterNew);
    r.addProcedure(billing, QStringLiteral("sp_Billing_Search_OPDIdNum"), textParams({"@IDNum", "@Kind"}), searchOPDIdNum);
}

} // namespace server
