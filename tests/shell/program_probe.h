// What the shell's tests look at while the program runs: its windows, frames and game.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/board.h"
#include "platform/drawing/types.h"
#include "shell/entry/headless_run.h"

namespace shell_testing {

// Adds a step that runs body while the program waits, with everything before it handled.
void check(headless_run::Script& script, std::function<void()> body);

// Runs the program on the script. A script the program ended before finishing fails the test:
// its later checks never ran, and a check that never runs must not pass.
headless_run::RunResult runScript(const headless_run::Script& script);
// For a script that ends the program itself (Exit, Ctrl+Q) before its last steps: fails the
// test when every step was taken after all.
headless_run::RunResult runScriptThatQuits(const headless_run::Script& script);

platform::WindowHandle mainWindow();
// The window on top: a dialog or a message box while one is open.
platform::WindowHandle activeDialog();
std::u16string controlText(std::int32_t id);
std::u16string windowText(platform::WindowHandle window);
// A digest of the back buffer's pixels, to tell whether a frame was drawn.
std::uint64_t backBufferDigest();
// Whether the main window's client area on the screen shows exactly the back buffer.
bool screenShowsBackBuffer();
// Whether every drawn pixel of an image, placed at (x, y) of the client area, is on the screen.
bool screenShowsImage(std::int32_t imageId, std::int32_t x, std::int32_t y);
// Whether the screen shows the win banner, stretched over (20, 64, 240, 196) of the client area.
bool screenShowsBanner();
// A small board with every edge given, for hand-made positions.
core::Board boardOf(std::int32_t n, const std::vector<core::Tile>& rowMajorTiles);

}  // namespace shell_testing
