#pragma once
#include "platform/db/currency.h"
#include <QLocale>
#include <QValidator>
#include <optional>

class QLineEdit;

namespace controls {

// Whether an amount box takes a credit (a leading minus).
enum class AmountSign { PositiveOnly, CreditAllowed };

// The program's one rule for what an amount box takes: digits, one decimal point, the thousands
// separators the box itself shows ("1,234.50"), a leading minus only where a credit is allowed,
// and the blanks the office's number texts carry (" 1500.5"); no more whole digits than the
// ledger's largest amount has (db::Currency::largestLedgerAmount, 999,999,999.99), the bound the
// server's writers keep. Anything else is refused as it is typed or pasted, so a letter never
// reaches a save or turns silently into 0.00. Rates (a discount or withholding percentage) are
// typed into the same box.
//
// Every text made only of those characters counts as acceptable, even an unfinished one ("-",
// "."): the box's Enter and leave handling then run as before, and the window's own checks
// decide what such a text means. The validator judges typing only; a text the window sets
// itself is not judged.
//
// An amount is kept to centavos: a third decimal is refused as it is typed, so that the box never
// shows a figure other than the one the save posts (5000.555 stood on screen while 5,000.56 was
// posted). A rate or a quantity takes as many decimals as are typed (`kAnyDecimals`).
class AmountValidator : public QValidator {
    Q_OBJECT
public:
    static constexpr int kCentavos = 2;
    static constexpr int kAnyDecimals = -1;
    explicit AmountValidator(AmountSign sign, QObject* parent = nullptr, int decimals = kCentavos);

    State validate(QString& input, int& pos) const override;

    // The same rule for a whole text, for callers that check a text without a box (a grid cell).
    static bool isAmountText(const QString& text, AmountSign sign, int decimals = kAnyDecimals);

private:
    AmountSign m_sign;
    int m_decimals;
};

// Makes `box` an amount box: the amount rule above, to centavos, and the text kept on the right.
void installAmountBox(QLineEdit* box, AmountSign sign = AmountSign::PositiveOnly);

// The same box for a rate, a percentage or a quantity: any number of decimals.
void installRateBox(QLineEdit* box, AmountSign sign = AmountSign::PositiveOnly);

// An amount as a list shows it in the workstation's number format (its grouping and decimal
// point, two decimals), and read back with the same locale, so that the statements always carry
// the server's amount whatever the locale. nullopt for a text that is no amount.
QString gridAmount(db::Currency amount, const QLocale& locale);
std::optional<db::Currency> readGridAmount(const QString& text, const QLocale& locale);

} // namespace controls
