// Host keys to the emulated handheld's virtual key codes.
#pragma once

#include <cstdint>

namespace platform::sdl {

// The virtual key for an SDL key code, or 0 for keys the handheld has no code for.
std::uint32_t virtualKeyFor(std::int32_t sdlKeyCode);

}  // namespace platform::sdl
