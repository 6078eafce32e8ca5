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

std::optional<ShellContext::Press>& thePress() { return shellContext().press; }

// Ends the timed part of the press; the stylus stays with this window until it lifts.
void endPress(platform::WindowHandle window) {
    platform::stopTimer(window, kLongPressTimer);
    thePress().reset();
}

// The stylus free for the other windows again, if this window held it.
void releaseFrom(platform::WindowHandle window) {
    if (platform::stylusCapture() == window) platform::releaseStylus();
}

}  // namespace

void pressAt(platform::WindowHandle window, std::uint32_t packedPoint) {
    endPress(window);
    const platform::Point point = platform::unpackPoint(packedPoint);
    const auto tile = gameInPlay() ? core::hitTestTap(core::theGame().board, point.x, point.y) : std::nullopt;
    tapAt(packedPoint, core::kClockwise);
    if (!tile) return;
    thePress() = ShellContext::Press{*tile, core::theHistory().done};
    // The lift reaches this window wherever it happens, so the press always ends.
    platform::captureStylus(window);
    platform::startTimer(window, kLongPressTimer, kLongPressMs);
}

void liftPress(platform::WindowHandle window) {
    releaseFrom(window);
    endPress(window);
}

void holdPress(platform::WindowHandle window) {
    const auto press = thePress();
    endPress(window);
    core::History& history = core::theHistory();
    // Only while the tap is still the game's last move: a key turn, an undo or the win that
    // came in between leave the press as the tap it was.
    if (!press || !gameInPlay() || history.done != press->historyLength || history.turns.size() != history.done) return;
    core::undoMove(core::theGame().board, history);
    turnTile(press->tile, core::kAnticlockwise);
}

void dropPress(platform::WindowHandle window) {
    releaseFrom(window);
    endPress(window);
}

}  // namespace shell
