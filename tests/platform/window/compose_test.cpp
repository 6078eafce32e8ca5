// Painting and the composed screen: class backgrounds, children over parents, topmost windows,
// uncovered areas and the navigation bar.
#include <gmock/gmock.h>

#include <algorithm>

#include "window_fixture.h"

namespace platform::testing {
namespace {

// Checks the composed screen by filling windows with plain colours and reading single pixels back.
// Most tests queue steps on the headless backend, and runLoop then plays them in order, so that
// paints and presents caused by one step can be checked in the next; the last two tests call the
// window functions directly and do not start the loop. A test may replace the handler to draw or
// to watch paints itself. Rectangles given to a window count from its client origin, which for the
// main window is screen row 26, while the pixels read are absolute.
constexpr Color kRed = rgb(255, 0, 0);
constexpr Color kBlue = rgb(0, 0, 255);

using Painting = WindowFixture;

// The pixels sit on edges worked out from nested offsets. The child starts at 10 + 26 = row 36 and
// ends before (30, 56). The grandchild starts at (25, 51) and would reach (50, 76), but the child
// cuts it off, so (29, 55) is its last visible pixel.
TEST_F(Painting, DefaultPaintShowsTheClassBackgroundAndChildrenDrawOverTheirParent) {
    const WindowHandle main = makeTopLevel();
    const WindowHandle child = makeChild(main, Rect{10, 10, 30, 30});
    const WindowHandle grandchild = makeChild(child, Rect{15, 15, 40, 40});  // sticks out of its parent
    backend.add(HeadlessBackend::call([&] {
        EXPECT_EQ(screenPixels().at(0, 26), kProbeBackground);
        EXPECT_EQ(screenPixels().at(239, 319), kProbeBackground);
        fill(child, kRed);
        fill(grandchild, kBlue);
        const PixelView screen = screenPixels();
        EXPECT_EQ(screen.at(10, 36), kRed);
        EXPECT_EQ(screen.at(25, 51), kBlue);
        EXPECT_EQ(screen.at(29, 55), kBlue);
        EXPECT_EQ(screen.at(30, 56), kProbeBackground) << "clipped to the child";
        EXPECT_EQ(screen.at(9, 35), kProbeBackground);
    }));
    runLoop();
    EXPECT_EQ(eventsOf(event::Paint).size(), 3u) << "each window paints once";
}

TEST_F(Painting, HidingOrDestroyingAWindowShowsTheBackgroundOfWhatItUncovers) {
    const WindowHandle main = makeTopLevel(u"Main");
    // Owned by main but not its child, so the position is in screen coordinates: columns 20 to 69,
    // rows 100 to 149.
    const WindowHandle popup =
        createWindow(0, kProbeClass, u"Popup", style::Visible, 20, 100, 50, 50, main, 0, 0, nullptr);
    const WindowHandle banner = createWindow(exstyle::TopMost | exstyle::NoActivate, kProbeClass, u"Banner",
                                             style::Visible, 0, 290, 240, 30, 0, 0, 0, nullptr);
    backend.add(HeadlessBackend::call([&] {
        fill(main, kRed);
        fill(popup, kBlue);
        fill(banner, kBlue);
        EXPECT_EQ(screenPixels().at(30, 110), kBlue);
        EXPECT_EQ(screenPixels().at(30, 60), kRed) << "the main window keeps its own picture";
        bringToFront(main);
        EXPECT_EQ(screenPixels().at(30, 110), kRed) << "the popup went behind";
        EXPECT_EQ(screenPixels().at(5, 300), kBlue) << "topmost windows stay above";
        bringToFront(popup);
        showWindow(popup, kShowHide);
    }));
    // A separate step, because the loop has to deliver the paint for the uncovered area first.
    // Pixel (69, 149) is the popup's last, and (70, 150) lies just beyond its corner, still red
    // from before.
    backend.add(HeadlessBackend::call([&] {
        const PixelView screen = screenPixels();
        EXPECT_EQ(screen.at(30, 110), kProbeBackground) << "the uncovered part was repainted";
        EXPECT_EQ(screen.at(69, 149), kProbeBackground);
        EXPECT_EQ(screen.at(70, 150), kRed) << "the rest was not";
        EXPECT_EQ(screen.at(30, 60), kRed);
        fill(main, kRed);
        destroyWindow(banner);
    }));
    backend.add(HeadlessBackend::call([&] {
        EXPECT_EQ(screenPixels().at(5, 300), kProbeBackground);
        EXPECT_EQ(screenPixels().at(5, 289), kRed);
    }));
    runLoop();
}

TEST_F(Painting, ResizingAClassWithStyleThreeRepaintsTheWholeWindow) {
    const WindowHandle main = makeTopLevel();
    backend.add(HeadlessBackend::call([&] {
        fill(main, kRed);
        // Only the height shrinks, from 294 to 268, so the picture at (100, 100) could have been
        // kept; background there shows that the whole window became invalid. The new bottom is 26
        // + 268 = 294, which leaves row 300 to the desktop.
        moveWindow(main, 0, 26, 240, 268, false);
    }));
    backend.add(HeadlessBackend::call([&] {
        EXPECT_EQ(screenPixels().at(100, 100), kProbeBackground);
        EXPECT_EQ(screenPixels().at(100, 300), rgb(0, 0, 0)) << "below the shortened window: the empty desktop";
    }));
    runLoop();
}

TEST_F(Painting, AnUnchangedPictureIsNotPresentedAgain) {
    const WindowHandle main = makeTopLevel();
    Color color = kRed;
    handler = [&](WindowHandle w, std::uint32_t e, std::uint32_t f, std::uint32_t s) {
        if (e == event::Timer) fill(w, color);  // the whole picture, every tick
        return defaultEventProc(w, e, f, s);
    };
    startTimer(main, 1, 50);
    std::int32_t before = 0;
    backend.add(HeadlessBackend::advance(50));
    // Taken after the first tick, because that one turns the background red and has to be
    // presented.
    backend.add(HeadlessBackend::call([&] { before = backend.framesPresented(); }));
    backend.add(HeadlessBackend::advance(500));
    backend.add(HeadlessBackend::call([&] {
        EXPECT_EQ(backend.framesPresented(), before) << "ten ticks of the same picture";
        color = kBlue;
    }));
    backend.add(HeadlessBackend::advance(50));
    backend.add(HeadlessBackend::call([&] {
        EXPECT_EQ(backend.framesPresented(), before + 1);
        EXPECT_EQ(screenPixels().at(100, 100), kBlue);
    }));
    runLoop();
}

// Each present names the area that changed since the last, no more: a host that shows only
// that area shows the composed screen, whether part of a window was drawn, a window went, or
// the navigation bar's status changed a few characters.
TEST_F(Painting, EachPresentCarriesOnlyTheAreaThatChanged) {
    const WindowHandle main = makeTopLevel(u"Main");
    const WindowHandle popup =
        createWindow(0, kProbeClass, u"Popup", style::Visible, 20, 100, 50, 50, main, 0, 0, nullptr);
    // Compares the composed screen with what the backend shows from the reported areas. Mismatches
    // are counted, so a wrong area gives one failure instead of one for each of up to 76,800
    // pixels.
    auto expectShownAsComposed = [&] {
        const PixelView screen = screenPixels();
        const PixelView shown = backend.shownPixels();
        std::int32_t stale = 0;
        for (std::int32_t y = 0; y < kScreenHeight; ++y) {
            for (std::int32_t x = 0; x < kScreenWidth; ++x) stale += screen.at(x, y) != shown.at(x, y) ? 1 : 0;
        }
        EXPECT_EQ(stale, 0) << "pixels the host was not told had changed";
    };
    backend.add(HeadlessBackend::call([&] {
        expectShownAsComposed();
        Surface* surface = getSurface(main);
        fillSolid(surface, Rect{100, 10, 104, 13}, kRed);
        releaseSurface(main, surface);
    }));
    // Presents happen between steps, so each step checks the area left by the one before and then
    // makes the next change. Client row 10 becomes screen row 36.
    backend.add(HeadlessBackend::call([&] {
        EXPECT_EQ(backend.lastChanged(), (Rect{100, 36, 104, 39})) << "the main window's client area starts at y 26";
        expectShownAsComposed();
        fill(popup, kBlue);
    }));
    backend.add(HeadlessBackend::call([&] {
        EXPECT_EQ(backend.lastChanged(), (Rect{20, 100, 70, 150}));
        showWindow(popup, kShowHide);
    }));
    backend.add(HeadlessBackend::call([&] {
        // Hiding the popup may change more than its own rectangle, so the test asks only that the
        // reported area contains it.
        EXPECT_EQ(intersect(backend.lastChanged(), Rect{20, 100, 70, 150}), (Rect{20, 100, 70, 150}))
            << "what the popup uncovered";
        expectShownAsComposed();
        setNavigationStatus(main, u"0:01");
    }));
    backend.add(HeadlessBackend::call([&] {
        expectShownAsComposed();
        // The first status had no earlier text to differ from. This one differs from it in a
        // single digit, so the width is checked after this change.
        setNavigationStatus(main, u"0:02");
    }));
    backend.add(HeadlessBackend::call([&] {
        expectShownAsComposed();
        const Rect changed = backend.lastChanged();
        EXPECT_LE(changed.bottom, kNavigationBarHeight) << "only the bar changed";
        EXPECT_LT(changed.width(), 20) << "only the last digit";
    }));
    runLoop();
}

TEST_F(Painting, UpdateWindowPaintsAtOnceOnlyWhatIsInvalid) {
    const WindowHandle main = makeTopLevel();
    // The new window is still invalid, so this call delivers a paint without the loop. It also
    // uses up that invalid area, which would otherwise be added to the part invalidated below.
    ASSERT_TRUE(updateWindow(main));
    ASSERT_EQ(eventsOf(event::Paint).size(), 1u);
    updateWindow(main);
    EXPECT_EQ(eventsOf(event::Paint).size(), 1u) << "nothing was invalid the second time";
    Rect part{10, 10, 20, 20};
    invalidate(main, &part);
    Rect seen;
    handler = [&](WindowHandle w, std::uint32_t e, std::uint32_t f, std::uint32_t s) {
        if (e != event::Paint) return defaultEventProc(w, e, f, s);
        endPaint(w, beginPaint(w, &seen));
        return 0;
    };
    updateWindow(main);
    EXPECT_EQ(seen, part);
}

TEST_F(Painting, TheNavigationBarShowsTheActiveTitle) {
    auto barPixels = [] {
        std::vector<Color> bar;
        const PixelView screen = screenPixels();
        for (std::int32_t y = 0; y < kNavigationBarHeight; ++y) {
            for (std::int32_t x = 0; x < kScreenWidth; ++x) bar.push_back(screen.at(x, y));
        }
        return bar;
    };
    const std::vector<Color> empty = barPixels();
    EXPECT_EQ(std::count(empty.begin(), empty.end(), empty.front()), static_cast<long>(empty.size()))
        << "no active window, no title";
    const WindowHandle main = makeTopLevel(u"Kelvaro");
    const std::vector<Color> titled = barPixels();
    EXPECT_NE(titled, empty);
    setNavigationOk(main, true);
    EXPECT_NE(barPixels(), titled);
    const WindowHandle other =
        createWindow(0, kProbeClass, u"Kelvaro", style::Visible, 0, 200, 240, 120, 0, 0, 0, nullptr);
    EXPECT_EQ(barPixels(), titled) << "the same title without ok";
    setWindowText(other, u"Kelvaro!");
    EXPECT_NE(barPixels(), titled) << "a new title shows at once";
    // Goes first, which leaves main active with its ok. Once main goes too, no title is left and
    // the bar has to match the first snapshot.
    destroyWindow(other);
    destroyWindow(main);
    EXPECT_EQ(barPixels(), empty);
}

}  // namespace
}  // namespace platform::testing
