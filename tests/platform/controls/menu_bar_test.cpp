// The shell's menu bar: building it, opening its menus upward, choosing a command, closing a
// menu by tapping elsewhere, switching menus, and removing the bar.
#include <gtest/gtest.h>

#include "tests/platform/controls/fixture.h"

namespace platform::testing {
namespace {

using Step = HeadlessBackend::Step;

constexpr Color kWhite = rgb(255, 255, 255);
// openMenu compares with this exactly, so a menu frame is found only where it is pure black,
// unlike label ink, which dark accepts in smoothed shades.
constexpr Color kBlack = rgb(0, 0, 0);
// Text is drawn smoothed: its ink is any dark pixel.
bool dark(Color c) { return redOf(c) < 100 && greenOf(c) < 100 && blueOf(c) < 100; }
// First row of the bar. The row just above it is where openMenu looks for a menu's bottom edge.
constexpr std::int32_t kBarTop = kScreenHeight - MENU_BAR_HEIGHT;

// Buttons and open menus are located by reading screen pixels, not by asking the bar, so these
// tests depend on how both are drawn: dark label ink and a black menu frame.
class MenuBarTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        MenuBarRequest request = requestFor(kMenuBar);
        // A failure here leaves SetUp at once and the test body is skipped, but TearDown still
        // runs, with bar at 0.
        ASSERT_TRUE(createMenuBar(&request));
        bar = request.menuBar;
        // Found once while no menu is open: an open menu's button is drawn in other colors.
        for (const auto& [left, right] : labelColumns())
            buttons.push_back({(left + right) / 2, kBarTop + MENU_BAR_HEIGHT / 2});
    }
    void TearDown() override {
        // DestroyingTheBarRemovesItAndItsOpenMenu has already destroyed the bar by this point,
        // hence the check.
        if (isWindow(bar)) destroyWindow(bar);
        ControlsTest::TearDown();
    }
    MenuBarRequest requestFor(std::uint32_t id) const {
        MenuBarRequest request;
        request.size = sizeof(MenuBarRequest);
        request.owner = owner;
        request.menuBarId = id;
        request.instance = testModule();
        return request;
    }

    // The bar's labels, as runs of columns with black ink: "Main", then "Help".
    static std::vector<std::pair<std::int32_t, std::int32_t>> labelColumns() {
        std::vector<std::pair<std::int32_t, std::int32_t>> runs;
        // Far enough left that the first ink column opens a run even at x = 0 (0 + 100 > 6);
        // otherwise runs.back() below would be called on an empty vector.
        std::int32_t lastInk = -100;
        for (std::int32_t x = 0; x < kScreenWidth; ++x) {
            bool ink = false;
            for (std::int32_t y = kBarTop + 1; y < kScreenHeight; ++y) ink = ink || dark(pixelAt({x, y}));
            if (!ink) continue;
            // Gaps between letters must not split a label. With the last ink at column 10, ink at
            // 16 extends the run and ink at 17 starts a new one.
            if (x - lastInk > 6) runs.emplace_back(x, x);
            runs.back().second = x;
            lastInk = x;
        }
        return runs;
    }
    Point button(std::size_t index) const {
        // A missing label fails the test here and yields the screen's corner, so the rest of the
        // test runs on without reading past the vector.
        EXPECT_GT(buttons.size(), index);
        return index < buttons.size() ? buttons[index] : Point{0, 0};
    }
    Action tapButton(std::size_t index) const { return tapAt(button(index)); }
    // The open menu, found by its black frame whose bottom edge lies on the bar; empty if none.
    static Rect openMenu(std::int32_t nearX) {
        // The probe starts on the menu's bottom edge at column nearX, so the menu must reach over
        // that column to be found. From there it widens left and right along the edge, then climbs
        // the left side.
        const std::int32_t y = kBarTop - 1;
        if (pixelAt({nearX, y}) != kBlack) return {};
        Rect r{nearX, 0, nearX + 1, kBarTop};
        while (r.left > 0 && pixelAt({r.left - 1, y}) == kBlack) --r.left;
        while (r.right < kScreenWidth && pixelAt({r.right, y}) == kBlack) ++r.right;
        // The left side is followed upward until it stops being black. Right and bottom are
        // exclusive, so bottom equals kBarTop while the last black row is kBarTop - 1.
        r.top = y;
        while (r.top > 0 && pixelAt({r.left, r.top - 1}) == kBlack) --r.top;
        return r;
    }
    std::vector<std::uint16_t> ownerCommands() const {
        std::vector<std::uint16_t> commands;
        for (const Logged& l : ownerEvents(event::Command)) {
            // A menu command carries its id in the low word and nothing in the high word, where a
            // dialog's controls put their notification code.
            EXPECT_EQ(highWord(l.first), 0u);
            commands.push_back(lowWord(l.first));
        }
        return commands;
    }

