#include "app/report_output.h"
#include "app/modar.h"
#include "app/modvelk.h"
#include "app/report_viewers.h"
#include "platform/db/error.h"
#include "platform/report/report.h"
#include "platform/ui/printer.h"
#include <QCoreApplication>
#include <QDir>
#include <optional>

namespace ModVELK {

namespace {

// The program's one report object. Viewers hold shares of it, so releasing it here never
// takes a report away from a window that shows it.
std::shared_ptr<report::Report>& current()
{
    static std::shared_ptr<report::Report> r;
    return r;
}

[[noreturn]] void noReport()
{
    // A report used after it was released: error 91, the number callers test for.
    throw db::Error(QStringLiteral("Object variable or With block variable not set"), 91);
}

db::Connection* programConnection() { return CurrentUser ? CurrentUser->SQLCONNECTION() : nullptr; }

} // namespace

QString ReportFile(const QString& name)
{
    QString folder = ReportPath;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QDir::separator();
    return folder + name;
}

QString ProgramReportFile(const QString& name)
{
    const QString folder = ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : ProgramFolder;
    return QDir::toNativeSeparators(QDir(folder).filePath(name));
}

namespace {

// The one way a report file becomes the program's report object; the address heading is left
// as the file has it when none is given.
void openReport(const QString& path, const QString& database, const QString& heading1, const std::optional<QString>& heading2,
                const std::vector<db::Value>& values)
{
    current().reset();
    std::shared_ptr<report::Report> r = report::Report::open(path);
    r->setHeadings(heading1, heading2 ? *heading2 : r->heading2());
    r->relocateTables(database);
    r->setConnection(programConnection());
    r->setParameters(values);
    current() = std::move(r);
}

} // namespace

void LoadReport(const QString& path, const std::vector<db::Value>& values)
{
    openReport(path, QStringLiteral("Billing"), HospitalInfo.Company.toUpper(), ModAR::ProperCase(HospitalInfo.Address1), values);
}

void OpenMainReportDB(const QString& path, const QString& database, const std::vector<db::Value>& values)
{
    openReport(path, database, HospitalInfo.Company, std::nullopt, values);
}

void LoadSubreport(const QString& name, const std::vector<db::Value>& values)
{
    if (!current())
        noReport();
    report::Report& sub = current()->openSubreport(name);
    sub.relocateTables(QStringLiteral("Billing"));
    sub.setParameters(values);
}

void ShowReport(bool ShowGroupTree, const QString& caption, bool DirectPrint, bool Modal)
{
    if (!current())
        noReport();
    if (DirectPrint) {
        // Released whether or not the printer took the report: a direct print ends its life.
        const std::shared_ptr<report::Report> r = std::move(current());
        r->print(ui::printer());
        return;
    }
    // The data run before a window opens, so that a failing statement reaches the caller's
    // error handling instead of leaving a half-loaded viewer behind.
    current()->startDocument();
    if (Modal) {
        auto* viewer = new frmReportViewervbModal;
        viewer->ShowGroupTree = ShowGroupTree;
        viewer->setWindowTitle(caption);
        viewer->showModal();
    } else {
        auto* viewer = new frmReportViewer;
        viewer->ShowGroupTree = ShowGroupTree;
        viewer->setWindowTitle(caption);
        viewer->showModeless();
    }
}

std::shared_ptr<report::Report> CurrentReport() { return current(); }

void ReleaseReport() { current().reset(); }

} // namespace ModVELK
