// Program start: the single-instance rule, the main window class and window, the menu bar,
// and the message loop with the accelerator table.
#pragma once

#include <cstdint>

#include "platform/drawing/types.h"

namespace shell {

// The two handles the shell keeps for the run, in its context (shell/context.h).
platform::Instance instanceHandle();
platform::WindowHandle menuBarHandle();
void setMenuBarHandle(platform::WindowHandle menuBar);

// The program: returns the exit code, always 0. The previous instance and the command line
// are ignored; there are no command-line options.
std::int32_t programMain(platform::Instance instance, platform::Instance previous, const char16_t* commandLine,
                         std::int32_t showMode);

// True when the main window exists and has been shown; false when another copy runs already
// (it has been brought to the front) or the window could not be made.
bool startInstance(platform::Instance instance, std::int32_t showMode);

std::uint16_t defineMainWindowClass(platform::Instance instance, const char16_t* className);

// Has the shell build the menu bar of the main window; 0 when it fails.
platform::WindowHandle createMenuBar(platform::WindowHandle mainWindow);

}  // namespace shell
