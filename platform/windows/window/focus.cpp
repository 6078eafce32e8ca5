// Activation of top-level windows, the keyboard focus, stylus capture, held keys and the
// Control keys the program claims from the host.
#include <algorithm>

#include "platform/windows/window/window_state.h"

namespace platform {
using namespace detail;

namespace detail {

// The walk starts at the window itself, so a window counts as within itself; a handle that find
// does not know gives false.
bool isWithin(WindowHandle window, WindowHandle ancestor) {
    for (const WindowRecord* w = find(window); w != nullptr; w = find(w->parent)) {
        if (w->handle == ancestor) return true;
    }
    return false;
}

// The z-order runs bottom first and keeps topmost windows after the others. Removing the handle
// first prevents a duplicate. With {1, 2, 9} and 9 topmost, raising 1 leaves {2, 9} and then gives
// {2, 1, 9}; with no topmost window the insertion point is the end.
void placeOnTop(WindowRecord& window) {
    auto& order = state().zOrder;
    std::erase(order, window.handle);
    if ((window.extendedStyle & exstyle::TopMost) != 0) {
        order.push_back(window.handle);
        return;
    }
    auto firstTopMost = std::find_if(order.begin(), order.end(),
                                     [](WindowHandle h) { return (find(h)->extendedStyle & exstyle::TopMost) != 0; });
    order.insert(firstTopMost, window.handle);
}

void activate(WindowHandle topLevel) {
    State& s = state();
    WindowRecord* top = find(topLevel);
    if (top == nullptr || top->isChild() || top->destroying) return;
    const WindowHandle old = s.active;
    // A window that is already active is not raised again, yet may still receive the focus below.
    // The new state is stored before the events go out, so handlers see it, and either event may
    // change it again.
    if (old != topLevel) {
        s.active = topLevel;
        placeOnTop(*top);
        markScreenChanged();
        if (isWindow(old)) sendEvent(old, event::Activate, 0, topLevel);
        if (s.active != topLevel) return;  // the old window's handler activated another one
        sendEvent(topLevel, event::Activate, 1, old);
        if (s.active != topLevel) return;
    }
    // The handlers may have destroyed the window, so the earlier pointer cannot be relied on.
    top = find(topLevel);
    if (top == nullptr || !top->enabled() || isWithin(s.focus, topLevel)) return;
    const WindowRecord* last = find(top->lastFocus);
    const bool lastUsable = last != nullptr && isWithin(last->handle, topLevel) && last->enabled() && showing(*last);
    // setFocus can call activate, but s.active already equals topLevel here, so the two do not
    // recurse further.
    setFocus(lastUsable ? last->handle : topLevel);
}

void passActivationOn(WindowHandle leaving) {
    State& s = state();
    if (s.active != leaving) {
        forgetFocusWithin(leaving);
        return;
    }
    auto usable = [&](WindowHandle h) {
        const WindowRecord* w = find(h);
        return w != nullptr && h != leaving && !w->destroying && w->visible() && w->enabled() &&
               (w->extendedStyle & exstyle::NoActivate) == 0;
    };
    WindowHandle next = 0;
    const WindowRecord* leavingRecord = find(leaving);
    if (leavingRecord != nullptr && usable(leavingRecord->owner)) {
        next = leavingRecord->owner;
    } else {
        // With no usable owner, the search runs from the front of the z-order towards the back.
        auto it = std::find_if(s.zOrder.rbegin(), s.zOrder.rend(), usable);
        if (it != s.zOrder.rend()) next = *it;
    }
    if (next != 0) {
        activate(next);
        return;
    }
    s.active = 0;
    markScreenChanged();
    forgetFocusWithin(leaving);
    // With a successor, activate tells the leaving window; without one it has to be told here.
    sendEvent(leaving, event::Activate, 0, 0);
}

void forgetFocusWithin(WindowHandle window) {
    State& s = state();
    if (s.focus == 0 || !isWithin(s.focus, window)) return;
    const WindowHandle old = s.focus;
    // Cleared first, so the handler already finds no focus.
    s.focus = 0;
    sendEvent(old, event::FocusLost, 0, 0);
}

}  // namespace detail

WindowHandle setFocus(WindowHandle window) {
    State& s = state();
    const WindowHandle old = s.focus;
    if (window == 0) {
        forgetFocusWithin(old);
        return old;
    }
    WindowRecord* w = find(window);
    WindowRecord* top = topLevelOf(window);
    if (w == nullptr || w->destroying || !w->enabled() || !top->enabled()) return 0;
    if (old == window) return old;
    // Stored before activate, which reads it to choose the window that gets the focus.
    top->lastFocus = window;
    if (s.active != top->handle) {
        activate(top->handle);  // moves the focus to lastFocus, this window
        return old;
    }
    s.focus = window;
    if (isWindow(old)) sendEvent(old, event::FocusLost, window, 0);
    // The FocusLost handler may have moved the focus elsewhere; then this window must not hear
    // that it gained it.
    if (s.focus == window) sendEvent(window, event::FocusGained, old, 0);
    return old;
}

WindowHandle focusedWindow() { return state().focus; }
WindowHandle activeWindow() { return state().active; }

// An unknown handle ends the current capture instead of leaving it in place.
void captureStylus(WindowHandle window) { state().capture = isWindow(window) ? window : 0; }
void releaseStylus() { state().capture = 0; }
WindowHandle stylusCapture() { return state().capture; }
bool hostShowing() { return !state().hostHidden; }

void announceToHost(const std::u16string& words) { currentBackend().announce(words); }

bool isKeyDown(std::uint32_t virtualKey) { return state().keysDown.contains(virtualKey); }

void claimControlKeys(std::span<const std::uint32_t> virtualKeys) { currentBackend().claimControlKeys(virtualKeys); }

}  // namespace platform
