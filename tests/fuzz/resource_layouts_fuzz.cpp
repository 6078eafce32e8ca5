// Fuzzes the readers of resource layouts with arbitrary bytes: the string table through
// loadString on a module registered for the fuzzer, and the accelerator, menu-bar, menu, icon
// group and dialog-template readers. The first byte picks the reader, the rest is its input.
// A malformed layout must be refused with a reason; an accepted one must account for every
// byte it was given.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/drawing/resources.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

constexpr std::int32_t kStringId = 7;

// fuzzLoadString rewrites the entry in place for each input, while the module is registered over
// it just once. The registration therefore has to keep referring to this array, which is static so
// that it outlives every call.
std::array<platform::ResourceEntry, 1>& stringTable() {
    static std::array<platform::ResourceEntry, 1> table = {{{platform::ResourceType::String, kStringId, nullptr, 0}}};
    return table;
}

platform::Instance stringModule() {
    // Registered on first use and then kept, since the fuzzer calls the target many times in one
    // process.
    static const platform::Instance instance = platform::registerModule(stringTable());
    return instance;
}

// Bytes a string takes in a layout: two for each UTF-16 unit and two more even when it is empty.
// "abc" takes 8, an empty string 2.
std::size_t textBytes(const std::u16string& text) { return 2 + 2 * text.size(); }

template <typename Parsed>
void checkRefusal(const Parsed& parsed, const std::string& error, const char* what) {
    if (!parsed) FUZZ_CHECK(!error.empty(), "a refused %s gives no reason", what);
}

// The first byte of `bytes` is the capacity; the string resource is the rest.
void fuzzLoadString(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return;
    const std::int32_t capacity = bytes[0];
    const std::span<const std::uint8_t> units = bytes.subspan(1);
    stringTable()[0].data = units.data();
    stringTable()[0].size = static_cast<std::uint32_t>(units.size());
    // Exactly `capacity` units, so a write past the end is caught.
    const auto buffer = std::make_unique<char16_t[]>(capacity == 0 ? 1 : static_cast<std::size_t>(capacity));
    const std::int32_t copied = platform::loadString(stringModule(), kStringId, buffer.get(), capacity);
    // With no room even for a terminator the buffer is not looked at, and the formula below would
    // expect -1 units.
    if (capacity == 0) {
        FUZZ_CHECK(copied == 0, "copied %d units into no room", copied);
        return;
    }
    // An odd last byte is not a unit: 7 bytes hold 3.
    const auto available = static_cast<std::int32_t>(units.size() / 2);
    // One unit is kept for the terminator. With capacity 4, ten units available give 3 and two
    // give 2; with capacity 1 nothing but the terminator fits.
    const std::int32_t expected = available < capacity - 1 ? available : capacity - 1;
    FUZZ_CHECK(copied == expected, "copied %d units, expected %d", copied, expected);
    FUZZ_CHECK(buffer[static_cast<std::size_t>(copied)] == u'\0', "no terminator after %d units", copied);
    for (std::int32_t i = 0; i < copied; ++i) {
        const auto at = static_cast<std::size_t>(i) * 2;
        // Units are stored low byte first. Putting them together from bytes needs neither
        // alignment nor a particular byte order of the machine.
        FUZZ_CHECK(buffer[static_cast<std::size_t>(i)] == static_cast<char16_t>(units[at] | (units[at + 1] << 8)),
                   "unit %d differs", i);
    }
}

void fuzzAccelerators(std::span<const std::uint8_t> bytes) {
    std::string error;
    const auto table = platform::readAccelerators(bytes, &error);
    checkRefusal(table, error, "accelerator table");
    if (!table) return;
    // Entries take 8 bytes each, so 24 bytes must give 3; an empty table has to be refused.
    FUZZ_CHECK(!table->empty() && bytes.size() == 8 * table->size(), "%zu entries from %zu bytes", table->size(),
               bytes.size());
    for (std::size_t i = 0; i < table->size(); ++i) {
        const bool last = ((*table)[i].flags & platform::kAccelLast) != 0;
        // The mark must be on the final entry and on no other: of three, only index 2.
        FUZZ_CHECK(last == (i + 1 == table->size()), "entry %zu of %zu marked last: %d", i, table->size(), last);
    }
}

void fuzzMenuBar(std::span<const std::uint8_t> bytes) {
    std::string error;
    const auto bar = platform::readMenuBar(bytes, &error);
    checkRefusal(bar, error, "menu bar");
    if (bar)
        FUZZ_CHECK(bytes.size() == 4 + 14 * bar->buttons.size(), "%zu buttons from %zu bytes", bar->buttons.size(),
                   bytes.size());
}

void fuzzMenu(std::span<const std::uint8_t> bytes) {
    std::string error;
    const auto menu = platform::readMenu(bytes, &error);
    checkRefusal(menu, error, "menu");
    if (!menu) return;
    // Two bytes to begin with, then each submenu adds its title and 2, each item 4 and its text.
    // One submenu "File" with one item "Exit" makes 2 + 12 + 14 = 28.
    std::size_t used = 2;
    for (const platform::SubMenu& sub : menu->subMenus) {
        used += textBytes(sub.title) + 2;
        for (const platform::MenuItem& item : sub.items) used += 4 + textBytes(item.text);
    }
    FUZZ_CHECK(used == bytes.size(), "menu accounts for %zu of %zu bytes", used, bytes.size());
}

void fuzzIconGroup(std::span<const std::uint8_t> bytes) {
    std::string error;
    const auto group = platform::readIconGroup(bytes, &error);
    checkRefusal(group, error, "icon group");
    if (!group) return;
    // A header of 6 bytes and 14 for each icon, so 34 bytes hold two.
    FUZZ_CHECK(bytes.size() == 6 + 14 * group->size(), "%zu icons from %zu bytes", group->size(), bytes.size());
    for (const platform::IconGroupEntry& e : *group)
        FUZZ_CHECK(e.width >= 1 && e.width <= 256 && e.height >= 1 && e.height <= 256, "icon %d x %d", e.width,
                   e.height);
}

void fuzzDialogTemplate(std::span<const std::uint8_t> bytes) {
    std::string error;
    const auto dialog = platform::readDialogTemplate(bytes, &error);
    checkRefusal(dialog, error, "dialog template");
    if (!dialog) return;
    // The fixed part, the two strings and 2 bytes more: 24 in all when both strings are empty. A
    // control labelled "OK" adds 24 + 6, which makes 54.
    std::size_t used = 18 + textBytes(dialog->fontName) + textBytes(dialog->caption) + 2;
    for (const platform::DialogControl& c : dialog->controls) {
        const auto kind = static_cast<std::uint16_t>(c.kind);
        FUZZ_CHECK(kind >= 1 && kind <= 3, "control kind %u", kind);
        used += 24 + textBytes(c.text);
    }
    FUZZ_CHECK(used == bytes.size(), "dialog accounts for %zu of %zu bytes", used, bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    // The remainder picks the reader, so a first byte of 13 goes to the accelerators. Changing the
    // divisor or the order of the cases sends saved inputs to other readers. An input of one byte
    // gives its reader an empty span.
    switch (data[0] % 6) {
        case 0: fuzzLoadString(bytes); break;
        case 1: fuzzAccelerators(bytes); break;
        case 2: fuzzMenuBar(bytes); break;
        case 3: fuzzMenu(bytes); break;
        case 4: fuzzIconGroup(bytes); break;
        default: fuzzDialogTemplate(bytes); break;
    }
    return 0;
}
