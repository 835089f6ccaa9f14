/*
 * Checks the file helper on path text and on real files: joining paths, taking base names, testing
 * for files and drives, and deleting. Tests that need files create them in a temporary folder that
 * Qt removes afterwards. Outside Windows, drive A stands for a folder named by an environment
 * variable, and the last test follows one file through that mapping from creation to deletion.
 */
#include "platform/db/error.h"
#include "platform/suite/file_system.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Lets the expected paths be written once with "/": Windows turns them into backslashes, other
// platforms leave them as they are.
QString native(const char* s) { return QDir::toNativeSeparators(QString::fromUtf8(s)); }

TEST(FileSystem, BuildPathJoinsWithOneSeparator)
{
    const suite::FileSystemObject fso;
    struct Case {
        const char* path;
        const char* name;
        const char* joined; // with "/" standing for the platform's separator
    };
    // Separators on either side of the joint merge into one. A bare "B:" gets none, since "B:name"
    // is a path of its own, relative to that drive's current folder, and an empty part adds no
    // separator.
    const Case cases[] = {
        {"/home/ana", "My Documents", "/home/ana/My Documents"},
        {"/home/ana/", "My Documents", "/home/ana/My Documents"},
        {"/home/ana", "/report.xls", "/home/ana/report.xls"},
        {"/home/ana/", "/report.xls", "/home/ana/report.xls"},
        {"C:\\My Documents", "List.2026.03.16.10.00.00.xls", "C:/My Documents/List.2026.03.16.10.00.00.xls"},
        {"B:\\", "PAYROLL.dat", "B:/PAYROLL.dat"},
        {"B:", "PAYROLL.dat", "B:PAYROLL.dat"},
        {"", "name.txt", "name.txt"},
        {"/tmp", "", "/tmp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fso.BuildPath(QString::fromUtf8(c.path), QString::fromUtf8(c.name)), native(c.joined))
            << c.path << " + " << c.name;
}

TEST(FileSystem, GetBaseNameDropsFolderAndExtension)
{
    const suite::FileSystemObject fso;
    // Only the last extension goes, so "rptDoctors.Acctng.rpt" keeps its inner dot. A trailing
    // separator is ignored, and the only dot of ".hidden" is its first character, which leaves
    // nothing before it.
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/talmeron/REPORTS_DEMO/ListOfPromisory.rpt", "ListOfPromisory"},
        {"C:\\VELK\\REPORTS_KTV\\rptDoctors.Acctng.rpt", "rptDoctors.Acctng"},
        {"report", "report"},
        {"/folder/", "folder"},
        {"A:PAYROLL.dat", "PAYROLL"},
        {".hidden", ""},
        {"", ""},
    };
    for (const auto& [path, base] : cases)
        EXPECT_EQ(fso.GetBaseName(QString::fromUtf8(path)), QString::fromUtf8(base)) << path;
}

TEST(FileSystem, FileExistsAndDeleteFile)
{
    const suite::FileSystemObject fso;
    QTemporaryDir dir;
    const QString file = fso.BuildPath(dir.path(), QStringLiteral("Payroll.dat"));
    EXPECT_FALSE(fso.FileExists(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(fso.FileExists(file));
    EXPECT_FALSE(fso.FileExists(dir.path())) << "a folder is no file";

    fso.deletefile(file);
    EXPECT_FALSE(QFile::exists(file));
    // Caught by hand instead of with EXPECT_THROW, because the error's number and text are checked
    // as well.
    try {
        fso.deletefile(file);
        FAIL() << "a missing file must raise";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number(), 53);
        EXPECT_EQ(e.description(), "File not found");
    }

    // A read-only file goes only when forced.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    f.setPermissions(QFileDevice::ReadOwner);
    if (!QFileInfo(file).isWritable()) { // running as root makes every file writable
        EXPECT_THROW(fso.deletefile(file), db::Error);
        EXPECT_TRUE(QFile::exists(file));
    }
    // Runs whether or not the block above was skipped, so the forced delete is tested for root
    // too.
    fso.deletefile(file, true);
    EXPECT_FALSE(QFile::exists(file));
}

TEST(FileSystem, DriveExists)
{
    const suite::FileSystemObject fso;
    EXPECT_FALSE(fso.DriveExists(QString()));
#ifndef Q_OS_WIN
    EXPECT_FALSE(fso.DriveExists(QStringLiteral("C")));
    EXPECT_FALSE(fso.DriveExists(QStringLiteral("B:\\")));
    EXPECT_TRUE(fso.DriveExists(QStringLiteral("/")));
    QTemporaryDir dir;
    EXPECT_FALSE(fso.DriveExists(dir.path() + QStringLiteral("/no/such/place")));
#endif
}

#ifndef Q_OS_WIN
// Drive A, the bank's diskette, is a folder where drives have no letters: it exists when the
// folder does, and its file names are found without regard to case.
TEST(FileSystem, DriveAIsTheDisketteFolder)
{
    const suite::FileSystemObject fso;
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/A");
    // The variable is set before the folder exists, so the drive is known but absent at first.
    qputenv("TALMERON_DRIVE_A", folder.toLocal8Bit());
    EXPECT_EQ(suite::FileSystemObject::disketteFolder(), folder);
    EXPECT_FALSE(fso.DriveExists(QStringLiteral("A")));
    // Joining needs no folder on disk; with no such file yet, the name is kept as typed.
    EXPECT_EQ(fso.BuildPath(QStringLiteral("A:\\"), QStringLiteral("PAYROLL.dat")), folder + QStringLiteral("/PAYROLL.dat"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* drive : {"A", "a:", "A:\\"})
        EXPECT_TRUE(fso.DriveExists(QLatin1String(drive))) << drive;
    {
        // The inner block closes the file before it is looked up and deleted.
        QFile f(folder + QStringLiteral("/PAYROLL.dat"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(fso.FileExists(QStringLiteral("A:\\Payroll.dat")));
    // Now that the file exists, the path comes back with the stored spelling: "payroll.DAT"
    // becomes "PAYROLL.dat".
    EXPECT_EQ(fso.BuildPath(QStringLiteral("A:"), QStringLiteral("payroll.DAT")), folder + QStringLiteral("/PAYROLL.dat"));
    fso.deletefile(QStringLiteral("A:\\Payroll.dat"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/PAYROLL.dat")));
    // The environment belongs to the whole process, so the setting must not reach later tests.
    qunsetenv("TALMERON_DRIVE_A");
}
#endif

} // namespace
