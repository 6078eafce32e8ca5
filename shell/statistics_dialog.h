// The Statistics dialog: the record of one grid size and color count at a time, < and > to
// step through the sizes played, and Clear to forget every record (asked first).
#pragma once

#include <cstdint>

#include "platform/drawing/types.h"

namespace shell {

std::int32_t statisticsDialogProc(platform::WindowHandle dialog, std::uint32_t event, std::uint32_t first,
                                  std::uint32_t second);

// Opens it over the main window.
void showStatistics(platform::WindowHandle window);

}  // namespace shell
