// The readers of the accelerator, menu-bar, menu, icon-group and dialog-template layouts.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <tuple>

#include "platform/drawing/resources.h"
#include "tests/platform/resources/bitmap_bytes.h"

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Each value becomes one 16-bit unit, so negative fields are spelled as their unsigned form, such
// as 0xFFFE for -2.
Bytes words(std::initializer_list<std::uint32_t> values) {
    Bytes out;
    for (std::uint32_t v : values) testing::put16(out, v);
    return out;
}

// A text is stored as its length in 16-bit units followed by the units, with no terminator. An
// empty text is therefore just a zero length.
void text(Bytes& out, std::u16string_view s) {
    testing::put16(out, static_cast<std::uint32_t>(s.size()));
    for (char16_t c : s) testing::put16(out, c);
}

TEST(ReadAccelerators, ReadsEntriesUpToTheOneMarkedLast) {
    // An entry takes four words: flags, key, command and one more that is 0 here. The 0x80 bit in
    // the flags marks the last entry, so 0x8B ends the table where 0x0B lets it go on. The bit
    // stays in the flags that are handed back.
    const auto table = readAccelerators(words({0x0B, 0x41, 40003, 0, 0x8B, 0x51, 1, 0}));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->size(), 2u);
    EXPECT_EQ((*table)[0].flags, 0x0B);
    EXPECT_EQ((*table)[0].key, 0x41);
    EXPECT_EQ((*table)[0].command, 40003);
    EXPECT_EQ((*table)[1].flags, 0x8B);
    EXPECT_EQ((*table)[1].command, 1);
}

TEST(ReadMenuBar, ReadsTheMenuIdAndEachButton) {
    // The menu id and the button count come first, then seven words for each button. Image and
    // submenu are read as signed, so 0xFFFE gives -2 and 0xFFFF gives -1, while the command 40001
    // must stay positive although it exceeds 32767.
    const auto bar = readMenuBar(words({102, 2, 0xFFFE, 40001, 4, 0x18, 104, 0, 0, 0xFFFE, 0, 4, 0x01, 0, 0, 0xFFFF}));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->menuId, 102);
    ASSERT_EQ(bar->buttons.size(), 2u);
    EXPECT_EQ(bar->buttons[0].image, -2);
    EXPECT_EQ(bar->buttons[0].command, 40001);
    EXPECT_EQ(bar->buttons[0].style, kBarButtonDropDown | kBarButtonSizeToText);
    EXPECT_EQ(bar->buttons[0].labelString, 104);
    EXPECT_EQ(bar->buttons[1].subMenu, -1);
}

TEST(ReadMenu, ReadsSubMenusAndTheirItemFlags) {
    Bytes b = words({1});
    text(b, u"Main");
    testing::put16(b, 3);
    // Items are written as flags, command and text. Flag 1 makes a separator, and 6 sets two bits
    // at once, which must read back as both disabled and checked.
    for (auto [flags, command, label] : {std::tuple{0u, 40009u, u"Exit"}, {1u, 0u, u""}, {6u, 40012u, u"Hint"}}) {
        testing::put16(b, flags);
        testing::put16(b, command);
        text(b, label);
    }
    const auto menu = readMenu(b);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->subMenus.size(), 1u);
    EXPECT_EQ(menu->subMenus[0].title, u"Main");
    const auto& items = menu->subMenus[0].items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, u"Exit");
    EXPECT_EQ(items[0].command, 40009);
    EXPECT_TRUE(items[0].enabled);
    EXPECT_TRUE(items[1].separator);
    EXPECT_FALSE(items[2].enabled);
    EXPECT_TRUE(items[2].checked);
}

// Builds a dialog with a single edit control, 74 bytes in all. The test of malformed input patches
// this at computed offsets, so adding or resizing a field here means updating those sums too.
Bytes dialogBytes() {
    Bytes b;
    testing::put32(b, 0x80C800C0);
    testing::put32(b, 0);
    // Position, size and font size, in that order.
    for (std::uint32_t v : {0u, 0u, 142u, 95u, 8u}) testing::put16(b, v);
    text(b, u"System");
    text(b, u"Dialog");
    testing::put16(b, 1);
    testing::put16(b, 2);  // edit
    testing::put16(b, 1001);
    testing::put32(b, 0x50810400);
    testing::put32(b, 0);
    for (std::uint32_t v : {7u, 15u, 25u, 12u}) testing::put16(b, v);
    testing::put32(b, 0);
    text(b, u"");
    return b;
}

