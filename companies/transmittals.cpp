/*
 * Issues a numbered transmittal for an account or a business class and prepares the values for its
 * printed report. A site code selects a set of flags that steer the numbering, the statements sent
 * and their arguments. refusal holds the checks on the input, and generate does not repeat them:
 * it draws the number, marks the patients with it and stores the invoice in one transaction, then
 * fills the result once that is committed. amountOfCell reads the typed amounts for both.
 */
#include "companies/transmittals.h"
#include "app/head_info.h"
#include "app/number_series.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include <QLocale>
#include <QRegularExpression>
#include <array>

namespace companies {

// Returns a reference into a table built once, so it stays valid after the call. The match is
// exact, including case: "tarq" does not find "TARQ" and gets the last entry, as does an empty
// code. That entry must therefore stay at the end.
const TransmittalSite& transmittalSite(const QString& siteCode)
{
    static const std::array<TransmittalSite, 7> sites = [] {
        std::array<TransmittalSite, 7> s{};
        s[0].code = QStringLiteral("ZEKPO");
        s[0].twoSeries = true;
        s[0].reportOptions = true;
        s[1].code = QStringLiteral("TARQ");
        s[1].width = 6;
        s[1].datePrefix = true;
        s[1].form3 = true;
        s[1].includePF = true;
        s[2].code = QStringLiteral("JQU");
        s[2].codePrefix = true;
        s[2].begBalance = true;
        s[3].code = QStringLiteral("RWZ");
        s[3].remarks = true;
        s[4].code = QStringLiteral("ZUVA");
        s[4].hmoFormat = true;
        s[5].code = QStringLiteral("KTV");
        s[5].exportOffer = true;
        s[6].code = QString(); // every other site
        return s;
    }();
    for (const TransmittalSite& s : sites)
        if (!s.code.isEmpty() && s.code == siteCode)
            return s;
    return sites.back();
}

// The first flag that is set decides, in the order tested. Number 000123 becomes "AB-000123" for
// code AB, "IPD-000123" for an in-patient on a two-series site, or "2030-3-000123" in the third
// month of 2030, with no leading zero in the month.
QString printedNumber(const TransmittalSite& site, const QString& number, const QString& code, bool inPatient,
                      const QDate& today)
{
    if (site.codePrefix)
        return code.trimmed() + QLatin1Char('-') + number;
    if (site.twoSeries)
        return (inPatient ? QStringLiteral("IPD-") : QStringLiteral("OPD-")) + number;
    if (site.datePrefix)
        return QStringLiteral("%1-%2-%3").arg(today.year()).arg(today.month()).arg(number);
    return number;
}

// Only the code and series prefixes are part of the reference; a site with a date prefix gets the
// bare number here.
QString endorsementReference(const TransmittalSite& site, const QString& number, const QString& code, bool inPatient,
                             const QDate& today)
{
    return site.codePrefix || site.twoSeries ? printedNumber(site, number, code, inPatient, today) : number;
}

// Commas are dropped wherever they stand, so "1,500.25" is 1500.25. ".5" and "-3" are accepted;
// "", "5." and "+5" are not. On false the amount is left as the caller had it.
bool amountOfCell(const QString& text, db::Currency& amount)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    static const QRegularExpression number(QStringLiteral("^-?[0-9]*\\.?[0-9]+$"));
    if (!number.match(t).hasMatch())
        return false;
    amount = db::Value(t).toCurrency();
    return true;
}

// Gives the first problem found, and an empty string means the transmittal may be generated. A
// patient's amount must be filled in, while a blank beginning balance is accepted.
QString TransmittalGeneration::refusal() const
{
    if (code.trimmed().isEmpty())
        return classMode ? QStringLiteral("Please enter the business class.") : QStringLiteral("Please enter the account code.");
    if (patients.empty())
        return QStringLiteral("There is no patient to include in the transmittal.");
    for (const IncludedPatient& p : patients) {
        db::Currency c;
        if (!amountOfCell(p.amount, c))
            return QStringLiteral("The amount of admission %1 is not a number.").arg(p.idnum);
    }
    if (!begBalance.trimmed().isEmpty()) {
        db::Currency c;
        if (!amountOfCell(begBalance, c))
            return QStringLiteral("The beginning balance must be a number.");
    }
    return {};
}

// An unknown code is no error: it gives an account whose fields are all empty. Names and addresses
// are put in capitals here, so callers need not do it.
TransmittalGeneration::Account readAccount(db::Connection& connection, const QString& code)
{
    db::Recordset rs = connection.open(QStringLiteral("Billing..sp_VELK_GetAccountName ") + db::quoted(code.trimmed()));
    TransmittalGeneration::Account a;
    if (!rs.eof()) {
        a.name = rs.field(QStringLiteral("Company")).text().toUpper();
        a.address = rs.field(QStringLiteral("Address")).text().toUpper();
        a.officer = rs.field(QStringLiteral("Officer")).text().toUpper();
        a.position = rs.field(QStringLiteral("Position")).text().toUpper();
    }
    rs.close();
    return a;
}

