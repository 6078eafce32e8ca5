// Runs the whole program on the headless backend from a script of taps, keys and checks, and
// names the screen points of its menus and dialogs, for tests, the soak and the screenshots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/drawing/graphics.h"
#include "platform/host/headless/headless_backend.h"

namespace headless_run {

using Step = platform::HeadlessBackend::Step;
using Script = std::vector<Step>;

struct RunResult {
    std::int32_t exitCode = -1;
    platform::LiveObjects liveAtStart;  // before the program ran
    platform::LiveObjects liveAtEnd;    // after it ended
    std::int32_t framesPresented = 0;
    // Steps of the script the program never reached because it ended first: a check among them
    // never ran. 0 when the script ran to its end.
    std::size_t stepsNotTaken = 0;
};

// Starts with every layer reset (shell::resetEveryLayer), runs programMain with the embedded
// resources until it ends (the script's end asks it to close), and reports. The program keeps
// what it remembers in `storage`; with none, it keeps nothing.
RunResult runProgram(const Script& script, platform::Storage* storage = nullptr);

// Script building.
void append(Script& script, const std::vector<Step>& steps);
// A tap at a screen point, then time for one frame to follow.
void tap(Script& script, platform::Point screen);
void wait(Script& script, std::uint64_t ms);
void typeText(Script& script, const std::u16string& text);
void press(Script& script, std::uint32_t virtualKey);
// Ctrl and a letter, as the keyboard sends them.
void pressWithControl(Script& script, std::uint32_t virtualKey);
// A key pressed and released while the others are held (Shift, Control), as the keyboard sends them.
void pressHolding(Script& script, const std::vector<std::uint32_t>& held, std::uint32_t virtualKey);
// The alternate button (a right click) at a screen point, then time for one frame.
void alternateTap(Script& script, platform::Point screen);

// Screen points (the main window's client area starts at (0, 26)).
platform::Point clientToScreen(std::int32_t x, std::int32_t y);
// The centre of tile (column, row) of a grid of side n.
platform::Point tileCentre(std::int32_t n, std::int32_t column, std::int32_t row);

enum class MenuItem { Exit, SolvePuzzle, Hint, NewGame, About, HowToPlay, GameOptions, Keys };
// Opens the item's drop-down menu and chooses the item.
void chooseMenuItem(Script& script, MenuItem item);

// Points of the New Game dialog and of the navigation bar.
platform::Point boxesField();
platform::Point colorsField();
platform::Point startGameButton();
platform::Point cancelButton();
platform::Point navigationOk();
// Presses Enter, the default button of a message box.
void dismissMessageBox(Script& script);

// Opens New Game, replaces both entries (when given) and presses Start Game.
void startNewGame(Script& script, const std::u16string& boxes, const std::u16string& colors);

}  // namespace headless_run
