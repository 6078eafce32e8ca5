// The menus from the keyboard: F10 or Alt alone opens Main with New Game, the item next to the
// bar, selected; Up and Down move, Left and Right change menus, Enter chooses, Esc closes; N
// opens New Game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/board.h"
#include "core/history.h"
#include "platform/windows/platform.h"
#include "program_probe.h"
#include "resources/ids.h"
#include "shell/context.h"
#include "shell/entry/headless_run.h"

namespace {

using core::GameState;
using headless_run::Script;
using platform::HeadlessBackend;
using namespace shell_testing;
namespace key = platform::key;

void pressAll(Script& script, const std::vector<std::uint32_t>& keys) {
    for (const std::uint32_t k : keys) headless_run::press(script, k);
}

TEST(KeyboardMenus, F10EnterEnterFromTheTitleStartsTheDefaultGame) {
    Script script;
    pressAll(script, {key::F10, key::Return});
    check(script, [] {
        EXPECT_NE(activeDialog(), mainWindow());
        EXPECT_EQ(controlText(IDC_BOXES), u"2");
    });
    headless_run::press(script, key::Return);
    check(script, [] {
        EXPECT_EQ(activeDialog(), mainWindow());
        EXPECT_EQ(core::theGame().state, GameState::Playing);
        EXPECT_EQ(core::theGame().board.gridSide, 2);
        EXPECT_EQ(core::theGame().board.palette.size(), 3u);
    });
    EXPECT_EQ(runScript(script).exitCode, 0);
}

// Each row: the keys from the title screen, then the caption of the window that is active
// after them (u"" for the main window: nothing was opened).
TEST(KeyboardMenus, ArrowsMoveWithinAndBetweenTheMenusAndEscapeOrF10CloseThem) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> keys;
        bool aloneAlt;  // Alt pressed and released alone first, in place of F10
        std::u16string active;
    };
    const std::vector<Case> cases = {
        {"Alt alone opens Main as F10 does", {key::Return}, true, u"Dialog"},
        {"Right to Help, Down wraps to its first item",
         {key::F10, key::Right, key::Down, key::Return},
         false,
         u"About Kelvaro"},
        {"Left wraps to Help too", {key::F10, key::Left, key::Down, key::Return}, false, u"About Kelvaro"},
        {"Right twice is Main again", {key::F10, key::Right, key::Right, key::Return}, false, u"Dialog"},
        {"Escape closes the menu", {key::F10, key::Escape, key::Return}, false, u""},
        {"F10 again closes it", {key::F10, key::F10, key::Return}, false, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script script;
        if (c.aloneAlt) {
            script.push_back(HeadlessBackend::keyDown(key::Alt));
            script.push_back(HeadlessBackend::keyUp(key::Alt));
        }
        pressAll(script, c.keys);
        check(script, [&] { EXPECT_EQ(activeDialog() == mainWindow() ? u"" : windowText(activeDialog()), c.active); });
        if (!c.active.empty()) headless_run::press(script, key::Escape);
        EXPECT_EQ(runScript(script).exitCode, 0);
    }
}

// Alt held while another key goes down is not Alt alone.
TEST(KeyboardMenus, AltWithAnotherKeyOpensNothing) {
    Script script;
    script.push_back(HeadlessBackend::keyDown(key::Alt));
    headless_run::append(script, HeadlessBackend::press('X'));
    script.push_back(HeadlessBackend::keyUp(key::Alt));
    headless_run::press(script, key::Return);
    check(script, [] { EXPECT_EQ(activeDialog(), mainWindow()); });
    EXPECT_EQ(runScript(script).exitCode, 0);
}

TEST(KeyboardMenus, InAGameF10UpEnterGivesAHintAndNOpensNewGame) {
    Script script;
    headless_run::startNewGame(script, u"4", u"3");
    pressAll(script, {key::F10, key::Up, key::Return});
    check(script, [] {
        EXPECT_EQ(activeDialog(), mainWindow());
        EXPECT_TRUE(shell::frameView().hintTile.has_value() || core::theGame().state == GameState::Solved);
    });
    headless_run::press(script, 'N');
    check(script, [] {
        EXPECT_NE(activeDialog(), mainWindow());
        EXPECT_EQ(controlText(IDC_BOXES), u"4") << "the last game's sizes, as Ctrl+N gives";
    });
    headless_run::press(script, key::Escape);
    EXPECT_EQ(runScript(script).exitCode, 0);
}

}  // namespace
