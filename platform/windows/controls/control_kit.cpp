// Class declaration, text access and the drawing helpers shared by the platform's own windows.
#include "platform/windows/controls/control_kit.h"

#include <string_view>

#include "platform/windows/controls/dialog_internal.h"

namespace platform::controls {

void ensureClass(const char16_t* name, EventProc procedure) {
    WindowClass windowClass;
    windowClass.procedure = procedure;
    windowClass.background = stockWhiteBrush();
    windowClass.className = name;
    defineWindowClass(windowClass);
}

void ensureDialogClasses() {
    ensureClass(kDialogClass, dialogWindowProc);
    ensureClass(kStaticClass, staticControlProc);
    ensureClass(kButtonClass, pushButtonProc);
    ensureClass(kEntryClass, entryFieldProc);
}

bool isOfClass(WindowHandle window, const char16_t* className) {
    if (window == 0 || !isWindow(window)) return false;
    const char16_t* name = classNameOf(window);
    return name != nullptr && std::u16string_view(name) == className;
}

std::u16string windowText(WindowHandle window) {
    const std::int32_t length = getWindowTextLength(window);
    if (length <= 0) return {};
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    const std::int32_t copied = getWindowText(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

void redraw(WindowHandle window) {
    invalidate(window, nullptr);
    updateWindow(window);
}

Rect inset(Rect rect, std::int32_t by) { return {rect.left + by, rect.top + by, rect.right - by, rect.bottom - by}; }

void drawFrame(Surface* surface, Rect rect, std::int32_t thickness, Color color) {
    for (std::int32_t i = 0; i < thickness; ++i) {
        const Rect r = inset(rect, i);
        if (r.width() <= 0 || r.height() <= 0) return;
        fillSolid(surface, {r.left, r.top, r.right, r.top + 1}, color);
        fillSolid(surface, {r.left, r.bottom - 1, r.right, r.bottom}, color);
        fillSolid(surface, {r.left, r.top, r.left + 1, r.bottom}, color);
        fillSolid(surface, {r.right - 1, r.top, r.right, r.bottom}, color);
    }
}

void drawFocusFrame(Surface* surface, Rect rect) {
    for (std::int32_t x = rect.left; x < rect.right; x += 2) {
        fillSolid(surface, {x, rect.top, x + 1, rect.top + 1}, kBlack);
        fillSolid(surface, {x, rect.bottom - 1, x + 1, rect.bottom}, kBlack);
    }
    for (std::int32_t y = rect.top; y < rect.bottom; y += 2) {
        fillSolid(surface, {rect.left, y, rect.left + 1, y + 1}, kBlack);
        fillSolid(surface, {rect.right - 1, y, rect.right, y + 1}, kBlack);
    }
}

}  // namespace platform::controls
