// The icon buttons on the menu bar, right of Main and Help: Undo, Redo, Start over, Marks and
// Statistics, each 24 pixels wide, greyed while it can do nothing, Marks pressed in while the
// marks show. Statistics opens its dialog, which the main window runs.
#pragma once

#include <cstdint>

#include "platform/drawing/types.h"

namespace shell {

// Puts the buttons on the main window's menu bar.
void addBarButtons(platform::WindowHandle menuBar);
// Greys and presses in the buttons as the game now stands.
void updateBarButtons(platform::WindowHandle menuBar);
// A command from a button: does what it stands for unless it is greyed; false for any other
// command.
bool onBarButton(std::uint32_t command);

}  // namespace shell
