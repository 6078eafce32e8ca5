// Backend input to messages: the stylus and the alternate button to the window under it (or the
// capture), keys to the
// focused window, the navigation bar's "ok", and the host's close request.
#include "platform/windows/window/window_state.h"

namespace platform::detail {
namespace {

// The deepest enabled, showing window under a screen point; 0 over a disabled top-level window.
WindowHandle windowAt(std::int32_t x, std::int32_t y) {
    const State& s = state();
    for (auto top = s.zOrder.rbegin(); top != s.zOrder.rend(); ++top) {
        const WindowRecord* w = find(*top);
        if (!w->visible() || w->destroying || !w->rect.contains(x, y)) continue;
        // A disabled window still blocks the ones behind it, so the search stops instead of going
        // on.
        if (!w->enabled()) return 0;
        // Each pass goes one level down, trying the children front to back, and a pass without a
        // hit ends the loop. A hidden or disabled child is passed over, so a sibling beneath it or
        // the parent gets the input.
        for (bool descended = true; descended;) {
            descended = false;
            for (auto c = w->children.rbegin(); c != w->children.rend(); ++c) {
                const WindowRecord* child = find(*c);
                if (child->visible() && child->enabled() && screenRectOf(*child).contains(x, y)) {
                    w = child;
                    descended = true;
                    break;
                }
            }
        }
        return w->handle;
    }
    return 0;
}

// The style on any ancestor counts too, so pressing a child of such a window leaves activation and
// focus alone.
bool takesNoActivation(WindowHandle window) {
    for (const WindowRecord* w = find(window); w != nullptr; w = find(w->parent)) {
        if ((w->extendedStyle & exstyle::NoActivate) != 0) return true;
    }
    return false;
}

std::uint32_t stylusEvent(InputEvent::Kind kind) {
    switch (kind) {
        case InputEvent::Kind::StylusDown: return event::StylusDown;
        case InputEvent::Kind::StylusUp: return event::StylusUp;
        case InputEvent::Kind::AlternateDown: return event::AlternateDown;
        default: return event::StylusMove;
    }
}

// The navigation bar's "ok": pressed and released on it sends command 1 to the active window.
bool navigationBarInput(const InputEvent& input, Message* message) {
    State& s = state();
    if (input.kind == InputEvent::Kind::StylusDown) {
        // The press only remembers which window was active; the message waits for the release.
        if (navigationOkAt(input.x, input.y)) s.pressedOk = s.active;
        return false;
    }
    if (input.kind == InputEvent::Kind::StylusUp) {
        const WindowHandle pressed = s.pressedOk;
        // Cleared before the tests, so a release off the button or after a change of active window
        // also ends the press.
        s.pressedOk = 0;
        if (pressed == 0 || pressed != s.active || !navigationOkAt(input.x, input.y)) return false;
        *message = Message{pressed, event::Command, makeLong(1, 0), 0, static_cast<std::uint32_t>(nowMs())};
        return true;
    }
    return false;
}

bool stylusInput(const InputEvent& input, Message* message) {
    State& s = state();
    const bool onBar = input.y < kNavigationBarHeight && input.y >= 0;
    // Once "ok" is pressed, stylus input keeps going to the bar until the release, even away from
    // it. Otherwise a capture takes precedence over the bar.
    if (s.pressedOk != 0 || (s.capture == 0 && onBar)) return navigationBarInput(input, message);
    WindowHandle target = s.capture != 0 ? s.capture : windowAt(input.x, input.y);
    if (target == 0) return false;
    const bool down = input.kind == InputEvent::Kind::StylusDown || input.kind == InputEvent::Kind::AlternateDown;
    if (down && s.capture == 0 && !takesNoActivation(target)) {
        setFocus(target);
        // The focus and activation events run handlers that may destroy the target.
        if (!isWindow(target)) return false;
    }
    // Looked up after those handlers, which may have moved the window. A point at (50, 60) with
    // the client area at (10, 40) becomes (40, 20); under capture, values can be negative or
    // beyond the client area.
    const Rect client = screenRectOf(*find(target));
    *message = Message{target, stylusEvent(input.kind), 0, packPoint(input.x - client.left, input.y - client.top),
                       static_cast<std::uint32_t>(nowMs())};
    return true;
}

}  // namespace

// True means *message is to be delivered. The key cases fill it in even with no target, so the
// caller must go by the result.
bool messageFromInput(const InputEvent& input, Message* message) {
    State& s = state();
    const auto time = static_cast<std::uint32_t>(nowMs());
    const WindowHandle keyTarget = s.focus != 0 ? s.focus : s.active;
    switch (input.kind) {
        case InputEvent::Kind::StylusDown:
        case InputEvent::Kind::StylusUp:
        case InputEvent::Kind::StylusMove:
        case InputEvent::Kind::AlternateDown: return stylusInput(input, message);
        case InputEvent::Kind::KeyDown:
            // Recorded even when no window takes the key, since isKeyDown reads this set.
            s.keysDown.insert(input.key);
            *message = Message{keyTarget, event::KeyDown, input.key, 1, time};
            return keyTarget != 0;
        case InputEvent::Kind::KeyUp:
            s.keysDown.erase(input.key);
            *message = Message{keyTarget, event::KeyUp, input.key, 1, time};
            return keyTarget != 0;
        case InputEvent::Kind::Character:
            *message = Message{keyTarget, event::Character, input.character, 1, time};
            return keyTarget != 0;
        case InputEvent::Kind::HostHidden:
        case InputEvent::Kind::HostShown: {
            const bool shown = input.kind == InputEvent::Kind::HostShown;
            // A repeated report of the same state is dropped: with hostHidden false, HostShown
            // compares false with false and gives no message.
            if (s.hostHidden == !shown) return false;
            s.hostHidden = !shown;
            *message = Message{s.mainWindow, event::HostVisibility, shown ? 1u : 0u, 0, time};
            return s.mainWindow != 0;
        }
        case InputEvent::Kind::DescriptorReady: serveInstanceRequests(); return false;
        case InputEvent::Kind::CloseRequest:
            // With no main window to receive Close, the quit is posted at once.
            if (s.mainWindow == 0) {
                postQuit(0);
                return false;
            }
            *message = Message{s.mainWindow, event::Close, 0, 0, time};
            return true;
    }
    return false;
}

}  // namespace platform::detail
