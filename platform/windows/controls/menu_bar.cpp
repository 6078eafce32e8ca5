// The shell's menu bar: a strip across the bottom of the screen with the text buttons of a
// menu-bar layout, whose drop-down buttons open their sub-menus of the menu resource upward,
// and the icon buttons the owner adds.
#include <optional>

#include "platform/drawing/resources.h"
#include "platform/drawing/text.h"
#include "platform/windows/controls/control_kit.h"
#include "platform/windows/controls/shell_internal.h"
#include "platform/windows/shell.h"
#include "platform/windows/window.h"

namespace platform {
namespace controls {
namespace {

constexpr std::int32_t kButtonPadding = 8;  // each side of a label
constexpr std::int32_t kSeparatorWidth = 7;
constexpr std::int32_t kLabelCapacity = 100;

// One entry serves three kinds: a separator, a text button and an icon button. Painting tells them
// apart by separator first and then by iconCell.
struct BarButton {
    Rect rect;  // bar client coordinates
    bool separator = false;
    bool dropDown = false;
    bool enabled = true;
    std::uint16_t command = 0;
    // An index into the menu's subMenus, to be used only when dropDown is set, since buildState
    // checks the range before setting that flag.
    std::int16_t subMenu = -1;
    std::u16string label;
    std::int32_t iconCell = -1;  // an icon button's cell of the bar's icons; -1 for a text button
    bool pressedIn = false;      // an icon button showing a switch that is on
};

// Allocated by createMenuBar, held through the bar's window data and deleted on Destroy. A pointer
// to it must not be used after a call that can destroy the bar.
struct MenuBarState {
    WindowHandle owner = 0;
    std::vector<BarButton> buttons;
    MenuResource menu;
    WindowHandle popup = 0;
    std::int32_t openButton = -1;     // whose menu is open
    std::int32_t pressedButton = -1;  // a plain command button under the stylus
    // Owned by the bar once addMenuBarIconButtons has stored it; null means no icon buttons have
    // been added yet.
    Bitmap* icons = nullptr;          // the icon buttons' cells, white for nothing, black for ink
    bool altAlone = false;            // Alt is down and no other key went down since
};

MenuBarState* stateOf(WindowHandle bar) { return recordOf<MenuBarState>(bar, kMenuBarClass); }

// Separators and disabled buttons count as empty space, so callers get -1 for them and need no
// check of their own. Where rectangles overlap, the earlier button wins.
std::int32_t buttonAt(const MenuBarState& state, Point point) {
    for (std::size_t i = 0; i < state.buttons.size(); ++i) {
        const BarButton& button = state.buttons[i];
        if (!button.separator && button.enabled && button.rect.contains(point.x, point.y)) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// Weighted average of each channel, rounded by the added 127. An amount of 0 gives from and 255
// gives to; from 255 to 0 with amount 128 gives (255 * 127 + 127) / 255 = 127. Amounts above 255
// would wrap the unsigned subtraction.
Color blend(Color from, Color to, std::uint32_t amount) {
    const auto channel = [&](std::uint32_t a, std::uint32_t b) {
        return (a * (255 - amount) + b * amount + 127) / 255;
    };
    return rgb(static_cast<std::uint8_t>(channel(redOf(from), redOf(to))),
               static_cast<std::uint8_t>(channel(greenOf(from), greenOf(to))),
               static_cast<std::uint8_t>(channel(blueOf(from), blueOf(to))));
}

// An icon in its look: white ink on the highlight while the stylus holds it, sunk into the
// panel face while pressed in, grey while greyed.
void paintIcon(Surface* surface, const MenuBarState& state, const BarButton& button, bool lit) {
    // The stylus highlight takes precedence over the pressed-in look, which returns once the
    // button is released.
    const Color face = lit ? kHighlight : button.pressedIn ? kPanelFace : kWhite;
    const Color ink = lit ? kWhite : button.enabled ? kBlack : kDisabledText;
    const Rect r = button.rect;
    fillSolid(surface, r, face);
    if (button.pressedIn && !lit) {
        fillSolid(surface, {r.left, r.top, r.right, r.top + 1}, kDivider);
        fillSolid(surface, {r.left, r.top, r.left + 1, r.bottom}, kDivider);
    }
    const PixelView cells = handOutPixels(state.icons);
    // The cells lie side by side in one bitmap and are as wide as the button: cell 3 of a 24-pixel
    // button starts at column 72. Buttons sharing the bitmap therefore need the same width for
    // their cell numbers to line up.
    const std::int32_t left = button.iconCell * r.width();
    for (std::int32_t y = 0; y < r.height(); ++y) {
        for (std::int32_t x = 0; x < r.width(); ++x) {
            // Just the red channel is read, as the cells are grey: white gives 0 and leaves the
            // face alone, black gives 255 and full ink, and greys between them smooth the edges.
            const std::uint32_t amount = 255 - redOf(cells.at(left + x, y));
            if (amount != 0)
                fillSolid(surface, {r.left + x, r.top + y, r.left + x + 1, r.top + y + 1}, blend(face, ink, amount));
        }
    }
}

void paint(WindowHandle bar, const MenuBarState& state) {
    paintWindow(bar, [&state](Surface* surface, Rect client) {
        fillSolid(surface, client, kWhite);
        fillSolid(surface, {client.left, client.top, client.right, client.top + 1}, kDivider);
        for (std::size_t i = 0; i < state.buttons.size(); ++i) {
            const BarButton& button = state.buttons[i];
            if (button.separator) {
                const std::int32_t x = button.rect.left + button.rect.width() / 2;
                fillSolid(surface, {x, button.rect.top + 6, x + 1, button.rect.bottom - 5}, kDivider);
                continue;
            }
            const bool lit =
                static_cast<std::int32_t>(i) == state.openButton || static_cast<std::int32_t>(i) == state.pressedButton;
            if (button.iconCell >= 0) {
                paintIcon(surface, state, button, lit);
                continue;
            }
            // An unlit button needs no fill because the whole bar was painted white first.
            if (lit) fillSolid(surface, button.rect, kHighlight);
            const Color ink = !button.enabled ? kDisabledText : lit ? kWhite : kBlack;
            drawText(surface, button.rect, button.label.c_str(), ink, kTextCenter | kTextVerticalCenter | kTextBold);
        }
    });
}

// The index must be that of a drop-down button, as its subMenu is used below without a check.
void openButtonMenu(WindowHandle bar, MenuBarState& state, std::int32_t index) {
    // Must come before openButton is set, because closing an open menu resets that field to -1.
    closeMenuOf(bar);
    const BarButton& button = state.buttons[static_cast<std::size_t>(index)];
    // Button rectangles are relative to the bar while the popup is placed on the screen, so the
    // bar's position has to be added.
    Rect barRect;
    getWindowRect(bar, &barRect);
    // The menu sits on the bar's top edge, aligned with its button.
    const Rect screenRect{barRect.left + button.rect.left, barRect.top, barRect.left + button.rect.right,
                          barRect.bottom};
    state.openButton = index;
    state.popup = openMenuPopup(bar, screenRect, state.menu.subMenus[static_cast<std::size_t>(button.subMenu)]);
    redraw(bar);
}

// The next drop-down button from `from` by `step`, wrapping; -1 when there is none.
std::int32_t nextDropDown(const MenuBarState& state, std::int32_t from, std::int32_t step) {
    const auto count = static_cast<std::int32_t>(state.buttons.size());
    std::int32_t at = from;
    for (std::int32_t tried = 0; tried < count; ++tried) {
        // The remainder of a negative number is negative in C++, hence the second step: with 5
        // buttons, going back from 0 gives -1, then 4. A start of -1 with step 1 begins at button
        // 0. An empty bar skips the loop and so avoids dividing by zero.
        at = ((at + step) % count + count) % count;
        const BarButton& button = state.buttons[static_cast<std::size_t>(at)];
        // The start itself is tried last, so a bar with a single drop-down button gets that same
        // button back.
        if (button.dropDown && button.enabled) return at;
    }
    return -1;
}

void openFromKeyboard(WindowHandle bar, MenuBarState& state, std::int32_t index) {
    if (index < 0) return;
    openButtonMenu(bar, state, index);
    // A menu opened by key starts with an item highlighted, so Return works at once; one opened by
    // stylus starts with none.
    selectItemNearestBar(state.popup);
}

// F10 or Alt alone: the first menu opens, or the open one closes.
void toggleFromKeyboard(WindowHandle bar, MenuBarState& state) {
    // The popup handle, not openButton, decides whether a menu counts as open, here as in
    // menuBarKey and closeMenuOf.
    if (state.popup != 0)
        closeMenuOf(bar);
    else
        openFromKeyboard(bar, state, nextDropDown(state, -1, 1));
}

// A key while a menu is open; every key is the menu's then.
void keyInOpenMenu(WindowHandle bar, MenuBarState& state, std::uint32_t virtualKey) {
    switch (virtualKey) {
        case key::Up: moveMenuSelection(state.popup, -1); break;
        case key::Down: moveMenuSelection(state.popup, 1); break;
        // With just one usable drop-down button, Left and Right close its menu and open it afresh,
        // which puts the highlight back on its starting item.
        case key::Left: openFromKeyboard(bar, state, nextDropDown(state, state.openButton, -1)); break;
        case key::Right: openFromKeyboard(bar, state, nextDropDown(state, state.openButton, 1)); break;
        case key::Escape: closeMenuOf(bar); break;
        case key::Return: {
            // Negative when no item is highlighted; Return then leaves the menu open.
            const std::int32_t command = selectedMenuCommand(state.popup);
            if (command >= 0) sendMenuCommand(bar, static_cast<std::uint16_t>(command));
            break;
        }
        default: break;
    }
}

// Reads both resources and lays the buttons out from the left edge. It returns nullopt if either
// cannot be read, before a window has been created.
std::optional<MenuBarState> buildState(const MenuBarRequest& request) {
    const std::optional<MenuBarLayout> layout = readMenuBar(
        findResource(request.instance, ResourceType::MenuBar, static_cast<std::int32_t>(request.menuBarId)));
    if (!layout) return std::nullopt;
    std::optional<MenuResource> menu = readMenu(findResource(request.instance, ResourceType::Menu, layout->menuId));
    if (!menu) return std::nullopt;

    MenuBarState state;
    state.owner = request.owner;
    std::int32_t x = 0;
    for (const MenuBarButton& source : layout->buttons) {
        BarButton button;
        button.separator = (source.style & kBarButtonSeparator) != 0;
        button.command = source.command;
        button.enabled = (source.state & kBarButtonEnabled) != 0;
        button.subMenu = source.subMenu;
        // A drop-down style with a sub-menu out of range falls back to a plain command button.
        // With 3 sub-menus, 0 to 2 are accepted.
        button.dropDown = (source.style & kBarButtonDropDown) != 0 && source.subMenu >= 0 &&
                          source.subMenu < static_cast<std::int16_t>(menu->subMenus.size());
        std::int32_t width = kSeparatorWidth;
        if (!button.separator) {
            char16_t label[kLabelCapacity];
            loadString(request.instance, source.labelString, label, kLabelCapacity);
            button.label = label;
            // A label 40 pixels wide makes a button of 40 + 2 * 8 = 56 pixels.
            width = textWidth(label, -1, kTextBold) + 2 * kButtonPadding;
        }
        // Starts at row 1 so that a lit button does not cover the divider line in row 0.
        button.rect = {x, 1, x + width, MENU_BAR_HEIGHT};
        x += width;
        state.buttons.push_back(std::move(button));
    }
    // Moved only after the loop, which still needs the number of sub-menus.
    state.menu = std::move(*menu);
    return state;
}

}  // namespace

// Events that arrive before createMenuBar has attached the state, or after Destroy has cleared it,
// get the default handling.
std::int32_t menuBarProc(WindowHandle bar, std::uint32_t event, std::uint32_t first, std::uint32_t second) {
    MenuBarState* state = stateOf(bar);
    if (state == nullptr) return defaultEventProc(bar, event, first, second);
    switch (event) {
        case event::Paint: paint(bar, *state); return 0;
        case event::StylusDown: {
            // While the owner is disabled (a modal dialog runs) the bar issues nothing.
            const std::int32_t index = isWindowEnabled(state->owner) ? buttonAt(*state, unpackPoint(second)) : -1;
            if (index < 0) return 0;
            // A drop-down button acts on touch, and its popup then captures the stylus, so one
            // stroke can open the menu and pick an item. A command button waits for the release.
            if (state->buttons[static_cast<std::size_t>(index)].dropDown) {
                openButtonMenu(bar, *state, index);
            } else {
                state->pressedButton = index;
                // Without the capture, a release outside the bar would not arrive and the button
                // would stay pressed.
                captureStylus(bar);
                redraw(bar);
            }
            return 0;
        }
        case event::StylusUp: {
            if (state->pressedButton < 0) return 0;
            const std::int32_t pressed = state->pressedButton;
            // Reset before the command is sent, because the owner may destroy the bar and this
            // state while handling it.
            state->pressedButton = -1;
            releaseStylus();
            redraw(bar);
            // The release must fall on the button that was pressed; sliding off cancels the
            // command, as does disabling the button meanwhile.
            if (buttonAt(*state, unpackPoint(second)) == pressed) {
                sendMenuCommand(bar, state->buttons[static_cast<std::size_t>(pressed)].command);
            }
            return 0;
        }
        case event::Destroy:
            // Runs while the state is still attached, since closeMenuOf looks it up through the
            // window data.
            closeMenuOf(bar);
            if (state->icons != nullptr) deleteObject(state->icons);
            delete state;
            // Clears the pointer so that stateOf finds no deleted state in later events.
            setWindowData(bar, 0);
            return 0;
        default: return defaultEventProc(bar, event, first, second);
    }
}

// Called by the popup for a tap outside it, with the point in screen coordinates. The popup and
// its state are gone when this returns.
void menuPopupClosed(WindowHandle bar, Point reopenAt) {
    MenuBarState* state = stateOf(bar);
    if (state == nullptr) return;
    // Remembered before closing resets it: a tap on the button whose menu was open should close
    // that menu and not open it again.
    const std::int32_t wasOpen = state->openButton;
    closeMenuOf(bar);
    Rect barRect;
    getWindowRect(bar, &barRect);
    if (!barRect.contains(reopenAt.x, reopenAt.y)) return;
    const std::int32_t index = buttonAt(*state, {reopenAt.x - barRect.left, reopenAt.y - barRect.top});
    if (index >= 0 && index != wasOpen && state->buttons[static_cast<std::size_t>(index)].dropDown) {
        openButtonMenu(bar, *state, index);
    }
}

// May be called at any time; without an open menu it does nothing.
void closeMenuOf(WindowHandle bar) {
    MenuBarState* state = stateOf(bar);
    if (state == nullptr || state->popup == 0) return;
    const WindowHandle popup = state->popup;
    // Both fields are cleared before the window is destroyed, so a nested call during destruction
    // finds no menu and returns.
    state->popup = 0;
    state->openButton = -1;
    if (isWindow(popup)) destroyWindow(popup);
    redraw(bar);
}

void sendMenuCommand(WindowHandle bar, std::uint16_t command) {
    MenuBarState* state = stateOf(bar);
    if (state == nullptr) return;
    // Copied first, as the state may not outlive the command. The menu is closed before the owner
    // is told, so it no longer holds the stylus if the owner opens a dialog.
    const WindowHandle owner = state->owner;
    closeMenuOf(bar);
    // The bar may be gone once the owner has handled the command (Exit destroys it).
    sendEvent(owner, event::Command, makeLong(command, 0), 0);
}

}  // namespace controls

// Works once per bar, because a second bitmap is refused. Every button is checked before the bar
// is changed, so a failure adds none of them.
bool addMenuBarIconButtons(WindowHandle bar, Instance instance, std::int32_t bitmapId, const MenuBarIconButton* buttons,
                           std::int32_t count) {
    controls::MenuBarState* state = controls::stateOf(bar);
    if (state == nullptr || buttons == nullptr || count < 0 || state->icons != nullptr) return false;
    Bitmap* icons = loadBitmap(instance, bitmapId);
    if (icons == nullptr) return false;
    const PixelView pixels = handOutPixels(icons);
    for (std::int32_t i = 0; i < count; ++i) {
        const MenuBarIconButton& b = buttons[i];
        // paintIcon reads the cells without a range check and relies on this one. In a bitmap 96
        // wide with 24-pixel buttons, cell 3 ends at 96 and passes, while cell 4 would end at 120
        // and fails. The height is one less than the bar's because buttons start at row 1.
        if (b.cell < 0 || (b.cell + 1) * b.width > pixels.width || pixels.height < MENU_BAR_HEIGHT - 1) {
            deleteObject(icons);
            return false;
        }
    }
    // From here the bar owns the bitmap and deletes it on Destroy; up to this point a failure has
    // to delete it.
    state->icons = icons;
    for (std::int32_t i = 0; i < count; ++i) {
        controls::BarButton button;
        // Icon buttons stand where the caller puts them and are not lined up after the text
        // buttons.
        button.rect = {buttons[i].left, 1, buttons[i].left + buttons[i].width, MENU_BAR_HEIGHT};
        button.command = buttons[i].command;
        button.iconCell = buttons[i].cell;
        state->buttons.push_back(std::move(button));
    }
    invalidate(bar, nullptr);
    return true;
}

// Takes the owner's key-down and key-up events and returns true when the bar has used one. Both
// kinds must be passed in, as Alt alone is recognised across the pair.
bool menuBarKey(WindowHandle bar, std::uint32_t keyEvent, std::uint32_t virtualKey) {
    controls::MenuBarState* state = controls::stateOf(bar);
    if (state == nullptr || !isWindowEnabled(state->owner)) return false;
    if (keyEvent == event::KeyUp) {
        const bool alone = virtualKey == key::Alt && state->altAlone;
        // Any key-up ends the wait: Alt down then Alt up toggles the menu, but Alt down, F down,
        // Alt up does not.
        state->altAlone = false;
        if (alone) controls::toggleFromKeyboard(bar, *state);
        return alone;
    }
    if (keyEvent != event::KeyDown) return false;
    state->altAlone = virtualKey == key::Alt;
    // The press of Alt is reported as unused, since whether it stands alone is known only at its
    // release.
    if (virtualKey == key::Alt) return false;
    if (virtualKey == key::F10) {
        controls::toggleFromKeyboard(bar, *state);
        return true;
    }
    if (state->popup == 0) return false;
    controls::keyInOpenMenu(bar, *state, virtualKey);
    // Returns without touching the state again, as Return may have sent a command that destroyed
    // the bar. Keys the menu ignores are still reported as used.
    return true;
}

bool setMenuBarButtonState(WindowHandle bar, std::uint16_t command, bool enabled, bool pressedIn) {
    controls::MenuBarState* state = controls::stateOf(bar);
    if (state == nullptr) return false;
    for (controls::BarButton& button : state->buttons) {
        // Text buttons are passed over even when they carry the same command; the first icon
        // button that matches is the one changed.
        if (button.iconCell < 0 || button.command != command) continue;
        // Already in the wanted state: this counts as success and saves a repaint, so callers may
        // set the state as often as they like.
        if (button.enabled == enabled && button.pressedIn == pressedIn) return true;
        button.enabled = enabled;
        button.pressedIn = pressedIn;
        invalidate(bar, nullptr);  // painted once nothing else waits
        return true;
    }
    return false;
}

bool createMenuBar(MenuBarRequest* request) {
    if (request == nullptr) return false;
    // Cleared first so that a caller sees 0 after a later failure.
    request->menuBar = 0;
    if (request->size != sizeof(MenuBarRequest) || !isWindow(request->owner)) return false;
    std::optional<controls::MenuBarState> state = controls::buildState(*request);
    if (!state) return false;
    // Both classes are registered here, since openMenuPopup relies on the popup class being
    // present.
    controls::ensureClass(controls::kMenuBarClass, controls::menuBarProc);
    controls::ensureClass(controls::kMenuPopupClass, controls::menuPopupProc);
    const WindowHandle bar = createWindow(exstyle::NoActivate, controls::kMenuBarClass, u"",
                                          style::Popup | style::Visible, 0, kScreenHeight - MENU_BAR_HEIGHT,
                                          kScreenWidth, MENU_BAR_HEIGHT, request->owner, 0, request->instance, nullptr);
    if (bar == 0) return false;
    // Attached after the window exists, so a paint during creation finds no state; the redraw that
    // follows draws the buttons.
    setWindowData(bar, reinterpret_cast<std::intptr_t>(new controls::MenuBarState(std::move(*state))));
    controls::redraw(bar);
    request->menuBar = bar;
    return true;
}

}  // namespace platform
