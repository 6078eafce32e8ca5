// Turns the text of a numeric entry field into a non-negative number, leniently.
#pragma once

#include <cstdint>

namespace core {

// Every character takes one decimal position counted from the right; only "1" to "9" add
// their digit times 10 to the power of that position, everything else adds nothing but still
// takes its position. Never fails: empty text gives 0. The result is the exact sum whenever
// it fits a signed 32-bit integer; a larger sum, possible from ten characters on, gives
// INT32_MAX. `text` is zero-terminated and only read.
std::int32_t parseDecimalEntry(const char16_t* text);

// e to the power exponent * ln(base), in double precision; for positive bases.
double raiseToPower(double base, double exponent);

}  // namespace core
