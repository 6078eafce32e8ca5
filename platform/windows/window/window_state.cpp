// The window records, in the window system's context, and the geometry helpers shared by the window system's files.
#include "platform/windows/window/window_state.h"

#include <algorithm>

#include "platform/windows/windows_context.h"

namespace platform::detail {

State& state() { return windowsContext().windows; }

WindowRecord* find(WindowHandle window) {
    // 0 means no window, which is how walks up the parent chain end.
    if (window == 0) return nullptr;
    auto& windows = state().windows;
    auto it = windows.find(window);
    return it == windows.end() ? nullptr : it->second.get();
}

WindowRecord* topLevelOf(WindowHandle window) {
    // Climbs while the window is a child; null for an unknown handle.
    WindowRecord* w = find(window);
    while (w != nullptr && w->isChild()) w = find(w->parent);
    return w;
}

Rect screenRectOf(const WindowRecord& window) {
    Rect r = window.rect;
    // Each ancestor's origin is added: a child at left 10 in a top-level window at left 30 starts
    // at 40 on screen. The size is unchanged.
    for (const WindowRecord* p = find(window.parent); p != nullptr; p = find(p->parent)) {
        r.left += p->rect.left;
        r.right += p->rect.left;
        r.top += p->rect.top;
        r.bottom += p->rect.top;
    }
    return r;
}

bool showing(const WindowRecord& window) {
    // One hidden ancestor is enough to hide the window, whatever its own style says.
    for (const WindowRecord* w = &window; w != nullptr; w = find(w->parent)) {
        if (!w->visible()) return false;
    }
    return true;
}

}  // namespace platform::detail
