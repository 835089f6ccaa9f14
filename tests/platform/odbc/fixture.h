#pragma once
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/odbc/odbc_connection.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include "support/qt_print.h"

// Readable failures: texts as texts.

namespace db {
// Readable failures: the type and the text of a value.
inline void PrintTo(const Value& v, std::ostream* os)
{
    static const char* names[] = {"Empty", "Null", "Boolean", "Integer", "Long", "Double", "Currency", "Date", "String"};
    *os << names[static_cast<int>(v.type())];
    if (!v.isEmpty() && !v.isNull())
        *os << "(" << v.toString().toStdString() << ")";
}
} // namespace db

// Runs the statement and returns the error it raised; fails the test when there was none.
template <typename F> db::Error errorOf(F&& f)
{
    try {
        f();
    } catch (const db::Error& e) {
        return e;
    }
    ADD_FAILURE() << "no db::Error";
    return db::Error(QString());
}

// A database file of its own per test, reached through Debian's SQLite ODBC driver by its
// library path, so that no odbcinst.ini is needed.
class SqliteOdbc : public ::testing::Test {
protected:
    static constexpr auto kDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        if (!QFile::exists(QString::fromLatin1(kDriver)))
            GTEST_SKIP() << "the SQLite ODBC driver (libsqliteodbc) is not installed";
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Busy time-out short, so that a lock held by the other connection fails fast.
    QString connectionString(const QString& file = QStringLiteral("test.db")) const
    {
        return QStringLiteral("Driver=%1;Database=%2;Timeout=2000").arg(QString::fromLatin1(kDriver), path(file));
    }

    std::unique_ptr<odbc::OdbcConnection> connect() const { return std::make_unique<odbc::OdbcConnection>(connectionString()); }

    QTemporaryDir m_dir;
};
