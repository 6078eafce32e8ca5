// Shared pieces of the platform's own windows: class names, colors and small drawing helpers.
#pragma once

#include <cstdint>
#include <string>

#include "platform/drawing/graphics.h"
#include "platform/drawing/types.h"
#include "platform/windows/window.h"

namespace platform::controls {

inline constexpr const char16_t* kDialogClass = u"platform.dialog";
inline constexpr const char16_t* kStaticClass = u"platform.static";
inline constexpr const char16_t* kButtonClass = u"platform.button";
inline constexpr const char16_t* kEntryClass = u"platform.entry";
inline constexpr const char16_t* kMenuBarClass = u"platform.menubar";
inline constexpr const char16_t* kMenuPopupClass = u"platform.menupopup";
inline constexpr const char16_t* kInputPanelClass = u"platform.inputpanel";

inline constexpr Color kBlack = rgb(0, 0, 0);
inline constexpr Color kWhite = rgb(255, 255, 255);
inline constexpr Color kHighlight = rgb(0x10, 0x52, 0xB5);  // the system's selection blue
inline constexpr Color kDisabledText = rgb(0x90, 0x90, 0x90);
inline constexpr Color kDivider = rgb(0xA0, 0xA0, 0xA0);
inline constexpr Color kPanelFace = rgb(0xE4, 0xE4, 0xE4);

// Declares a class of the platform's own once per window-system lifetime (a second
// declaration of the same name is refused and harmless).
void ensureClass(const char16_t* name, EventProc procedure);
// Declares the dialog and control classes.
void ensureDialogClasses();

bool isOfClass(WindowHandle window, const char16_t* className);
// The per-window record of one of our classes, or null for any other window.
template <typename T>
T* recordOf(WindowHandle window, const char16_t* className) {
    return isOfClass(window, className) ? reinterpret_cast<T*>(windowData(window)) : nullptr;
}

std::u16string windowText(WindowHandle window);
// Has the whole window painted again at once.
void redraw(WindowHandle window);

// Outline of `thickness` pixels drawn inside rect.
void drawFrame(Surface* surface, Rect rect, std::int32_t thickness, Color color);
// A one-pixel dotted outline inside rect, for the keyboard focus.
void drawFocusFrame(Surface* surface, Rect rect);
Rect inset(Rect rect, std::int32_t by);

// Runs draw(surface, clientRect) inside the window's paint bracket.
template <typename Draw>
void paintWindow(WindowHandle window, Draw draw) {
    Rect invalid;
    Surface* surface = beginPaint(window, &invalid);
    if (surface == nullptr) return;
    Rect client;
    getClientRect(window, &client);
    draw(surface, client);
    endPaint(window, surface);
}

}  // namespace platform::controls
