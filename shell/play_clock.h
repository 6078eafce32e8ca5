// The game's clock and what the navigation bar says of it: the time played and the moves made
// while a game is in play, with the par once it is won.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/drawing/types.h"

namespace shell {

// On every frame: the time since the last reading counts when the game is in play, in front
// (no dialog or menu open, the host's window not hidden; a press on a tile holds the stylus
// for the main window itself). A long gap (the machine asleep)
// counts no more than one frame's worth would.
void readClock(platform::WindowHandle mainWindow);
// After a pause of the frames (a dialog closed, the window shown again): the time meanwhile
// does not count.
void restartClock();

// The navigation bar's text for the game: "" on the title screen; time and moves while in
// play; and the par once won.
std::u16string playStatus();

}  // namespace shell