    WindowHandle bar = 0;
    std::vector<Point> buttons;  // the centres of "Main" and "Help"
};

TEST_F(MenuBarTest, TheBarLiesAcrossTheBottomAndUnusableRequestsBuildNothing) {
    Rect rect;
    getWindowRect(bar, &rect);
    EXPECT_EQ(rect, (Rect{0, kBarTop, kScreenWidth, kScreenHeight}));
    EXPECT_TRUE(isWindowVisible(bar));
    EXPECT_EQ(buttons.size(), 2u) << "two labels, the separator drawn without black";

    struct Case {
        const char* name;
        MenuBarRequest request;
    };
    MenuBarRequest wrongSize = requestFor(kMenuBar);
    wrongSize.size = 28;
    MenuBarRequest noOwner = requestFor(kMenuBar);
    noOwner.owner = 0;
    const Case cases[] = {{"missing menu bar", requestFor(4711)},
                          {"menu bar naming a missing menu", requestFor(kBrokenMenuBar)},
                          {"wrong record size", wrongSize},
                          {"no owner", noOwner}};
    // Each case is copied because createMenuBar writes into the request it is given.
    for (Case c : cases) {
        // Preset to a nonzero value, so that the zero expected below shows the refused call
        // cleared the field.
        c.request.menuBar = 12345;
        EXPECT_FALSE(createMenuBar(&c.request)) << c.name;
        EXPECT_EQ(c.request.menuBar, 0u) << c.name;
    }
    EXPECT_FALSE(createMenuBar(nullptr));
}

TEST_F(MenuBarTest, AButtonOpensItsMenuUpwardAndAChosenItemSendsItsCommandToTheOwner) {
    struct Case {
        std::size_t button;
        std::uint16_t top;
        std::uint16_t bottom;
    };
    for (const Case c : {Case{0, kExit, kNewGame}, Case{1, kAbout, kOptions}}) {
        SCOPED_TRACE(c.button);
        // Both rounds share one log, and the comparison below expects exactly the two commands of
        // this round.
        ownerLog().clear();
        Rect menu, afterwards{1, 1, 1, 1};
        // The item taps are lambdas because menu is filled in only when the first check runs;
        // building them up front would use an empty rectangle. The last tap reuses that rectangle,
        // relying on the menu reopening in the same place.
        play({tapButton(c.button), check([&] { menu = openMenu(button(c.button).x); }),
              [&] { return HeadlessBackend::tap(menu.left + 20, menu.top + 5); },  // the first item
              check([&] { afterwards = openMenu(button(c.button).x); }), tapButton(c.button),
              [&] { return HeadlessBackend::tap(menu.left + 20, menu.bottom - 5); }});  // the last item
        pumpUntilPlayed();
        EXPECT_GT(menu.height(), 40);
        EXPECT_EQ(menu.bottom, kBarTop) << "the menu opens upward from the bar";
        EXPECT_TRUE(afterwards.width() == 0) << "choosing closes the menu";
        EXPECT_EQ(ownerCommands(), (std::vector<std::uint16_t>{c.top, c.bottom}));
    }
}

TEST_F(MenuBarTest, TheItemUnderTheStylusIsHighlightedAndTheReleaseChooses) {
    Rect menu;
    Color topLit = 0, bottomLit = 0, topAfterMove = 0, bottomAfterMove = 0;
    // Reads the background of the first and last items near the left edge, clear of the column the
    // stylus uses. A plain item is white there, so another color means it is highlighted.
    auto sample = [&](Color& top, Color& bottom) {
        return check([&] {
            top = pixelAt({menu.left + 3, menu.top + 5});
            bottom = pixelAt({menu.left + 3, menu.bottom - 5});
        });
    };
    // The tap is split into down, move and up so that the samples are taken while the stylus is
    // still held.
    play({tapButton(0), check([&] { menu = openMenu(button(0).x); }),
          [&] { return std::vector<Step>{HeadlessBackend::stylusDown(menu.left + 20, menu.top + 5)}; },
          sample(topLit, bottomLit),
          [&] { return std::vector<Step>{HeadlessBackend::stylusMove(menu.left + 20, menu.bottom - 5)}; },
          sample(topAfterMove, bottomAfterMove),
          [&] { return std::vector<Step>{HeadlessBackend::stylusUp(menu.left + 20, menu.bottom - 5)}; }});
    pumpUntilPlayed();
    EXPECT_NE(topLit, kWhite);
    EXPECT_EQ(bottomLit, kWhite);
    EXPECT_EQ(topAfterMove, kWhite);
    EXPECT_NE(bottomAfterMove, kWhite);
    // The press was on the first item and the release on the last, and only the last one's command
    // arrives.
    EXPECT_EQ(ownerCommands(), (std::vector<std::uint16_t>{kNewGame}));
}

