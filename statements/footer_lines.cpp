/*
 * Loads, compares and saves the footer lines of one admission or visit. Loading fills the texts,
 * their saved values and their writers; saving sends only the lines that differ from the saved
 * values and then renews all three for each line sent. Load before saving, since the comparison
 * rests on what was loaded.
 */
#include "statements/footer_lines.h"
#include "platform/db/connection.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"

namespace statements {

namespace {

QString fieldText(db::Recordset& rs, const QString& name)
{
    const db::Value v = rs[name];
    return v.isNull() || v.isEmpty() ? QString() : v.text();
}

} // namespace

QString FooterLines::loadStatement(const QString& idnum)
{
    return QStringLiteral("Billing..sp_VELK_LoadSOAFooter ") + db::quoted(idnum);
}

QString FooterLines::saveStatement(const QString& idnum, const QString& text, const QString& userCode, int number)
{
    // All four values go into one arg() call, which replaces the markers in a single pass. With
    // chained calls, a footer text containing "%3" would itself be filled in.
    return QStringLiteral("Billing..sp_VELK_UpdateFooterNew %1,%2,%3,%4")
        .arg(db::quoted(idnum), db::quoted(text.trimmed()), db::quoted(userCode), db::quoted(QString::number(number)));
}

void FooterLines::load(db::Connection& connection, const QString& idnum)
{
    // Cleared before the query, so neither a missing row nor a failing read leaves another
    // patient's lines behind.
    texts.fill(QString());
    saved.fill(QString());
    writers.fill(QString());
    db::Recordset rs = connection.open(loadStatement(idnum));
    if (rs.eof())
        return;
    for (int n = 1; n <= kFooterLines; ++n)
        texts[n - 1] = fieldText(rs, QStringLiteral("Footer%1").arg(n));
    saved = texts;
    for (int n = 1; n <= kFooterLines; ++n)
        writers[n - 1] = fieldText(rs, QStringLiteral("UserName%1").arg(n));
}

bool FooterLines::changed(int i, const QString& text) const { return text.trimmed() != saved[i].trimmed(); }

QStringList FooterLines::save(db::Connection& connection, const QString& idnum, const QStringList& current,
                              const QString& userCode, const QString& userName)
{
    QStringList sent;
    for (int i = 0; i < kFooterLines && i < current.size(); ++i) {
        if (!changed(i, current[i]))
            continue;
        const QString statement = saveStatement(idnum, current[i], userCode, i + 1);
        connection.execute(statement);
        sent << statement;
        // Reached only when execute did not throw, so a line that failed still counts as changed
        // and is sent again by the next save.
        texts[i] = current[i];
        saved[i] = current[i].trimmed();
        writers[i] = userName;
    }
    return sent;
}

} // namespace statements
