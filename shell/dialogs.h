// The four dialogs: About, New Game, How To Play and Game Options.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace shell {

// The working range of a new game: larger boards are not drawn, and there are four colours.
inline constexpr std::int32_t kMinGridSide = 1;
inline constexpr std::int32_t kMaxGridSide = 7;
inline constexpr std::int32_t kMinColors = 1;
inline constexpr std::int32_t kMaxColors = 4;

std::int32_t aboutDialogProc(platform::WindowHandle dialog, std::uint32_t event, std::uint32_t first,
                             std::uint32_t second);
std::int32_t newGameDialogProc(platform::WindowHandle dialog, std::uint32_t event, std::uint32_t first,
                               std::uint32_t second);
std::int32_t howToPlayDialogProc(platform::WindowHandle dialog, std::uint32_t event, std::uint32_t first,
                                 std::uint32_t second);
std::int32_t gameOptionsDialogProc(platform::WindowHandle dialog, std::uint32_t event, std::uint32_t first,
                                   std::uint32_t second);

}  // namespace shell
