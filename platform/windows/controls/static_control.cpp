// Static controls: left-aligned wrapping text (with or without '&' prefixes) and icons.
#include "platform/drawing/text.h"
#include "platform/windows/controls/control_kit.h"
#include "platform/windows/controls/dialog_internal.h"
#include "platform/windows/dialogs.h"

namespace platform::controls {
namespace {

constexpr std::int32_t kIconSize = 32;

// The low eight bits are compared as a whole, and StaticNoPrefix (0x80) is one of them: a style of
// 0x83 counts as text, not as an icon.
bool isIcon(WindowHandle window) { return (styleOf(window) & 0xFFu) == control::StaticIcon; }

// The window data holds the icon's bitmap, which the control owns, or 0 while there is none.
Bitmap* iconOf(WindowHandle window) { return reinterpret_cast<Bitmap*>(windowData(window)); }

void drawIcon(Surface* surface, Bitmap* icon) {
    Surface* source = createCompatibleSurface(surface);
    if (source == nullptr) return;
    Bitmap* previous = selectBitmap(source, icon);
    blockCopy(surface, 0, 0, kIconSize, kIconSize, source, 0, 0, kCopySource);
    // The icon is taken out before the surface goes, since it stays in use for later paints.
    selectBitmap(source, previous);
    deleteSurface(source);
}

void paint(WindowHandle window) {
    paintWindow(window, [window](Surface* surface, Rect client) {
        // The white background comes first, so an icon control without a bitmap shows as a blank
        // area.
        fillSolid(surface, client, kWhite);
        if (isIcon(window)) {
            if (Bitmap* icon = iconOf(window)) drawIcon(surface, icon);
            return;
        }
        std::uint32_t flags = kTextLeft | kTextWrap;
        if ((styleOf(window) & control::StaticNoPrefix) != 0) flags |= kTextNoPrefix;
        const std::u16string text = windowText(window);
        drawText(surface, client, text.c_str(), isWindowEnabled(window) ? kBlack : kDisabledText, flags);
    });
}

}  // namespace

void attachStaticIcon(WindowHandle window, Instance instance, std::int32_t iconId) {
    if (!isOfClass(window, kStaticClass) || !isIcon(window)) return;
    // The control owns its bitmap, so a second call deletes the earlier one before its pointer is
    // overwritten.
    if (Bitmap* old = iconOf(window)) deleteObject(old);
    setWindowData(window, reinterpret_cast<std::intptr_t>(loadIcon(instance, iconId, kIconSize)));
    // An icon control takes the icon's size, whatever the template gave it.
    Rect rect;
    getWindowRect(window, &rect);
    // Window rectangles are in screen coordinates while a child is placed relative to its parent,
    // hence the subtraction: a control at (20, 112) in a parent at (12, 104) stays at (8, 8), and
    // only its size changes.
    Rect parentRect;
    getWindowRect(parentOf(window), &parentRect);
    moveWindow(window, rect.left - parentRect.left, rect.top - parentRect.top, kIconSize, kIconSize, true);
}

std::int32_t staticControlProc(WindowHandle window, std::uint32_t event, std::uint32_t first, std::uint32_t second) {
    switch (event) {
        case event::Paint: paint(window); return 0;
        case event::Destroy:
            if (isIcon(window) && iconOf(window) != nullptr) deleteObject(iconOf(window));
            // Clearing the pointer after the deletion keeps iconOf from returning a deleted
            // bitmap.
            setWindowData(window, 0);
            return 0;
        default: return defaultEventProc(window, event, first, second);
    }
}

}  // namespace platform::controls
