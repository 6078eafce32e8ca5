// Services of the handheld's shell: the menu bar, full-screen dialogs, the soft input panel
// and the setting-change handler.
//
// Implements: a menu bar along the bottom 26 pixels built from a menu-bar layout and a menu
// resource, whose text buttons open their drop-down menus upward, from the stylus or the
// keyboard, and send the chosen command to the owner, and sized to the screen below the navigation bar, optionally with the "ok"
// control; an on-screen keyboard that types into the focused control.
// icon buttons to the right of the text buttons, greyed or pressed in as the owner says.
// Lacks: the shell's new-item menu, input methods other than the keyboard panel.
#pragma once

#include <cstdint>

#include "platform/drawing/types.h"

namespace platform {

// The request that builds a menu bar: eight 32-bit fields.
struct MenuBarRequest {
    std::uint32_t size = 0;
    WindowHandle owner = 0;
    std::uint32_t flags = 0;
    std::uint32_t menuBarId = 0;
    Instance instance = 0;
    std::uint32_t imageId = 0;
    std::uint32_t imageCount = 0;
    WindowHandle menuBar = 0;  // filled in on success
};
static_assert(sizeof(MenuBarRequest) == 32);

// Builds the bar at the bottom of the screen; false (and no window) when the request or its
// resources are not usable. The bar is owned by the request's owner and goes with it; a chosen
// item arrives at the owner as Command (item command, 0); while the owner is disabled (a modal
// dialog runs) the bar opens nothing.
bool createMenuBar(MenuBarRequest* request);

// The keyboard on a menu bar, handed the key-downs and key-ups its owner gets: F10, or Alt
// pressed and released alone, opens the first menu with the item next to the bar selected (or
// closes the open one); while a menu is open, Up and Down move the selection, Left and Right go
// to the next menu, Enter chooses and Escape closes, and no key goes further. True when the key
// was the bar's.
bool menuBarKey(WindowHandle bar, std::uint32_t keyEvent, std::uint32_t virtualKey);

// An icon button of a menu bar: `width` pixels from `left` across the bar, its whole height.
// Its icon is cell `cell` (cells of `width` pixels side by side) of a grey-level bitmap, white
// where there is nothing and black where there is ink; the bar draws it in its own colors.
struct MenuBarIconButton {
    std::uint16_t command = 0;
    std::int32_t left = 0;
    std::int32_t width = 0;
    std::int32_t cell = 0;
};
// Adds icon buttons to a bar, enabled and not pressed in; a tap on one sends the owner
// Command (command, 0). False when the bar or the bitmap is not there.
bool addMenuBarIconButtons(WindowHandle bar, Instance instance, std::int32_t bitmapId, const MenuBarIconButton* buttons,
                           std::int32_t count);
// A greyed button does nothing when tapped; a pressed-in one shows a switch that is on. The bar
// is painted again, once nothing else waits, only when something changed. False when there is
// no such button.
bool setMenuBarButtonState(WindowHandle bar, std::uint16_t command, bool enabled, bool pressedIn);

// Flags of prepareDialog.
inline constexpr std::uint32_t kPrepareDoneButton = 0x01;
inline constexpr std::uint32_t kPrepareFullScreen = 0x04;
inline constexpr std::uint32_t kPrepareInputPanelDown = 0x08;
bool prepareDialog(WindowHandle dialog, std::uint32_t flags);

// Shows the soft input panel (kInputPanelShow) or hides it (kInputPanelHide), at once.
inline constexpr std::int32_t kInputPanelHide = 0;
inline constexpr std::int32_t kInputPanelShow = 1;
bool showInputPanel(std::int32_t show);
bool isInputPanelShown();
// The panel's place on the screen while shown.
Rect inputPanelRect();

// The shell's activation record: three 32-bit fields, zero-filled.
struct ActivationInfo {
    std::uint32_t size = 0;
    std::uint32_t flags = 0;
    std::uint32_t reserved = 0;
};
static_assert(sizeof(ActivationInfo) == 12);
// Answers a setting change; nothing else is needed where no shell keeps settings.
std::int32_t handleSettingChange(WindowHandle window, std::uint32_t first, std::uint32_t second, ActivationInfo* info);

}  // namespace platform
