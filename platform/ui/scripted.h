#pragma once
#include "platform/ui/desktop.h"
#include <QImage>
#include <QPageLayout>
#include <QPicture>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <vector>

// The desktop as tests see it: every seam records what the program showed and answers from
// what the test queued, and none of them ever waits for a person. A test installs them all
// with one ui::ScriptedDesktop for as long as it lives.
//
// A queued answer that does not fit (an answer that is not a button of the box) is noted in
// `mistakes()` and a warning, never thrown: the program calls these from inside Qt's event
// handlers, where an exception cannot pass.

namespace ui {

class ScriptedMessageBoxes : public MessageBoxes {
public:
    // The next boxes' answers, in order. With none queued a box answers its first button.
    void answer(Answer a) { queue.push_back(a); }
    Answer show(const MessageBoxRequest& box) override;

    QStringList texts() const;
    const MessageBoxRequest& last() const { return shown.back(); }

    std::vector<MessageBoxRequest> shown;
    std::deque<Answer> queue;
    QStringList mistakes;
};

struct ShownWindow {
    QString name;    // the window's object name ("frmVerification")
    QString caption; // its title when it was shown
    bool modal = false;
    bool closeRefused = false; // the script closed it and the window refused (it was hidden)
    QString opener;            // the object name of the window it was tied to; empty: none
};

class ScriptedWindows : public WindowShower {
public:
    using Script = std::function<void(QWidget& window)>;

    // What the test does while the next modal window is open. Scripts are taken in order;
    // one given a window name waits for that window and is skipped by others. A window with
    // no script is closed at once, as if the user closed it.
    void whileModal(Script script) { m_scripts.push_back({QString(), std::move(script)}); }
    void whileModal(const QString& windowName, Script script)
    {
        m_scripts.push_back({windowName, std::move(script)});
    }
    int pendingScripts() const { return int(m_scripts.size()); }
    // Forgets the scripts still waiting: one offered to whatever window came next, when none came.
    void dropScripts() { m_scripts.clear(); }
    // What was queued and never ran: scripts still waiting for their window, and scripts
    // whose window had closed itself before its script could run.
    QStringList unusedScripts() const;

    // Shows the window, runs its script, then closes the window if the script left it open.
    // A window that refuses to close is hidden, so the modal show still returns.
    void showModal(QWidget& window) override;
    // Shows the window and returns; the test drives it directly.
    void showModeless(QWidget& window) override;

    QStringList names() const;

    std::vector<ShownWindow> shown;

private:
    struct Entry {
        QString name;
        Script script;
    };
    std::deque<Entry> m_scripts;
    QStringList m_skipped;
};

class ScriptedFileDialogs : public FileDialogs {
public:
    // The next dialogs' choices, in order, each with the filter it ends on (0 the first); with
    // none queued a dialog is cancelled (empty path).
    void answer(const QString& path, int filter = 0) { queue.push_back({path, filter}); }
    QString choose(const FileDialogRequest& request) override;
    int chosenFilter() const override { return m_filter; }

    std::vector<FileDialogRequest> requests;
    std::deque<std::pair<QString, int>> queue;

private:
    int m_filter = 0;
};

// One document the program printed.
struct PrintedDocument {
    QString name;
    QPageLayout layout;
    int resolution = 96;
    std::vector<QPicture> pages;
    bool finished = false; // false: the job was abandoned before it was sent

    int pageCount() const { return int(pages.size()); }
    // Page `index` (0-based) drawn on white paper at the job's resolution.
    QImage pageImage(int index) const;
};

class ScriptedPrinter : public Printer {
public:
    std::unique_ptr<PrintJob> begin(const QString& documentName, const QPageLayout& layout = {}) override;
    // Records the title; answers from `setupAnswers`, true when none is queued.
    bool setup(const QString& title) override;

    // The paper documents get when they bring no layout of their own.
    QPageLayout defaultLayout{QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                              QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch};
    // False: no printer, begin() throws as the real one does.
    bool available = true;

    std::deque<PrintedDocument> documents; // a deque: an open job keeps its place
    QStringList setupTitles;
    std::deque<bool> setupAnswers;
};

class ScriptedClock : public Clock {
public:
    QDateTime now() const override { return current; }
    // A wait returns at once; the clock moves on by it and the wait is recorded.
    void wait(qint64 milliseconds) override
    {
        waits.push_back(milliseconds);
        current = current.addMSecs(milliseconds);
    }
    void set(const QDateTime& t) { current = t; }
    void advance(qint64 seconds) { current = current.addSecs(seconds); }

    QDateTime current{QDate(2024, 3, 15), QTime(9, 30, 0)};
    std::vector<qint64> waits;
};

class ScriptedMousePointer : public MousePointer {
public:
    struct Change {
        QString window; // empty: the screen's pointer
        Pointer pointer;
    };
    void set(Pointer p, QWidget* window = nullptr) override;
    Pointer current(QWidget* window = nullptr) const override;
    // The screen pointer's changes, e.g. {Hourglass, Default}.
    std::vector<Pointer> screenSequence() const;

    std::vector<Change> changes;

private:
    std::map<QString, Pointer> m_current;
};

class ScriptedInputBoxes : public InputBoxes {
public:
    // The next boxes' answers, in order; the empty text is a Cancel. With none queued a box is
    // cancelled.
    void answer(const QString& text) { queue.push_back(text); }
    QString ask(const InputBoxRequest& request) override
    {
        shown.push_back(request);
        if (queue.empty())
            return QString();
        const QString text = queue.front();
        queue.pop_front();
        return text;
    }

    std::vector<InputBoxRequest> shown;
    std::deque<QString> queue;
};

class ScriptedEvents : public EventPump {
public:
    void processPending() override { ++count; }
    int count = 0;
};

// Installs the scripted seams for as long as it lives and puts back what was there before.
class ScriptedDesktop {
public:
    ScriptedDesktop();
    ~ScriptedDesktop();
    ScriptedDesktop(const ScriptedDesktop&) = delete;
    ScriptedDesktop& operator=(const ScriptedDesktop&) = delete;

    // Every queued answer that did not fit, from all seams.
    QStringList mistakes() const { return boxes.mistakes; }
    // Every queued answer or window script that was never used. When the desktop goes, a
    // non-empty list is handed to unusedHandler(): a test whose script did not run, or whose
    // queued answer no box asked for, did not test what it says, and fails.
    QStringList unused() const;
    // The test programs install a handler that fails the running test; without one, the list
    // is written as a warning.
    static std::function<void(const QStringList& unused)>& unusedHandler();

    ScriptedMessageBoxes boxes;
    ScriptedWindows windows;
    ScriptedFileDialogs files;
    ScriptedPrinter printer;
    ScriptedClock clock;
    ScriptedMousePointer pointer;
    ScriptedEvents events;
    ScriptedInputBoxes inputs;

private:
    Desktop m_previous;
};

} // namespace ui
