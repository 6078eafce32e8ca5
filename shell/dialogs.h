// The dialogs: About, New Game, How To Play, Game Options and the Keys page.
#pragma once

#include <cstdint>
#include <string>

#include "platform/drawing/types.h"
#include "platform/windows/dialogs.h"

namespace shell {

// The range of a new game, as the dialog's labels give it: 2 to 200 boxes, that is sides 2 to
// 14, and 2 to 8 colors. Side 1 and a single color would give a board already won.
inline constexpr std::int32_t kMinGridSide = 2;
inline constexpr std::int32_t kMaxGridSide = 14;
inline constexpr std::int32_t kMinColors = 2;
inline constexpr std::int32_t kMaxColors = 8;

// Finds a dialog template among the program's resources and runs it modally over the window,
// handing the procedure `parameter` with the dialog start.
void runDialog(platform::WindowHandle window, std::int32_t templateId, platform::DialogProc procedure,
               std::uint32_t parameter = 0);

std::int32_t aboutDialogProc(platform::WindowHandle dialog, std::uint32_t event, std::uint32_t first,
                             std::uint32_t second);
std::int32_t newGameDialogProc(platform::WindowHandle dialog, std::uint32_t event, std::uint32_t first,
                               std::uint32_t second);
std::int32_t howToPlayDialogProc(platform::WindowHandle dialog, std::uint32_t event, std::uint32_t first,
                                 std::uint32_t second);
std::int32_t gameOptionsDialogProc(platform::WindowHandle dialog, std::uint32_t event, std::uint32_t first,
                                   std::uint32_t second);
// The Keys page, an information dialog whose text comes from the key list.
std::int32_t keysDialogProc(platform::WindowHandle dialog, std::uint32_t event, std::uint32_t first,
                            std::uint32_t second);
// The Keys page's text: every key and button with what it does, then the marks.
std::u16string keysPageText();

}  // namespace shell
