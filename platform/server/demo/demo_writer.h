#pragma once
#include "platform/db/value.h"
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <random>
#include <vector>

namespace server {

class Server;

// The seed of one part's random stream: the demo's seed mixed with the part's name (FNV-1a), so
// that a part's draws neither repeat nor disturb the others'.
inline quint32 demoStreamSeed(quint32 seed, const char* name)
{
    quint32 h = 2166136261u ^ seed;
    for (const char* p = name; *p; ++p)
        h = (h ^ quint32(static_cast<unsigned char>(*p))) * 16777619u;
    return h;
}

// An amount of the demo, given in centavos so that it is exact.
inline db::Value centavos(std::int64_t n) { return db::Value::fromScaledCurrency(n * 100); }

// Random choices from std::mt19937, whose sequence the standard fixes; the distributions are
// our own, because those of the standard library differ between library versions and the
// demo must be the same everywhere for a seed.
class Dice {
public:
    explicit Dice(quint32 seed) : m_gen(seed) {}
    // A whole number from lo to hi, both included.
    int between(int lo, int hi)
    {
        const std::uint64_t span = std::uint64_t(std::int64_t(hi) - lo) + 1;
        return lo + int((std::uint64_t(m_gen()) * span) >> 32);
    }
    bool percent(int p) { return between(0, 99) < p; }
    template <typename T, size_t N> const T& pick(const T (&items)[N]) { return items[between(0, int(N) - 1)]; }
    template <typename T> const T& pick(const std::vector<T>& items) { return items[between(0, int(items.size()) - 1)]; }

private:
    std::mt19937 m_gen;
};

// Groups of digits joined by dashes ("123-4567"), each drawn by `digits(width)`, the last group
// first: the order the demo has always drawn them in. A draw is a statement of its own, never
// one of several operands or arguments, whose order of evaluation each compiler chooses for
// itself (GCC takes a call's arguments from the last, clang from the first), so that the demo of
// a seed is the same whichever compiler built it.
template <typename Digits> QString demoDigitGroups(std::initializer_list<int> widths, Digits digits)
{
    QStringList groups;
    for (auto w = widths.end(); w != widths.begin();)
        groups.prepend(digits(*--w));
    return groups.join(QLatin1Char('-'));
}

// Reads of what the earlier parts of the demo wrote: the first column of the first row as text
// (empty when there is none or it is Null), and the first column of every row.
QString demoFirstText(Server& server, const QString& sql);
std::vector<QString> demoColumn(Server& server, const QString& sql);

// Inserts rows into one table of the server for the demo generator: the statement is
// prepared once and run for each row, inside the caller's transaction.
class DemoTable {
public:
    DemoTable(Server& server, const QString& table, const QStringList& columns);
    ~DemoTable();
    DemoTable(const DemoTable&) = delete;
    DemoTable& operator=(const DemoTable&) = delete;

    void insert(std::vector<db::Value> values);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Rows loaded in bulk into a table of many indexes would each go into every index at a place of
// its own, which is most of what a large demo costs. While one of these lives, the indexes that
// CREATE INDEX made on the named tables (written as the statements write them, "Billing..tbX")
// are set aside; rebuild() creates them again from the texts the file keeps of them, in the
// order they were made, each from its table's rows sorted once. The file's indexes are then the
// ones it had, over the same rows; the keys a table's own definition declares stay in place
// throughout, and so do its constraints. A part that reads the tables before rebuild() would
// read them without their indexes: rebuild() comes before any read.
class DemoDeferredIndexes {
public:
    DemoDeferredIndexes(Server& server, std::initializer_list<const char*> tables);
    // Rebuilds them when rebuild() was not reached (a part that failed), so that a caller
    // whose transaction goes on keeps its indexes.
    ~DemoDeferredIndexes();
    DemoDeferredIndexes(const DemoDeferredIndexes&) = delete;
    DemoDeferredIndexes& operator=(const DemoDeferredIndexes&) = delete;

    void rebuild();

private:
    Server& m_server;
    std::vector<QByteArray> m_definitions; // CREATE INDEX texts, oldest first
};

} // namespace server
