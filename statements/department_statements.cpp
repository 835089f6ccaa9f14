/*
 * Prints the complete account arranged by department, in four layouts. A menu handler builds the
 * value list of its layout from the window's StatementSource, then the report file is chosen from
 * the format table by kind of patient and by the personal-payment box, loaded and shown. The
 * handlers keep no state of their own: they work on the loaded statement window, and the one for a
 * specific department also writes the confirmed dates into it. Database errors from any step end
 * in one shared wrapper, which restores the pointer and reports them.
 */
#include "statements/department_statements.h"
#include "app/database_error.h"
#include "app/commands.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "companies/report_date_entry.h"
#include "companies/search_department.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workstation.h"
#include "statements/print_reads.h"
#include "statements/statement_of_account.h"
#include <QCursor>
#include <QMenu>
#include <stdexcept>

namespace statements {

// The table is static, so the returned reference stays valid for the whole run. A new enum value
// needs a row here: without one the lookup throws std::logic_error, which runDepartmentCommand
// does not catch, as it handles db::Error only.
const DepartmentFormat& departmentFormat(DepartmentStatement which)
{
    using D = DepartmentStatement;
    // "Specific Dept" has files of its own: option 9's department files take the standard values
    // and the letter head, and one file cannot declare both orders.
    static const DepartmentFormat formats[] = {
        {D::Quillon, "mnuQuillon", "\\SOA_CompleteDepartmental_quillonFormat.rpt", "\\SOA_CompleteDepartmental_quillonFormat.rpt",
         nullptr, nullptr, "Statement of Account By Department ", false},
        {D::Specific, "mnuSOAByDeptSpecific", "\\SOA_SpecificDepartment.rpt", "\\OPD_SOA_SpecificDepartment.rpt",
         "\\SOA_SpecificDepartment_NOPY.rpt", "\\OPD_SOA_SpecificDepartment_NOPY.rpt", "Statement of Account By Department ", false},
        {D::ORDate, "mnuORDate", "\\SOA_CompleteDepartmental_ByORDate.rpt", "\\OPD_SOA_CompleteDepartmental_ByORDate.rpt", nullptr,
         nullptr, "Statement of Account By Date of Company Payment ", false},
        {D::ExecutivePlan, "mnuSOAByDeptPackage", "\\StatementOfAccountPatientsLedgerByDepartmentPackage.rpt",
         "\\StatementOfAccountPatientsLedgerByDepartmentPackage.rpt", nullptr, nullptr, "Statement of Account By Department", true},
    };
    for (const DepartmentFormat& f : formats)
        if (f.which == which)
            return f;
    throw std::logic_error("unknown department statement");
}

QString departmentFile(const DepartmentFormat& f, const QString& idnum, bool withPersonalPayment)
{
    // Only inPatientNoPY is tested, so a row must set both NOPY names or neither. For example,
    // Specific for a visit with the box cleared gives plain = false and inPatient = false, hence
    // "\OPD_SOA_SpecificDepartment_NOPY.rpt"; ORDate has null there and keeps its ordinary file
    // whatever the box says.
    const bool plain = withPersonalPayment || !f.inPatientNoPY;
    const bool inPatient = isInPatient(idnum);
    return QLatin1String(plain ? (inPatient ? f.inPatient : f.outPatient) : (inPatient ? f.inPatientNoPY : f.outPatientNoPY));
}

QString LookedUpAge(db::Connection& c, const QString& idnum, const QString& hospNum)
{
    // An admission is found by its own number, a visit's age by the hospital number. The stored
    // Age is taken as it stands, unlike PrintReads::read, which prefers the years counted from the
    // birth date.
    db::Recordset rs = c.open(isInPatient(idnum) ? PrintReads::admissionStatement(idnum) : PrintReads::masterStatement(hospNum));
    if (rs.eof())
        return QString();
    const db::Value age = rs[QStringLiteral("Age")];
    if (age.isNull() || age.isEmpty() || (age.isNumeric() && age.toDouble() == 0))
        return QString();
    return age.text();
}

namespace {

// Takes the source by value, so the age is set on a copy and the caller's source keeps its own.
StatementSource withAge(StatementSource s, const QString& age)
{
    s.PatientAge = age;
    return s;
}

} // namespace

std::vector<db::Value> QuillonValues(const StatementSource& s, const QString& lookedUpAge)
{
    return StatementValues(withAge(s, lookedUpAge), QStringLiteral("N"));
}

std::vector<db::Value> ORDateValues(const StatementSource& s, const QString& lookedUpAge)
{
    return StatementValues(withAge(s, lookedUpAge));
}

std::vector<db::Value> SpecificDeptValues(const StatementSource& s, const QString& departmentCode, const QString& startDate,
                                          const QString& endDate, const QString& lookedUpAge)
{
    // The first two standard values give way to four: number, department code, start and end date.
    // With the 30 standard values that makes 30 - 2 + 4 = 32, and everything from the third value
    // on keeps its order.
    const std::vector<db::Value> standard = StatementValues(withAge(s, lookedUpAge));
    std::vector<db::Value> v{s.IDNum, departmentCode, startDate, endDate};
    v.insert(v.end(), standard.begin() + 2, standard.end());
    return v;
}

std::vector<db::Value> ExecutivePlanValues(const StatementSource& s)
{
    // Keeps the first 16 standard values and appends five, the last two empty, which makes 21. The
    // standard list must therefore never become shorter than 16, and a value inserted among its
    // first 16 would shift this layout too.
    const std::vector<db::Value> standard = StatementValues(s);
    std::vector<db::Value> v(standard.begin(), standard.begin() + 16);
    v.emplace_back(s.header.AdmissionCreditLine);
    v.emplace_back(s.tinNo);
    v.emplace_back(s.contactNo);
    v.emplace_back(QString());
    v.emplace_back(QString());
    return v;
}

namespace {

void showDepartmentStatement(frmStatementOfAccountOptions& f, DepartmentStatement which, const std::vector<db::Value>& values,
          const QString& captionEnd = QString())
{
    const DepartmentFormat& format = departmentFormat(which);
    ModVELK::LoadReport(ModVELK::ReportPath + departmentFile(format, f.AdmissionNumber, f.withPersonalPayment()), values);
    // The pointer is restored before the viewer opens, because the viewer is modal and would
    // otherwise be used under the earlier pointer.
    ui::setMousePointer(ui::Pointer::Default, &f);
    ModVELK::ShowReport(format.groupTree, QLatin1String(format.caption) + captionEnd, false, true);
}

// Every item ends on an error with the server's or the report's own text; the window stays.
void runDepartmentCommand(frmStatementOfAccountOptions& f, const std::function<void()>& work)
{
    try {
        work();
    } catch (const db::Error& e) {
        // An error thrown before the report was loaded has skipped the reset in
        // showDepartmentStatement, so it is done here before the message appears.
        ui::setMousePointer(ui::Pointer::Default, &f);
        app::reportDatabaseError(QStringLiteral("The statement could not be prepared."), e, QStringLiteral("Error"), u"statements");
    }
}

} // namespace

void mnuQuillon_Click(frmStatementOfAccountOptions& f)
{
    runDepartmentCommand(f, [&f] {
        const QString age = LookedUpAge(f.connection(), f.AdmissionNumber, f.HospNum);
        showDepartmentStatement(f, DepartmentStatement::Quillon, QuillonValues(f.source(), age));
    });
}

void mnuORDate_Click(frmStatementOfAccountOptions& f)
{
    runDepartmentCommand(f, [&f] {
        const QString age = LookedUpAge(f.connection(), f.AdmissionNumber, f.HospNum);
        showDepartmentStatement(f, DepartmentStatement::ORDate, ORDateValues(f.source(), age));
    });
}

void mnuSOAByDeptPackage_Click(frmStatementOfAccountOptions& f)
{
    // The one item without an age lookup: its values use the age that the window's source already
    // holds.
    runDepartmentCommand(f, [&f] { showDepartmentStatement(f, DepartmentStatement::ExecutivePlan, ExecutivePlanValues(f.source())); });
}

void mnuSOAByDeptSpecific_Click(frmStatementOfAccountOptions& f)
{
    runDepartmentCommand(f, [&f] {
        db::Connection& c = f.connection();
        // Read before the two dialogs, so a failing lookup ends the command before the user has
        // chosen anything.
        const QString age = LookedUpAge(c, f.AdmissionNumber, f.HospNum);
        companies::clsSearchDepartment search;
        QString code;
        if (!search.SearchDepartment(c, code)) {
            ui::msgBox(QLatin1String(kNoDepartmentText), ui::Information, QStringLiteral("Information"));
            return;
        }
        auto& dates = ui::form<companies::frmReportDateEntry>();
        dates.FormType = 1;
        dates.ReportType = QString();
        dates.showModal();
        // Cancel ends the command: no statement for dates the user did not confirm.
        if (!dates.HandedBack)
            return;
        // Copied only after confirmation, so a cancelled entry leaves the window's earlier dates
        // alone. The value list below reads them from the window, so the copy has to come first.
        f.StartDate = dates.StartDate;
        f.EndDate = dates.EndDate;
        showDepartmentStatement(f, DepartmentStatement::Specific, SpecificDeptValues(f.source(), search.code(), f.StartDate, f.EndDate, age),
             search.Description());
    });
}

void registerDepartmentCommands()
{
    // Wraps a handler as a command without arguments. The window is looked up at each call and not
    // at registration, so the commands can be registered before it exists; with no window loaded
    // they do nothing.
    auto on = [](void (*item)(frmStatementOfAccountOptions&)) {
        return [item] {
            if (auto* f = ui::loadedForm<frmStatementOfAccountOptions>())
                item(*f);
        };
    };
    const QString prefix = QStringLiteral("frmStatementOfAccountOptions.");
    app::commands::add(prefix + QStringLiteral("cmdSpecificDept"), [] {
        if (auto* f = ui::loadedForm<frmStatementOfAccountOptions>())
            f->soaByDeptMenu()->popup(QCursor::pos());
    });
    app::commands::add(prefix + QStringLiteral("mnuQuillon"), on(mnuQuillon_Click));
    app::commands::add(prefix + QStringLiteral("mnuSOAByDeptSpecific"), on(mnuSOAByDeptSpecific_Click));
    app::commands::add(prefix + QStringLiteral("mnuORDate"), on(mnuORDate_Click));
    app::commands::add(prefix + QStringLiteral("mnuSOAByDeptPackage"), on(mnuSOAByDeptPackage_Click));
}

} // namespace statements
