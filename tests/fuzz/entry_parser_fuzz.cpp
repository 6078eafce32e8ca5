// Fuzzes the entry-field parser with arbitrary 16-bit text and checks every result against
// the weighted sum computed independently in exact integer arithmetic.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "core/decimal_entry.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();

// Sum of digit x 10^position over "1" to "9", counted from the right; every other unit only
// takes its position. Saturates at kLargest, which a nonzero digit at position 10 or more
// always passes.
std::int64_t expectedValue(const std::vector<char16_t>& units) {
    std::int64_t sum = 0;
    std::int64_t weight = 1;
    for (std::size_t i = units.size(); i-- > 0;) {
        const std::size_t position = units.size() - 1 - i;
        const char16_t unit = units[i];
        if (unit >= u'1' && unit <= u'9') {
            if (position >= 10) return kLargest;
            sum += (unit - u'0') * weight;
            if (sum >= kLargest) return kLargest;
        }
        if (position < 10) weight *= 10;
    }
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Little-endian 16-bit units up to the first zero unit, then the terminator.
    std::vector<char16_t> units;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit == 0) break;
        units.push_back(unit);
    }
    std::vector<char16_t> text(units);
    text.push_back(u'\0');
    const std::vector<char16_t> before(text);

    const std::int32_t result = core::parseDecimalEntry(text.data());

    FUZZ_CHECK(text == before, "the parser changed its input");
    FUZZ_CHECK(result >= 0, "negative result %d for %zu units", result, units.size());
    const std::int64_t expected = expectedValue(units);
    FUZZ_CHECK(result == expected, "result %d, exact weighted sum %lld, %zu units", result,
               static_cast<long long>(expected), units.size());
    return 0;
}
