#pragma once
#include "platform/db/currency.h"

namespace db {

// The withholding on an amount that includes VAT (a bill with its 12 %): taken on the part net
// of the VAT, amount / (1 + vat / 100) x rate / 100, by the same one rounding as withholdingAt
// (once, straight to the centavo, halves to the even centavo), so that a window's "With 12% VAT"
// withholds no differently from any other withholding. 12 % VAT is amount x rate / 112.
Currency withholdingAt(Currency amount, Currency ratePercent, Currency vatPercent);

} // namespace db
