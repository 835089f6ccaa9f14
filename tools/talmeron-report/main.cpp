// talmeron-report: renders a report file against an embedded database file, for report
// authors and support engineers.
//
//   talmeron-report --db demo.sqlite --report reports/Verification.rpt --out x.pdf
//       --heading1 "MERIDALE GENERAL HOSPITAL" --heading2 "12 Rizal Street"
//       [--subreport "HospitalBill=1001|A1"]... -- value1 value2 ...
//
// The values after "--" go to the report's parameter fields in order, each read as the
// field's type (text, 16-bit integer, double, date "mm/dd/yyyy", Boolean true/false). The
// output's ending chooses the format: .pdf, .xlsx (.xls is written as .xlsx) or .rtf. Every
// table is pointed at database Billing first, as the program does. An error prints the
// description the program would show and ends with status 1.

#include "platform/db/error.h"
#include "platform/report/report.h"
#include "platform/server/server.h"
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

namespace {

void usage()
{
    std::fputs("usage: talmeron-report --db FILE --report FILE --out FILE.pdf|.xlsx|.xls|.rtf\n"
               "                       [--heading1 TEXT] [--heading2 TEXT]\n"
               "                       [--subreport \"NAME=value|value|...\"]... [-- value...]\n",
               stderr);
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();

    QString dbPath, reportPath, outPath, heading1, heading2;
    QStringList subreports, mainValues;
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
        else if (a == QLatin1String("--heading1"))
            heading1 = next();
        else if (a == QLatin1String("--heading2"))
            heading2 = next();
        else if (a == QLatin1String("--subreport"))
            subreports << next();
        else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            usage();
            return 0;
        } else {
            std::fprintf(stderr, "talmeron-report: unknown option %s\n", qPrintable(a));
            usage();
            return 2;
        }
    }
    if (dbPath.isEmpty() || reportPath.isEmpty() || outPath.isEmpty()) {
        usage();
        return 2;
    }
    const QString ext = QFileInfo(outPath).suffix().toLower();
    if (ext != QLatin1String("pdf") && ext != QLatin1String("xlsx") && ext != QLatin1String("xls") &&
        ext != QLatin1String("rtf")) {
        std::fprintf(stderr, "talmeron-report: the output must end in .pdf, .xlsx, .xls or .rtf\n");
        return 2;
    }

    try {
        if (!QFileInfo(dbPath).isFile())
            throw db::Error(QStringLiteral("The database file \"%1\" does not exist.").arg(dbPath));
        std::shared_ptr<server::Server> srv = server::Server::open(dbPath);
        server::EmbeddedConnection connection(srv);

        auto r = report::Report::open(reportPath);
        r->setHeadings(heading1, heading2);
        r->relocateTables(QStringLiteral("Billing"));
        r->setParameters(values(*r, mainValues));
        for (const QString& s : subreports) {
            const int eq = s.indexOf(QLatin1Char('='));
            const QString name = eq < 0 ? s : s.left(eq);
            report::Report& sub = r->openSubreport(name);
            sub.relocateTables(QStringLiteral("Billing"));
            if (eq >= 0)
                sub.setParameters(values(sub, s.mid(eq + 1).split(QLatin1Char('|'))));
        }
        r->setConnection(&connection);
        QString written = outPath;
        if (ext == QLatin1String("pdf"))
            r->exportPdf(outPath);
        else if (ext == QLatin1String("rtf"))
            r->exportRichText(outPath);
        else
            written = r->exportExcel(outPath);
        std::fprintf(stdout, "%s: %d page(s)\n", qPrintable(written), r->document()->pageCount());
    } catch (const db::Error& e) {
        std::fprintf(stderr, "talmeron-report: %s\n", qPrintable(e.description()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "talmeron-report: %s\n", e.what());
        return 1;
    }
    return 0;
}
