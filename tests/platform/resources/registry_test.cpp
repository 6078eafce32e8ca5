// Resources found by type and number, and strings loaded into buffers of a given capacity.
#include <gtest/gtest.h>

#include <array>

#include "platform/drawing/resources.h"

namespace platform {
namespace {

// "Kelvaro" in UTF-16 little-endian.
constexpr std::uint8_t kTitle[] = {'K', 0, 'e', 0, 'l', 0, 'v', 0, 'a', 0, 'r', 0, 'o', 0};
// Used under two types and in both modules. The tests compare data pointers, so they show that a
// lookup returns the registered bytes and not a copy.
constexpr std::uint8_t kOther[] = {1, 2, 3};
// An array can't have zero elements, so the entry for the empty string gives the size 0 itself.
constexpr std::uint8_t kEmpty[] = {0};

class Registry : public ::testing::Test {
protected:
    // Registration happens once for the whole suite. The tables are static and so outlive each
    // test that looks into them.
    static void SetUpTestSuite() {
        first = registerModule(kFirst);
        second = registerModule(kSecond);
    }
    // Number 1 is used for a string and a bitmap here and for a string in the other module, so a
    // lookup that ignored the type or the instance would return the wrong bytes.
    static inline const std::array<ResourceEntry, 3> kFirst = {{
        {ResourceType::String, 1, kTitle, sizeof kTitle},
        {ResourceType::Bitmap, 1, kOther, sizeof kOther},
        {ResourceType::String, 2, kEmpty, 0},
    }};
    static inline const std::array<ResourceEntry, 1> kSecond = {{{ResourceType::String, 1, kOther, 2}}};
    static inline Instance first = 0, second = 0;
};

TEST_F(Registry, FindsResourcesByInstanceTypeAndNumber) {
    EXPECT_NE(first, second);
    EXPECT_EQ(findResource(first, ResourceType::Bitmap, 1).data(), kOther);
    EXPECT_EQ(findResource(first, ResourceType::Bitmap, 1).size(), 3u);
    EXPECT_EQ(findResource(first, ResourceType::String, 1).data(), kTitle);
    EXPECT_EQ(findResource(second, ResourceType::String, 1).data(), kOther);
    EXPECT_TRUE(findResource(first, ResourceType::Dialog, 1).empty());
    EXPECT_TRUE(findResource(first, ResourceType::String, 3).empty());
    EXPECT_TRUE(findResource(0, ResourceType::String, 1).empty());
    EXPECT_TRUE(findResource(second + 1, ResourceType::String, 1).empty());
}

TEST_F(Registry, LoadsAtMostCapacityMinusOneCharactersAndATerminator) {
    struct Case {
        std::int32_t id;
        std::int32_t capacity;
        std::u16string expected;
    };
    // The title has seven characters. Capacity 8 holds them with the terminator, 7 leaves room for
    // six, and 1 holds the terminator alone. The missing id 99 loads as empty text.
    const Case cases[] = {
        {1, 100, u"Kelvaro"}, {1, 8, u"Kelvaro"}, {1, 7, u"Kelvar"}, {1, 2, u"K"},
        {1, 1, u""},          {2, 100, u""},      {99, 100, u""},
    };
    for (const Case& c : cases) {
        // One element more than the largest capacity, so the marker just past the end can be
        // checked even for 100.
        std::array<char16_t, 101> buffer;
        buffer.fill(u'#');
        const std::int32_t copied = loadString(first, c.id, buffer.data(), c.capacity);
        EXPECT_EQ(copied, static_cast<std::int32_t>(c.expected.size())) << c.id << "/" << c.capacity;
        EXPECT_EQ(std::u16string(buffer.data()), c.expected) << c.id << "/" << c.capacity;
        EXPECT_EQ(buffer[static_cast<std::size_t>(c.capacity)], u'#') << "nothing written past the capacity";
    }
    // With no capacity there is no room for a terminator either, so the buffer must stay as it
    // was.
    std::array<char16_t, 2> untouched = {u'#', u'#'};
    EXPECT_EQ(loadString(first, 1, untouched.data(), 0), 0);
    EXPECT_EQ(untouched[0], u'#');
    EXPECT_EQ(loadString(first, 1, nullptr, 10), 0);
}

}  // namespace
}  // namespace platform
