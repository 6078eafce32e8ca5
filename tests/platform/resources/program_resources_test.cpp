// The program's compiled resources read back as its tables give them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/resources.h"
#include "platform/graphics.h"
#include "resources/embedded.h"
#include "resources/ids.h"

namespace platform {
namespace {

std::vector<std::uint16_t> wordsOf(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint16_t> out;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) out.push_back(static_cast<std::uint16_t>(bytes[i] | (bytes[i + 1] << 8)));
    return out;
}

TEST(ProgramResources, StringsHaveTheirTexts) {
    struct Case {
        std::int32_t id;
        const char16_t* text;
    };
    for (Case c : {Case{IDS_APP_TITLE, u"Kelvaro"}, Case{IDS_WINDOW_CLASS, u"KELVARO"}, Case{IDS_MENUBAR_MAIN, u"Main"},
                   Case{IDS_MENUBAR_HELP, u"Help"}}) {
        char16_t buffer[100];
        loadString(kelvaroResources(), c.id, buffer, 100);
        EXPECT_EQ(std::u16string(buffer), c.text) << c.id;
    }
}

TEST(ProgramResources, MenuBarAndAcceleratorsHaveTheirExactBytes) {
    const auto bar = findResource(kelvaroResources(), ResourceType::MenuBar, IDM_MENU);
    EXPECT_EQ(wordsOf(bar), (std::vector<std::uint16_t>{102, 3,                                  //
                                                        0xFFFE, 40001, 4, 0x18, 104, 0, 0,       // Main
                                                        0xFFFE, 0, 4, 0x01, 0, 0, 0xFFFF,        // separator
                                                        0xFFFE, 40004, 4, 0x18, 40006, 0, 1}));  // Help
    const auto accel = findResource(kelvaroResources(), ResourceType::Accelerators, IDR_ACCEL);
    EXPECT_EQ(wordsOf(accel), (std::vector<std::uint16_t>{0x0B, 0x41, 40003, 0, 0x8B, 0x51, 1, 0}));
}

TEST(ProgramResources, MenuHasTheTwoSubMenusInOrder) {
    const auto menu = readMenu(findResource(kelvaroResources(), ResourceType::Menu, IDM_MENU));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->subMenus.size(), 2u);
    struct Item {
        const char16_t* text;
        std::int32_t command;
    };
    const std::vector<std::vector<Item>> expected = {
        {{u"Exit", IDM_MAIN_EXIT}, {u"", 0}, {u"Solve Puzzle", IDM_MAIN_SOLVE}, {u"Hint", IDM_MAIN_HINT}, {u"New Game", IDM_MAIN_NEWGAME}},
        {{u"About", IDM_HELP_ABOUT}, {u"How To Play", IDM_HELP_HOWTOPLAY}, {u"Game Options", IDM_HELP_OPTIONS}},
    };
    EXPECT_EQ(menu->subMenus[0].title, u"Main");
    EXPECT_EQ(menu->subMenus[1].title, u"Help");
    for (std::size_t s = 0; s < 2; ++s) {
        ASSERT_EQ(menu->subMenus[s].items.size(), expected[s].size()) << s;
        for (std::size_t i = 0; i < expected[s].size(); ++i) {
            const MenuItem& item = menu->subMenus[s].items[i];
            EXPECT_EQ(item.text, expected[s][i].text) << s << "/" << i;
            EXPECT_EQ(item.command, expected[s][i].command) << s << "/" << i;
            EXPECT_EQ(item.separator, s == 0 && i == 1) << s << "/" << i;
            EXPECT_TRUE(item.enabled);
            EXPECT_FALSE(item.checked);
        }
    }
}

struct ControlRow {
    ControlKind kind;
    std::int16_t id;
    std::int16_t x, y, width, height;
    std::uint32_t style;
    std::u16string text;
};

struct DialogRow {
    std::int32_t id;
    std::u16string caption;
    std::int16_t width, height;
    std::uint32_t style, extendedStyle;
    std::vector<ControlRow> controls;
};

