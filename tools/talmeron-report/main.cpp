#include <QLoggingCategory>
// talmeron-report: renders a report file against an embedded database file, for report
// authors and support engineers.
//
//   talmeron-report --db demo.sqlite --report build/REPORTS_DEMO/Verification.rpt --out x.pdf
//       [--heading1 "MERIDALE GENERAL HOSPITAL"] [--heading2 "12 Rizal Street"]
//       [--subreport "HospitalBill=1001|A1"]... [--before "STATEMENT"]... -- value1 value2 ...
//   talmeron-report --describe build/REPORTS_DEMO/Verification.rpt
//
// The values after "--" go to the report's parameter fields in order, each read as the
// field's type (text, 16-bit integer, double, date "mm/dd/yyyy", Boolean true/false); every
// field needs its value. The output's ending chooses the format: .pdf, .xlsx (.xls is written
// as .xlsx) or .rtf. Every table is pointed at database Billing first, and the headings are
// the hospital's name and address from its settings, as the program does. Each --before
// statement runs first, in order, on the report's own connection, as the program sends a
// preparing procedure before a report that reads the rows it leaves for that connection. A usage error ends
// with status 2, an error of the engine with its description and status 1.

#include "app/modar.h"
#include "platform/db/dates.h"
#include "platform/db/error.h"
#include "platform/report/report.h"
#include "platform/server/engine/server.h"
#include "platform/server/procedures/office.h"
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

namespace {

const char* const kUsage =
    "usage: talmeron-report --db FILE --report FILE --out FILE.pdf|.xlsx|.xls|.rtf|.txt\n"
    "                       [--heading1 TEXT] [--heading2 TEXT]\n"
    "                       [--subreport \"NAME=value|value|...\"]... [--before STATEMENT]...\n"
    "                       [-- value...]\n"
    "       talmeron-report --describe FILE\n"
    "\n"
    "  --db FILE        the embedded database file (talmeron-sql --create makes one)\n"
    "  --report FILE    the report file (.rpt)\n"
    "  --out FILE       the output; its ending chooses PDF, Excel or Rich Text\n"
    "  --heading1 TEXT  the first heading; without it, the hospital's name from the database\n"
    "  --heading2 TEXT  the second heading; without it, the hospital's address\n"
    "  --subreport S    a subreport's values: its name, \"=\", the values separated by \"|\"\n"
    "  --before SQL     a statement run first on the report's connection (a preparing\n"
    "                   procedure such as Billing..sp_Velk_RepUnpaidBills '', 'A'); repeatable\n"
    "  --describe FILE  print the file's title and its parameters in order, with their types\n"
    "  -- value...      the report's parameter values, in order: one for every parameter\n"
    "\n"
    "The report files live in the build's report folders, one per site: build/REPORTS_<SITE>\n"
    "(for instance build/REPORTS_DEMO), made from reports/files/common and reports/files/<SITE>.\n"
    "Run --describe on a file to list the values it takes.\n";

void usage(FILE* to = stderr)
{
    std::fputs(kUsage, to);
}

// The title and the parameter fields, in order, of a report and each subreport.
void describe(const report::Definition& d, const QString& indent = QString())
{
    const QString title = d.title.isEmpty() ? QStringLiteral("(no title)") : d.title;
    std::fprintf(stdout, "%s%s: %s\n", qPrintable(indent), qPrintable(QFileInfo(d.name).fileName()), qPrintable(title));
    if (d.params.empty())
        std::fprintf(stdout, "%s  no parameters\n", qPrintable(indent));
    for (size_t i = 0; i < d.params.size(); ++i)
        std::fprintf(stdout, "%s  %zu. %s (%s)\n", qPrintable(indent), i + 1, qPrintable(d.params[i].name),
                     qPrintable(report::paramTypeName(d.params[i].type)));
    for (const auto& sub : d.subreports) {
        std::fprintf(stdout, "%ssubreport ", qPrintable(indent));
        describe(*sub, indent);
    }
}

// Every parameter field needs a value: an empty report for a forgotten one would look like a
// report without data.
void needEveryValue(const report::Report& r, int given)
{
    const auto& params = r.definition().params;
    if (given >= static_cast<int>(params.size()))
        return;
    const report::ParamDef& p = params[static_cast<size_t>(given)];
    std::fprintf(stderr, "talmeron-report: no value for parameter %d, \"%s\" (%s), of %s%s; it takes %s\n", given + 1,
                 qPrintable(p.name), qPrintable(report::paramTypeName(p.type)),
                 r.isSubreport() ? "subreport " : "", qPrintable(r.name()),
                 qPrintable(db::countText(static_cast<qint64>(params.size()), QStringLiteral("value"), QStringLiteral("values"))));
    std::exit(2);
}

// A command-line text as the value a caller would pass for a field of this type. A text
// that does not read as the type stays a text, so that the engine reports the wrong type.
db::Value typed(const QString& text, report::ParamType type)
{
    switch (type) {
    case report::ParamType::Text: return db::Value(text);
    case report::ParamType::Int16: {
        bool ok = false;
        const int v = text.trimmed().toInt(&ok);
        return ok ? db::Value(v) : db::Value(text);
    }
    case report::ParamType::Double: {
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        return ok ? db::Value(v) : db::Value(text);
    }
    case report::ParamType::Currency: {
        const std::optional<db::Currency> v = db::Currency::parse(text);
        return v ? db::Value(*v) : db::Value(text);
    }
    case report::ParamType::Date: {
        bool ok = false;
        const QDateTime d = db::parseDate(text.trimmed(), &ok);
        return ok ? db::Value(d) : db::Value(text);
    }
    case report::ParamType::Boolean: {
        const QString t = text.trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("yes") || t == QLatin1String("1") || t == QLatin1String("y"))
            return db::Value(true);
        if (t == QLatin1String("false") || t == QLatin1String("no") || t == QLatin1String("0") || t == QLatin1String("n"))
            return db::Value(false);
        return db::Value(text);
    }
    }
    return db::Value(text);
}

