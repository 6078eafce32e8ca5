// Window lifecycle, the tree, geometry and synchronous, re-entrant sending.
#include <gmock/gmock.h>

#include "window_fixture.h"

namespace platform::testing {
namespace {

using ::testing::ElementsAre;

using Lifecycle = WindowFixture;

TEST_F(Lifecycle, CreationEventRunsInsideTheCallAndMinusOneFailsIt) {
    WindowHandle seenInside = 0;
    handler = [&](WindowHandle w, std::uint32_t e, std::uint32_t f, std::uint32_t s) {
        if (e != event::Create) return defaultEventProc(w, e, f, s);
        seenInside = w;
        char16_t title[8];
        getWindowText(w, title, 8);
        return std::u16string(title) == u"Fail" ? -1 : 0;
    };
    EXPECT_EQ(makeTopLevel(u"Fail"), 0u);
    EXPECT_NE(seenInside, 0u);
    EXPECT_FALSE(isWindow(seenInside));
    EXPECT_EQ(activeWindow(), 0u);

    const WindowHandle made = makeTopLevel(u"Kelvaro");
    ASSERT_NE(made, 0u);
    EXPECT_EQ(seenInside, made);
    EXPECT_EQ(made % 2, 0u) << "bit 0 of a handle carries bringToFront's flag";
    EXPECT_TRUE(isWindowVisible(made));
    EXPECT_EQ(activeWindow(), made);
    EXPECT_EQ(focusedWindow(), made);
}

TEST_F(Lifecycle, DefaultPlacementFillsTheScreenBelowTheNavigationBar) {
    const WindowHandle w = makeTopLevel();
    Rect r;
    ASSERT_TRUE(getWindowRect(w, &r));
    EXPECT_EQ(r, (Rect{0, 26, 240, 320}));
    ASSERT_TRUE(getClientRect(w, &r));
    EXPECT_EQ(r, (Rect{0, 0, 240, 294}));

    const WindowHandle child = makeChild(w, Rect{10, 20, 60, 40}, 7);
    ASSERT_TRUE(getWindowRect(child, &r));
    EXPECT_EQ(r, (Rect{10, 46, 60, 66})) << "children are placed in their parent's client area";
    EXPECT_EQ(parentOf(child), w);
    EXPECT_EQ(controlIdOf(child), 7);
    EXPECT_EQ(firstChild(w), child);
}

TEST_F(Lifecycle, ShrinkingKeepsTheCornerAndReportsTheNewSize) {
    const WindowHandle w = makeTopLevel();
    clearEvents();
    Rect r;
    getWindowRect(w, &r);
    ASSERT_TRUE(moveWindow(w, r.left, r.top, r.width(), r.height() - MENU_BAR_HEIGHT, false));
    getWindowRect(w, &r);
    EXPECT_EQ(r, (Rect{0, 26, 240, 294}));
    EXPECT_THAT(eventsOf(event::Size), ElementsAre(Delivered{w, event::Size, 0, packPoint(240, 268)}));
    EXPECT_TRUE(eventsOf(event::Move).empty()) << "the corner stayed";
}

TEST_F(Lifecycle, DestroyTakesOwnedWindowsFirstThenTheWindowThenItsChildren) {
    const WindowHandle main = makeTopLevel(u"Main");
    const WindowHandle child = makeChild(main, Rect{0, 0, 10, 10});
    const WindowHandle dialog = makeTopLevel(u"Dialog", 0, main);
    ASSERT_EQ(ownerOf(dialog), main);
    clearEvents();
    ASSERT_TRUE(destroyWindow(main));
    EXPECT_THAT(eventsOf(event::Destroy),
                ElementsAre(Delivered{dialog, event::Destroy, 0, 0}, Delivered{main, event::Destroy, 0, 0},
                            Delivered{child, event::Destroy, 0, 0}));
    for (WindowHandle w : {main, child, dialog}) EXPECT_FALSE(isWindow(w));
    EXPECT_FALSE(destroyWindow(main)) << "a second destroy is refused";
    EXPECT_EQ(activeWindow(), 0u);
    EXPECT_EQ(focusedWindow(), 0u);
}

TEST_F(Lifecycle, FindWindowNeedsBothClassAndTitle) {
    WindowClass other;
    other.className = u"other";
    ASSERT_NE(defineWindowClass(other), 0);
    EXPECT_EQ(defineWindowClass(other), 0) << "a taken name";
    const WindowHandle main = makeTopLevel(u"Kelvaro");
    const WindowHandle decoy = createWindow(0, u"other", u"Kelvaro", 0, 0, 0, 10, 10, 0, 0, 0, nullptr);
    EXPECT_EQ(findWindow(kProbeClass, u"Kelvaro"), main);
    EXPECT_EQ(findWindow(u"other", u"Kelvaro"), decoy);
    EXPECT_EQ(findWindow(kProbeClass, u"Kelvar"), 0u);
    EXPECT_EQ(findWindow(u"missing", u"Kelvaro"), 0u);
}

TEST_F(Lifecycle, WindowTextIsCutToTheCapacity) {
    const WindowHandle w = makeTopLevel(u"Kelvaro");
    char16_t buffer[8];
    struct Case {
        std::int32_t capacity;
        std::u16string expected;
    };
    for (const Case& c : {Case{8, u"Kelvaro"}, Case{5, u"Kelv"}, Case{1, u""}}) {
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(getWindowText(w, buffer, c.capacity), static_cast<std::int32_t>(c.expected.size()));
        EXPECT_EQ(std::u16string(buffer), c.expected);
    }
    EXPECT_EQ(getWindowText(w, buffer, 0), 0);
    EXPECT_EQ(buffer[0], u'\0') << "capacity 0 writes nothing";
    EXPECT_EQ(backend.title(), u"Kelvaro") << "the host learns the main window's title";
    setWindowText(w, u"Renamed");
    EXPECT_EQ(backend.title(), u"Renamed");
}

using Sending = WindowFixture;

TEST_F(Sending, SendIsSynchronousAndReentrant) {
    constexpr std::uint32_t kOuter = 0x400, kInner = 0x401;
    std::vector<std::string> trace;
    handler = [&](WindowHandle w, std::uint32_t e, std::uint32_t f, std::uint32_t s) -> std::int32_t {
        if (e == kOuter) {
            trace.push_back("outer begins");
            const std::int32_t inner = sendEvent(w, kInner, f + 1, 0);
            trace.push_back("outer ends");
            return inner * 10;
        }
        if (e == kInner) {
            trace.push_back("inner");
            return static_cast<std::int32_t>(f);
        }
        return defaultEventProc(w, e, f, s);
    };
    const WindowHandle w = makeTopLevel();
    EXPECT_EQ(sendEvent(w, kOuter, 4, 0), 50);
    EXPECT_THAT(trace, ElementsAre("outer begins", "inner", "outer ends"));
    EXPECT_EQ(sendEvent(0, kOuter, 4, 0), 0) << "no window, no call";
}

TEST_F(Sending, DefaultCloseDestroysBeforeTheSendReturns) {
    const WindowHandle w = makeTopLevel();
    startTimer(w, 1, 50);
    EXPECT_EQ(sendEvent(w, event::Close, 0, 0), 0);
    EXPECT_FALSE(isWindow(w));
    EXPECT_EQ(eventsOf(event::Destroy).size(), 1u);
    EXPECT_EQ(timerCount(w), 0) << "its timers go with it";
    EXPECT_EQ(runLoop(), 0) << "the quit message posted at destruction ends the loop";
}

}  // namespace
}  // namespace platform::testing