TEST_F(MenuBarTest, ATapElsewhereOrOnTheButtonAgainClosesTheMenuAndIsUsedUp) {
    struct Case {
        const char* name;
        Action closingTap;
    };
    const Case cases[] = {{"elsewhere", tapAt({200, 100})}, {"the same button", tapButton(0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ownerLog().clear();
        Rect open, closed{1, 1, 1, 1};
        // A count the script cannot produce, so the expectation of 0 fails if the check never ran.
        std::size_t tapsAtClose = 99;
        // The count is taken right after the closing tap and before the final one, which separates
        // a tap that was swallowed from one that was passed on.
        play({tapButton(0), check([&] { open = openMenu(button(0).x); }), c.closingTap, check([&] {
                  closed = openMenu(button(0).x);
                  tapsAtClose = ownerEvents(event::StylusDown).size();
              }),
              tapAt({200, 100})});
        pumpUntilPlayed();
        EXPECT_GT(open.width(), 0);
        EXPECT_EQ(closed.width(), 0);
        EXPECT_EQ(tapsAtClose, 0u) << "the closing tap goes to nobody else";
        EXPECT_EQ(ownerEvents(event::StylusDown).size(), 1u) << "the next tap reaches the owner";
        EXPECT_TRUE(ownerCommands().empty());
    }
}

TEST_F(MenuBarTest, TappingTheOtherButtonSwitchesMenus) {
    Rect main, help;
    // One tap on the other button is enough: unlike a tap on the same button, it closes the first
    // menu and opens the second.
    play({tapButton(0), check([&] { main = openMenu(button(0).x); }), tapButton(1),
          check([&] { help = openMenu(button(1).x); }),
          [&] { return HeadlessBackend::tap(help.left + 20, help.bottom - 5); }});
    pumpUntilPlayed();
    EXPECT_GT(main.width(), 0);
    EXPECT_GT(help.width(), 0);
    // Guards against finding the first menu again, should it reach as far as the second button.
    EXPECT_GT(help.left, main.left);
    EXPECT_EQ(ownerCommands(), (std::vector<std::uint16_t>{kOptions}));
}

TEST_F(MenuBarTest, WhileAModalDialogDisablesTheOwnerTheBarOpensNothing) {
    Rect menu{1, 1, 1, 1};
    // Queued before the box opens, because showMessageBox runs the script itself and returns only
    // once Return has dismissed it. No pumpUntilPlayed is needed.
    play({tapButton(0), check([&] { menu = openMenu(button(0).x); }), press({key::Return})});
    showMessageBox(owner, u"Busy.", u"Notice");
    EXPECT_EQ(menu.width(), 0);
    EXPECT_TRUE(ownerCommands().empty());
}

TEST_F(MenuBarTest, DestroyingTheBarRemovesItAndItsOpenMenu) {
    Rect open, afterwards{1, 1, 1, 1};
    Point mainButton;
    Color barPixel = 0;
    // The bar is destroyed while its menu is open. The screen is read in a separate action, which
    // runs once the destruction has been handled.
    play({tapButton(0), check([&] {
              mainButton = button(0);
              open = openMenu(mainButton.x);
              EXPECT_TRUE(destroyWindow(bar));
          }),
          check([&] {
              afterwards = openMenu(mainButton.x);
              barPixel = pixelAt(mainButton);
          })});
    pumpUntilPlayed();
    EXPECT_GT(open.width(), 0);
    EXPECT_FALSE(isWindow(bar));
    EXPECT_EQ(afterwards.width(), 0);
    // barPixel starts as 0, which is not white, so this also shows that the second check ran.
    EXPECT_EQ(barPixel, kWhite) << "the owner shows where the bar was";
}

}  // namespace
}  // namespace platform::testing