// A blank code gives an empty name without a query. An account's name comes back in capitals, a
// business class as it is stored.
QString nameOfCode(db::Connection& connection, const QString& code, bool businessClass)
{
    if (code.trimmed().isEmpty())
        return {};
    if (!businessClass)
        return readAccount(connection, code).name;
    db::Recordset rs = connection.open(QStringLiteral("Select BusinessClass from Build_File..tbCoBusinessClass where Code = ")
                                       + db::quoted(code.trimmed()));
    const QString name = rs.eof() ? QString() : rs.field(0).text();
    rs.close();
    return name;
}

TransmittalGeneration::Result TransmittalGeneration::generate(db::Connection& connection, const TransmittalSite& site) const
{
    const QString type = site.twoSeries ? (inPatient ? QStringLiteral("IPD") : QStringLiteral("OPD")) : patientType;
    const QString trimmedCode = code.trimmed();
    Result r;
    db::Transaction tx(connection);
    {
        Account account = readAccount(connection, trimmedCode);
        // For a class only its name is kept; address, officer and position are blanked so that the
        // report shows none.
        if (classMode)
            account = Account{name.toUpper(), QString(), QString(), QString()};
        // The number is drawn inside the transaction that uses it, and an empty one throws before
        // any patient is marked.
        r.number = site.twoSeries ? ModVELK::GetNewBSNumByType(connection, type) : ModVELK::GetNewBSNum(connection);
        if (r.number.isEmpty())
            throw db::Error(QStringLiteral("The transmittal counter is not set up: no number was drawn."));
        db::Currency total;
        for (const IncludedPatient& p : patients) {
            QString statement = QStringLiteral("Billing..sp_Velk_UpdateBSNum ") + db::quoted(p.idnum.trimmed()) + QStringLiteral(", ")
                + db::quoted(r.number) + QStringLiteral(", ") + db::quoted(p.company.trimmed());
            if (site.twoSeries)
                statement += QStringLiteral(", ") + db::quoted(type);
            connection.execute(statement);
            db::Currency c;
            // The result is not tested: the amounts are expected to have passed refusal, and one
            // that cannot be read would add zero.
            amountOfCell(p.amount, c);
            total += db::Currency::fromTenThousandths(c.tenThousandths());
        }
        db::Currency balance;
        if (site.begBalance)
            amountOfCell(begBalance, balance);
        // A date is sent only together with a balance; without one the argument is an empty
        // string.
        const QString balanceDateText = !balance.isZero() ? balanceDate.toString(QStringLiteral("MM/dd/yyyy")) : QString();
        connection.execute(QStringLiteral("Billing..sp_VELK_UpdateInvoice ") + db::quoted(r.number) + QStringLiteral(", ")
                           + db::quoted(userName) + QStringLiteral(", ") + db::quoted(classMode ? QString() : account.officer)
                           + QStringLiteral(", ") + db::quoted(trimmedCode) + QStringLiteral(", ") + db::quoted(type)
                           + QStringLiteral(", ") + db::Value(total).text() + QStringLiteral(", ") + db::quoted(userCode)
                           + QStringLiteral(", ") + db::quoted(db::Value(balance).text()) + QStringLiteral(", ")
                           + db::quoted(balanceDateText));
        connection.execute(QStringLiteral("Billing..sp_VELK_EndorsementReprint ")
                           + db::quoted(endorsementReference(site, r.number, trimmedCode, inPatient, today)));
        if (site.remarks)
            connection.execute(QStringLiteral("Billing..VELK_SaveTransmittalRemarks ") + db::quoted(r.number) + QStringLiteral(", ")
                               + db::quoted(remarks));
        // Must run before CollectionHead is read for the report values below.
        ModVELK::LoadHeadInfo(connection);
        const bool form3 = site.form3 && !classMode && patientType == QLatin1String("O");
        const QString withFees = includePF ? QStringLiteral("Y") : QStringLiteral("N");
        if (form3)
            connection.execute(QStringLiteral("Billing..sp_VELK_SaveBillingStatement_Form3 ") + db::quoted(r.number)
                               + QStringLiteral(", ") + db::quoted(withFees));
        // Everything after the commit only builds the result in memory.
        tx.commit();

        r.printed = printedNumber(site, r.number, trimmedCode, inPatient, today);
        const db::Value head(ModVELK::CollectionHead);
        auto v = [](const QString& s) { return db::Value(s); };
        // The values are matched by position and each report has its own order, with the code
        // first for HMO and last for the standard ones. The HMO format takes precedence here even
        // when the form 3 statement was executed above.
        if (hmoFormat) {
            r.reportFile = QStringLiteral("Transmittal_HMO.rpt");
            r.values = {v(trimmedCode), v(hospitalAddress), v(account.name), v(account.address), v(account.officer),
                        v(account.position), v(r.number), v(patientType)};
        } else if (form3) {
            r.reportFile = QStringLiteral("OriginalBillingStatement_Form3.rpt");
            r.values = {v(hospitalAddress), v(account.name), v(account.address), v(account.officer), v(account.position),
                        v(userName), head, v(trimmedCode), v(r.printed), v(patientType)};
        } else {
            r.reportFile = classMode ? QStringLiteral("OriginalBillingStatement_Class.rpt") : QStringLiteral("OriginalBillingStatement.rpt");
            r.values = {v(hospitalAddress), v(account.name), v(account.address), v(account.officer), v(account.position),
                        v(userName), head, v(r.printed), v(patientType), v(trimmedCode)};
        }
    }
    return r;
}

} // namespace companies
