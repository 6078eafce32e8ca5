// Lenient parsing of entry-field text: positions, digits, exactness and long texts.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "core/decimal_entry.h"
#include "core/random_source.h"

namespace {

// The exact value by integer arithmetic, INT32_MAX once it passes the 32-bit range.
std::int32_t exactValue(const std::u16string& text) {
    std::int64_t total = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] < u'1' || text[i] > u'9') continue;
        std::int64_t term = text[i] - u'0';
        for (std::size_t k = text.size() - 1 - i; k > 0 && term <= INT32_MAX; --k) term *= 10;
        total = std::min<std::int64_t>(total + term, INT32_MAX);
    }
    return static_cast<std::int32_t>(total);
}

TEST(ParseDecimalEntry, Table) {
    struct Case {
        std::u16string text;
        std::int32_t value;
    };
    const Case cases[] = {
        {u"", 0},
        {u"2", 2},
        {u"12", 12},
        {u"200", 200},
        {u"9999", 9999},
        {u"007", 7},
        {u"0", 0},
        {u"1x", 10},
        {u"x1", 1},
        {u" 3", 3},
        {u"3 ", 30},
        {u"-5", 5},
        {u"1.5", 105},
        {u"abc", 0},
        {u"\u0661\u0662", 0},  // digits of another script add nothing
        {u"\uFF11", 0},        // nor do full-width ones
        {u"999999999", 999999999},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::parseDecimalEntry(c.text.c_str()), c.value) << std::string(c.text.begin(), c.text.end());
    }
}

// Each digit alone at each position of every length up to nine: the weight times the digit
// must come out exact, and the other characters must not matter.
TEST(ParseDecimalEntry, ExactForEveryDigitAtEveryPosition) {
    for (std::size_t length = 1; length <= 9; ++length) {
        for (std::size_t position = 0; position < length; ++position) {
            for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
                for (char16_t filler : {u'0', u'x'}) {
                    std::u16string text(length, filler);
                    text[position] = digit;
                    ASSERT_EQ(core::parseDecimalEntry(text.c_str()), exactValue(text))
                        << "length " << length << " position " << position << " digit " << char(digit);
                }
            }
        }
    }
}

// Sums of many digits, up to twelve characters, against integer arithmetic.
TEST(ParseDecimalEntry, ExactSumsAndSaturationOnMixedTexts) {
    const std::u16string alphabet = u"0123456789 x.-";
    core::SeededRandomSource source(21);
    for (int i = 0; i < 200000; ++i) {
        std::u16string text(static_cast<std::size_t>(source.draw() % 13), u'0');
        for (auto& ch : text) ch = alphabet[static_cast<std::size_t>(source.draw()) % alphabet.size()];
        ASSERT_EQ(core::parseDecimalEntry(text.c_str()), exactValue(text)) << std::string(text.begin(), text.end());
    }
    for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
        for (std::size_t length = 1; length <= 9; ++length) {
            const std::u16string text(length, digit);
            EXPECT_EQ(core::parseDecimalEntry(text.c_str()), exactValue(text));
        }
    }
}

TEST(ParseDecimalEntry, TenOrMoreCharactersSaturate) {
    struct Case {
        std::u16string text;
        std::int32_t value;
    };
    const Case cases[] = {
        {u"1999999999", 1999999999},
        {u"2147483647", INT32_MAX},
        {u"2147483646", 2147483646},
        {u"2147483648", INT32_MAX},
        {u"9999999999", INT32_MAX},
        {u"0000000000012", 12},
        {u"1" + std::u16string(400, u'0'), INT32_MAX},  // a weight past double's range
        {u"9" + std::u16string(400, u'9'), INT32_MAX},
        {u"x" + std::u16string(5000, u' ') + u"7", 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::parseDecimalEntry(c.text.c_str()), c.value) << c.text.size() << " characters";
    }
}

TEST(RaiseToPower, PowersOfTenAtOrJustAboveTheExactValue) {
    double exact = 1.0;
    for (int k = 0; k <= 9; ++k, exact *= 10.0) {
        const double power = core::raiseToPower(10.0, k);
        EXPECT_GE(power, exact) << "k " << k;
        EXPECT_LT(power - exact, 1e-6 * exact + 1e-12) << "k " << k;
    }
    EXPECT_DOUBLE_EQ(core::raiseToPower(2.0, 10.0), 1024.0);
}

}  // namespace
