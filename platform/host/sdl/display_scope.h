// Which display a desktop window shows on, as a scope for the one-copy lock: copies on one
// display find each other, copies on two displays of one user run side by side.
#pragma once

#include <string>

namespace platform::sdl {

// The scope for the video driver SDL chose and the display variables it read (null when unset):
// "x11/HOST:N" (":0", ":0.0" and "unix:0" are one display), "wayland/NAME" (wayland-0 by
// default), or the driver's own name for a driver with one display.
std::string displayScope(const std::string& driver, const char* x11Display, const char* waylandDisplay);

}  // namespace platform::sdl
