// The report folders the build lays beside the program: every site's folder holds, byte for byte,
// the site's own file where the site has one and the common file otherwise, however the time
// stamps of the sources compare (a fresh clone writes them all in one second).
#include "support/source_root.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

QString reportSources() { return testsupport::sourceRoot() + QStringLiteral("/reports/files"); }

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A setting of the build folder's cache ("TALMERON_REPORT_SITES", "CMAKE_COMMAND").
QString cached(const QString& binary, const QString& name)
{
    const QString cache = QString::fromUtf8(contents(binary + QStringLiteral("/CMakeCache.txt")));
    const QRegularExpression line(QStringLiteral("^%1:[A-Z]+=(.*)$").arg(QRegularExpression::escape(name)),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(cache);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// What the folder of a site must hold: each name of the site's own folder from there, every
// other name of the common folder from there.
std::map<QString, QString> expectedFiles(const QString& sources, const QString& site)
{
    std::map<QString, QString> files;
    for (const QString& name : QDir(sources + QStringLiteral("/common")).entryList({QStringLiteral("*.rpt")}, QDir::Files))
        files[name] = sources + QStringLiteral("/common/") + name;
    for (const QString& name : QDir(sources + QLatin1Char('/') + site).entryList({QStringLiteral("*.rpt")}, QDir::Files))
        files[name] = sources + QLatin1Char('/') + site + QLatin1Char('/') + name;
    return files;
}

// The files of a laid-out site folder that differ from what the site must hold.
QStringList folderFaults(const QString& sources, const QString& folder, const QString& site)
{
    QStringList faults;
    for (const auto& [name, source] : expectedFiles(sources, site))
        if (contents(folder + QLatin1Char('/') + name) != contents(source))
            faults << QStringLiteral("%1/%2 is not %3").arg(QDir(folder).dirName(), name, QDir(sources).relativeFilePath(source));
    return faults;
}

QString layOut(const QString& cmake, const QString& sources, const QString& dest, const QString& sites)
{
    QProcess p;
    p.start(cmake, {QStringLiteral("-DSRC=") + sources, QStringLiteral("-DDEST=") + dest, QStringLiteral("-DSITES=") + sites,
                    QStringLiteral("-P"), testsupport::sourceRoot() + QStringLiteral("/cmake/CopyReports.cmake")});
    if (!p.waitForFinished(120000))
        return QStringLiteral("the layout did not finish");
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString::fromUtf8(p.readAllStandardError());
    return QString();
}

void write(const QString& path, const QByteArray& text, const QDateTime& stamp)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(text);
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
}

} // namespace

TEST(ReportSiteFolders, EverySiteFolderBesideTheProgramHoldsItsOwnFilesElseTheCommonOnes)
{
    const QString binary = qEnvironmentVariable("TALMERON_BINARY_DIR");
    if (binary.isEmpty())
        GTEST_SKIP() << "run through ctest, which names the build folder";
    const QStringList sites = cached(binary, QStringLiteral("TALMERON_REPORT_SITES")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    ASSERT_TRUE(sites.contains(QStringLiteral("DEMO"))) << sites.join(QLatin1Char(' ')).toStdString();
    // Every site with files of its own gets a folder.
    for (const QString& own : QDir(reportSources()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (own != QLatin1String("common") && own != QLatin1String("program")) {
            EXPECT_TRUE(sites.contains(own)) << own.toStdString();
        }
    QStringList faults;
    for (const QString& site : sites)
        faults << folderFaults(reportSources(), binary + QStringLiteral("/REPORTS_") + site, site);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// The layout over sources whose time stamps are all one second, as a fresh clone leaves them, and
// again after an edit within that second: a site's file added, changed, or removed (the common one
// comes back).
TEST(ReportSiteFolders, ASitesOwnFileWinsWhateverTheTimeStampsOfTheSources)
{
    const QString binary = qEnvironmentVariable("TALMERON_BINARY_DIR");
    QString cmake = binary.isEmpty() ? QString() : cached(binary, QStringLiteral("CMAKE_COMMAND"));
    if (cmake.isEmpty())
        cmake = QStringLiteral("cmake");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sources = dir.filePath(QStringLiteral("files"));
    const QString dest = dir.filePath(QStringLiteral("program"));
    const QDateTime second = QDateTime::currentDateTime().addSecs(-3600);
    write(sources + QStringLiteral("/common/Aging.rpt"), "common aging\n", second);
    write(sources + QStringLiteral("/common/Verification.rpt"), "common verification\n", second);
    write(sources + QStringLiteral("/VEQ/Aging.rpt"), "VEQ aging\n", second);
    write(sources + QStringLiteral("/program/agingspecification.rpt"), "program's own\n", second);

    struct Step {
        const char* what;
        const char* file; // written (empty text: removed) before the layout
        QByteArray text;
    };
    const Step steps[] = {
        {"a fresh clone", nullptr, {}},
        {"a site's file changed", "/VEQ/Aging.rpt", "VEQ aging, second layout\n"},
        {"a site's file added", "/JQU/Verification.rpt", "JQU verification\n"},
        {"a common file changed", "/common/Verification.rpt", "common verification, new\n"},
        {"a site's file removed", "/VEQ/Aging.rpt", {}},
    };
    for (const Step& s : steps) {
        if (s.file && s.text.isEmpty())
            ASSERT_TRUE(QFile::remove(sources + QLatin1String(s.file)));
        else if (s.file)
            write(sources + QLatin1String(s.file), s.text, second);
        const QString error = layOut(cmake, sources, dest, QStringLiteral("DEMO;VEQ;JQU"));
        ASSERT_TRUE(error.isEmpty()) << s.what << ": " << error.toStdString();
        for (const char* site : {"DEMO", "VEQ", "JQU"}) {
            const QStringList faults = folderFaults(sources, dest + QStringLiteral("/REPORTS_") + QLatin1String(site), QLatin1String(site));
            EXPECT_TRUE(faults.isEmpty()) << s.what << ":\n" << faults.join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_EQ(contents(dest + QStringLiteral("/agingspecification.rpt")), "program's own\n") << s.what;
    }
}