TEST(ProgramResources, DialogTemplatesHaveTheirControls) {
    constexpr auto S = ControlKind::Static;
    constexpr auto B = ControlKind::Button;
    constexpr auto E = ControlKind::Edit;
    const DialogRow dialogs[] = {
        {IDD_ABOUTBOX, u"About Kelvaro", 152, 58, 0x80C00040, 0x80000000,
         {{S, -1, 11, 17, 20, 20, 0x50000003, u""}, {S, -1, 38, 13, 88, 8, 0x50020080, u"Kelvaro Version 1.0"}}},
        {IDD_NEWGAME, u"Dialog", 142, 95, 0x80C800C0, 0,
         {{B, 1, 16, 51, 50, 14, 0x50010001, u"Start Game"},
          {B, 2, 74, 51, 50, 14, 0x50010000, u"Cancel"},
          {S, -1, 7, 7, 70, 8, 0x50020000, u"# of Boxes\u00b2 (2 - 200)"},
          {E, IDC_BOXES, 7, 15, 25, 12, 0x50810400, u""},
          {S, -1, 7, 26, 59, 8, 0x50020000, u"# of Colors (2 - 8)"},
          {E, IDC_COLORS, 7, 34, 25, 12, 0x50812000, u""}}},
        {IDD_HOWTOPLAY, u"Dialog", 142, 197, 0x80C800C0, 0,
         {{S, -1, 7, 7, 43, 8, 0x50020000, u"How To Play:"},
          {S, -1, 7, 25, 127, 49, 0x50020000,
           u"First create a new game.  Choose how big a field of boxes you wish to solve, and how many different "
           u"colors you want in the puzzle.  Once you hit create game, the puzzle will create and display itself.  "
           u"The point of the game is "},
          {S, -1, 7, 73, 128, 50, 0x50020000,
           u"to match the half spheres on each square edge to the other square.  To match the edges, tap on a "
           u"square and it will twist to the right.  Once all squares have been twisted to match, you have won the game."}}},
        {IDD_GAMEOPTIONS, u"Dialog", 137, 164, 0x80C800C0, 0,
         {{S, -1, 7, 7, 48, 8, 0x50020000, u"Game Options:"},
          {S, -1, 7, 18, 38, 8, 0x50020000, u"New Game:"},
          {S, -1, 7, 26, 123, 19, 0x50020000, u"     The dialog box where you start a new game."},
          {S, -1, 7, 46, 16, 8, 0x50020000, u"Hint:"},
          {S, -1, 7, 54, 123, 24, 0x50020000, u"     The computer will focus on one square and set it to the correct rotation."},
          {S, -1, 7, 82, 43, 8, 0x50020000, u"Solve Puzzle:"},
          {S, -1, 7, 90, 123, 26, 0x50020000,
           u"     If you're absolutely stuck, the computer will go through the puzzle matrix and solve it for you."}}},
    };
    for (const DialogRow& d : dialogs) {
        std::string error;
        const auto t = readDialogTemplate(findResource(kelvaroResources(), ResourceType::Dialog, d.id), &error);
        ASSERT_TRUE(t) << d.id << ": " << error;
        EXPECT_EQ(t->caption, d.caption) << d.id;
        EXPECT_EQ(t->x, 0);
        EXPECT_EQ(t->y, 0);
        EXPECT_EQ(t->width, d.width) << d.id;
        EXPECT_EQ(t->height, d.height) << d.id;
        EXPECT_EQ(t->style, d.style) << d.id;
        EXPECT_EQ(t->extendedStyle, d.extendedStyle) << d.id;
        EXPECT_EQ(t->fontSize, 8);
        EXPECT_EQ(t->fontName, u"System");
        ASSERT_EQ(t->controls.size(), d.controls.size()) << d.id;
        for (std::size_t i = 0; i < d.controls.size(); ++i) {
            const DialogControl& c = t->controls[i];
            const ControlRow& e = d.controls[i];
            EXPECT_EQ(c.kind, e.kind) << d.id << "/" << i;
            EXPECT_EQ(c.id, e.id) << d.id << "/" << i;
            EXPECT_EQ((std::array{c.x, c.y, c.width, c.height}), (std::array{e.x, e.y, e.width, e.height})) << d.id << "/" << i;
            EXPECT_EQ(c.style, e.style) << d.id << "/" << i;
            EXPECT_EQ(c.text, e.text) << d.id << "/" << i;
        }
    }
    const auto about = readDialogTemplate(findResource(kelvaroResources(), ResourceType::Dialog, IDD_ABOUTBOX));
    ASSERT_TRUE(about);
    EXPECT_EQ(about->controls[0].iconId, IDI_APP);
}

TEST(ProgramResources, ImagesAndIconLoadWhenTheImagesAreBuiltIn) {
    if (findResource(kelvaroResources(), ResourceType::Bitmap, IDB_BACKGROUND).empty()) GTEST_SKIP() << "built without the images";
    struct Case {
        std::int32_t id;
        std::int32_t width, height;
    };
    for (Case c : {Case{IDB_BACKGROUND, 240, 320}, Case{IDB_SPHERE_WHITE, 20, 20}, Case{IDB_SPHERE_GREEN, 20, 20},
                   Case{IDB_SPHERE_RED, 20, 20}, Case{IDB_SPHERE_BLUE, 20, 20}, Case{IDB_TITLE, 235, 100}, Case{IDB_WIN, 200, 78}}) {
        std::string error;
        Bitmap* bitmap = loadBitmap(kelvaroResources(), c.id, &error);
        ASSERT_NE(bitmap, nullptr) << c.id << ": " << error;
        EXPECT_EQ(pixelsOf(bitmap).width, c.width) << c.id;
        EXPECT_EQ(pixelsOf(bitmap).height, c.height) << c.id;
        deleteObject(bitmap);
    }
    for (std::int32_t size : {16, 32}) {
        Bitmap* icon = loadIcon(kelvaroResources(), IDI_APP, size);
        ASSERT_NE(icon, nullptr) << size;
        EXPECT_EQ(pixelsOf(icon).width, size);
        deleteObject(icon);
    }
}

}  // namespace
}  // namespace platform
