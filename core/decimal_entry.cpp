// Lenient decimal parsing of entry-field text, with weights from the natural log and exp.
#include "core/decimal_entry.h"

#include <cmath>
#include <limits>
#include <string>

namespace core {

double raiseToPower(double base, double exponent) { return std::exp(exponent * std::log(base)); }

std::int32_t parseDecimalEntry(const char16_t* text) {
    constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
    const std::size_t length = std::char_traits<char16_t>::length(text);
    std::int32_t total = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const char16_t unit = text[i];
        if (unit < u'1' || unit > u'9') continue;
        const double power = static_cast<double>(length - 1 - i);
        const double weight = raiseToPower(10.0, power);
        const double term = unit == u'1' ? weight : weight * static_cast<double>(unit - u'0');
        const double sum = static_cast<double>(total) + term;
        // Weights come out at or just above 10^k, so truncating gives the exact sum; a sum
        // past the 32-bit range (or an infinite weight) saturates instead of overflowing.
        total = sum >= static_cast<double>(kLargest) ? kLargest : static_cast<std::int32_t>(sum);
    }
    return total;
}

}  // namespace core
