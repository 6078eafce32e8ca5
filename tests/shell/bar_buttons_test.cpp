// The icon buttons on the menu bar: Undo, Redo, Start over and Marks tapped on the headless
// screen, greyed while they can do nothing, Marks pressed in while the marks show.
#include <gtest/gtest.h>

#include <vector>

#include "core/board.h"
#include "core/history.h"
#include "platform/windows/platform.h"
#include "program_probe.h"
#include "shell/context.h"
#include "shell/entry/headless_run.h"

namespace {

using core::Board;
using core::GameState;
using headless_run::Script;
using namespace shell_testing;

enum class Button { Undo, Redo, StartOver, Marks };

// Screen rectangle of a button: 24 pixels wide from x 120, the bar's height less its divider.
platform::Rect buttonRect(Button button) {
    const std::int32_t left = 120 + 24 * static_cast<std::int32_t>(button);
    return {left, platform::kScreenHeight - platform::MENU_BAR_HEIGHT + 1, left + 24, platform::kScreenHeight};
}

void tapButton(Script& script, Button button) {
    const platform::Rect r = buttonRect(button);
    headless_run::tap(script, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

// How a button looks: its darkest pixel (black ink when enabled, grey when greyed) and whether
// its top-left pixel is the pressed-in edge.
struct Look {
    bool inked = false;
    bool pressedIn = false;
};
Look lookOf(Button button) {
    const platform::PixelView screen = platform::screenPixels();
    const platform::Rect r = buttonRect(button);
    std::uint32_t darkest = 255;
    for (std::int32_t y = r.top; y < r.bottom; ++y)
        for (std::int32_t x = r.left; x < r.right; ++x) darkest = std::min(darkest, platform::redOf(screen.at(x, y)));
    return {darkest < 0x40, screen.at(r.left, r.top + 5) != platform::rgb(255, 255, 255)};
}

TEST(BarButtons, OnTheTitleScreenEveryButtonIsGreyedAndATapDoesNothing) {
    Script script;
    headless_run::wait(script, 100);  // the first frames
    check(script, [] {
        for (const Button b : {Button::Undo, Button::Redo, Button::StartOver, Button::Marks}) {
            EXPECT_FALSE(lookOf(b).inked) << "button " << static_cast<int>(b);
            EXPECT_FALSE(lookOf(b).pressedIn) << "button " << static_cast<int>(b);
        }
    });
    std::uint64_t before = 0;
    check(script, [&] { before = backBufferDigest(); });
    for (const Button b : {Button::Undo, Button::Redo, Button::StartOver, Button::Marks}) tapButton(script, b);
    check(script, [&] {
        EXPECT_EQ(core::theGame().state, GameState::Idle);
        EXPECT_FALSE(shell::frameView().marksRequested);
        EXPECT_EQ(backBufferDigest(), before);
    });
    EXPECT_EQ(runScript(script).exitCode, 0);
}

// A 5 x 5 game of four colors: a tap turns a tile; Undo, Redo and Start over move the board
// back and forth as their keys do, each greyed once it can do nothing more.
TEST(BarButtons, UndoRedoAndStartOverMoveTheBoardAndGreyWhenTheyCanDoNothing) {
    Script script;
    headless_run::startNewGame(script, u"5", u"4");
    Board start, afterFirst, afterTaps;
    std::uint64_t startFrame = 0;
    check(script, [&] {
        start = core::theGame().board;
        startFrame = backBufferDigest();
        EXPECT_FALSE(lookOf(Button::Undo).inked);
        EXPECT_FALSE(lookOf(Button::Redo).inked);
        EXPECT_FALSE(lookOf(Button::StartOver).inked);
    });
    headless_run::tap(script, headless_run::tileCentre(5, 1, 1));
    check(script, [&] { afterFirst = core::theGame().board; });
    headless_run::tap(script, headless_run::tileCentre(5, 3, 2));
    check(script, [&] {
        afterTaps = core::theGame().board;
        EXPECT_TRUE(lookOf(Button::Undo).inked);
        EXPECT_FALSE(lookOf(Button::Redo).inked);
        EXPECT_TRUE(lookOf(Button::StartOver).inked);
    });
    tapButton(script, Button::Undo);
    check(script, [&] {
        EXPECT_EQ(core::theGame().board, afterFirst);
        EXPECT_TRUE(lookOf(Button::Redo).inked);
    });
    tapButton(script, Button::Redo);
    tapButton(script, Button::Redo);  // greyed: nothing more to make again
    check(script, [&] {
        EXPECT_EQ(core::theGame().board, afterTaps);
        EXPECT_FALSE(lookOf(Button::Redo).inked);
    });
    tapButton(script, Button::StartOver);
    check(script, [&] {
        EXPECT_EQ(core::theGame().board, start);
        EXPECT_EQ(backBufferDigest(), startFrame) << "the first frame of the game again";
    });
    tapButton(script, Button::Undo);  // takes the start over back
    check(script, [&] { EXPECT_EQ(core::theGame().board, afterTaps); });
    EXPECT_EQ(runScript(script).exitCode, 0);
}

TEST(BarButtons, MarksTogglesTheMarksAndIsPressedInWhileTheyShow) {
    Script script;
    headless_run::startNewGame(script, u"5", u"4");
    std::uint64_t plain = 0;
    check(script, [&] {
        plain = backBufferDigest();
        EXPECT_TRUE(lookOf(Button::Marks).inked);
        EXPECT_FALSE(lookOf(Button::Marks).pressedIn);
    });
    tapButton(script, Button::Marks);
    check(script, [&] {
        EXPECT_TRUE(shell::frameView().marksRequested);
        EXPECT_NE(backBufferDigest(), plain);
        EXPECT_TRUE(lookOf(Button::Marks).pressedIn);
    });
    tapButton(script, Button::Marks);
    check(script, [&] {
        EXPECT_EQ(backBufferDigest(), plain);
        EXPECT_FALSE(lookOf(Button::Marks).pressedIn);
    });
    // From five colors on the marks always show: pressed in, and greyed since it can change nothing.
    headless_run::startNewGame(script, u"5", u"6");
    check(script, [&] {
        EXPECT_TRUE(lookOf(Button::Marks).pressedIn);
        EXPECT_FALSE(lookOf(Button::Marks).inked);
    });
    EXPECT_EQ(runScript(script).exitCode, 0);
}

}  // namespace
