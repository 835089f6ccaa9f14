#pragma once
// A rate kept as a double (a per cent as 12.5, a fraction as 0.0255), read to four decimals as
// every stored rate is: the nearest ten-thousandth, halves to the even one, as the variant's
// currency conversion reads any double. Every window and procedure that takes a rate from a
// double reads it here, so that no two compute a share from different rates; the share itself
// is then taken by Currency's arithmetic or withholdingAt (currency.h, beside which it is
// written). Throws "Overflow" past the limits of money.
#include "platform/db/currency.h"

namespace db {

Currency rateOf(double rate);

} // namespace db
