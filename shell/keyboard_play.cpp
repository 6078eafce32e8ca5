// Key-downs of the main window: the cursor, turns by key, undo, redo, start over, New Game.
#include "shell/keyboard_play.h"

#include <algorithm>
#include <array>

#include "core/board.h"
#include "core/history.h"
#include "platform/windows/platform.h"
#include "resources/ids.h"
#include "shell/context.h"
#include "shell/dialogs.h"
#include "shell/keeping.h"
#include "shell/statistics_dialog.h"
#include "shell/moves.h"

namespace shell {
namespace {

// The letters used with Control: those below, Q, which closes the program through the
// accelerator table, and A, which selects an entry field's whole text.
constexpr std::array<std::uint32_t, 7> kControlLetters = {'A', 'N', 'Q', 'R', 'T', 'Y', 'Z'};

// Where the cursor first appears: the tile last turned, else the grid's centre (for an even
// side, the upper left of the middle four).
core::GridCell firstCursorTile() {
    const std::int32_t n = core::theGame().board.gridSide;
    const auto last = lastTurnedTile();
    if (last && last->column < n && last->row < n) return *last;
    return {(n - 1) / 2, (n - 1) / 2};
}

// Shows the cursor, or moves it a tile, stopping at the grid's edges. Hint's frame goes, so that
// the cursor's shows.
void moveCursor(std::int32_t dx, std::int32_t dy) {
    if (!gameInPlay() || core::theGame().board.gridSide <= 0) return;
    frameView().hintTile.reset();
    const auto cursor = frameView().cursorTile;
    if (!cursor) {
        frameView().cursorTile = firstCursorTile();
        return;
    }
    const std::int32_t last = core::theGame().board.gridSide - 1;
    frameView().cursorTile =
        core::GridCell{std::clamp(cursor->column + dx, 0, last), std::clamp(cursor->row + dy, 0, last)};
}

// Turns the tile under the cursor; shows the cursor first when it is hidden.
void turnAtCursor(std::int32_t quarterTurns) {
    if (!gameInPlay()) return;
    const auto cursor = frameView().cursorTile;
    if (cursor)
        turnTile(*cursor, quarterTurns);
    else
        moveCursor(0, 0);
}

bool onControlKey(platform::WindowHandle window, std::uint32_t key, bool shift) {
    switch (key) {
        case 'Z':
            if (shift)
                redoMove();
            else
                undoMove();
            return true;
        case 'Y': redoMove(); return true;
        case 'R': startOver(); return true;
        case 'N': runDialog(window, IDD_NEWGAME, newGameDialogProc); return true;
        case 'T': showStatistics(window); return true;
        default: return false;
    }
}

}  // namespace

bool onGameKey(platform::WindowHandle window, std::uint32_t virtualKey) {
    namespace key = platform::key;
    if (platform::isKeyDown(key::Alt)) return false;
    const bool shift = platform::isKeyDown(key::Shift);
    if (platform::isKeyDown(key::Control)) return onControlKey(window, virtualKey, shift);
    switch (virtualKey) {
        case key::Left: moveCursor(-1, 0); return true;
        case key::Right: moveCursor(1, 0); return true;
        case key::Up: moveCursor(0, -1); return true;
        case key::Down: moveCursor(0, 1); return true;
        case key::Return:
            if (continueKeptGame()) return true;
            [[fallthrough]];
        case key::Space: turnAtCursor(shift ? core::kAnticlockwise : core::kClockwise); return true;
        case key::Back: turnAtCursor(core::kAnticlockwise); return true;
        case 'M': frameView().marksRequested = !frameView().marksRequested; return true;
        case 'N':  // as Ctrl+N, for a browser that keeps Ctrl+N for itself
            runDialog(window, IDD_NEWGAME, newGameDialogProc);
            return true;
        default: return false;
    }
}

void claimGameKeys() { platform::claimControlKeys(kControlLetters); }

}  // namespace shell
