/*
 * Maps the choices of the posted-transactions dialog to a report description: file, ordered
 * values, caption, and whether to close the dialog or offer an export. It touches no controls and
 * no database, so the result depends on the given choices alone.
 */
#include "reports/accounts/posted_transactions_reports.h"

namespace accounts {

namespace {

db::Value postedText(const QString& s) { return db::Value(s); }
QString postedDate(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

} // namespace

const QStringList& refundTypeEntries()
{
    // Built on the first call and shared afterwards. The letter must stay at position 0 and the
    // text must begin after " - ", because the voucher report cuts the entries by position.
    static const QStringList entries{
        QStringLiteral("A - Excess of Hospital Payment"),
        QStringLiteral("B - Excess of Medicare Payment"),
        QStringLiteral("C - Excess of Professional Fee Payment"),
        QStringLiteral("E - Payment to Brantok"),
        QStringLiteral("F - Payment for Doctors' Materials & Supplies"),
        QStringLiteral("G - Payment for Doctors' Medicines"),
        QStringLiteral("H - Payment for Special Procedures"),
    };
    return entries;
}

app::DialogReport postedTransactionsReport(const PostedChoices& c)
{
    app::DialogReport r;
    const QString type = c.reportType.toUpper();
    if (type == QLatin1String("LIST OF POSTED TRANSACTIONS")) {
        r.file = QStringLiteral("PostedTransactions.rpt");
        // The report knows a section by its code letter only.
        r.values = {postedText(postedDate(c.start)), postedText(postedDate(c.end)), postedText(c.department.trimmed()),
                    postedText(c.user.trimmed()),    postedText(c.patientType),     postedText(c.address),
                    postedText(c.section.left(1))};
        r.closesDialog = true;
    } else if (type == QLatin1String("REFUND VOUCHER")) {
        r.file = QStringLiteral("RefundVoucherSummary.rpt");
        // "H - Payment for Special Procedures" is sent as two values: left(1) gives "H", and
        // mid(3) drops "H -", leaving a leading space for trimmed() to remove.
        r.values = {postedText(postedDate(c.start)), postedText(postedDate(c.end)), postedText(c.user.trimmed()),
                    postedText(c.patientType),       postedText(c.refundEntry.left(1)),
                    postedText(c.refundEntry.mid(3).trimmed())};
    } else {
        // Returns before caption and export are set, so the file name stays empty.
        return r;
    }
    r.caption = c.reportType;
    r.offerExport = c.site == QLatin1String("KTV");
    return r;
}

} // namespace accounts
