/*
 * Issues a share document as one database transaction and builds the statements and texts that
 * both kinds need. A ShareKind holds what differs between the kinds: titles, procedure calls and
 * the function that draws a number. issueShareDocument draws the number, stamps the open charges
 * with it, saves the document and reads the class name before committing. Leaving earlier rolls
 * the work back, so the order of these steps matters.
 */
#include "rentals/share_issue.h"
#include "app/number_series.h"
#include "platform/db/connection.h"
#include "platform/db/quote.h"
#include "platform/db/transaction.h"

namespace rentals {

namespace {

QString shareDateText(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

// Five values, each escaped, joined as the procedures' calls are written: '<a>', '<b>', ...
QString shareCall(const QString& begins, const QStringList& values)
{
    QStringList escaped;
    for (const QString& v : values)
        escaped << db::escape(v);
    // The opening text already ends in a quote, so only the separators and the last quote are
    // added: "P '" with A and B gives P 'A', 'B'. An empty value still keeps its place as ''.
    return begins + escaped.join(QStringLiteral("', '")) + QStringLiteral("'");
}

// Derives the texts from the tag, so "ER" yields "frmERShare" and "ERShare.rpt". The draw function
// is not set here; the caller must assign it before the kind is used to issue.
ShareKind makeShareKind(const char* tag, const char* longName, const QString& keyLabel)
{
    const QString t = QLatin1String(tag);
    ShareKind k;
    k.issueDialog = QStringLiteral("frm%1Share").arg(t);
    k.issueTitle = QStringLiteral("%1 Share").arg(t);
    k.reprintDialog = QStringLiteral("frm%1ShareReprinting").arg(t);
    k.reprintTitle = QStringLiteral("%1 Share Reprinting").arg(t);
    k.listFrame = QStringLiteral("List Of %1 Share #").arg(t);
    k.keyLabel = keyLabel;
    k.listName = QStringLiteral("grd%1Share").arg(t);
    k.dateHeading = QStringLiteral("%1 SHARE DATE").arg(t);
    k.numberHeading = QStringLiteral("%1 SHARE #").arg(t);
    k.drawCaption = QLatin1String(longName);
    k.updateBegins = QStringLiteral("Billing..sp_VELK_Update%1ShareNumber '").arg(t);
    k.saveBegins = QStringLiteral("BILLING..sp_VELK_Save%1Share '").arg(t);
    k.listBegins = QStringLiteral("Billing..sp_VELK_Load%1Share '").arg(t);
    k.notFound = QStringLiteral("%1 Share Number does not exist...").arg(t);
    k.selectFirst = QStringLiteral("Please select %1 Share number from the grid!").arg(t);
    k.reportFile = QStringLiteral("%1Share.rpt").arg(t);
    return k;
}

} // namespace

const ShareKind& erShareKind()
{
    // Built once, on the first call, and kept until the program ends, so callers may hold the
    // reference as frmShare does.
    static const ShareKind k = [] {
        ShareKind s = makeShareKind("ER", "ER share", QStringLiteral("Company/ER Share #"));
        s.draw = &ModVELK::GetNewERShareNum;
        return s;
    }();
    return k;
}

const ShareKind& obShareKind()
{
    static const ShareKind k = [] {
        ShareKind s = makeShareKind("OB", "OB share", QStringLiteral("Company/OB Share#"));
        s.draw = &ModVELK::GetNewOBShareNum;
        return s;
    }();
    return k;
}

QString shareClassCode(const ShareRequest& r) { return r.scope == ShareScope::BusinessClass ? r.classBox : QString(); }

QString shareUpdateStatement(const ShareKind& k, const ShareRequest& r, const QString& number)
{
    // "All" and "Personal" both send an empty class code; the closing Y or N is what tells them
    // apart.
    return shareCall(k.updateBegins, {shareDateText(r.begin), shareDateText(r.end), number, shareClassCode(r),
                                      r.scope == ShareScope::Personal ? QStringLiteral("Y") : QStringLiteral("N")});
}

QString shareSaveStatement(const ShareKind& k, const ShareRequest& r, const QString& number)
{
    // The same first four values as the update, but the fifth is the user's name instead of the
    // personal flag.
    return shareCall(k.saveBegins, {shareDateText(r.begin), shareDateText(r.end), number, shareClassCode(r), r.userName});
}

QString businessClassNameStatement(const QString& code)
{
    return QStringLiteral("Billing..sp_VELK_GetBusinessClassName '") + db::escape(code.trimmed()) + QStringLiteral("'");
}

QString shareListStatement(const ShareKind& k, const QString& key)
{
    return k.listBegins + db::escape(key) + QStringLiteral("'");
}

QString readBusinessClassName(db::Connection& connection, const QString& code)
{
    db::Recordset rs = connection.open(businessClassNameStatement(code));
    // No record and a Null name both give an empty text, so a missing name does not stop the
    // issue.
    if (rs.eof())
        return QString();
    const db::Value name = rs.field(QStringLiteral("Classification"));
    return name.isNull() ? QString() : name.text();
}

std::vector<db::Value> shareReportValues(const QString& number, const QString& address, const QDate& begin, const QDate& end,
                                         const QString& className)
{
    // The values carry no names, so their order alone tells the report which is which.
    return {db::Value(number), db::Value(address), db::Value(shareDateText(begin)), db::Value(shareDateText(end)),
            db::Value(className)};
}

ShareIssue issueShareDocument(db::Connection& connection, const ShareKind& k, const ShareRequest& r)
{
    // Opened before the number is drawn, so that an early return or an exception gives the number
    // back too. The dialog's "No number was used" depends on this.
    db::Transaction tx(connection);
    ShareIssue issue;
    issue.number = k.draw(connection);
    // A series without its counter row gives no number: a document without one could never
    // be found again, so nothing is issued (and the transaction leaves nothing behind).
    if (issue.number.isEmpty())
        return issue;
    const db::Recordset stamped = connection.open(shareUpdateStatement(k, r, issue.number));
    // The update reports in Lines how many charges it stamped. With no record or a count of 0 the
    // document would be empty, so it is abandoned before the save.
    if (stamped.eof() || stamped.field(QStringLiteral("Lines")).toLong() == 0) {
        issue.nothingToIssue = true;
        return issue;
    }
    connection.execute(shareSaveStatement(k, r, issue.number));
    // Read before the commit: if this lookup throws, the stamping and the save are undone with it.
    issue.className = readBusinessClassName(connection, shareClassCode(r));
    tx.commit();
    // Set only once the commit has gone through, so the caller can take it as proof that the
    // document exists.
    issue.issued = true;
    return issue;
}

} // namespace rentals
