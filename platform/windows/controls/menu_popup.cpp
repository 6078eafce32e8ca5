// A drop-down menu of the menu bar: items in resource order with separators, the item under
// the stylus highlighted; it holds the stylus while open so a tap elsewhere closes it.
#include <algorithm>
#include <memory>

#include "platform/drawing/text.h"
#include "platform/windows/controls/control_kit.h"
#include "platform/windows/controls/shell_internal.h"
#include "platform/windows/window.h"

namespace platform::controls {
namespace {

constexpr std::int32_t kTextIndent = 14;  // leaves room for a check mark
constexpr std::int32_t kRightPadding = 14;
constexpr std::int32_t kMinWidth = 96;
constexpr std::int32_t kSeparatorHeight = 7;

// Kept in the popup's window data. Items and rows run in parallel, one rectangle for each item,
// and highlight is an index into both or -1 for none.
struct PopupState {
    WindowHandle bar = 0;
    std::vector<MenuItem> items;
    std::vector<Rect> rows;  // client rectangle of each item
    std::int32_t highlight = -1;
};

PopupState* stateOf(WindowHandle popup) { return recordOf<PopupState>(popup, kMenuPopupClass); }

// Adds 8 pixels to the font height, so a 12-pixel font gives rows of 20.
std::int32_t itemHeight() { return fontMetrics().height + 8; }

bool selectable(const MenuItem& item) { return !item.separator && item.enabled; }

// Separators and disabled items give -1, so the stylus can neither highlight nor choose them.
std::int32_t itemAt(const PopupState& state, Point point) {
    for (std::size_t i = 0; i < state.rows.size(); ++i) {
        if (state.rows[i].contains(point.x, point.y) && selectable(state.items[i])) return static_cast<std::int32_t>(i);
    }
    return -1;
}

void drawCheckMark(Surface* surface, Rect row, Color ink) {
    const std::int32_t x = row.left + 4;
    const std::int32_t y = row.top + row.height() / 2;
    // A short stroke goes down over three columns and a longer one up over five, both two pixels
    // thick. The mark ends 12 pixels into the row, inside the 14-pixel text indent.
    for (std::int32_t i = 0; i < 3; ++i) fillSolid(surface, {x + i, y + i - 1, x + i + 1, y + i + 1}, ink);
    for (std::int32_t i = 0; i < 5; ++i) fillSolid(surface, {x + 3 + i, y + 1 - i, x + 4 + i, y + 3 - i}, ink);
}

void paint(WindowHandle popup, const PopupState& state) {
    paintWindow(popup, [&state](Surface* surface, Rect client) {
        fillSolid(surface, client, kWhite);
        for (std::size_t i = 0; i < state.items.size(); ++i) {
            const MenuItem& item = state.items[i];
            const Rect row = state.rows[i];
            if (item.separator) {
                const std::int32_t y = row.top + row.height() / 2;
                fillSolid(surface, {row.left + 4, y, row.right - 4, y + 1}, kDivider);
                continue;
            }
            const bool lit = static_cast<std::int32_t>(i) == state.highlight;
            if (lit) fillSolid(surface, row, kHighlight);
            const Color ink = !item.enabled ? kDisabledText : lit ? kWhite : kBlack;
            if (item.checked) drawCheckMark(surface, row, ink);
            drawText(surface, {row.left + kTextIndent, row.top, row.right - kRightPadding, row.bottom},
                     item.text.c_str(), ink, kTextVerticalCenter);
        }
        // Drawn last around the edge; the rows are inset by one pixel, so a highlight does not
        // touch the frame.
        drawFrame(surface, client, 1, kBlack);
    });
}

void setHighlight(WindowHandle popup, PopupState& state, std::int32_t index) {
    // Stylus moves call this repeatedly, so an unchanged item must not cause a repaint.
    if (state.highlight == index) return;
    state.highlight = index;
    redraw(popup);
}

bool insideClient(WindowHandle popup, Point point) {
    Rect client;
    getClientRect(popup, &client);
    return client.contains(point.x, point.y);
}

}  // namespace

// Searches from the end because the menu opens upward and its last item lies next to the bar. If
// no item can be selected, the highlight stays as it is.
void selectItemNearestBar(WindowHandle popup) {
    PopupState* state = stateOf(popup);
    if (state == nullptr) return;
    for (std::int32_t i = static_cast<std::int32_t>(state->items.size()) - 1; i >= 0; --i) {
        if (selectable(state->items[static_cast<std::size_t>(i)])) {
            setHighlight(popup, *state, i);
            return;
        }
    }
}

void moveMenuSelection(WindowHandle popup, std::int32_t step) {
    PopupState* state = stateOf(popup);
    if (state == nullptr) return;
    const auto count = static_cast<std::int32_t>(state->items.size());
    // With nothing highlighted, the start lies just outside the list: a step of 1 goes from -1 to
    // the first item, a step of -1 from count to the last.
    std::int32_t at = state->highlight < 0 ? (step > 0 ? -1 : count) : state->highlight;
    for (std::int32_t tried = 0; tried < count; ++tried) {
        // Wraps at both ends: with 4 items, 3 goes on to 0 and 0 goes back to 3. Trying count
        // times at most ends the loop when no item is selectable.
        at = ((at + step) % count + count) % count;
        if (selectable(state->items[static_cast<std::size_t>(at)])) {
            setHighlight(popup, *state, at);
            return;
        }
    }
}

std::int32_t selectedMenuCommand(WindowHandle popup) {
    const PopupState* state = stateOf(popup);
    if (state == nullptr || state->highlight < 0) return -1;
    // No check for a disabled item or separator is needed, because each caller of setHighlight
    // passes a selectable index or -1.
    return state->items[static_cast<std::size_t>(state->highlight)].command;
}

// Measures the items, places the menu above its button and returns the new window, or 0 on
// failure.
WindowHandle openMenuPopup(WindowHandle bar, Rect buttonScreenRect, const SubMenu& menu) {
    auto state = std::make_unique<PopupState>();
    state->bar = bar;
    state->items = menu.items;
    std::int32_t width = kMinWidth;
    std::int32_t y = 1;
    for (const MenuItem& item : menu.items) {
        const std::int32_t height = item.separator ? kSeparatorHeight : itemHeight();
        // The right edge stays 0 until the widest item is known and is filled in after the loop.
        state->rows.push_back({1, y, 0, y + height});
        y += height;
        // The extra 2 are the frame's left and right pixels: a text of 80 gives 14 + 80 + 14 + 2 =
        // 110.
        if (!item.separator) width = std::max(width, kTextIndent + textWidth(item.text.c_str()) + kRightPadding + 2);
    }
    width = std::min(width, kScreenWidth);
    for (Rect& row : state->rows) row.right = width - 1;
    // y began at 1 for the top frame line and one more is added for the bottom: rows of 20, 7 and
    // 20 give 49.
    const std::int32_t height = y + 1;
    // Moves a menu left when it would run off the screen: on a screen 240 wide, one of 110 asked
    // for at 200 lands at 130.
    const std::int32_t left = std::clamp(buttonScreenRect.left, 0, std::max(0, kScreenWidth - width));
    // The bottom edge meets the button's top unless the menu is too tall; then it starts below the
    // navigation bar and reaches down over the menu bar.
    const std::int32_t top = std::max(kNavigationBarHeight, buttonScreenRect.top - height);

    const WindowHandle popup =
        createWindow(exstyle::TopMost | exstyle::NoActivate, kMenuPopupClass, menu.title.c_str(),
                     style::Popup | style::Visible, left, top, width, height, bar, 0, 0, nullptr);
    if (popup == 0) return 0;
    // Ownership passes to the window, whose Destroy event deletes the state. Had creation failed,
    // the unique_ptr would have freed it.
    setWindowData(popup, reinterpret_cast<std::intptr_t>(state.release()));
    captureStylus(popup);
    redraw(popup);
    return popup;
}

std::int32_t menuPopupProc(WindowHandle popup, std::uint32_t event, std::uint32_t first, std::uint32_t second) {
    PopupState* state = stateOf(popup);
    if (state == nullptr) return defaultEventProc(popup, event, first, second);
    const Point point = unpackPoint(second);
    switch (event) {
        case event::Paint: paint(popup, *state); return 0;
        case event::StylusDown:
            if (insideClient(popup, point)) {
                setHighlight(popup, *state, itemAt(*state, point));
            } else {
                // A tap elsewhere closes the menu (and is used up); on another button it opens that one.
                Rect rect;
                getWindowRect(popup, &rect);
                // Destroys this popup and deletes its state, so neither may be used afterwards.
                // The client point is made a screen point first, as menuPopupClosed expects.
                menuPopupClosed(state->bar, {rect.left + point.x, rect.top + point.y});
            }
            return 0;
        case event::StylusMove:
            setHighlight(popup, *state, insideClient(popup, point) ? itemAt(*state, point) : -1);
            return 0;
        case event::StylusUp: {
            // The release that ends the opening tap arrives here too; over the bar it gives -1,
            // and the menu stays open.
            const std::int32_t index = insideClient(popup, point) ? itemAt(*state, point) : -1;
            if (index >= 0) {
                sendMenuCommand(state->bar, state->items[static_cast<std::size_t>(index)].command);
                return 0;  // this window is gone now
            }
            setHighlight(popup, *state, -1);
            return 0;
        }
        case event::Destroy:
            // Gives back the capture taken in openMenuPopup, whichever way the menu was closed.
            releaseStylus();
            delete state;
            setWindowData(popup, 0);
            return 0;
        default: return defaultEventProc(popup, event, first, second);
    }
}

}  // namespace platform::controls