std::vector<db::Value> values(const report::Report& r, const QStringList& texts)
{
    std::vector<db::Value> out;
    for (int i = 0; i < texts.size(); ++i) {
        const auto& params = r.definition().params;
        out.push_back(i < static_cast<int>(params.size()) ? typed(texts[i], params[static_cast<size_t>(i)].type)
                                                          : db::Value(texts[i]));
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    db::pinLocalZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A console tool prints the server's errors itself: the program's log would say them twice.
    QLoggingCategory::setFilterRules(QStringLiteral("talmeron.*=false"));
    const QStringList args = app.arguments();

    QString dbPath, reportPath, outPath, heading1, heading2, describePath;
    bool heading1Given = false, heading2Given = false;
    QStringList subreports, mainValues, before;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        auto next = [&]() -> QString {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "talmeron-report: %s needs a value\n", qPrintable(a));
                std::exit(2);
            }
            return args[++i];
        };
        if (a == QLatin1String("--")) {
            mainValues = args.mid(i + 1);
            break;
        }
        if (a == QLatin1String("--db"))
            dbPath = next();
        else if (a == QLatin1String("--report"))
            reportPath = next();
        else if (a == QLatin1String("--out"))
            outPath = next();
        else if (a == QLatin1String("--heading1")) {
            heading1 = next();
            heading1Given = true;
        } else if (a == QLatin1String("--heading2")) {
            heading2 = next();
            heading2Given = true;
        } else if (a == QLatin1String("--describe"))
            describePath = next();
        else if (a == QLatin1String("--subreport"))
            subreports << next();
        else if (a == QLatin1String("--before"))
            before << next();
        else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "talmeron-report: unknown option %s\n", qPrintable(a));
            usage();
            return 2;
        }
    }
    if (!describePath.isEmpty()) {
        try {
            describe(*report::loadDefinition(describePath));
        } catch (const db::Error& e) {
            std::fprintf(stderr, "talmeron-report: %s\n", qPrintable(e.description()));
            return 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "talmeron-report: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    if (dbPath.isEmpty() || reportPath.isEmpty() || outPath.isEmpty()) {
        usage();
        return 2;
    }
    const QString ext = QFileInfo(outPath).suffix().toLower();
    if (ext != QLatin1String("pdf") && ext != QLatin1String("xlsx") && ext != QLatin1String("xls") &&
        ext != QLatin1String("rtf") && ext != QLatin1String("txt")) {
        std::fprintf(stderr, "talmeron-report: the output must end in .pdf, .xlsx, .xls, .rtf or .txt\n");
        return 2;
    }

    try {
        if (!QFileInfo(dbPath).isFile())
            throw db::Error(QStringLiteral("The database file \"%1\" does not exist.").arg(dbPath));
        std::shared_ptr<server::Server> srv = server::openOffice(dbPath);
        server::EmbeddedConnection connection(srv);
        for (const QString& statement : before)
            connection.execute(statement);

        auto r = report::Report::open(reportPath);
        needEveryValue(*r, static_cast<int>(mainValues.size()));
        if (!heading1Given || !heading2Given) {
            // The program's headings: the hospital's name in capitals, its address in proper case.
            db::Recordset settings = connection.open(QStringLiteral("Select Company, Address1 From Patient_Data..tbHospitalInfo"));
            if (!settings.eof()) {
                if (!heading1Given)
                    heading1 = settings.field(QStringLiteral("Company")).text().toUpper();
                if (!heading2Given)
                    heading2 = ModAR::ProperCase(settings.field(QStringLiteral("Address1")).text());
            }
        }
        r->setHeadings(heading1, heading2);
        r->relocateTables(QStringLiteral("Billing"));
        r->setParameters(values(*r, mainValues));
        for (const QString& s : subreports) {
            const int eq = s.indexOf(QLatin1Char('='));
            const QString name = eq < 0 ? s : s.left(eq);
            report::Report& sub = r->openSubreport(name);
            sub.relocateTables(QStringLiteral("Billing"));
            const QStringList subValues = eq >= 0 ? s.mid(eq + 1).split(QLatin1Char('|')) : QStringList();
            needEveryValue(sub, static_cast<int>(subValues.size()));
            sub.setParameters(values(sub, subValues));
        }
        r->setConnection(&connection);
        QString written = outPath;
        if (ext == QLatin1String("pdf"))
            r->exportPdf(outPath);
        else if (ext == QLatin1String("rtf"))
            r->exportRichText(outPath);
        else if (ext == QLatin1String("txt"))
            r->exportText(outPath);
        else
            written = r->exportExcel(outPath);
        std::fprintf(stdout, "%s: %s\n", qPrintable(written),
                     qPrintable(db::countText(r->document()->pageCount(), QStringLiteral("page"), QStringLiteral("pages"))));
    } catch (const db::Error& e) {
        std::fprintf(stderr, "talmeron-report: %s\n", qPrintable(e.description()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "talmeron-report: %s\n", e.what());
        return 1;
    }
    return 0;
}
