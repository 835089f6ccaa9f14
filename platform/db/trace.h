#pragma once
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace db {

// Every statement text a connection sends, in order, with how long the server took.
// Observers see each entry as it completes (also a failed one). When TALMERON_TRACE names
// a file, the entries are appended to it: the support engineer's view of what the client sent.
struct TraceEntry {
    QString text;
    std::chrono::microseconds duration{0};
    bool failed = false;
    QString error;
};

class Trace {
public:
    using Observer = std::function<void(const TraceEntry&)>;

    Trace();
    ~Trace();

    // Returns a handle; the observer is removed when the handle is destroyed.
    [[nodiscard]] std::shared_ptr<void> observe(Observer o);
    void record(const TraceEntry& e);

private:
    struct Impl;
    std::shared_ptr<Impl> d;
};

// Collects the texts sent while it lives; the tests' view of a connection.
class TraceRecorder {
public:
    explicit TraceRecorder(Trace& t);
    const std::vector<TraceEntry>& entries() const { return *m_entries; }
    std::vector<QString> texts() const;
    void clear() { m_entries->clear(); }

private:
    std::shared_ptr<std::vector<TraceEntry>> m_entries;
    std::shared_ptr<void> m_handle;
};

} // namespace db
