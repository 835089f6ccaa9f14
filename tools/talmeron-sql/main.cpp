#include <QLoggingCategory>
// talmeron-sql: the console of the embedded hospital database server, for support engineers
// and report authors, and the probe of a hospital's own server over ODBC.
//
//   talmeron-sql --create FILE [--demo[=N]] [--site CODE] [--seed S] [STATEMENT...]
//   talmeron-sql [--tsv] FILE [STATEMENT...]
//   talmeron-sql [--tsv] --odbc CONNECTION-STRING [STATEMENT...]
//   talmeron-sql --odbc CONNECTION-STRING --check-reports[=FOLDER]
//   talmeron-sql --schema
//
// --check-reports lists, per report file, the tables, views, procedures and functions of the
// seven databases it reads that the server lacks (the program's own ones, which a hospital's
// server has only once their schema files are installed there).
// --schema prints the schema the program's schema files make, each object as its last file
// writes it, so that nobody has to find which of several files holds a view's current text.
// With --odbc the statements go unchanged over the program's own ODBC connection, with the
// program's command time-out, so that a hospital's IT sees what the program would see.
//
// Statements are texts of the server's dialect, exactly as the client sends them; without
// statements on the command line they are read from standard input, one per line. Result
// sets are printed as aligned columns, or tab-separated with --tsv. The first failing
// statement stops the run: its message goes to standard error and the exit status is 1.
#include "platform/db/dates.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/value.h"
#include "platform/odbc/odbc_connection.h"
#include "platform/server/demo/demo.h"
#include "platform/server/procedures/office.h"
#include "platform/server/engine/server.h"
#include "platform/server/engine/migrations.h"
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

const char* const kUsage =
    "usage: talmeron-sql --create FILE [--demo[=N]] [--site CODE] [--seed S] [STATEMENT...]\n"
    "       talmeron-sql [--tsv] FILE [STATEMENT...]\n"
    "       talmeron-sql [--tsv] --odbc CONNECTION-STRING [STATEMENT...]\n"
    "       talmeron-sql --odbc CONNECTION-STRING --check-reports[=FOLDER]\n"
    "       talmeron-sql --schema\n"
    "\n"
    "  --create FILE  create a new database file with the current schema\n"
    "  --demo[=N]     fill it with the demo hospital, N patients (default 200)\n"
    "  --site CODE    site code of the demo hospital (default DEMO)\n"
    "  --seed S       seed of the demo data (default 1)\n"
    "  --tsv          print result sets tab-separated\n"
    "  --odbc STRING  run the statements on a database server through ODBC, e.g.\n"
    "                 \"DSN=Hospital;UID=billing;PWD=...\" or \"Driver={ODBC Driver 18 for SQL Server};\n"
    "                 Server=host;Database=Billing;UID=...;PWD=...\"\n"
    "  --check-reports[=FOLDER]  list per report file (*.rpt under FOLDER, by default the\n"
    "                 REPORTS_* folders beside the program) the objects it reads that the server lacks\n"
    "  --schema       print every table, view, index and trigger of the schema as its last schema\n"
    "                 file defines it, in the server's dialect\n"
    "\n"
    "Statements are read from standard input, one per line, when none is given.\n";

struct Options {
    QString file;
    QString odbc;
    bool viaOdbc = false;
    bool create = false;
    bool demo = false;
    bool tsv = false;
    bool checkReports = false;
    bool schema = false;
    QString reportFolder;
    server::DemoOptions demoOptions;
    QStringList statements;
};

void say(FILE* to, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
}

[[noreturn]] void usageError(const QString& message)
{
    say(stderr, QStringLiteral("talmeron-sql: %1\n\n").arg(message));
    say(stderr, QString::fromLatin1(kUsage));
    std::exit(2);
}

quint32 positiveNumber(const QString& option, const QString& text)
{
    bool ok = false;
    const qulonglong n = text.toULongLong(&ok);
    if (!ok || n > 0xFFFFFFFFull)
        usageError(QStringLiteral("%1 needs a whole number, not \"%2\"").arg(option, text));
    return quint32(n);
}

