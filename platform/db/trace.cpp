/*
 * Passes each recorded statement to the observers in order of registration, then appends one
 * tab-separated line to the trace file if one is set. Observers live in a shared state that their
 * handles refer to weakly, so a handle may outlive its Trace.
 */
#include "platform/db/trace.h"
#include <QDateTime>
#include <QFile>
#include <QTextStream>
#include <map>

namespace db {

struct Trace::Impl {
    std::map<int, Observer> observers;
    int next = 0;
    QString file = qEnvironmentVariable("TALMERON_TRACE");
};

Trace::Trace() : d(std::make_shared<Impl>()) {}
Trace::~Trace() = default;

std::shared_ptr<void> Trace::observe(Observer o)
{
    const int id = d->next++;
    d->observers.emplace(id, std::move(o));
    std::weak_ptr<Impl> weak = d;
    // A shared_ptr to null still runs its deleter, once the last copy of the handle is gone.
    return std::shared_ptr<void>(nullptr, [weak, id](void*) {
        if (auto impl = weak.lock())
            impl->observers.erase(id);
    });
}

void Trace::record(const TraceEntry& e)
{
    // Copy first: an observer may remove itself while being called.
    auto observers = d->observers;
    for (auto& [id, o] : observers)
        o(e);
    if (!d->file.isEmpty()) {
        QFile f(d->file);
        // A file that cannot be opened is skipped silently; the observers have already been
        // called.
        if (f.open(QIODevice::Append | QIODevice::Text)) {
            QTextStream out(&f);
            out << QDateTime::currentDateTime().toString(Qt::ISODateWithMs) << '\t'
                << double(e.duration.count()) / 1000.0 << " ms\t" << (e.failed ? "FAILED\t" : "") << e.text;
            if (e.failed)
                out << "\t-- " << e.error;
            out << '\n';
        }
    }
}

TraceRecorder::TraceRecorder(Trace& t) : m_entries(std::make_shared<std::vector<TraceEntry>>())
{
    // The lambda shares the vector instead of pointing at the recorder, whose address may change.
    auto entries = m_entries;
    m_handle = t.observe([entries](const TraceEntry& e) { entries->push_back(e); });
}

std::vector<QString> TraceRecorder::texts() const
{
    std::vector<QString> out;
    for (const auto& e : *m_entries)
        out.push_back(e.text);
    return out;
}

} // namespace db
