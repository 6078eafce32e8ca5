// The application icon's PNG files at the sizes the window offers the desktop (16 to 256),
// embedded in the program at build time from resources/icons.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace shell {

std::vector<std::span<const std::uint8_t>> windowIconPngs();

}  // namespace shell
