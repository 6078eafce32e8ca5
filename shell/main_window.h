// The main window's event procedure: frames on timer ticks, taps, menu commands, closing.
#pragma once

#include <cstdint>

#include "platform/drawing/types.h"

namespace shell {

// The render timer: id 1 of the main window, one frame every 50 ms while it has the focus.
inline constexpr std::uint32_t RENDER_TIMER = 1;
inline constexpr std::uint32_t kRenderPeriodMs = 50;

std::int32_t mainWindowProc(platform::WindowHandle window, std::uint32_t event, std::uint32_t first,
                            std::uint32_t second);

}  // namespace shell
