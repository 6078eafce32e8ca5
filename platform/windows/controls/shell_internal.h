// What the menu bar, its drop-down menus and the soft input panel know of each other.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/drawing/resources.h"
#include "platform/drawing/types.h"

namespace platform::controls {

std::int32_t menuBarProc(WindowHandle window, std::uint32_t event, std::uint32_t first, std::uint32_t second);
std::int32_t menuPopupProc(WindowHandle window, std::uint32_t event, std::uint32_t first, std::uint32_t second);

// Opens the drop-down menu of a menu bar button upward from the bar, as a window that holds
// the stylus until it closes. Returns the menu's window.
WindowHandle openMenuPopup(WindowHandle bar, Rect buttonScreenRect, const SubMenu& menu);
// The bar hears that its menu closed: `reopenAt` is the screen point of the tap that closed
// it, which opens another button's menu when it falls on one.
void menuPopupClosed(WindowHandle bar, Point reopenAt);
// Closes the menu without a tap (the bar goes away, or a command was chosen).
void closeMenuOf(WindowHandle bar);
// The keyboard in an open menu: the item nearest the bar selected, the selection moved by a
// step over the items that can be chosen (wrapping), and the command of the selected item (-1
// for none).
void selectItemNearestBar(WindowHandle popup);
void moveMenuSelection(WindowHandle popup, std::int32_t step);
std::int32_t selectedMenuCommand(WindowHandle popup);
// A command chosen from the bar's menu goes to the bar's owner.
void sendMenuCommand(WindowHandle bar, std::uint16_t command);

// The soft input panel's keys, in panel client coordinates.
struct PanelKey {
    enum class Kind { Character, Backspace, Enter, Shift, Space };
    Kind kind = Kind::Character;
    Rect rect;
    char16_t lower = 0;
    char16_t upper = 0;
};
const std::vector<PanelKey>& panelKeys();
// The key under a panel client point, or null.
const PanelKey* panelKeyAt(Point point);
inline constexpr std::int32_t kPanelHeight = 80;

}  // namespace platform::controls
