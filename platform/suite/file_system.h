#pragma once
#include <QString>

namespace suite {

// The file-system object of the suite: export file names, the report folder's files and the
// bank diskette. Paths may use either separator; the results use the platform's own.
class FileSystemObject {
public:
    // The folder and the name joined by exactly one separator.
    QString BuildPath(const QString& path, const QString& name) const;
    // The last part of the path without its extension ("reports/List.rpt" gives "List").
    QString GetBaseName(const QString& path) const;
    bool FileExists(const QString& path) const;
    // Deletes the file; a missing file, or one that cannot be removed, raises db::Error
    // (53, "File not found" / 70, "Permission denied"), the numbers callers test for.
    void deletefile(const QString& path, bool force = false) const;
    // A drive letter ("A", "A:", "A:\") or a mount point: true when it is mounted and usable.
    // Where there are no drive letters, drive A (the bank's diskette) is a folder: the one
    // named by TALMERON_DRIVE_A, else "Diskette" in the user's documents folder; it exists
    // when that folder does, and paths on "A:" lead into it, their file names without regard
    // to case, as on the diskette.
    bool DriveExists(const QString& drive) const;
    static QString disketteFolder();
};

} // namespace suite
