// Push buttons and default push buttons: flat, black-bordered, inverted while pressed; a
// click (stylus down and up inside, or Space) sends Command (id, Clicked) to the parent.
#include "platform/drawing/text.h"
#include "platform/windows/controls/control_kit.h"
#include "platform/windows/controls/dialog_internal.h"
#include "platform/windows/dialogs.h"

namespace platform::controls {
namespace {

// windowData bits of a button.
constexpr std::intptr_t kTracking = 1;  // the stylus went down on it and is not up yet
constexpr std::intptr_t kPressed = 2;   // ... and is inside it now

bool has(WindowHandle window, std::intptr_t bit) { return (windowData(window) & bit) != 0; }
// Replaces all the bits at once. An unchanged state returns early, so stylus moves that stay
// inside, or stay outside, cause no repainting.
void set(WindowHandle window, std::intptr_t bits) {
    if (windowData(window) == bits) return;
    setWindowData(window, bits);
    redraw(window);
}

void paint(WindowHandle window) {
    paintWindow(window, [window](Surface* surface, Rect client) {
        const bool pressed = has(window, kPressed);
        fillSolid(surface, client, pressed ? kHighlight : kWhite);
        drawFrame(surface, client, isDefaultPushButton(window) ? 2 : 1, kBlack);
        const std::u16string text = windowText(window);
        // Disabled is tested before pressed, so a disabled button has grey text in either state.
        const Color ink = !isWindowEnabled(window) ? kDisabledText : pressed ? kWhite : kBlack;
        drawText(surface, client, text.c_str(), ink, kTextCenter | kTextVerticalCenter);
        if (!pressed && focusedWindow() == window) drawFocusFrame(surface, inset(client, 3));
    });
}

void click(WindowHandle window) { notifyParent(window, notify::Clicked); }

}  // namespace

bool isPushButton(WindowHandle window) { return isOfClass(window, kButtonClass); }

// The low four bits of the style are compared as one number, not tested as a flag; higher bits
// such as TabStop play no part.
bool isDefaultPushButton(WindowHandle window) {
    return isPushButton(window) && (styleOf(window) & 0x0Fu) == control::DefaultPushButton;
}

std::int32_t pushButtonProc(WindowHandle window, std::uint32_t event, std::uint32_t first, std::uint32_t second) {
    switch (event) {
        case event::Paint: paint(window); return 0;
        case event::StylusDown:
            if (!isWindowEnabled(window)) return 0;
            setFocus(window);
            // With the capture, moves and the stylus-up arrive even outside the button, which lets
            // the stylus slide off to cancel and back on to press again.
            captureStylus(window);
            set(window, kTracking | kPressed);
            return 0;
        case event::StylusMove:
            // Moves count only after a stylus-down on this button. Tracking stays set while the
            // pressed bit follows the stylus: 3 inside, 1 outside, 3 again on return.
            if (has(window, kTracking)) {
                const Point p = unpackPoint(second);
                Rect client;
                getClientRect(window, &client);
                set(window, kTracking | (client.contains(p.x, p.y) ? kPressed : 0));
            }
            return 0;
        case event::StylusUp: {
            if (!has(window, kTracking)) return 0;
            // Whether the stylus is inside must be read before the state is cleared below.
            const bool inside = has(window, kPressed);
            releaseStylus();
            set(window, 0);
            // The click comes last, so the parent's handler starts with the stylus released and
            // the button no longer pressed.
            if (inside) click(window);
            return 0;
        }
        case event::KeyDown:
            // Space clicks on the key-down itself, without going through the pressed state.
            if (first == key::Space) {
                click(window);
                return 0;
            }
            // Other keys are offered to the dialog first, and only those it does not take reach
            // the default handling.
            if (forwardDialogKey(window, first)) return 0;
            return defaultEventProc(window, event, first, second);
        case event::FocusGained:
            noteControlFocus(window);
            // The focus frame is drawn by paint alone, so both gaining and losing the focus need a
            // redraw.
            redraw(window);
            return 0;
        case event::FocusLost: redraw(window); return 0;
        default: return defaultEventProc(window, event, first, second);
    }
}

}  // namespace platform::controls
