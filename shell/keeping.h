// What the program remembers between runs, through the platform's storage: the game in play
// (kept within a second of every move, and at once when the program ends or its window is
// hidden), the preferences and the statistics. Files it cannot read are set aside, and the
// program carries on as if there were none.
#pragma once

#include <cstdint>
#include <optional>

#include "shell/kept_game.h"
#include "shell/preferences.h"
#include "shell/statistics.h"

namespace shell {

// At the main window's creation: reads the preferences (the marks switch and New Game's sizes
// take them), the statistics and the kept game, which the title screen then offers.
void loadKept();

// The side of the kept game the title screen offers; none when there is none.
std::optional<std::int32_t> continuableSide();
// On the title screen with a kept game: the game is in play again exactly as it stood.
bool continueKeptGame();

// Just before a new game is dealt: the game in play, or the one offered, is given up.
void gameReplacing();
// A game was dealt (its par is worked out here).
void gameDealt();
// Something of the game in play changed: kept within a second.
void gameChanged();
// Once per frame: notices a win, and writes what is due.
void keepOnTick();
// Writes everything that changed, now: the program ends, or its window was hidden.
void keepNow();

// The player's preferences (the marks switch is the frame view's, kept when it changes) and
// record as they stand.
const Preferences& preferences();
const Statistics& statistics();
// Forgets every size's record, kept at once.
void clearStatistics();

}  // namespace shell
