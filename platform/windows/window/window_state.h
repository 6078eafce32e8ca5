// The window system's records, kept in its context (windows_context.h): classes, windows, z-order, focus, queues, timers.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/drawing/graphics.h"
#include "platform/host/backend.h"
#include "platform/windows/window.h"

namespace platform::detail {

struct ClassRecord {
    WindowClass definition;
    std::u16string name;
};

struct WindowRecord {
    WindowHandle handle = 0;
    const ClassRecord* windowClass = nullptr;
    std::u16string title;
    std::uint32_t style = 0;
    std::uint32_t extendedStyle = 0;
    Rect rect;  // screen coordinates for top-level windows, parent client coordinates for children
    WindowHandle parent = 0;
    WindowHandle owner = 0;
    std::int32_t controlId = 0;
    std::intptr_t data = 0;
    void* creationParameter = nullptr;
    std::vector<WindowHandle> children;  // creation order; later ones are drawn above
    std::vector<Color> pixels;           // the client area's backing store
    std::int32_t storeWidth = 0;         // size of the backing store
    std::int32_t storeHeight = 0;
    Rect invalid;                // bounding box of the area waiting for paint
    WindowHandle lastFocus = 0;  // top-level windows: focus to restore on activation
    bool navigationOk = false;
    std::u16string navigationStatus;
    bool destroying = false;

    bool isChild() const { return (style & style::Child) != 0; }
    bool visible() const { return (style & style::Visible) != 0; }
    bool enabled() const { return (style & style::Disabled) == 0; }
    std::int32_t width() const { return rect.width(); }
    std::int32_t height() const { return rect.height(); }
};

struct TimerRecord {
    std::uint32_t periodMs = 0;
    std::uint64_t dueMs = 0;
};

struct State {
    std::map<std::u16string, std::unique_ptr<ClassRecord>> classes;
    std::unordered_map<WindowHandle, std::unique_ptr<WindowRecord>> windows;
    std::vector<WindowHandle> zOrder;  // top-level windows, bottom first
    WindowHandle nextHandle = 2;
    WindowHandle mainWindow = 0;  // the first top-level window; a host close request closes it
    WindowHandle focus = 0;
    WindowHandle active = 0;
    WindowHandle capture = 0;
    WindowHandle pressedOk = 0;  // the window whose navigation "ok" the stylus went down on
    bool hostHidden = false;     // the host's window or page is hidden
    std::deque<Message> posted;
    std::map<std::pair<WindowHandle, std::uint32_t>, TimerRecord> timers;
    std::set<std::uint32_t> keysDown;
    std::vector<Color> screen = std::vector<Color>(kScreenWidth * kScreenHeight, 0);
    bool screenChanged = true;  // the composed screen is out of date, within staleArea
    Rect staleArea{0, 0, kScreenWidth, kScreenHeight};
    Rect unshown{0, 0, kScreenWidth, kScreenHeight};  // composed but not yet presented
    std::uint64_t lastPresentMs = 0;
    // The navigation bar as last drawn, and what it showed: redrawn only when that changes.
    std::vector<Color> bar;
    std::u16string barTitle;
    std::u16string barStatus;
    bool barOk = false;
    bool barActive = false;
};

State& state();
WindowRecord* find(WindowHandle window);
WindowRecord* topLevelOf(WindowHandle window);
// The window's client area in screen coordinates.
Rect screenRectOf(const WindowRecord& window);
// Visible itself and every ancestor.
bool showing(const WindowRecord& window);

// Z-order: puts a top-level window at the top of its band (topmost windows stay above).
void placeOnTop(WindowRecord& window);
bool isWithin(WindowHandle window, WindowHandle ancestor);

// Focus and activation.
void activate(WindowHandle topLevel);
// Moves activation and focus away from a top-level window about to vanish (hidden, destroyed).
void passActivationOn(WindowHandle leaving);
void forgetFocusWithin(WindowHandle window);

// Pixels and composition.
void resizeBackingStore(WindowRecord& window, std::int32_t width, std::int32_t height);
// Invalidates screenArea in every showing window below `vanished` (hidden, moved or destroyed),
// so what it uncovers shows its class background until painted.
void invalidateUncovered(WindowHandle vanished, Rect screenArea);
void markScreenChanged();
// Brings the composed screen up to date with the windows and the navigation bar.
void compose();
// Composes when needed and hands the screen to the backend with the area that changed since,
// unless nothing did.
void present();
bool navigationOkAt(std::int32_t x, std::int32_t y);
// Tells the backend the title the host shows for the program.
void announceTitle();

// Turns a backend input event into a message; false when it is consumed without one.
bool messageFromInput(const InputEvent& input, Message* message);

// Timers.
void removeTimersOf(WindowHandle window);
std::uint64_t nextTimerDeadline();
bool takeDueTimer(std::uint64_t nowMs, Message* message);

// The single-instance endpoint of this process.
void publishInstanceEndpoint(const std::u16string& className);
void serveInstanceRequests();
void closeInstanceEndpoint();
WindowHandle findRemoteWindow(const std::u16string& className, const std::u16string& title);
bool bringRemoteToFront(WindowHandle proxy, bool withOwned);
bool isRemoteProxy(WindowHandle window);

}  // namespace platform::detail