Options parse(const QStringList& args)
{
    Options o;
    bool onlyStatements = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&](const QString& option) -> QString {
            if (i + 1 >= args.size())
                usageError(QStringLiteral("%1 needs a value").arg(option));
            return args[++i];
        };
        if (onlyStatements || !a.startsWith(QLatin1String("--"))) {
            if (o.file.isEmpty() && !o.create && !o.viaOdbc)
                o.file = a;
            else
                o.statements << a;
        } else if (a == QLatin1String("--")) {
            onlyStatements = true;
        } else if (a == QLatin1String("--create")) {
            o.create = true;
            o.file = value(a);
        } else if (a == QLatin1String("--demo")) {
            o.demo = true;
        } else if (a.startsWith(QLatin1String("--demo="))) {
            o.demo = true;
            const quint32 n = positiveNumber(QStringLiteral("--demo"), a.mid(7));
            if (n > 10'000'000)
                usageError(QStringLiteral("--demo takes at most 10000000 patients"));
            o.demoOptions.patients = int(n);
        } else if (a == QLatin1String("--site")) {
            o.demoOptions.site = value(a);
        } else if (a == QLatin1String("--seed")) {
            o.demoOptions.seed = positiveNumber(a, value(a));
        } else if (a == QLatin1String("--odbc")) {
            o.viaOdbc = true;
            o.odbc = value(a);
        } else if (a == QLatin1String("--tsv")) {
            o.tsv = true;
        } else if (a == QLatin1String("--check-reports") || a.startsWith(QLatin1String("--check-reports="))) {
            o.checkReports = true;
            o.reportFolder = a.section(u'=', 1);
        } else if (a == QLatin1String("--schema")) {
            o.schema = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            say(stdout, QString::fromLatin1(kUsage));
            std::exit(0);
        } else {
            usageError(QStringLiteral("unknown option %1").arg(a));
        }
    }
    if (o.schema) {
        if (o.viaOdbc || o.create || o.demo || o.checkReports || !o.file.isEmpty() || !o.statements.isEmpty())
            usageError(QStringLiteral("--schema goes alone"));
        return o;
    }
    if (o.viaOdbc) {
        if (o.create)
            usageError(QStringLiteral("--create makes a database file; it does not go with --odbc"));
        if (!o.file.isEmpty())
            usageError(QStringLiteral("--odbc goes without a database file"));
        if (o.odbc.trimmed().isEmpty())
            usageError(QStringLiteral("--odbc needs a connection string"));
        if (o.checkReports && !o.statements.isEmpty())
            usageError(QStringLiteral("--check-reports takes no statements"));
        return o;
    }
    if (o.checkReports)
        usageError(QStringLiteral("--check-reports goes with --odbc"));
    if (o.file.isEmpty())
        usageError(QStringLiteral("no database file given"));
    if (o.demo && !o.create)
        usageError(QStringLiteral("--demo goes with --create"));
    return o;
}

// A field as the hospital server's own console shows it.
QString cellText(const db::Value& v)
{
    switch (v.type()) {
    case db::VarType::Empty:
        return QString();
    case db::VarType::Null:
        return QStringLiteral("NULL");
    case db::VarType::Boolean:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case db::VarType::Currency: {
        const std::int64_t units = v.toCurrency().tenThousandths();
        const std::uint64_t magnitude = units < 0 ? std::uint64_t(0) - std::uint64_t(units) : std::uint64_t(units);
        return QStringLiteral("%1%2.%3")
            .arg(units < 0 ? QStringLiteral("-") : QString())
            .arg(magnitude / 10000)
            .arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
    }
    case db::VarType::Date:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    default:
        return v.toString();
    }
}

bool rightAligned(const db::Value& v) { return v.isNumber() || v.type() == db::VarType::Boolean; }

QString tsvText(QString s)
{
    s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    s.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    s.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    s.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return s;
}

void printTsv(const db::Recordset& rs)
{
    QStringList line;
    for (const QString& name : rs.fieldNames())
        line << tsvText(name);
    say(stdout, line.join(QLatin1Char('\t')) + QLatin1Char('\n'));
    for (const auto& row : rs.rows()) {
        line.clear();
        for (const db::Value& v : row)
            line << tsvText(cellText(v));
        say(stdout, line.join(QLatin1Char('\t')) + QLatin1Char('\n'));
    }
}

void printAligned(const db::Recordset& rs)
{
    const int n = rs.fieldCount();
    std::vector<int> width(size_t(n), 0);
    std::vector<bool> right(size_t(n), false);
    std::vector<std::vector<QString>> cells;
    for (int c = 0; c < n; ++c)
        width[size_t(c)] = int(rs.fieldName(c).size());
    for (const auto& row : rs.rows()) {
        std::vector<QString> texts;
        for (int c = 0; c < n; ++c) {
            const db::Value& v = row[size_t(c)];
            QString t = cellText(v);
            t.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
            width[size_t(c)] = std::max(width[size_t(c)], int(t.size()));
            if (rightAligned(v))
                right[size_t(c)] = true;
            texts.push_back(t);
        }
        cells.push_back(std::move(texts));
    }
    auto lineOf = [&](auto&& text) {
        QString line;
        for (int c = 0; c < n; ++c) {
            const QString t = text(c);
            if (c > 0)
                line += QLatin1Char(' ');
            line += right[size_t(c)] ? t.rightJustified(width[size_t(c)]) : t.leftJustified(width[size_t(c)]);
        }
        // No trailing blanks: the last column is not padded.
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        return line + QLatin1Char('\n');
    };
    QString out = lineOf([&](int c) { return rs.fieldName(c); });
    out += lineOf([&](int c) { return QString(width[size_t(c)], QLatin1Char('-')); });
    for (const auto& texts : cells)
        out += lineOf([&](int c) { return texts[size_t(c)]; });
    const auto rows = rs.rows().size();
    out += rows == 1 ? QStringLiteral("\n(1 row affected)\n") : QStringLiteral("\n(%1 rows affected)\n").arg(rows);
    say(stdout, out);
}

