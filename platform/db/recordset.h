#pragma once
#include "platform/db/value.h"
#include <QStringList>
#include <vector>

namespace db {

// Cursor and lock modes a read asks for. The snapshot below serves every mode; the modes are
// kept so that the trace and tests can see what a read requested.
enum class CursorType { Unspecified = -1, ForwardOnly = 0, Keyset = 1, Dynamic = 2, Static = 3 };
enum class LockType { Unspecified = -1, ReadOnly = 1, Pessimistic = 2, Optimistic = 3, BatchOptimistic = 4 };

// A client-side snapshot of one result set: its rows are read in full when it opens.
class Recordset {
public:
    Recordset() = default;
    Recordset(QStringList columns, std::vector<std::vector<Value>> rows);

    // 1 while open, 0 once closed (or never opened).
    int state() const { return m_open ? 1 : 0; }
    void close();

    bool eof() const;
    bool bof() const;
    void moveNext();
    void moveFirst();
    int recordCount() const; // -1 when closed
    int absolutePosition() const { return m_pos; }

    // Fields of the current row, by name without regard to case or by index. An unknown
    // name raises db::Error naming the column; reading at EOF or BOF raises db::Error.
    const Value& field(const QString& name) const;
    const Value& field(int index) const;
    const Value& operator[](const QString& name) const { return field(name); }
    bool hasField(const QString& name) const;
    int fieldIndex(const QString& name) const; // -1 when unknown

    int fieldCount() const { return m_columns.size(); }
    QString fieldName(int index) const { return m_columns.value(index); }
    const QStringList& fieldNames() const { return m_columns; }
    const std::vector<std::vector<Value>>& rows() const { return m_rows; }
    // Adds the rows of another result set of the same columns (a table read in parts).
    void append(Recordset&& more);

private:
    const std::vector<Value>& currentRow() const;
    QStringList m_columns;
    std::vector<std::vector<Value>> m_rows;
    int m_pos = 0;
    bool m_open = false;
};

} // namespace db
