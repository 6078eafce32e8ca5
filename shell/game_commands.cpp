// Hint and Solve Puzzle on the run's game, through the exact solver.
#include "shell/game_commands.h"

#include "core/board.h"
#include "solver/solver.h"
#include "platform/windows/platform.h"
#include "shell/context.h"
#include "shell/moves.h"

namespace shell {
namespace {

constexpr char16_t kNoPerfectArrangement[] =
    u"This puzzle has no arrangement in which every edge matches. The board now shows the best "
    u"arrangement there is.";
constexpr char16_t kNothingToHint[] = u"Every square already stands as the best arrangement has it.";

}  // namespace

void giveHint(platform::WindowHandle window) {
    if (!gameInPlay()) return;
    core::Board& board = core::theGame().board;
    const solver::SolveResult best = solver::solveBoard(board);
    const auto tile = solver::chooseHintTile(board, best);
    if (!tile) {
        platform::showMessageBox(window, kNothingToHint, u"Hint");
        return;
    }
    const core::Board before = board;
    solver::applyTurns(board, best, *tile);
    shellContext().play.helped = true;
    recordTurnsSince(before, *tile);
    frameView().hintTile = *tile;
    // One frame at a time: a shown cursor moves to the hinted tile, where Hint's frame covers it
    // till it goes.
    if (frameView().cursorTile) frameView().cursorTile = *tile;
    platform::startTimer(window, kHintTimer, kHintShowMs);
}

void solvePuzzle(platform::WindowHandle window) {
    if (!gameInPlay()) return;
    core::Board& board = core::theGame().board;
    const solver::SolveResult best = solver::solveBoard(board);
    const core::Board before = board;
    solver::applyArrangement(board, best);
    if (board != before) shellContext().play.helped = true;
    recordTurnsSince(before);
    frameView().hintTile.reset();
    if (best.mismatches > 0) platform::showMessageBox(window, kNoPerfectArrangement, u"Solve Puzzle");
}

void onGameTimer(platform::WindowHandle window, std::uint32_t timerId) {
    if (timerId != kHintTimer) return;
    platform::stopTimer(window, kHintTimer);
    frameView().hintTile.reset();
}

}  // namespace shell
