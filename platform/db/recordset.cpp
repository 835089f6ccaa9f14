/*
 * Keeps a result set in memory and walks it with one integer position. Field reads look the column
 * up first and then go through currentRow(), which refuses a closed set or a position without a
 * row. Closing drops the columns too, so a later read by name fails on the column before the
 * closed check is reached.
 */
#include "platform/db/recordset.h"
#include "platform/db/error.h"
#include <iterator>

namespace db {

Recordset::Recordset(QStringList columns, std::vector<std::vector<Value>> rows)
    : m_columns(std::move(columns)), m_rows(std::move(rows)), m_open(true)
{
}

void Recordset::append(Recordset&& more)
{
    // The position stays where it was, so a cursor at EOF stands on the first added row
    // afterwards.
    if (m_rows.empty()) {
        m_rows = std::move(more.m_rows);
    } else {
        m_rows.insert(m_rows.end(), std::make_move_iterator(more.m_rows.begin()), std::make_move_iterator(more.m_rows.end()));
    }
    more.m_rows.clear();
}

void Recordset::close()
{
    m_open = false;
    m_rows.clear();
    m_columns.clear();
    m_pos = 0;
}

// An open set without rows is at EOF and BOF at once; with 3 rows, position 3 is EOF.
bool Recordset::eof() const { return !m_open || m_pos >= static_cast<int>(m_rows.size()) || m_rows.empty(); }
bool Recordset::bof() const { return !m_open || m_pos < 0 || m_rows.empty(); }

void Recordset::moveNext()
{
    // Stepping off the last row is allowed and gives EOF; the next step throws.
    if (eof())
        throw Error("Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record.");
    ++m_pos;
}

void Recordset::moveFirst() { m_pos = 0; }
int Recordset::recordCount() const { return m_open ? static_cast<int>(m_rows.size()) : -1; }

int Recordset::fieldIndex(const QString& name) const
{
    // When two columns share a name, the first one wins.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Recordset::hasField(const QString& name) const { return fieldIndex(name) >= 0; }

const std::vector<Value>& Recordset::currentRow() const
{
    if (!m_open)
        throw Error("Operation is not allowed when the object is closed.");
    if (eof() || bof())
        throw Error("Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record.");
    return m_rows[static_cast<size_t>(m_pos)];
}

const Value& Recordset::field(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw Error(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal: '%1'.").arg(name));
    return currentRow()[static_cast<size_t>(i)];
}

const Value& Recordset::field(int index) const
{
    if (index < 0 || index >= m_columns.size())
        throw Error(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal: %1.").arg(index));
    return currentRow()[static_cast<size_t>(index)];
}

} // namespace db
