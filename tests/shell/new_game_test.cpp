// The New Game dialog through its controls: defaults, entries, Cancel, the soft input panel
// following the entry fields, entries outside the working range, and typing into a field that
// Tab or the range message focused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/board.h"
#include "platform/windows/platform.h"
#include "program_probe.h"
#include "resources/ids.h"
#include "shell/entry/headless_run.h"

namespace {

using headless_run::MenuItem;
using headless_run::Script;
using namespace shell_testing;

TEST(NewGame, StartGameAtOnceGivesATwoByTwoGameWithThreeColors) {
    Script script;
    headless_run::chooseMenuItem(script, MenuItem::NewGame);
    check(script, [&] {
        EXPECT_EQ(controlText(IDC_BOXES), u"2");
        EXPECT_EQ(controlText(IDC_COLORS), u"3");
        EXPECT_FALSE(platform::isInputPanelShown());  // the focus starts on Start Game
    });
    headless_run::tap(script, headless_run::startGameButton());
    check(script, [&] {
        const core::Game& game = core::theGame();
        EXPECT_EQ(activeDialog(), mainWindow());
        EXPECT_EQ(game.board.gridSide, 2);
        EXPECT_EQ(game.board.palette.size(), 3u);
        EXPECT_NE(game.state, core::GameState::Idle);
        EXPECT_FALSE(core::isSolved(game.board)) << "a new game is never won before its first tap";
        EXPECT_TRUE(screenShowsBackBuffer());
    });
    EXPECT_EQ(runScript(script).exitCode, 0);
}

// The labels promise what Start Game accepts: sides 2 to 14, colors 2 to 8.
TEST(NewGame, LabelsGiveTheRangesTheDialogAccepts) {
    Script script;
    headless_run::chooseMenuItem(script, MenuItem::NewGame);
    check(script, [&] {
        std::vector<std::u16string> labels;
        for (auto child = platform::firstChild(activeDialog()); child; child = platform::nextSibling(child)) {
            if (platform::controlIdOf(child) == -1) labels.push_back(windowText(child));
        }
        EXPECT_EQ(labels, (std::vector<std::u16string>{u"# of Boxes\u00B2 (2 - 14)", u"# of Colors (2 - 8)"}));
    });
    EXPECT_EQ(runScript(script).exitCode, 0);
}

TEST(NewGame, EntriesAreReadThroughTheParserWithinTheirCapacities) {
    struct Case {
        std::u16string boxes, colors;
        std::int32_t side;
        std::size_t colorCount;
    };
    const Case cases[] = {
        {u"5", u"4", 5, 4},   {u" 4", u"", 4, 3},  // both fields take digits only: the space and the letter are refused
        {u"x4", u"4 ", 4, 4}, {u"0007", u"", 7, 3},  // leading zeros add nothing
        {u"3", u"04", 3, 4},
    };
    for (const Case& c : cases) {
        Script script;
        headless_run::startNewGame(script, c.boxes, c.colors);
        check(script, [&] {
            EXPECT_EQ(core::theGame().board.gridSide, c.side) << "boxes entry of " << c.boxes.size() << " characters";
            EXPECT_EQ(core::theGame().board.palette.size(), c.colorCount);
        });
        EXPECT_EQ(runScript(script).exitCode, 0);
    }
}

TEST(NewGame, CancelChangesNothingAndTheNextOpeningShowsTheDefaults) {
    Script script;
    headless_run::tap(script, headless_run::boxesField());  // nothing: the title is not a dialog
    headless_run::chooseMenuItem(script, MenuItem::NewGame);
    headless_run::tap(script, headless_run::boxesField());
    headless_run::typeText(script, u"6");
    headless_run::tap(script, headless_run::cancelButton());
    check(script, [&] {
        EXPECT_EQ(core::theGame().state, core::GameState::Idle);
        EXPECT_EQ(core::theGame().board.gridSide, 0);
        EXPECT_FALSE(platform::isInputPanelShown());
    });
    headless_run::chooseMenuItem(script, MenuItem::NewGame);
    check(script, [&] {
        EXPECT_EQ(controlText(IDC_BOXES), u"2");
        EXPECT_EQ(controlText(IDC_COLORS), u"3");
    });
    headless_run::tap(script, headless_run::cancelButton());
    EXPECT_EQ(runScript(script).exitCode, 0);
}

TEST(NewGame, TheInputPanelFollowsTheFocusOfTheEntryFields) {
    Script script;
    headless_run::chooseMenuItem(script, MenuItem::NewGame);
    headless_run::tap(script, headless_run::boxesField());
    check(script, [&] { EXPECT_TRUE(platform::isInputPanelShown()); });
    headless_run::tap(script, headless_run::colorsField());
    check(script, [&] { EXPECT_TRUE(platform::isInputPanelShown()); });  // lowered and raised again
    headless_run::press(script, platform::key::Tab);                     // on to Start Game
    check(script, [&] { EXPECT_FALSE(platform::isInputPanelShown()); });
    headless_run::tap(script, headless_run::colorsField());
    headless_run::tap(script, headless_run::startGameButton());
    check(script, [&] {
        EXPECT_FALSE(platform::isInputPanelShown());
        EXPECT_EQ(core::theGame().board.gridSide, 2);
    });
    EXPECT_EQ(runScript(script).exitCode, 0);
}

// A field reached with Tab has its whole text selected, so typing replaces the entry.
TEST(NewGame, TypingIntoAFieldReachedWithTabReplacesItsEntry) {
    Script script;
    headless_run::chooseMenuItem(script, MenuItem::NewGame);
    headless_run::press(script, platform::key::Tab);  // from Start Game past Cancel
    headless_run::press(script, platform::key::Tab);
    headless_run::typeText(script, u"4");
    headless_run::press(script, platform::key::Tab);
    headless_run::typeText(script, u"2");
    check(script, [&] {
        EXPECT_EQ(controlText(IDC_BOXES), u"4");
        EXPECT_EQ(controlText(IDC_COLORS), u"2");
    });
    headless_run::tap(script, headless_run::startGameButton());
    check(script, [&] {
        EXPECT_EQ(core::theGame().board.gridSide, 4);
        EXPECT_EQ(core::theGame().board.palette.size(), 2u);
    });
    EXPECT_EQ(runScript(script).exitCode, 0);
}

// After the range message the offending field has the focus with its whole text selected:
// what is typed next replaces the refused entry.
TEST(NewGame, AfterTheRangeMessageTypingReplacesTheRefusedEntry) {
    struct Case {
        std::u16string boxes, colors;
        std::vector<std::u16string> retyped;  // after each message, into the field it focuses
        std::int32_t side;
        std::size_t colorCount;
    };
    const Case cases[] = {{u"15", u"", {u"4"}, 4, 3},
                          {u"", u"9", {u"2"}, 2, 2},
                          {u"16", u"12", {u"5", u"4"}, 5, 4}};  // the side first, then the colors
    for (const Case& c : cases) {
        Script script;
        headless_run::startNewGame(script, c.boxes, c.colors);
        for (const std::u16string& entry : c.retyped) {
            headless_run::dismissMessageBox(script);
            headless_run::typeText(script, entry);
            headless_run::tap(script, headless_run::startGameButton());
        }
        check(script, [&] {
            EXPECT_EQ(activeDialog(), mainWindow());
            EXPECT_EQ(core::theGame().board.gridSide, c.side);
            EXPECT_EQ(core::theGame().board.palette.size(), c.colorCount);
        });
        EXPECT_EQ(runScript(script).exitCode, 0);
    }
}

// Sides outside 2 to 14 and color counts outside 2 to 8 are refused with a message; the
// dialog stays with the entries as typed and the offending field focused.
TEST(NewGame, EntriesOutsideTheWorkingRangeAreRefusedAndLoseNothing) {
    struct Case {
        std::u16string boxes, colors;
        std::int32_t offending;
    };
    const Case cases[] = {{u"0", u"3", IDC_BOXES},   {u"15", u"3", IDC_BOXES},
                          {u"200", u"3", IDC_BOXES}, {u"1", u"3", IDC_BOXES},  // a single tile would be won already
                          {u"4", u"0", IDC_COLORS},  {u"4", u"9", IDC_COLORS},
                          {u"15", u"9", IDC_BOXES},  {u"4", u"1", IDC_COLORS},     // so would a single color
                          {u"15", u"1", IDC_BOXES},  {u"12345", u"3", IDC_BOXES},  // read as 1234
                          {u"4", u"123", IDC_COLORS}};                             // read as 12
    for (const Case& c : cases) {
        Script script;
        headless_run::startNewGame(script, c.boxes, c.colors);
        platform::WindowHandle dialog = 0;
        check(script, [&] {
            EXPECT_NE(activeDialog(), mainWindow());
            EXPECT_NE(windowText(activeDialog()), u"Dialog") << "a message box is up";
            EXPECT_EQ(core::theGame().state, core::GameState::Idle);
            EXPECT_EQ(core::theGame().board.gridSide, 0);
        });
        headless_run::dismissMessageBox(script);
        check(script, [&] {
            dialog = activeDialog();
            EXPECT_EQ(windowText(dialog), u"Dialog");
            EXPECT_EQ(controlText(IDC_BOXES), c.boxes);
            EXPECT_EQ(controlText(IDC_COLORS), c.colors);
            EXPECT_EQ(platform::focusedWindow(), platform::findDialogControl(dialog, c.offending));
            EXPECT_EQ(core::theGame().board.gridSide, 0);
        });
        headless_run::tap(script, headless_run::cancelButton());
        const auto result = runScript(script);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.liveAtEnd, result.liveAtStart);
    }
}

}  // namespace

