// The message loop: priorities, timers on the virtual clock, keyboard and accelerator
// translation, and the headless backend's script and close request.
#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>

#include "platform/drawing/resources.h"
#include "window_fixture.h"

namespace platform::testing {
namespace {

using ::testing::ElementsAre;
using Step = HeadlessBackend::Step;

constexpr std::uint32_t kCustom = 0x400;

using MessageLoop = WindowFixture;

TEST_F(MessageLoop, PostedEventsComeBeforePaintsAndPaintsBeforeTimers) {
    const WindowHandle w = makeTopLevel();
    startTimer(w, 1, 10);
    backend.add(HeadlessBackend::advance(10));
    backend.add(HeadlessBackend::call([&] { postQuit(3); }));
    postEvent(w, kCustom, 1, 0);
    postEvent(w, kCustom, 2, 0);
    clearEvents();
    EXPECT_EQ(runLoop(), 3);
    std::vector<std::uint32_t> order;
    for (const Delivered& d : delivered) order.push_back(d.event == kCustom ? kCustom + d.first : d.event);
    EXPECT_THAT(order, ElementsAre(kCustom + 1, kCustom + 2, event::Paint, event::Timer));
}

TEST_F(MessageLoop, TimersRepeatOnTheVirtualClockAndARestartNeverDoubles) {
    const WindowHandle w = makeTopLevel();
    std::vector<std::uint64_t> ticks;
    handler = [&](WindowHandle win, std::uint32_t e, std::uint32_t f, std::uint32_t s) {
        if (e == event::Timer) ticks.push_back((nowMs() - HeadlessBackend::kStartMs) * 10 + f);
        return defaultEventProc(win, e, f, s);
    };
    startTimer(w, 1, 50);
    startTimer(w, 2, 70);
    backend.add(HeadlessBackend::advance(120));
    backend.add(HeadlessBackend::call([&] {
        EXPECT_EQ(startTimer(w, 1, 50), 1u) << "at 120: restarted, next at 170";
        EXPECT_TRUE(stopTimer(w, 2));
        EXPECT_FALSE(stopTimer(w, 2));
        EXPECT_EQ(timerCount(w), 1);
    }));
    backend.add(HeadlessBackend::advance(110));
    backend.add(HeadlessBackend::closeRequest());
    runLoop();
    // (ms since start) * 10 + timer id
    EXPECT_THAT(ticks, ElementsAre(501, 702, 1001, 1701, 2201));
}

TEST_F(MessageLoop, AWaitingProgramCostsNoVirtualTime) {
    makeTopLevel();
    std::uint64_t seen = 0;
    backend.add(HeadlessBackend::call([&] { seen = nowMs(); }));
    runLoop();
    EXPECT_EQ(seen, HeadlessBackend::kStartMs) << "without timers or steps, the clock stays";
    EXPECT_GE(backend.framesPresented(), 1) << "the screen is shown before the program waits";
}

// Ctrl+Q, the last entry: virtual key, no highlight, Control, last.
constexpr std::uint8_t kAccelerators[] = {0x0B, 0, 0x41, 0, 0x4B, 0x9C, 0, 0,   // Ctrl+A: 40011
                                          0x8B, 0, 0x51, 0, 1,    0,    0, 0};  // Ctrl+Q: 1

struct KeyCase {
    const char* name;
    std::vector<std::uint32_t> held;
    std::uint32_t key;
    std::vector<Delivered> expected;  // window 0 stands for the main window
};

using Keyboard = WindowFixture;

TEST_F(Keyboard, AcceleratorsTakeTheirKeystrokeAndOtherKeysTypeCharacters) {
    static const ResourceEntry entries[] = {{ResourceType::Accelerators, 3, kAccelerators, sizeof(kAccelerators)}};
    const AcceleratorTable* table = loadAccelerators(registerModule(entries), 3);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(loadAccelerators(registerModule(entries), 4), nullptr) << "a missing table";

    const std::vector<KeyCase> cases = {
        {"Ctrl+Q", {key::Control}, 'Q', {{0, event::Command, makeLong(1, 1), 0}}},
        {"Ctrl+A", {key::Control}, 'A', {{0, event::Command, makeLong(40011, 1), 0}}},
        {"Q", {}, 'Q', {{0, event::KeyDown, 'Q', 1}, {0, event::Character, 'q', 0}}},
        {"Shift+Q", {key::Shift}, 'Q', {{0, event::KeyDown, 'Q', 1}, {0, event::Character, 'Q', 0}}},
        {"Ctrl+Shift+Q", {key::Control, key::Shift}, 'Q', {{0, event::KeyDown, 'Q', 1}}},
        {"7", {}, '7', {{0, event::KeyDown, '7', 1}, {0, event::Character, '7', 0}}},
        {"Backspace", {}, key::Back, {{0, event::KeyDown, key::Back, 1}, {0, event::Character, 8, 0}}},
        {"Tab", {}, key::Tab, {{0, event::KeyDown, key::Tab, 1}}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowHandle w = makeTopLevel();
        for (std::uint32_t k : c.held) backend.add(HeadlessBackend::keyDown(k));
        backend.add(HeadlessBackend::press(c.key));
        backend.add(HeadlessBackend::call([&] {
            for (std::uint32_t k : c.held) EXPECT_TRUE(isKeyDown(k));
            EXPECT_FALSE(isKeyDown(c.key));
        }));
        for (std::uint32_t k : c.held) backend.add(HeadlessBackend::keyUp(k));
        clearEvents();
        EXPECT_EQ(runLoop(table), 0);
        std::vector<Delivered> seen;
        for (const Delivered& d : eventsTo(w)) {
            const bool modifier = d.event == event::KeyDown && d.first != c.key;
            if (!modifier && (d.event == event::KeyDown || d.event == event::Character || d.event == event::Command)) {
                seen.push_back(Delivered{0, d.event, d.first, d.second});
            }
        }
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(Keyboard, HostTextArrivesAsCharactersAtTheFocusedWindow) {
    const WindowHandle main = makeTopLevel();
    const WindowHandle field = makeChild(main, Rect{0, 0, 50, 20});
    setFocus(field);
    backend.add(HeadlessBackend::type(u"a²"));
    clearEvents();
    runLoop();
    EXPECT_THAT(eventsOf(event::Character),
                ElementsAre(Delivered{field, event::Character, u'a', 1}, Delivered{field, event::Character, u'²', 1}));
}

using Headless = WindowFixture;

TEST_F(Headless, AnExhaustedScriptClosesTheMainWindow) {
    const WindowHandle main = makeTopLevel(u"Main");
    const WindowHandle dialog = makeTopLevel(u"Dialog", 0, main);
    enableWindow(main, false);
    backend.add(HeadlessBackend::advance(5));
    EXPECT_EQ(runLoop(), 0);
    EXPECT_EQ(backend.stepsLeft(), 0u);
    EXPECT_THAT(eventsOf(event::Close), ElementsAre(Delivered{main, event::Close, 0, 0}))
        << "even with a dialog open the main window is asked, and its default handling ends both";
    EXPECT_FALSE(isWindow(dialog));
    EXPECT_FALSE(isWindow(main));
}

TEST_F(Headless, ScreenshotsArePngFiles) {
    makeTopLevel();
    const std::string path = ::testing::TempDir() + "/headless-screen.png";
    backend.add(HeadlessBackend::call([&] { EXPECT_TRUE(saveScreenshot(path)); }));
    runLoop();
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    std::remove(path.c_str());
    EXPECT_FALSE(saveScreenshot("/nonexistent-dir/x.png"));
}

}  // namespace
}  // namespace platform::testing
