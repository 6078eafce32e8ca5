// Everything the shell keeps for the run: the program's instance, the main window's menu bar,
// the shell's activation record, the tile last turned and what the player sees over the board. Held in one place so that a new run
// starts from it afresh with one reset.
#pragma once

#include <optional>

#include "core/board.h"
#include "platform/windows/shell.h"
#include "platform/drawing/types.h"
#include "render/renderer.h"

namespace shell {

struct ShellContext {
    platform::Instance instance = 0;
    platform::WindowHandle menuBar = 0;
    // Handed to the setting-change handler; never written by the shell.
    platform::ActivationInfo activation{};
    // The tile last turned by a tap, a key or a hint in this game: where the cursor first shows.
    std::optional<core::GridCell> lastTurnedTile;
    // The tile under a stylus press not yet lifted nor held long enough to turn it.
    std::optional<core::GridCell> pressedTile;
    // The cursor, Hint's frame and the marks switch: decided here, handed to every frame.
    render::FrameView view;
};

ShellContext& shellContext();
void resetShell();

// What the player sees over the board, as the next frame will draw it.
render::FrameView& frameView();

// Every layer's context back to its start (platform, core, render, shell), so that another run
// of the program in the same process begins as the first did: the headless runner, the soak.
void resetEveryLayer();

}  // namespace shell
