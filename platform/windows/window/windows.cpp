// Window classes and windows: creation, destruction, the tree, z-order, geometry and text.
#include <algorithm>
#include <cstring>

#include "platform/windows/window/window_state.h"

namespace platform {
using namespace detail;

namespace {

std::u16string textOf(const char16_t* text) { return text == nullptr ? std::u16string() : std::u16string(text); }

// Returns a copy of the handles, so callers can raise or destroy these windows, which changes
// zOrder, while they loop.
std::vector<WindowHandle> ownedBy(WindowHandle owner) {
    std::vector<WindowHandle> owned;
    for (WindowHandle h : state().zOrder) {
        if (find(h)->owner == owner) owned.push_back(h);
    }
    return owned;
}

// A window that activation may move to: the menu bar, its popups and the input panel never take it.
bool takesActivation(const WindowRecord& window) {
    return window.visible() && window.enabled() && !window.destroying &&
           (window.extendedStyle & exstyle::NoActivate) == 0;
}

// Windows it owns, and the ones those own, in z-order; *topmostActivatable becomes the topmost
// of them that takes activation (an open dialog), and stays as it is when none does.
void bringOwnedForward(WindowHandle owner, WindowHandle* topmostActivatable) {
    for (WindowHandle h : ownedBy(owner)) {
        WindowRecord& owned = *find(h);
        // Raising them bottom first keeps their relative order: of dialogs B and C, with C above,
        // C ends on top again. The recursion comes after, so a window's own dialogs land above it.
        placeOnTop(owned);
        if (takesActivation(owned)) *topmostActivatable = h;
        bringOwnedForward(h, topmostActivatable);
    }
}

// Turns the default marker into real numbers. A child falls back to zeros; a top-level window
// fills the screen below the navigation bar. Default width runs from the given left edge, so x =
// 10 gives kScreenWidth - 10. Negative sizes become 0.
Rect placement(bool child, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    auto given = [](std::int32_t v, std::int32_t fallback) { return v == kDefaultPlacement ? fallback : v; };
    const std::int32_t left = given(x, 0);
    const std::int32_t top = given(y, child ? 0 : kNavigationBarHeight);
    const std::int32_t w = std::max(0, given(width, child ? 0 : kScreenWidth - left));
    const std::int32_t h = std::max(0, given(height, child ? 0 : kScreenHeight - top));
    return Rect{left, top, left + w, top + h};
}

void hideRecord(WindowRecord& window) {
    // Both values are read before the style bit is cleared; afterwards showing() would say false
    // and nothing beneath would be repainted.
    const bool wasShowing = showing(window);
    const Rect area = screenRectOf(window);
    window.style &= ~style::Visible;
    if (wasShowing) {
        invalidateUncovered(window.handle, area);
        markScreenChanged();
    }
    // A child can only hold focus, while a top-level window may also be the active one and has to
    // hand that on.
    if (window.isChild()) {
        forgetFocusWithin(window.handle);
    } else {
        passActivationOn(window.handle);
    }
}

}  // namespace

// Returns 0 for a missing, empty or already defined name, otherwise the number of classes
// including this one, so the first gets 1.
std::uint16_t defineWindowClass(const WindowClass& windowClass) {
    if (windowClass.className == nullptr || windowClass.className[0] == u'\0') return 0;
    auto& classes = state().classes;
    std::u16string name(windowClass.className);
    if (classes.contains(name)) return 0;
    auto record = std::make_unique<ClassRecord>();
    record->definition = windowClass;
    record->name = name;
    // Points the definition at the record's own copy of the name, so the caller's string need not
    // outlive this call.
    record->definition.className = record->name.c_str();
    classes.emplace(name, std::move(record));
    return static_cast<std::uint16_t>(classes.size());
}

WindowHandle createWindow(std::uint32_t extendedStyle, const char16_t* className, const char16_t* title,
                          std::uint32_t windowStyle, std::int32_t x, std::int32_t y, std::int32_t width,
                          std::int32_t height, WindowHandle parent, std::uint32_t menuOrId, Instance /*instance*/,
                          void* creationParameter) {
    State& s = state();
    if (className == nullptr) return 0;
    auto cls = s.classes.find(className);
    if (cls == s.classes.end()) return 0;
    const bool child = (windowStyle & style::Child) != 0;
    WindowRecord* parentRecord = parent != 0 ? find(parent) : nullptr;
    // A parent that is named must exist, and a child cannot do without one.
    if (parent != 0 && parentRecord == nullptr) return 0;
    if (child && parentRecord == nullptr) return 0;

    auto record = std::make_unique<WindowRecord>();
    WindowRecord& w = *record;
    w.handle = s.nextHandle;
    // Handles start at 2 and stay even, which leaves the lowest bit free for the flag bringToFront
    // reads from it.
    s.nextHandle += 2;
    w.windowClass = cls->second.get();
    w.title = textOf(title);
    w.style = windowStyle & ~style::Visible;  // shown once the creation event has run
    w.extendedStyle = extendedStyle;
    w.rect = placement(child, x, y, width, height);
    w.creationParameter = creationParameter;
    w.navigationOk = (extendedStyle & exstyle::CaptionOk) != 0;
    if (child) {
        w.parent = parent;
        w.controlId = static_cast<std::int32_t>(menuOrId);
        parentRecord->children.push_back(w.handle);
    } else if (parentRecord != nullptr) {
        // Ownership is between top-level windows: when the given parent is a button inside a
        // dialog, the dialog becomes the owner.
        w.owner = topLevelOf(parent)->handle;
    }
    resizeBackingStore(w, w.width(), w.height());
    const WindowHandle handle = w.handle;
    s.windows.emplace(handle, std::move(record));
    if (!child) {
        placeOnTop(*find(handle));
        // Set before the creation event runs. If creation is refused, destroyWindow clears it
        // again and the next top-level window can take the role.
        if (s.mainWindow == 0) s.mainWindow = handle;
    }

    // A result of -1 refuses the window. It is already registered by now, so it goes through the
    // full destruction, Destroy event included.
    if (sendEvent(handle, event::Create, 0, 0) == -1) {
        destroyWindow(handle);
        return 0;
    }
    // The procedure may have destroyed the window while handling the event; w must not be used
    // from here on, only the handle.
    if (!isWindow(handle)) return 0;
    if (!child) {
        if (handle == s.mainWindow) {
            announceTitle();
            // Done only after creation succeeded, so a refused window never gets its endpoint
            // watched for other copies' requests.
            publishInstanceEndpoint(cls->second->name);
        }
    }
    if ((windowStyle & style::Visible) != 0) showWindow(handle, kShow);
    return handle;
}

bool destroyWindow(WindowHandle window) {
    State& s = state();
    WindowRecord* w = find(window);
    if (w == nullptr || w->destroying) return false;
    // Set before any handler runs: a nested destroyWindow on this window returns false, so the
    // record survives until the erase below. It also keeps the window from being found, painted or
    // activated meanwhile.
    w->destroying = true;
    // Owned windows go before this one's Destroy event, children after it, so the handler can
    // still read its controls.
    for (WindowHandle owned : ownedBy(window)) destroyWindow(owned);
    hideRecord(*find(window));
    sendEvent(window, event::Destroy, 0, 0);
    // A copy, because each child removes itself from this list as it is destroyed.
    const std::vector<WindowHandle> children = find(window)->children;
    for (WindowHandle c : children) destroyWindow(c);

    w = find(window);
    removeTimersOf(window);
    if (s.capture == window) s.capture = 0;
    if (s.pressedOk == window) s.pressedOk = 0;
    if (s.mainWindow == window) {
        s.mainWindow = 0;
        closeInstanceEndpoint();  // nothing left for another copy to find
    }
    // Other windows may remember this one as the focus to restore; a stale handle must not stay
    // behind.
    for (auto& [h, other] : s.windows) {
        if (other->lastFocus == window) other->lastFocus = 0;
    }
    if (WindowRecord* p = find(w->parent)) std::erase(p->children, window);
    std::erase(s.zOrder, window);
    // Frees the record, so w is dangling after this line and everything that reads it has to come
    // before.
    s.windows.erase(window);
    markScreenChanged();
    return true;
}

bool isWindow(WindowHandle window) { return find(window) != nullptr; }

// This process's own windows are searched first, and a null name matches anything. Windows being
// destroyed are skipped.
WindowHandle findWindow(const char16_t* className, const char16_t* title) {
    for (WindowHandle h : state().zOrder) {
        const WindowRecord* w = find(h);
        if (w->destroying) continue;
        if (className != nullptr && w->windowClass->name != className) continue;
        if (title != nullptr && w->title != title) continue;
        return h;
    }
    // Another copy is asked only with both names given. The search has a side effect: if no other
    // copy holds the lock, this process claims it and keeps it for its main window.
    if (className == nullptr || title == nullptr) return 0;
    return findRemoteWindow(className, title);
}

bool bringToFront(WindowHandle windowAndFlag) {
    // The lowest bit asks for owned windows to come along: 7 means window 6 with its dialogs. It
    // must be stripped before the proxy test, which compares the whole handle.
    const bool withOwned = (windowAndFlag & 1u) != 0;
    const WindowHandle window = windowAndFlag & ~1u;
    if (isRemoteProxy(window)) return bringRemoteToFront(window, withOwned);
    WindowRecord* top = topLevelOf(window);
    if (top == nullptr) return false;
    placeOnTop(*top);
    // The window itself is activated unless an open dialog above it replaces it here.
    WindowHandle toActivate = top->handle;
    if (withOwned) bringOwnedForward(top->handle, &toActivate);
    markScreenChanged();
    // A hidden window is moved in the z-order but not activated.
    if (find(toActivate)->visible()) activate(toActivate);
    return true;
}

bool getWindowRect(WindowHandle window, Rect* screenRect) {
    const WindowRecord* w = find(window);
    if (w == nullptr || screenRect == nullptr) return false;
    *screenRect = screenRectOf(*w);
    return true;
}

bool getClientRect(WindowHandle window, Rect* clientRect) {
    const WindowRecord* w = find(window);
    if (w == nullptr || clientRect == nullptr) return false;
    *clientRect = Rect{0, 0, w->width(), w->height()};
    return true;
}

bool moveWindow(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                bool repaint) {
    WindowRecord* w = find(window);
    if (w == nullptr) return false;
    width = std::max(0, width);
    height = std::max(0, height);
    // Old position and visibility are captured before the rectangle changes; they tell what the
    // move uncovers and which events to send.
    const Rect oldScreen = screenRectOf(*w);
    const bool wasShowing = showing(*w);
    const Rect old = w->rect;
    w->rect = Rect{x, y, x + width, y + height};
    const bool moved = old.left != x || old.top != y;
    const bool widthChanged = old.width() != width;
    const bool heightChanged = old.height() != height;
    if (widthChanged || heightChanged) {
        resizeBackingStore(*w, width, height);
        const std::uint32_t classStyle = w->windowClass->definition.style;
        const bool redrawAll = ((classStyle & classstyle::RedrawOnWidthChange) != 0 && widthChanged) ||
                               ((classStyle & classstyle::RedrawOnHeightChange) != 0 && heightChanged);
        if (redrawAll) {
            invalidate(window, nullptr);
        } else {
            // Only the newly gained strips need painting: from 100x50 to 120x50 that is left 100
            // to right 120. If both sides grow, the single invalid box covering both strips spans
            // the whole client area.
            if (width > old.width()) w->invalid = unite(w->invalid, Rect{old.width(), 0, width, height});
            if (height > old.height()) w->invalid = unite(w->invalid, Rect{0, old.height(), width, height});
        }
    }
    if (wasShowing && repaint && (moved || widthChanged || heightChanged)) invalidateUncovered(window, oldScreen);
    markScreenChanged();
    // Sent last, when all state is up to date. If the Move handler destroys the window, sendEvent
    // finds no record and the Size event goes nowhere.
    if (moved) sendEvent(window, event::Move, 0, packPoint(x, y));
    if (widthChanged || heightChanged) sendEvent(window, event::Size, 0, packPoint(width, height));
    return true;
}

// Returns whether the window was visible before, not whether the call succeeded.
bool showWindow(WindowHandle window, std::int32_t mode) {
    WindowRecord* w = find(window);
    if (w == nullptr) return false;
    const bool wasVisible = w->visible();
    if (mode == kShowHide) {
        if (wasVisible) hideRecord(*w);
        return wasVisible;
    }
    if (!wasVisible) {
        w->style |= style::Visible;
        markScreenChanged();
    }
    // Children, disabled windows and those marked NoActivate become visible without changing
    // z-order or activation. The already active window is left alone too.
    if (!w->isChild() && (w->extendedStyle & exstyle::NoActivate) == 0 && w->enabled() && state().active != window) {
        placeOnTop(*w);
        activate(window);
    }
    return wasVisible;
}

// Asks about the ancestors as well, so a visible child of a hidden window gives false.
bool isWindowVisible(WindowHandle window) {
    const WindowRecord* w = find(window);
    return w != nullptr && showing(*w);
}

bool setWindowText(WindowHandle window, const char16_t* text) {
    WindowRecord* w = find(window);
    if (w == nullptr) return false;
    w->title = textOf(text);
    if (!w->isChild()) markScreenChanged();
    if (window == state().mainWindow) announceTitle();
    return true;
}

std::int32_t getWindowText(WindowHandle window, char16_t* buffer, std::int32_t capacity) {
    const WindowRecord* w = find(window);
    if (w == nullptr || buffer == nullptr || capacity <= 0) return 0;
    // Capacity includes the terminator: with room for 4, "Hello" is cut to "Hel" and 3 is
    // returned.
    const auto count = static_cast<std::int32_t>(std::min<std::size_t>(w->title.size(), capacity - 1));
    std::copy_n(w->title.begin(), count, buffer);
    buffer[count] = u'\0';
    return count;
}

std::int32_t getWindowTextLength(WindowHandle window) {
    const WindowRecord* w = find(window);
    return w == nullptr ? 0 : static_cast<std::int32_t>(w->title.size());
}

WindowHandle parentOf(WindowHandle window) {
    const WindowRecord* w = find(window);
    return w == nullptr ? 0 : w->parent;
}
WindowHandle ownerOf(WindowHandle window) {
    const WindowRecord* w = find(window);
    return w == nullptr ? 0 : w->owner;
}
std::uint32_t styleOf(WindowHandle window) {
    const WindowRecord* w = find(window);
    return w == nullptr ? 0 : w->style;
}
std::uint32_t extendedStyleOf(WindowHandle window) {
    const WindowRecord* w = find(window);
    return w == nullptr ? 0 : w->extendedStyle;
}
std::int32_t controlIdOf(WindowHandle window) {
    const WindowRecord* w = find(window);
    return w == nullptr ? 0 : w->controlId;
}
// The name belongs to the class record, not the window, so the pointer does not die with the
// window.
const char16_t* classNameOf(WindowHandle window) {
    const WindowRecord* w = find(window);
    return w == nullptr ? nullptr : w->windowClass->name.c_str();
}
void* creationParameterOf(WindowHandle window) {
    const WindowRecord* w = find(window);
    return w == nullptr ? nullptr : w->creationParameter;
}

WindowHandle firstChild(WindowHandle window) {
    const WindowRecord* w = find(window);
    return w == nullptr || w->children.empty() ? 0 : w->children.front();
}

// Follows creation order. Top-level windows have no parent to list them, so they give 0, as does
// the last child.
WindowHandle nextSibling(WindowHandle window) {
    const WindowRecord* w = find(window);
    const WindowRecord* p = w == nullptr ? nullptr : find(w->parent);
    if (p == nullptr) return 0;
    auto it = std::find(p->children.begin(), p->children.end(), window);
    return it == p->children.end() || it + 1 == p->children.end() ? 0 : *(it + 1);
}

void setWindowData(WindowHandle window, std::intptr_t value) {
    if (WindowRecord* w = find(window)) w->data = value;
}
std::intptr_t windowData(WindowHandle window) {
    const WindowRecord* w = find(window);
    return w == nullptr ? 0 : w->data;
}

// Returns whether the window was disabled before, so false also stands for an unknown handle.
bool enableWindow(WindowHandle window, bool enable) {
    WindowRecord* w = find(window);
    if (w == nullptr) return false;
    const bool wasDisabled = !w->enabled();
    if (enable) {
        w->style &= ~style::Disabled;
    } else {
        w->style |= style::Disabled;
        forgetFocusWithin(window);
        // A disabled window must not keep receiving the stylus: disabling a dialog also releases a
        // capture held by one of its buttons.
        if (state().capture != 0 && (state().capture == window || topLevelOf(state().capture) == w)) {
            state().capture = 0;
        }
    }
    // True exactly when the state changed: disabled and now enabled (true, true), or enabled and
    // now disabled (false, false).
    if (wasDisabled == enable) markScreenChanged();
    return wasDisabled;
}

// Looks at the window's own flag only; a disabled parent does not count, unlike hidden ancestors
// in isWindowVisible.
bool isWindowEnabled(WindowHandle window) {
    const WindowRecord* w = find(window);
    return w != nullptr && w->enabled();
}

}  // namespace platform
