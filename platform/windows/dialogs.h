// Modal dialogs built from dialog templates, their controls, and a simple message box.
//
// Implements: static text (left-aligned wrapping, the no-prefix style) and icon controls,
// push and default push buttons, single-line entry fields (caret, typing, backspace and
// delete, the digits-only style), the tab order with Tab and Shift+Tab, Enter for the default
// button, focus notifications as command events, and a modal loop run inside the caller.
// Lacks: multi-line entry fields, check boxes, list boxes, selection of text with the stylus.
#pragma once

#include <cstdint>
#include <span>

#include "platform/drawing/types.h"

namespace platform {

// Dialog procedures answer 1 for a handled event and 0 to leave it to the default handling.
using DialogProc = std::int32_t (*)(WindowHandle dialog, std::uint32_t event, std::uint32_t first,
                                    std::uint32_t second);

// Control styles (low word).
namespace control {
inline constexpr std::uint32_t StaticLeft = 0x0000;
inline constexpr std::uint32_t StaticIcon = 0x0003;
inline constexpr std::uint32_t StaticNoPrefix = 0x0080;
inline constexpr std::uint32_t PushButton = 0x0000;
inline constexpr std::uint32_t DefaultPushButton = 0x0001;
inline constexpr std::uint32_t EditOemConvert = 0x0400;
inline constexpr std::uint32_t EditDigitsOnly = 0x2000;
}  // namespace control

// Notification codes, in the high word of a control's command event.
namespace notify {
inline constexpr std::uint16_t Clicked = 0x0000;
inline constexpr std::uint16_t FocusGained = 0x0100;
inline constexpr std::uint16_t FocusLost = 0x0200;
inline constexpr std::uint16_t Changed = 0x0300;  // an entry field's text was edited by typing
}  // namespace notify

// Runs a dialog from template bytes (ResourceType::Dialog) as a modal child of owner: the owner
// is disabled and loses the focus, the dialog gets the start event (second parameter: param) and
// then the focus goes to its first tab stop unless the procedure moved it. Returns the result
// given to endDialog, or -1 when the template is malformed. A quit message seen meanwhile ends
// the dialog with 0 and is posted again for the caller's loop; a dialog destroyed from outside
// (with its owner) ends with 0. Keys: Tab and Shift+Tab walk the tab stops; Enter presses the
// focused push button, else the default push button, else sends command 1; Escape sends
// command 2. The focus returns to the owner when the dialog ends.
std::int32_t runModalDialog(Instance instance, std::span<const std::uint8_t> templateBytes, WindowHandle owner,
                            DialogProc procedure, std::uint32_t param);
WindowHandle findDialogControl(WindowHandle dialog, std::int32_t id);
bool setControlText(WindowHandle dialog, std::int32_t id, const char16_t* text);
// Copies at most capacity - 1 characters and a terminator; returns the number copied.
std::int32_t readControlText(WindowHandle dialog, std::int32_t id, char16_t* buffer, std::int32_t capacity);
// Ends the dialog's modal loop with a result once the current event has been handled.
bool endDialog(WindowHandle dialog, std::int32_t result);

// A modal box with text and an OK button, over the owner; returns when it is dismissed.
void showMessageBox(WindowHandle owner, const char16_t* text, const char16_t* caption);
// A modal box with text and the buttons Yes and No (the default), over the owner; true for Yes.
bool askYesOrNo(WindowHandle owner, const char16_t* text, const char16_t* caption);

}  // namespace platform