// Every result set of one statement text, whichever server answers it.
using Runner = std::function<std::vector<db::Recordset>(const QString&)>;

bool run(const Runner& execute, const QString& statement, bool tsv, bool& printedBefore)
{
    try {
        const std::vector<db::Recordset> results = execute(statement);
        for (const db::Recordset& rs : results) {
            if (rs.fieldCount() == 0)
                continue;
            if (printedBefore && !tsv)
                say(stdout, QStringLiteral("\n"));
            tsv ? printTsv(rs) : printAligned(rs);
            printedBefore = true;
        }
        std::fflush(stdout);
        return true;
    } catch (const db::Error& e) {
        std::fflush(stdout);
        say(stderr, e.description() + QLatin1Char('\n'));
        return false;
    }
}

} // namespace

// Statements from the command line, or else one per line from standard input.
int runStatements(const Options& o, const Runner& execute)
{
    bool printed = false;
    if (!o.statements.isEmpty()) {
        for (const QString& statement : o.statements)
            if (!run(execute, statement, o.tsv, printed))
                return 1;
    } else if (!o.create) {
        QTextStream in(stdin);
        QString line;
        while (in.readLineInto(&line)) {
            if (line.trimmed().isEmpty())
                continue;
            if (!run(execute, line, o.tsv, printed))
                return 1;
        }
    }
    return 0;
}

