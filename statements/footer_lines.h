#pragma once
#include "statements/statement_values.h"
#include <QString>
#include <QStringList>
#include <array>

namespace db {
class Connection;
}

namespace statements {

// The ten footer lines of an admission or visit: their texts as loaded, the saved value of each
// (a line counts as changed when its text, trimmed, differs from it), and the name of each
// line's last writer. Every save renews the line's saved value and writer, so an edit back to
// the text before is seen as a change and saved too.
class FooterLines {
public:
    static QString loadStatement(const QString& idnum);
    // The save of line `number` (1 to 10): its text trimmed, through the quoting routine.
    static QString saveStatement(const QString& idnum, const QString& text, const QString& userCode, int number);

    // Reads the lines; no row leaves all ten empty.
    void load(db::Connection& connection, const QString& idnum);
    // Whether line i (0 to 9) shown with `text` differs from its saved value.
    bool changed(int i, const QString& text) const;
    // Saves each changed line, line 1 first, one statement each; returns the statements sent.
    // A failing statement ends the save there: the lines before it stay saved and renewed.
    QStringList save(db::Connection& connection, const QString& idnum, const QStringList& texts, const QString& userCode,
                     const QString& userName);

    std::array<QString, kFooterLines> texts, saved, writers;
};

} // namespace statements
