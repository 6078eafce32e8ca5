// The press on a tile and its timer.
#include "shell/stylus_press.h"

#include "core/board.h"
#include "core/history.h"
#include "core/tap.h"
#include "platform/windows/platform.h"
#include "shell/context.h"
#include "shell/moves.h"

namespace shell {
namespace {

std::optional<core::GridCell>& pressedTile() { return shellContext().pressedTile; }

// Ends the press: no timer, and the stylus free for the other windows again.
void endPress(platform::WindowHandle window) {
    platform::stopTimer(window, kLongPressTimer);
    pressedTile().reset();
}

}  // namespace

void pressAt(platform::WindowHandle window, std::uint32_t packedPoint) {
    endPress(window);
    const core::Game& game = core::theGame();
    const platform::Point point = platform::unpackPoint(packedPoint);
    const auto tile =
        game.state == core::GameState::Playing ? core::hitTestTap(game.board, point.x, point.y) : std::nullopt;
    if (!tile) {
        tapAt(packedPoint, core::kClockwise);
        return;
    }
    frameView().cursorTile.reset();
    pressedTile() = tile;
    // The lift reaches this window wherever it happens, so the press always ends.
    platform::captureStylus(window);
    platform::startTimer(window, kLongPressTimer, kLongPressMs);
}

void liftPress(platform::WindowHandle window) {
    platform::releaseStylus();
    const auto tile = pressedTile();
    endPress(window);
    if (tile) turnTile(*tile, core::kClockwise);
}

void holdPress(platform::WindowHandle window) {
    const auto tile = pressedTile();
    endPress(window);
    if (tile) turnTile(*tile, core::kAnticlockwise);
}

void dropPress(platform::WindowHandle window) {
    if (pressedTile()) platform::releaseStylus();
    endPress(window);
}

}  // namespace shell