// The objects of the seven databases a report file names: "Billing..vwX", "Billing.dbo.fnX",
// "[Patient_Data].[dbo].[tbX]", in the case first written, each once.
QStringList objectsOf(const QString& text)
{
    static const QRegularExpression name(
        QStringLiteral("(?<![\\w.\\]])\\[?(Billing|Patient_Data|Build_File|Prepaid|Accounting|Password|Station)\\]?\\s*\\.\\s*"
                       "(?:\\[?dbo\\]?)?\\s*\\.\\s*\\[?([A-Za-z_][A-Za-z0-9_]*)\\]?"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    QSet<QString> seen;
    for (auto it = name.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QString object = m.captured(1) + QStringLiteral(".dbo.") + m.captured(2);
        if (!seen.contains(object.toLower())) {
            seen.insert(object.toLower());
            out << object;
        }
    }
    return out;
}

// The report files to check: those under the folder given, or under the REPORTS_* folders laid
// beside the program (or beside its folder's parent, as in a build folder).
QStringList reportFiles(const QString& folder, QString& base)
{
    QStringList roots;
    if (!folder.isEmpty()) {
        roots << folder;
        base = folder;
    } else {
        for (const QString& where : {QCoreApplication::applicationDirPath(), QCoreApplication::applicationDirPath() + QStringLiteral("/..")}) {
            const QDir dir(where);
            for (const QString& sub : dir.entryList({QStringLiteral("REPORTS_*")}, QDir::Dirs, QDir::Name))
                roots << dir.filePath(sub);
            if (!roots.isEmpty()) {
                base = dir.absolutePath();
                break;
            }
        }
    }
    QStringList files;
    for (const QString& root : roots) {
        QDirIterator it(root, {QStringLiteral("*.rpt")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QFileInfo(it.next()).absoluteFilePath();
    }
    files.sort();
    return files;
}

// Asks the server for each object the report files read (OBJECT_ID, which knows tables, views,
// procedures and functions alike) and lists the files that read one it lacks. Exit status 0
// when the server has them all, 1 when one lacks or the check cannot run.
int checkReports(const Options& o, odbc::OdbcConnection& connection)
{
    QString base;
    const QStringList files = reportFiles(o.reportFolder, base);
    if (files.isEmpty()) {
        say(stderr, QStringLiteral("talmeron-sql: no report files (*.rpt) under %1\n")
                        .arg(o.reportFolder.isEmpty() ? QStringLiteral("the REPORTS_* folders beside the program") : o.reportFolder));
        return 1;
    }
    QHash<QString, bool> present; // lower-case name -> the server has it
    QSet<QString> lacking;
    int filesLacking = 0;
    const QDir root(base);
    for (const QString& path : files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            say(stderr, QStringLiteral("talmeron-sql: %1 cannot be read\n").arg(path));
            return 1;
        }
        QStringList missing;
        for (const QString& object : objectsOf(QString::fromUtf8(f.readAll()))) {
            const QString key = object.toLower();
            if (!present.contains(key)) {
                try {
                    const auto sets = connection.executeAll(QStringLiteral("Select OBJECT_ID(%1) as id").arg(db::quoted(object)));
                    present.insert(key, !sets.empty() && !sets.front().eof() && !sets.front().field(0).isNull());
                } catch (const db::Error& e) {
                    say(stderr, QStringLiteral("talmeron-sql: %1 cannot be looked up: %2\n").arg(object, e.description()));
                    return 1;
                }
            }
            if (!present.value(key)) {
                missing << object;
                lacking.insert(key);
            }
        }
        if (!missing.isEmpty()) {
            ++filesLacking;
            say(stdout, QStringLiteral("%1: %2\n").arg(QDir::fromNativeSeparators(root.relativeFilePath(path)), missing.join(QStringLiteral(", "))));
        }
    }
    say(stdout, QStringLiteral("%1 of %2 read objects the server lacks (%3).\n")
                    .arg(db::countText(filesLacking, QStringLiteral("report file"), QStringLiteral("report files")))
                    .arg(files.size())
                    .arg(db::countText(lacking.size(), QStringLiteral("object"), QStringLiteral("objects"))));
    return filesLacking == 0 ? 0 : 1;
}

int runOverOdbc(const Options& o)
{
    std::unique_ptr<odbc::OdbcConnection> connection;
    try {
        connection = std::make_unique<odbc::OdbcConnection>(o.odbc);
    } catch (const db::Error& e) {
        say(stderr, QStringLiteral("talmeron-sql: %1\n").arg(e.description()));
        return 1;
    }
    // The program's own time-out, set once at start-up.
    connection->setCommandTimeout(120);
    if (o.checkReports)
        return checkReports(o, *connection);
    return runStatements(o, [&](const QString& text) { return connection->executeAll(text); });
}

int main(int argc, char** argv)
{
    db::pinLocalZone();
    QCoreApplication app(argc, argv);
    // A console tool prints the server's errors itself: the program's log would say them twice.
    QLoggingCategory::setFilterRules(QStringLiteral("talmeron.*=false"));
    const Options o = parse(QCoreApplication::arguments());
    if (o.schema) {
        try {
            say(stdout, server::migrations::currentDefinitions(server::officeSetup()));
        } catch (const db::Error& e) {
            say(stderr, QStringLiteral("talmeron-sql: %1\n").arg(e.description()));
            return 1;
        }
        return 0;
    }
    if (o.viaOdbc)
        return runOverOdbc(o);

    if (o.create && o.file != QLatin1String(":memory:") && QFileInfo::exists(o.file)) {
        say(stderr, QStringLiteral("talmeron-sql: %1 already exists\n").arg(o.file));
        return 1;
    }
    if (!o.create && !QFileInfo::exists(o.file)) {
        say(stderr, QStringLiteral("talmeron-sql: %1 does not exist (create it with --create)\n").arg(o.file));
        return 1;
    }

    std::unique_ptr<server::Server> s;
    try {
        s = server::openOffice(o.file);
        if (o.demo)
            server::fillDemo(*s, o.demoOptions);
    } catch (const db::Error& e) {
        say(stderr, QStringLiteral("talmeron-sql: %1\n").arg(e.description()));
        return 1;
    }

    if (o.create) {
        // One line on what was made, so that a script's log says which database it got.
        try {
            auto count = [&](const char* table) {
                const auto sets = s->execute(QStringLiteral("Select count(*) as n From %1").arg(QLatin1String(table)));
                return sets.empty() || sets.front().eof() ? qint64(0) : qint64(sets.front().field(0).toDouble());
            };
            const auto settings = s->execute(QStringLiteral("Select ClientName From Patient_Data..tbHospitalInfo"));
            const QString site = settings.empty() || settings.front().eof() ? QString() : settings.front().field(0).text().trimmed();
            say(stdout, QStringLiteral("Created %1: %2, %3, %4, %5.\n")
                            .arg(o.file, site.isEmpty() ? QStringLiteral("no site") : QStringLiteral("site ") + site,
                                 db::countText(count("Patient_Data..tbMaster"), QStringLiteral("patient"), QStringLiteral("patients")),
                                 db::countText(count("Patient_Data..tbPatient"), QStringLiteral("admission"), QStringLiteral("admissions")),
                                 db::countText(count("Billing..tbVelkTransactions"), QStringLiteral("charge line"),
                                               QStringLiteral("charge lines"))));
        } catch (const db::Error& e) {
            say(stderr, QStringLiteral("talmeron-sql: %1\n").arg(e.description()));
            return 1;
        }
    }

    return runStatements(o, [&](const QString& text) { return s->execute(text); });
}
