#pragma once
// The source tree a test program reads its files from (report files, statements): the one ctest
// names in TALMERON_SOURCE_DIR, else the tree the test program was built from, so that a test
// program run by hand, from any folder, finds the same files.
#include <QDir>
#include <QString>

namespace testsupport {

inline QString sourceRoot()
{
    const QString named = qEnvironmentVariable("TALMERON_SOURCE_DIR");
    if (!named.isEmpty())
        return QDir::cleanPath(named);
    // The build gives every test program the absolute path of its tests folder.
    return QDir::cleanPath(QStringLiteral(QT_TESTCASE_SOURCEDIR "/.."));
}

} // namespace testsupport
