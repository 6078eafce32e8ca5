// Everything the shell keeps for the run: the program's instance, the main window's menu bar,
// the shell's activation record, the tile last turned, what the player sees over the board,
// and what is remembered between runs (the game in play's time and help, the kept game, the
// preferences, the statistics). Held in one place so that a new run starts from it afresh
// with one reset.
#pragma once

#include <optional>

#include "core/board.h"
#include "platform/windows/shell.h"
#include "platform/drawing/types.h"
#include "render/renderer.h"
#include "shell/announcer.h"
#include "shell/kept_game.h"
#include "shell/preferences.h"
#include "shell/statistics.h"

namespace shell {

struct ShellContext {
    platform::Instance instance = 0;
    platform::WindowHandle menuBar = 0;
    // Handed to the setting-change handler; never written by the shell.
    platform::ActivationInfo activation{};
    // The tile last turned by a tap, a key or a hint in this game: where the cursor first shows.
    std::optional<core::GridCell> lastTurnedTile;
    // A stylus press on a tile, not yet lifted nor held long enough: its tile, and the length
    // of the history once its tap was recorded, which tells that the tap is still the last move.
    struct Press {
        core::GridCell tile;
        std::size_t historyLength = 0;
    };
    std::optional<Press> press;
    // The cursor, Hint's frame and the marks switch: decided here, handed to every frame.
    render::FrameView view;

    // The game in play beyond its board and moves, and the clock's last reading (0: none).
    PlayRecord play;
    std::uint64_t clockReadMs = 0;
    // The game kept by an earlier run, offered on the title screen until continued or replaced.
    std::optional<KeptGame> continuable;
    Preferences preferences;
    Statistics statistics;
    // What changed since it was last written, and when the game was last written.
    struct {
        bool game = false;
        bool preferences = false;
        bool statistics = false;
    } due;
    std::uint64_t gameWrittenMs = 0;
    // The game as the last frame left it, to notice the frame that wins it.
    core::GameState stateSeen = core::GameState::Idle;
    // Games dealt or continued in this run, so that the words tell a new game from a move; and
    // what the last frame's words told of.
    std::uint32_t gamesBegun = 0;
    HeardGame heard;
};

ShellContext& shellContext();
void resetShell();

// What the player sees over the board, as the next frame will draw it.
render::FrameView& frameView();

// Every layer's context back to its start (platform, core, render, shell), so that another run
// of the program in the same process begins as the first did: the headless runner, the soak.
void resetEveryLayer();

}  // namespace shell
