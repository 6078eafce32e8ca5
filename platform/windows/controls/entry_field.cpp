// Single-line entry fields: a bordered box with a caret, typing, Backspace, Delete and the
// caret keys, the digits-only style, and focus notifications to the parent. A field given the
// focus by the keyboard or the dialog selects its whole text, so typing replaces it; a stylus
// tap places the caret instead, and a double tap or Ctrl+A selects the whole text.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/drawing/text.h"
#include "platform/windows/controls/control_kit.h"
#include "platform/windows/controls/dialog_internal.h"
#include "platform/windows/dialogs.h"

namespace platform::controls {
namespace {

constexpr std::int32_t kPadding = 2;  // between the border and the text
// A second tap this soon and this near the first is a double tap.
constexpr std::uint64_t kDoubleTapMs = 500;
constexpr std::int32_t kDoubleTapSlop = 4;

struct EntryState {
    std::int32_t caret = 0;         // position between characters, 0 to the text's length
    std::int32_t anchor = 0;        // the selection's other end; equal to the caret when none
    std::int32_t firstVisible = 0;  // the first character shown when the text does not fit
    bool tapping = false;           // the focus comes from a tap, which has placed the caret
    std::uint64_t lastTapMs = 0;    // the last tap on the field, for telling a double tap
    Point lastTap{-1000, -1000};
};

struct Span {
    std::int32_t from = 0;
    std::int32_t to = 0;
    bool empty() const { return from >= to; }
};

// Caret and anchor kept within the text; the selected characters.
Span selection(EntryState& state, const std::u16string& text) {
    const auto length = static_cast<std::int32_t>(text.size());
    state.caret = std::clamp(state.caret, 0, length);
    state.anchor = std::clamp(state.anchor, 0, length);
    return {std::min(state.caret, state.anchor), std::max(state.caret, state.anchor)};
}

EntryState* stateOf(WindowHandle window) { return recordOf<EntryState>(window, kEntryClass); }

bool hasBorder(WindowHandle window) { return (styleOf(window) & style::Border) != 0; }

Rect textBox(WindowHandle window) {
    Rect client;
    getClientRect(window, &client);
    return inset(client, (hasBorder(window) ? 1 : 0) + kPadding);
}

std::int32_t widthOf(const std::u16string& text, std::int32_t from, std::int32_t to) {
    return to > from ? textWidth(text.c_str() + from, to - from) : 0;
}

// Scrolls by whole characters so the caret stays inside the box.
void keepCaretVisible(EntryState& state, const std::u16string& text, std::int32_t boxWidth) {
    state.caret = std::clamp(state.caret, 0, static_cast<std::int32_t>(text.size()));
    state.firstVisible = std::min(state.firstVisible, state.caret);
    while (state.firstVisible < state.caret && widthOf(text, state.firstVisible, state.caret) > boxWidth - 1) {
        ++state.firstVisible;
    }
}

void paint(WindowHandle window) {
    EntryState* state = stateOf(window);
    paintWindow(window, [&](Surface* surface, Rect client) {
        fillSolid(surface, client, kWhite);
        if (hasBorder(window)) drawFrame(surface, client, 1, kBlack);
        if (state == nullptr) return;
        const std::u16string text = windowText(window);
        const Rect box = textBox(window);
        keepCaretVisible(*state, text, box.width());
        const Color ink = isWindowEnabled(window) ? kBlack : kDisabledText;
        constexpr std::uint32_t kFlags = kTextNoPrefix | kTextVerticalCenter;
        drawText(surface, box, text.c_str() + state->firstVisible, ink, kFlags);
        if (focusedWindow() != window) return;
        const std::int32_t lineHeight = std::min(fontMetrics().height, box.height());
        const std::int32_t top = box.top + (box.height() - lineHeight) / 2;
        const auto xOf = [&](std::int32_t at) { return box.left + widthOf(text, state->firstVisible, at); };
        const Span selected = selection(*state, text);
        const std::int32_t shownFrom = std::max(selected.from, state->firstVisible);
        // White on the highlight, clipped to the box like the rest of the text.
        const Rect band{xOf(shownFrom), box.top, std::min(xOf(selected.to), box.right), box.bottom};
        if (shownFrom < selected.to && band.left < band.right) {
            fillSolid(surface, {band.left, top, band.right, top + lineHeight}, kHighlight);
            const std::u16string part =
                text.substr(static_cast<std::size_t>(shownFrom), static_cast<std::size_t>(selected.to - shownFrom));
            drawText(surface, band, part.c_str(), kWhite, kFlags);
        }
        const std::int32_t x = xOf(state->caret);
        fillSolid(surface, {x, top, x + 1, top + lineHeight}, kBlack);
    });
}

// The caret position nearest to a client x coordinate.
std::int32_t caretAt(WindowHandle window, const EntryState& state, std::int32_t x) {
    const std::u16string text = windowText(window);
    const std::int32_t offset = x - textBox(window).left;
    std::int32_t best = state.firstVisible;
    std::int32_t bestDistance = -1;
    for (std::int32_t i = state.firstVisible; i <= static_cast<std::int32_t>(text.size()); ++i) {
        const std::int32_t distance = std::abs(widthOf(text, state.firstVisible, i) - offset);
        if (bestDistance >= 0 && distance > bestDistance) break;  // widths only grow
        best = i;
        bestDistance = distance;
    }
    return best;
}

void replaceText(WindowHandle window, EntryState& state, const std::u16string& text, std::int32_t caret) {
    setWindowText(window, text.c_str());
    state.caret = state.anchor = caret;
    redraw(window);
    notifyParent(window, notify::Changed);
}

// Removes the selected characters, if any, leaving the caret where they were.
bool eraseSelection(EntryState& state, std::u16string& text) {
    const Span selected = selection(state, text);
    if (selected.empty()) return false;
    text.erase(static_cast<std::size_t>(selected.from), static_cast<std::size_t>(selected.to - selected.from));
    state.caret = state.anchor = selected.from;
    return true;
}

// Editing and caret keys; false for keys the field leaves alone. With a selection, Left and
// Right go to its start and end, Backspace and Delete remove it.
bool handleKey(WindowHandle window, EntryState& state, std::uint32_t virtualKey) {
    std::u16string text = windowText(window);
    const auto length = static_cast<std::int32_t>(text.size());
    const Span selected = selection(state, text);
    switch (virtualKey) {
        case key::Left: state.caret = selected.empty() ? std::max(0, state.caret - 1) : selected.from; break;
        case key::Right: state.caret = selected.empty() ? std::min(length, state.caret + 1) : selected.to; break;
        case key::Home: state.caret = 0; break;
        case key::End: state.caret = length; break;
        case key::Back:
            if (eraseSelection(state, text)) {
                replaceText(window, state, text, state.caret);
            } else if (state.caret > 0) {
                text.erase(static_cast<std::size_t>(state.caret - 1), 1);
                replaceText(window, state, text, state.caret - 1);
            }
            return true;
        case key::Delete:
            if (eraseSelection(state, text)) {
                replaceText(window, state, text, state.caret);
            } else if (state.caret < length) {
                text.erase(static_cast<std::size_t>(state.caret), 1);
                replaceText(window, state, text, state.caret);
            }
            return true;
        default: return false;
    }
    state.anchor = state.caret;
    redraw(window);
    return true;
}

void selectAll(WindowHandle window, EntryState& state) {
    state.anchor = 0;
    state.caret = getWindowTextLength(window);
    redraw(window);
}

// A tap places the caret; the second of a double tap selects the whole text.
void tapAt(WindowHandle window, EntryState& state, Point point) {
    const std::uint64_t now = nowMs();
    const bool second = focusedWindow() == window && now - state.lastTapMs <= kDoubleTapMs &&
                        std::abs(point.x - state.lastTap.x) <= kDoubleTapSlop &&
                        std::abs(point.y - state.lastTap.y) <= kDoubleTapSlop;
    state.lastTapMs = now;
    state.lastTap = second ? Point{-1000, -1000} : point;  // a third tap starts afresh
    if (second) {
        selectAll(window, state);
        return;
    }
    state.caret = state.anchor = caretAt(window, state, point.x);
    if (focusedWindow() == window) {
        redraw(window);
        return;
    }
    state.tapping = true;
    setFocus(window);
    if (EntryState* still = stateOf(window)) still->tapping = false;
}

void typeCharacter(WindowHandle window, EntryState& state, char16_t character) {
    if (character < u' ' || character == 0x7F) return;  // control characters come as keys
    const bool digitsOnly = (styleOf(window) & control::EditDigitsOnly) != 0;
    if (digitsOnly && (character < u'0' || character > u'9')) return;
    std::u16string text = windowText(window);
    eraseSelection(state, text);
    text.insert(static_cast<std::size_t>(state.caret), 1, character);
    replaceText(window, state, text, state.caret + 1);
}

}  // namespace

void entryTextReplaced(WindowHandle entry) {
    if (EntryState* state = stateOf(entry)) {
        state->caret = state->anchor = getWindowTextLength(entry);
        state->firstVisible = 0;
    }
}

std::int32_t entryFieldProc(WindowHandle window, std::uint32_t event, std::uint32_t first, std::uint32_t second) {
    EntryState* state = stateOf(window);
    switch (event) {
        case event::Create:
            setWindowData(window, reinterpret_cast<std::intptr_t>(
                                      new EntryState{getWindowTextLength(window), getWindowTextLength(window)}));
            return 0;
        case event::Destroy:
            delete state;
            setWindowData(window, 0);
            return 0;
        case event::Paint: paint(window); return 0;
        case event::StylusDown:
            if (state != nullptr && isWindowEnabled(window)) tapAt(window, *state, unpackPoint(second));
            return 0;
        case event::KeyDown:
            if (state != nullptr && first == 'A' && isKeyDown(key::Control) && !isKeyDown(key::Alt)) {
                selectAll(window, *state);
                return 0;
            }
            if (state != nullptr && handleKey(window, *state, first)) return 0;
            if (forwardDialogKey(window, first)) return 0;
            return defaultEventProc(window, event, first, second);
        case event::Character:
            if (state != nullptr) typeCharacter(window, *state, static_cast<char16_t>(first));
            return 0;
        case event::FocusGained:
            if (state != nullptr && !state->tapping) {
                state->anchor = 0;
                state->caret = getWindowTextLength(window);
            }
            noteControlFocus(window);
            redraw(window);
            notifyParent(window, notify::FocusGained);
            return 0;
        case event::FocusLost:
            redraw(window);
            notifyParent(window, notify::FocusLost);
            return 0;
        default: return defaultEventProc(window, event, first, second);
    }
}

}  // namespace platform::controls
