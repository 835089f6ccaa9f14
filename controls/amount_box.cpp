#include "controls/amount_box.h"
#include <QLineEdit>

namespace controls {

AmountValidator::AmountValidator(AmountSign sign, QObject* parent, int decimals)
    : QValidator(parent), m_sign(sign), m_decimals(decimals)
{
}

bool AmountValidator::isAmountText(const QString& text, AmountSign sign, int decimals)
{
    // Blanks, then a minus, then digits with separators among them, then one point and
    // digits, then blanks. Separators only between or after digits of the whole part: a
    // separator in the decimals or before any digit is a typing slip, not an amount.
    const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    if (i < n && text.at(i) == QLatin1Char('-')) {
        if (sign != AmountSign::CreditAllowed)
            return false;
        ++i;
    }
    bool digits = false;
    int wholeDigits = 0; // past leading zeros: no more than the ledger's largest amount has
    while (i < n && (digit(text.at(i)) || (digits && text.at(i) == QLatin1Char(',')))) {
        digits = digits || digit(text.at(i));
        if (digit(text.at(i)) && (wholeDigits > 0 || text.at(i) != QLatin1Char('0')))
            ++wholeDigits;
        ++i;
    }
    if (wholeDigits > db::Currency::kLedgerWholeDigits)
        return false;
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        int places = 0;
        while (i < n && digit(text.at(i))) {
            ++i;
            ++places;
        }
        if (decimals >= 0 && places > decimals)
            return false;
    }
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    return i == n;
}

QValidator::State AmountValidator::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    return isAmountText(input, m_sign, m_decimals) ? Acceptable : Invalid;
}

void installAmountBox(QLineEdit* box, AmountSign sign)
{
    box->setValidator(new AmountValidator(sign, box));
    box->setAlignment(Qt::AlignRight);
}

void installRateBox(QLineEdit* box, AmountSign sign)
{
    box->setValidator(new AmountValidator(sign, box, AmountValidator::kAnyDecimals));
    box->setAlignment(Qt::AlignRight);
}

QString gridAmount(db::Currency amount, const QLocale& locale)
{
    // Two decimals first (the one rounding to centavos), then the locale's marks on the digits.
    const QString plain = amount.twoDecimals();
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const QString digits = negative ? plain.mid(1) : plain;
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString whole = digits.left(point);
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += locale.groupSeparator();
        grouped += whole.at(i);
    }
    return (negative ? locale.negativeSign() : QString()) + grouped + locale.decimalPoint() + digits.mid(point + 1);
}

std::optional<db::Currency> readGridAmount(const QString& text, const QLocale& locale)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    t.remove(locale.groupSeparator());
    t.replace(locale.decimalPoint(), QStringLiteral("."));
    t.replace(locale.negativeSign(), QStringLiteral("-"));
    return db::Currency::parse(t);
}

} // namespace controls
