// The soft input panel: an on-screen keyboard along the bottom of the screen that never
// takes the focus and types into the focused window as the hardware keyboard would.
#include "platform/drawing/text.h"
#include "platform/windows/controls/control_kit.h"
#include "platform/windows/controls/shell_internal.h"
#include "platform/windows/shell.h"
#include "platform/windows/window.h"
#include "platform/windows/windows_context.h"

namespace platform {
namespace controls {
namespace {

// windowData of the panel: the pressed key's index + 1 in the low bits, and the shift latch.
constexpr std::intptr_t kShiftLatched = 0x10000;
// The two fields share one integer: with shift latched and the key at index 4 held, the stored
// value is 0x10005. The mask keeps the latch bit out of the index.
constexpr std::intptr_t kPressedMask = 0xFFFF;

// The context can still hold a handle whose window is gone, so the class is checked on each use. A
// result of 0 makes showInputPanel create a new panel.
WindowHandle livePanel() {
    const WindowHandle panel = windowsContext().inputPanel;
    return isOfClass(panel, kInputPanelClass) ? panel : 0;
}

bool shiftLatched(WindowHandle panel) { return (windowData(panel) & kShiftLatched) != 0; }
// Because the index is stored plus one, window data of 0 reads as -1, which matches no key.
std::intptr_t pressedIndex(WindowHandle panel) { return (windowData(panel) & kPressedMask) - 1; }
// Replaces both fields at once, so a caller that changes one must pass the current value of the
// other. Pass -1 for no pressed key; anything lower would spill into the latch bit.
void setState(WindowHandle panel, bool shift, std::intptr_t pressed) {
    setWindowData(panel, (shift ? kShiftLatched : 0) | (pressed + 1));
    redraw(panel);
}

// Small pictures for the keys without a character.
void drawLeftArrow(Surface* surface, std::int32_t left, std::int32_t right, std::int32_t y, Color ink) {
    fillSolid(surface, {left, y, right, y + 1}, ink);
    // The head is three one-pixel columns of 3, 5 and 7 pixels, growing away from the tip at the
    // left end of the shaft.
    for (std::int32_t i = 1; i <= 3; ++i) fillSolid(surface, {left + i, y - i, left + i + 1, y + i + 1}, ink);
}

void drawKeyFace(Surface* surface, const PanelKey& key, bool shift, Color ink) {
    const Rect r = key.rect;
    const std::int32_t cx = r.left + r.width() / 2;
    const std::int32_t cy = r.top + r.height() / 2;
    switch (key.kind) {
        case PanelKey::Kind::Character: {
            const char16_t text[2] = {shift ? key.upper : key.lower, 0};
            drawText(surface, r, text, ink, kTextCenter | kTextVerticalCenter | kTextNoPrefix);
            return;
        }
        case PanelKey::Kind::Backspace: drawLeftArrow(surface, cx - 6, cx + 7, cy, ink); return;
        case PanelKey::Kind::Enter:
            drawLeftArrow(surface, cx - 7, cx + 6, cy + 2, ink);
            // The upright meets the last pixel of the shaft: the shaft ends at column cx + 5 in
            // row cy + 2, and this column runs down to that row.
            fillSolid(surface, {cx + 5, cy - 4, cx + 6, cy + 3}, ink);
            return;
        case PanelKey::Kind::Shift:
            // Five rows of 1, 3, 5, 7 and 9 pixels form the arrow head; the stem then starts in
            // the row right below it.
            for (std::int32_t i = 0; i <= 4; ++i) fillSolid(surface, {cx - i, cy - 4 + i, cx + i + 1, cy - 3 + i}, ink);
            fillSolid(surface, {cx - 2, cy + 1, cx + 3, cy + 5}, ink);
            return;
        case PanelKey::Kind::Space: fillSolid(surface, {r.left + 12, cy + 3, r.right - 12, cy + 4}, ink); return;
    }
}

void paint(WindowHandle panel) {
    paintWindow(panel, [panel](Surface* surface, Rect client) {
        fillSolid(surface, client, kPanelFace);
        const bool shift = shiftLatched(panel);
        const std::vector<PanelKey>& keys = panelKeys();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const PanelKey& key = keys[i];
            const bool lit =
                static_cast<std::intptr_t>(i) == pressedIndex(panel) || (key.kind == PanelKey::Kind::Shift && shift);
            // Leaves one pixel free at the left and top of each key, where the panel face shows
            // through as the grid between keys.
            const Rect face{key.rect.left + 1, key.rect.top + 1, key.rect.right, key.rect.bottom};
            fillSolid(surface, face, lit ? kHighlight : kWhite);
            drawKeyFace(surface, key, shift, lit ? kWhite : kBlack);
        }
        fillSolid(surface, {client.left, client.top, client.right, client.top + 1}, kBlack);
    });
}

// Types one key into the focused window: key-down, the character it makes, key-up.
void typeKey(const PanelKey& key, bool shift) {
    std::uint32_t virtualKey = 0;
    char16_t character = 0;
    switch (key.kind) {
        case PanelKey::Kind::Character:
            character = shift ? key.upper : key.lower;
            // The unshifted character decides the virtual key, so shift changes just the
            // character: q and Q both send 0x51. Other characters leave virtualKey at 0 and are
            // sent without key-down and key-up.
            if ((key.lower >= u'a' && key.lower <= u'z') || (key.lower >= u'0' && key.lower <= u'9')) {
                virtualKey = key.lower >= u'a' ? static_cast<std::uint32_t>(key.lower - u'a' + u'A') : key.lower;
            }
            break;
        case PanelKey::Kind::Space: virtualKey = key::Space, character = u' '; break;
        case PanelKey::Kind::Backspace: virtualKey = key::Back, character = u'\b'; break;
        case PanelKey::Kind::Enter: virtualKey = key::Return, character = u'\r'; break;
        case PanelKey::Kind::Shift: return;
    }
    // The focus is read once, so a handler that moves it during key-down does not split the key
    // between two windows.
    const WindowHandle target = focusedWindow();
    if (target == 0) return;
    if (virtualKey != 0) sendEvent(target, event::KeyDown, virtualKey, 0);
    // The target may be destroyed while it handles an event, so it is checked again before each
    // further one.
    if (isWindow(target)) sendEvent(target, event::Character, character, 0);
    if (virtualKey != 0 && isWindow(target)) sendEvent(target, event::KeyUp, virtualKey, 0);
}

std::int32_t inputPanelProc(WindowHandle panel, std::uint32_t event, std::uint32_t first, std::uint32_t second) {
    switch (event) {
        case event::Paint: paint(panel); return 0;
        case event::StylusDown: {
            const PanelKey* key = panelKeyAt(unpackPoint(second));
            if (key == nullptr) return 0;
            // The index is a pointer difference, so panelKeyAt must return an element of the same
            // vector that panelKeys gives.
            const std::intptr_t index = key - panelKeys().data();
            // Read before setState clears the latch; typeKey still needs the old value.
            const bool shift = shiftLatched(panel);
            // With the stylus captured, the release arrives here even if it slides off the panel,
            // and the key does not stay lit.
            captureStylus(panel);
            if (key->kind == PanelKey::Kind::Shift) {
                setState(panel, !shift, index);
                return 0;
            }
            setState(panel, false, index);  // the shift latch lasts one key
            // Comes last because the receiving window runs its own code here and may close the
            // panel.
            typeKey(*key, shift);
            return 0;
        }
        case event::StylusUp:
            releaseStylus();
            // Clears the pressed key but keeps the latch, so a tap on Shift still holds for the
            // next key.
            if (isWindow(panel)) setState(panel, shiftLatched(panel), -1);
            return 0;
        default: return defaultEventProc(panel, event, first, second);
    }
}

}  // namespace
}  // namespace controls

