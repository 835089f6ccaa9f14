#pragma once
#include <QString>
#include <QStringList>

class QWidget;

namespace ui {

// What a window's entries held at one moment (when its load ended, when it saved), so that
// Escape, the close box or Cancel can tell whether the clerk typed anything since and ask before
// it is lost. It reads the text of every box the clerk can type into, every check box and
// option, every list box and date box, and the cells of every table (a grid's amounts); a box
// floating over a table (a grid's cell editor) is read through the table's cells, and windows of
// their own inside the window are left out.
class EntrySnapshot {
public:
    void take(const QWidget& window);
    // False before the first take().
    bool differs(const QWidget& window) const;
    // What a window's Cancel (and so Escape and the close box) asks before it closes: true when
    // nothing changed since take(), or when the clerk answers Yes to confirmExitWithoutSaving.
    bool mayLeave(const QWidget& window, const QString& title) const;

private:
    static QStringList read(const QWidget& window);
    QStringList m_entries;
    bool m_taken = false;
};

// "Are you sure you want to exit w/o saving?" with Yes and No and the question icon, under
// `title`; true on Yes.
bool confirmExitWithoutSaving(const QString& title);

} // namespace ui