// A tap places the caret after the "2"; Ctrl+A or a double tap selects the whole entry, so the
// digit typed next replaces it. A space is refused by both fields.
TEST(NewGame, ControlAOrADoubleTapSelectsAFieldsTextAndASpaceIsRefused) {
    Script script;
    headless_run::chooseMenuItem(script, MenuItem::NewGame);
    headless_run::tap(script, headless_run::boxesField());
    headless_run::typeText(script, u" ");
    headless_run::pressWithControl(script, 'A');
    headless_run::typeText(script, u"5");
    headless_run::tap(script, headless_run::colorsField());
    headless_run::tap(script, headless_run::colorsField());
    headless_run::typeText(script, u"4 ");
    check(script, [&] {
        EXPECT_EQ(controlText(IDC_BOXES), u"5");
        EXPECT_EQ(controlText(IDC_COLORS), u"4");
    });
    headless_run::tap(script, headless_run::startGameButton());
    check(script, [&] {
        EXPECT_EQ(core::theGame().board.gridSide, 5);
        EXPECT_EQ(core::theGame().board.palette.size(), 4u);
    });
    EXPECT_EQ(runScript(script).exitCode, 0);
}

// Escape closes each information dialog as its Done does, and cancels New Game.
TEST(Dialogs, EscapeClosesEachDialogAndCancelsNewGame) {
    for (const MenuItem item : {MenuItem::About, MenuItem::HowToPlay, MenuItem::GameOptions, MenuItem::NewGame}) {
        Script script;
        headless_run::chooseMenuItem(script, item);
        check(script, [&] { EXPECT_NE(activeDialog(), mainWindow()); });
        if (item == MenuItem::NewGame) {
            headless_run::tap(script, headless_run::boxesField());
            headless_run::typeText(script, u"6");
        }
        headless_run::press(script, platform::key::Escape);
        check(script, [&] {
            EXPECT_EQ(activeDialog(), mainWindow()) << "menu item " << static_cast<int>(item);
            EXPECT_EQ(core::theGame().state, core::GameState::Idle);
        });
        EXPECT_EQ(runScript(script).exitCode, 0);
    }
}