bool showInputPanel(std::int32_t show) {
    using namespace controls;
    WindowHandle panel = livePanel();
    // Hiding keeps the window, and with it the shift latch, for the next show. It succeeds when
    // there is no panel, too.
    if (show == kInputPanelHide) {
        if (panel != 0) showWindow(panel, kShowHide);
        return true;
    }
    if (panel == 0) {
        ensureClass(kInputPanelClass, inputPanelProc);
        const Rect rect = inputPanelRect();
        // Created without the visible style; the shared showWindow call below shows new and
        // existing panels alike.
        panel = createWindow(exstyle::TopMost | exstyle::NoActivate, kInputPanelClass, u"", style::Popup, rect.left,
                             rect.top, rect.width(), rect.height(), 0, 0, 0, nullptr);
        if (panel == 0) return false;
        windowsContext().inputPanel = panel;
    }
    showWindow(panel, kShow);
    updateWindow(panel);
    return true;
}

bool isInputPanelShown() {
    const WindowHandle panel = controls::livePanel();
    return panel != 0 && isWindowVisible(panel);
}

// Computed from constants, so it is valid before a panel exists or while it is hidden.
Rect inputPanelRect() { return {0, kScreenHeight - controls::kPanelHeight, kScreenWidth, kScreenHeight}; }

}  // namespace platform