TEST(ReadDialogTemplate, ReadsTheDialogAndItsControls) {
    const auto t = readDialogTemplate(dialogBytes());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->style, 0x80C800C0u);
    EXPECT_EQ(t->width, 142);
    EXPECT_EQ(t->height, 95);
    EXPECT_EQ(t->fontSize, 8);
    EXPECT_EQ(t->fontName, u"System");
    EXPECT_EQ(t->caption, u"Dialog");
    ASSERT_EQ(t->controls.size(), 1u);
    EXPECT_EQ(t->controls[0].kind, ControlKind::Edit);
    EXPECT_EQ(t->controls[0].id, 1001);
    EXPECT_EQ(t->controls[0].style, 0x50810400u);
    EXPECT_EQ(t->controls[0].x, 7);
    EXPECT_EQ(t->controls[0].height, 12);
}

TEST(LayoutReaders, RejectMalformedBytesWithAReason) {
    Bytes dialogUnknownKind = dialogBytes();
    // The sum skips the two styles, the five words, both texts with their lengths, and the control
    // count. It comes to 48, the low byte of the kind.
    dialogUnknownKind[4 + 4 + 10 + 2 + 12 + 2 + 12 + 2] = 7;  // the control's kind
    Bytes dialogLongText = dialogBytes();
    // The empty control text comes last, so the final two bytes are its length, low byte first.
    dialogLongText[dialogLongText.size() - 2] = 40;  // the control text claims 40 units
    Bytes menuLongTitle = words({1, 500});
    Bytes groupWrongType = words({0, 2, 0});
    const Bytes dialog = dialogBytes();
    // Twenty bytes reach just past the length of the font name, so its six characters are missing.
    const Bytes dialogCut(dialog.begin(), dialog.begin() + 20);
    struct Case {
        const char* what;
        // The readers return different types, so the lambdas below reduce each one to whether it
        // produced a value. That lets one table drive them all.
        std::function<bool(const Bytes&, std::string*)> read;
        Bytes bytes;
    };
    auto accel = [](const Bytes& b, std::string* e) { return readAccelerators(b, e).has_value(); };
    auto bar = [](const Bytes& b, std::string* e) { return readMenuBar(b, e).has_value(); };
    auto menu = [](const Bytes& b, std::string* e) { return readMenu(b, e).has_value(); };
    auto readDialog = [](const Bytes& b, std::string* e) { return readDialogTemplate(b, e).has_value(); };
    auto group = [](const Bytes& b, std::string* e) { return readIconGroup(b, e).has_value(); };
    // Both too few and too many bytes must fail. Three buttons need 21 words after the head where
    // 7 follow, and a fifth word after a complete last accelerator is rejected as well. In the
    // icon group the second word is the type, and 1 is the one accepted as icons.
    const Case cases[] = {
        {"accelerators: empty", accel, {}},
        {"accelerators: no entry marked last", accel, words({0x0B, 0x41, 40003, 0})},
        {"accelerators: entry cut short", accel, words({0x8B, 0x51, 1})},
        {"accelerators: bytes after the last entry", accel, words({0x8B, 0x51, 1, 0, 0})},
        {"menu bar: more buttons than bytes", bar, words({102, 3, 0xFFFE, 40001, 4, 0x18, 104, 0, 0})},
        {"menu bar: bytes left over", bar, words({102, 0, 7})},
        {"menu: title longer than the bytes", menu, menuLongTitle},
        {"menu: items missing", menu, words({1, 0, 2})},
        {"dialog: unknown control kind", readDialog, dialogUnknownKind},
        {"dialog: control text longer than the bytes", readDialog, dialogLongText},
        {"dialog: cut short", readDialog, dialogCut},
        {"icon group: not an icon group", group, groupWrongType},
        {"icon group: entries missing", group, words({0, 1, 2})},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(c.read(c.bytes, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

}  // namespace
}  // namespace platform
