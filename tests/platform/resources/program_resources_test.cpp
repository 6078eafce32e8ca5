// A round trip of the program's resources: the source (resources/program.json), compiled by
// rescomp into the program, read back by the platform's readers, comes out as the source has it.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/drawing/graphics.h"
#include "platform/drawing/resources.h"
#include "resources/embedded.h"
#include "resources/ids.h"

namespace platform {
namespace {

using nlohmann::json;

// The program's resource source, read as rescomp reads it.
const json& source() {
    // The file is parsed on the first call and shared by all tests after that. Without the
    // environment variable the path is taken relative to the working directory, three levels up.
    // If the file can't be opened, the parser throws and the calling test fails.
    static const json parsed = [] {
        const char* root = std::getenv("KELVARO_SOURCE_DIR");
        std::ifstream in(std::string(root != nullptr ? root : "../../..") + "/resources/program.json");
        return json::parse(in);
    }();
    return parsed;
}

// The entries of one kind; a source without any would leave its test checking nothing.
const json& entriesOf(const char* kind) {
    // A kind that is absent altogether makes at() throw, while a kind that is present but empty is
    // caught by the expectation.
    const json& entries = source().at(kind);
    EXPECT_FALSE(entries.empty()) << kind;
    return entries;
}

// A number as the source may write it: a JSON integer, or a string such as "0x50010001" or "-1".
std::int64_t number(const json& value) {
    // Base 0 lets the prefix choose the base: "0x50010001" gives 1342242817 and "-1" gives -1. A
    // leading 0 without the x would be read as octal. The 64-bit result keeps styles with the top
    // bit set positive.
    return value.is_string() ? std::stoll(value.get<std::string>(), nullptr, 0) : value.get<std::int64_t>();
}
std::int64_t numberOr(const json& object, const char* key, std::int64_t otherwise) {
    return object.contains(key) ? number(object.at(key)) : otherwise;
}
std::string textOr(const json& object, const char* key) {
    return object.contains(key) ? object.at(key).get<std::string>() : std::string();
}

// UTF-16 read back, as the UTF-8 of the source.
std::string utf8(const std::u16string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        // A high surrogate is joined with the unit after it, which the loop then skips. For 0xD83D
        // 0xDE00 the sum is 0x10000 + 0xF400 + 0x200 = 0x1F600. The second unit is taken to be a
        // low surrogate without a check, and a high surrogate at the very end is encoded as it
        // stands.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        const auto unit = [&](std::uint32_t v) { out.push_back(static_cast<char>(v)); };
        if (c < 0x80) {
            unit(c);
        } else if (c < 0x800) {
            // Two bytes carry 5 and 6 bits: U+00B2 becomes C2 B2.
            unit(0xC0 | (c >> 6)), unit(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits: U+4E00 becomes E4 B8 80.
            unit(0xE0 | (c >> 12)), unit(0x80 | ((c >> 6) & 0x3F)), unit(0x80 | (c & 0x3F));
        } else {
            // Four bytes carry 3, 6, 6 and 6 bits: U+1F600 becomes F0 9F 98 80.
            unit(0xF0 | (c >> 18)), unit(0x80 | ((c >> 12) & 0x3F)), unit(0x80 | ((c >> 6) & 0x3F)),
                unit(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::span<const std::uint8_t> compiled(ResourceType type, const json& entry) {
    // The span points at the registered bytes themselves and is empty when the program has no such
    // resource.
    return findResource(kelvaroResources(), type, static_cast<std::int32_t>(number(entry.at("id"))));
}

TEST(ProgramResources, StringsReadBackAsTheSourceGivesThem) {
    for (const json& entry : entriesOf("strings")) {
        // There is room for 1023 characters and the terminator, so a longer text would come back
        // cut and fail the comparison. A missing string loads as empty text, which differs from
        // any source text that isn't empty.
        char16_t buffer[1024];
        loadString(kelvaroResources(), static_cast<std::int32_t>(number(entry.at("id"))), buffer, 1024);
        EXPECT_EQ(utf8(buffer), entry.at("text").get<std::string>()) << entry.dump();
    }
}

TEST(ProgramResources, MenusReadBackAsTheSourceGivesThem) {
    for (const json& entry : entriesOf("menus")) {
        const auto menu = readMenu(compiled(ResourceType::Menu, entry));
        ASSERT_TRUE(menu) << entry.at("id");
        const json& subMenus = entry.at("subMenus");
        // The sizes are asserted, not just expected, because the loop indexes the menu that was
        // read by the positions of the source.
        ASSERT_EQ(menu->subMenus.size(), subMenus.size());
        for (std::size_t s = 0; s < subMenus.size(); ++s) {
            EXPECT_EQ(utf8(menu->subMenus[s].title), subMenus[s].at("title").get<std::string>());
            const json& items = subMenus[s].at("items");
            ASSERT_EQ(menu->subMenus[s].items.size(), items.size()) << s;
            for (std::size_t i = 0; i < items.size(); ++i) {
                const MenuItem& got = menu->subMenus[s].items[i];
                const json& want = items[i];
                // Keys left out of the source stand for defaults: no text, command 0, no
                // separator, enabled and not checked. A separator can thus be written without the
                // other keys.
                EXPECT_EQ(utf8(got.text), textOr(want, "text")) << want.dump();
                EXPECT_EQ(got.command, numberOr(want, "command", 0)) << want.dump();
                EXPECT_EQ(got.separator, want.value("separator", false)) << want.dump();
                EXPECT_EQ(got.enabled, want.value("enabled", true)) << want.dump();
                EXPECT_EQ(got.checked, want.value("checked", false)) << want.dump();
            }
        }
    }
}

TEST(ProgramResources, MenuBarsReadBackAsTheSourceGivesThem) {
    for (const json& entry : entriesOf("menuBars")) {
        const auto bar = readMenuBar(compiled(ResourceType::MenuBar, entry));
        ASSERT_TRUE(bar) << entry.at("id");
        EXPECT_EQ(bar->menuId, number(entry.at("menu")));
        const json& buttons = entry.at("buttons");
        ASSERT_EQ(bar->buttons.size(), buttons.size());
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const MenuBarButton& got = bar->buttons[i];
            const json& want = buttons[i];
            // All fields are widened to 64 bits and compared as one array, so signed and unsigned
            // ones meet without conversion surprises and a failure prints the whole button. Both
            // arrays must list the fields in the same order.
            EXPECT_EQ((std::array<std::int64_t, 6>{got.image, got.command, got.state, got.style, got.labelString,
                                                   got.subMenu}),
                      (std::array{number(want.at("image")), number(want.at("command")), number(want.at("state")),
                                  number(want.at("style")), number(want.at("label")), number(want.at("subMenu"))}))
                << want.dump();
        }
    }
}

TEST(ProgramResources, AcceleratorsReadBackAsTheSourceGivesThem) {
    for (const json& entry : entriesOf("accelerators")) {
        const auto table = readAccelerators(compiled(ResourceType::Accelerators, entry));
        ASSERT_TRUE(table) << entry.at("id");
        const json& entries = entry.at("entries");
        ASSERT_EQ(table->size(), entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const AcceleratorEntry& got = (*table)[i];
            const json& want = entries[i];
            // The flags are compared whole, so the 0x80 bit that ends the table has to be written
            // in the source's last entry as well.
            EXPECT_EQ((std::array<std::int64_t, 3>{got.flags, got.key, got.command}),
                      (std::array{number(want.at("flags")), number(want.at("key")), number(want.at("command"))}))
                << want.dump();
        }
    }
}

TEST(ProgramResources, DialogTemplatesReadBackAsTheSourceGivesThem) {
    // A control kind in the source that is not listed here makes at() throw further down and fails
    // the test.
    const std::map<std::string, ControlKind> kinds = {
        {"button", ControlKind::Button}, {"edit", ControlKind::Edit}, {"static", ControlKind::Static}};
    for (const json& entry : entriesOf("dialogs")) {
        std::string error;
        const auto t = readDialogTemplate(compiled(ResourceType::Dialog, entry), &error);
        ASSERT_TRUE(t) << entry.at("id") << ": " << error;
        EXPECT_EQ(utf8(t->caption), textOr(entry, "caption"));
        // The style is unsigned, so a value such as 0x80C800C0 widens to a positive number, just
        // as number() reads it.
        EXPECT_EQ((std::array<std::int64_t, 6>{t->style, t->extendedStyle, t->x, t->y, t->width, t->height}),
                  (std::array{number(entry.at("style")), numberOr(entry, "extendedStyle", 0), number(entry.at("x")),
                              number(entry.at("y")), number(entry.at("width")), number(entry.at("height"))}))
            << entry.at("id");
        EXPECT_EQ(t->fontSize, number(entry.at("font").at("size")));
        EXPECT_EQ(utf8(t->fontName), entry.at("font").at("name").get<std::string>());
        const json& controls = entry.at("controls");
        ASSERT_EQ(t->controls.size(), controls.size()) << entry.at("id");
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const DialogControl& got = t->controls[i];
            const json& want = controls[i];
            EXPECT_EQ(got.kind, kinds.at(want.at("kind").get<std::string>())) << want.dump();
            // Only the extended style and the icon may be missing from the source, and both then
            // count as 0. The other keys are required, and at() throws without them.
            EXPECT_EQ((std::array<std::int64_t, 8>{got.id, got.style, got.extendedStyle, got.x, got.y, got.width,
                                                   got.height, got.iconId}),
                      (std::array{number(want.at("id")), number(want.at("style")), numberOr(want, "extendedStyle", 0),
                                  number(want.at("x")), number(want.at("y")), number(want.at("width")),
                                  number(want.at("height")), numberOr(want, "icon", 0)}))
                << want.dump();
            EXPECT_EQ(utf8(got.text), textOr(want, "text")) << want.dump();
        }
    }
}

TEST(ProgramResources, ImagesAndIconLoadWhenTheImagesAreBuiltIn) {
    // One bitmap stands for the whole set: if the background is absent, the test is skipped, and
    // if it is there, each of the images below must load.
    if (findResource(kelvaroResources(), ResourceType::Bitmap, IDB_BACKGROUND).empty())
        GTEST_SKIP() << "built without the images";
    struct Case {
        std::int32_t id;
        std::int32_t width, height;
    };
    for (Case c : {Case{IDB_BACKGROUND, 240, 320}, Case{IDB_SPHERE_WHITE, 20, 20}, Case{IDB_SPHERE_GREEN, 20, 20},
                   Case{IDB_SPHERE_RED, 20, 20}, Case{IDB_SPHERE_BLUE, 20, 20}, Case{IDB_TITLE, 235, 100},
                   Case{IDB_WIN, 200, 78}}) {
        std::string error;
        Bitmap* bitmap = loadBitmap(kelvaroResources(), c.id, &error);
        ASSERT_NE(bitmap, nullptr) << c.id << ": " << error;
        EXPECT_EQ(handOutPixels(bitmap).width, c.width) << c.id;
        EXPECT_EQ(handOutPixels(bitmap).height, c.height) << c.id;
        // The loaded bitmap belongs to the caller, so it is released on each pass.
        deleteObject(bitmap);
    }
    // The same icon is asked for in both sizes, and the result must have the width requested.
    for (std::int32_t size : {16, 32}) {
        Bitmap* icon = loadIcon(kelvaroResources(), IDI_APP, size);
        ASSERT_NE(icon, nullptr) << size;
        EXPECT_EQ(handOutPixels(icon).width, size);
        deleteObject(icon);
    }
}

}  // namespace
}  // namespace platform
