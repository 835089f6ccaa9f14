/*
 * Joins, splits, tests and deletes paths written with either separator, including those on a drive
 * A: that may really be a folder. FileExists and deletefile first pass a path through onDiskette,
 * which leads "A:" into disketteFolder() where drives have no letters, and then through native,
 * which sets the platform's separator. GetBaseName works on the text alone. The object keeps no
 * state, so each call looks at the disk and the environment afresh.
 */
#include "platform/suite/file_system.h"
#include "platform/db/error.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

namespace suite {

namespace {

bool isSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

// Both separators are accepted on input: texts built with "\" (as the office writes them)
// must keep working on platforms whose separator is "/".
QString native(const QString& path)
{
    QString out = path;
    const QChar sep = QDir::separator();
    for (QChar& c : out)
        if (isSeparator(c))
            c = sep;
    return out;
}

// A path on drive A: where drives have no letters: the diskette folder, the file found there
// without regard to case when it exists.
QString onDiskette(const QString& path)
{
#ifdef Q_OS_WIN
    return path;
#else
    // Other paths come back unchanged, and BuildPath relies on that to tell a diskette path from
    // the rest.
    if (path.size() < 2 || path[1] != QLatin1Char(':') || path[0].toUpper() != QLatin1Char('A'))
        return path;
    QString rest = path.mid(2);
    // The rest must be relative: QDir::filePath returns an absolute name as it is and would leave
    // the folder out.
    while (!rest.isEmpty() && isSeparator(rest.front()))
        rest.remove(0, 1);
    const QString folder = FileSystemObject::disketteFolder();
    if (rest.isEmpty())
        return folder;
    const QDir dir(folder);
    const QString native = QDir::fromNativeSeparators(rest).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Only a bare file name is matched without regard to case. A name with a subfolder, or one not
    // found, is joined as written, which also serves for a file yet to be created.
    if (!native.contains(QLatin1Char('/')) && dir.exists())
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
            if (name.compare(native, Qt::CaseInsensitive) == 0)
                return dir.filePath(name);
    return dir.filePath(native);
#endif
}

} // namespace

QString FileSystemObject::disketteFolder()
{
    const QString named = qEnvironmentVariable("TALMERON_DRIVE_A");
    if (!named.isEmpty())
        return QDir::cleanPath(named);
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Diskette"));
}

// Where drives have no letters the diskette case comes first. "A:\" and "PAYROLL.dat" are joined
// as "A:\/PAYROLL.dat", and onDiskette drops both leading separators.
QString FileSystemObject::BuildPath(const QString& path, const QString& name) const
{
#ifndef Q_OS_WIN
    // "A:\" + "PAYROLL.dat" gives the file in the diskette folder.
    if (onDiskette(path) != path)
        return native(onDiskette(path + QLatin1Char('/') + name));
#endif
    if (path.isEmpty())
        return native(name);
    if (name.isEmpty())
        return native(path);
    const bool pathEnds = isSeparator(path.back());
    const bool nameStarts = isSeparator(name.front());
    // Where two separators meet, the name gives up its own: "reports/" and "/List.rpt" make
    // "reports/List.rpt".
    if (pathEnds && nameStarts)
        return native(path + name.mid(1));
    if (pathEnds || nameStarts || path.endsWith(QLatin1Char(':')))
        return native(path + name);
    return native(path + QDir::separator() + name);
}

QString FileSystemObject::GetBaseName(const QString& path) const
{
    // Separators at the end are passed over, so "reports/" gives "reports". A colon also ends the
    // walk back: "A:List.rpt" gives "List".
    int end = path.size();
    while (end > 0 && isSeparator(path[end - 1]))
        --end;
    int start = end;
    while (start > 0 && !isSeparator(path[start - 1]) && path[start - 1] != QLatin1Char(':'))
        --start;
    const QString last = path.mid(start, end - start);
    const int dot = last.lastIndexOf(QLatin1Char('.'));
    // Only the last dot counts: "a.b.txt" gives "a.b", ".txt" gives an empty string, and a name
    // without a dot comes back whole.
    return dot > 0 ? last.left(dot) : (dot == 0 ? QString() : last);
}

bool FileSystemObject::FileExists(const QString& path) const
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(native(onDiskette(path)));
    return info.exists() && info.isFile();
}

void FileSystemObject::deletefile(const QString& path, bool force) const
{
    const QString p = native(onDiskette(path));
    const QFileInfo info(p);
    // A folder is reported as not found too, so none is ever removed here.
    if (path.isEmpty() || !info.exists() || !info.isFile())
        throw db::Error(QStringLiteral("File not found"), 53);
    QFile f(p);
    if (force && !info.isWritable())
        f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
    // Tested here because on Unix the right to remove a file comes from its folder, so remove()
    // alone could delete a read-only file.
    if (!info.isWritable() && !force)
        throw db::Error(QStringLiteral("Permission denied"), 70);
    if (!f.remove())
        throw db::Error(QStringLiteral("Permission denied"), 70);
}

bool FileSystemObject::DriveExists(const QString& drive) const
{
    QString d = drive.trimmed();
    if (d.isEmpty())
        return false;
    // A drive letter is a volume of its own only where the platform has them.
    if (d.size() <= 3 && d[0].isLetter() && (d.size() == 1 || d[1] == QLatin1Char(':'))) {
#ifdef Q_OS_WIN
        const QStorageInfo info(d.left(1) + QStringLiteral(":/"));
        return info.isValid() && info.isReady();
#else
        // Letters other than A give false here, and the folder must already exist; nothing creates
        // it.
        return d[0].toUpper() == QLatin1Char('A') && QFileInfo(disketteFolder()).isDir();
#endif
    }
    d = native(d);
    const QStorageInfo info(d);
    if (!info.isValid() || !info.isReady())
        return false;
    // QStorageInfo describes the volume that holds a path, so the path must also be that volume's
    // root: with only "/" mounted, "/home" has the root "/" and gives false.
    return QDir::cleanPath(QDir::fromNativeSeparators(info.rootPath())) == QDir::cleanPath(QDir::fromNativeSeparators(d));
}

} // namespace suite
