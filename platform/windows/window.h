// The window system of the emulated handheld: window classes and windows, events sent and
// posted, the message loop with accelerator and keyboard translation, timers, focus, the
// stylus and the keyboard, and the single-instance lookup across processes.
//
// Implements: top-level and child windows with a backing store each, composed onto the
// 240 x 320 screen in z-order below the navigation bar (the active window's title and, when
// asked, an "ok" control); default placement (0, 26)-(240, 320); synchronous, re-entrant
// send; repeating timers per window and id; focus events; a modal-aware message loop.
// Lacks: overlapping non-rectangular regions, mouse capture beyond one window, threads, IME.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/drawing/graphics.h"
#include "platform/drawing/resources.h"
#include "platform/drawing/types.h"
#include "platform/host/backend.h"

namespace platform {

// Event numbers.
namespace event {
inline constexpr std::uint32_t Create = 0x0001;
inline constexpr std::uint32_t Destroy = 0x0002;
inline constexpr std::uint32_t Move = 0x0003;
inline constexpr std::uint32_t Size = 0x0005;
// Activate: first parameter 0 inactive, 1 active; second parameter the other window.
inline constexpr std::uint32_t Activate = 0x0006;
inline constexpr std::uint32_t FocusGained = 0x0007;
inline constexpr std::uint32_t FocusLost = 0x0008;
inline constexpr std::uint32_t Paint = 0x000F;
inline constexpr std::uint32_t Close = 0x0010;
inline constexpr std::uint32_t Quit = 0x0012;
inline constexpr std::uint32_t SettingChange = 0x001A;
inline constexpr std::uint32_t KeyDown = 0x0100;
inline constexpr std::uint32_t KeyUp = 0x0101;
inline constexpr std::uint32_t Character = 0x0102;
inline constexpr std::uint32_t DialogStart = 0x0110;
// Command: first parameter id in the low word, notification (or 1 for an accelerator) in the
// high word; second parameter the control that sent it, or 0.
inline constexpr std::uint32_t Command = 0x0111;
inline constexpr std::uint32_t Timer = 0x0113;
// Stylus events carry the packed client point (packPoint) in their second parameter.
inline constexpr std::uint32_t StylusMove = 0x0200;
inline constexpr std::uint32_t StylusDown = 0x0201;
inline constexpr std::uint32_t StylusUp = 0x0202;
// The host's alternate button (a right click) pressed, delivered like a stylus-down; the
// default handling does nothing with it.
inline constexpr std::uint32_t AlternateDown = 0x0204;
// The host's window or page was hidden (first parameter 0: minimised, covered up, a tab in the
// background) or shown again (1); sent to the main window, whose default handling does nothing.
inline constexpr std::uint32_t HostVisibility = 0x0401;
}  // namespace event

// Window styles.
namespace style {
inline constexpr std::uint32_t Popup = 0x80000000u;
inline constexpr std::uint32_t Child = 0x40000000u;
inline constexpr std::uint32_t Visible = 0x10000000u;
inline constexpr std::uint32_t Disabled = 0x08000000u;
inline constexpr std::uint32_t Caption = 0x00C00000u;
inline constexpr std::uint32_t Border = 0x00800000u;
inline constexpr std::uint32_t SystemMenu = 0x00080000u;
inline constexpr std::uint32_t Group = 0x00020000u;
inline constexpr std::uint32_t TabStop = 0x00010000u;
}  // namespace style
// Extended styles.
namespace exstyle {
inline constexpr std::uint32_t TopMost = 0x00000008u;     // stays above ordinary windows
inline constexpr std::uint32_t NoActivate = 0x08000000u;  // a tap does not take the focus
inline constexpr std::uint32_t CaptionOk = 0x80000000u;   // an "ok" in the navigation bar
}  // namespace exstyle

// Window-class styles: the whole client area is redrawn when the height or the width changes.
namespace classstyle {
inline constexpr std::uint32_t RedrawOnHeightChange = 0x1u;
inline constexpr std::uint32_t RedrawOnWidthChange = 0x2u;
}  // namespace classstyle

// Show modes.
inline constexpr std::int32_t kShowHide = 0;
inline constexpr std::int32_t kShowNormal = 1;
inline constexpr std::int32_t kShow = 5;

// Position or size left to the window system.
inline constexpr std::int32_t kDefaultPlacement = static_cast<std::int32_t>(0x80000000u);

// An event procedure: window, event, first and second parameter; returns the result.
using EventProc = std::int32_t (*)(WindowHandle window, std::uint32_t event, std::uint32_t first, std::uint32_t second);

struct Brush;

struct WindowClass {
    std::uint32_t style = 0;  // classstyle::
    EventProc procedure = nullptr;
    Instance instance = 0;
    Brush* background = nullptr;  // filled into invalid areas by the default paint handling
    const char16_t* menuName = nullptr;
    const char16_t* className = nullptr;
};
// Declares a class; returns 0 when the name is taken or missing.
std::uint16_t defineWindowClass(const WindowClass& windowClass);

// Creates a window; its creation event runs inside the call (a result of -1 from it fails the
// creation). For a child, `menuOrId` is its control id; for a top-level window `parent` is its
// owner, which it stays above and which it leaves activated when it goes. A visible top-level
// window is activated (unless exstyle::NoActivate). The first top-level window is the main
// window: the backend shows its title, a host close request sends it the close event, and
// other copies of the program find it with findWindow. Returns 0 on failure.
WindowHandle createWindow(std::uint32_t extendedStyle, const char16_t* className, const char16_t* title,
                          std::uint32_t windowStyle, std::int32_t x, std::int32_t y, std::int32_t width,
                          std::int32_t height, WindowHandle parent, std::uint32_t menuOrId, Instance instance,
                          void* creationParameter);
// Destroys the windows it owns first, then hides the window (activation passes to its owner, or
// else to the topmost remaining window), runs its destruction event, then its children's.
bool destroyWindow(WindowHandle window);
bool isWindow(WindowHandle window);

// A top-level window whose class name and title both match, in this process or in another copy
// of the program run by the same user; 0 when there is none.
WindowHandle findWindow(const char16_t* className, const char16_t* title);
// Brings a top-level window to the front and activates it; with bit 0 of the handle set, the
// windows it owns (an open dialog) come to the front with it and the topmost of them is
// activated. Works for a window that findWindow found in another process.
bool bringToFront(WindowHandle windowAndFlag);

bool getWindowRect(WindowHandle window, Rect* screenRect);
bool getClientRect(WindowHandle window, Rect* clientRect);  // (0, 0, width, height)
// A class with style bit 1 (height) or 2 (width) has its whole client area invalidated when
// that dimension changes; otherwise only the newly exposed part. With `repaint`, the windows
// below get the area it leaves invalidated.
bool moveWindow(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                bool repaint);
// Hiding a window (and destroying it) invalidates the area it uncovers in the windows below.
bool showWindow(WindowHandle window, std::int32_t mode);
bool isWindowVisible(WindowHandle window);
// Sends the paint event at once if any part of the window is invalid.
bool updateWindow(WindowHandle window);
// Marks (part of) the client area invalid; a paint event follows when the queue is empty.
bool invalidate(WindowHandle window, const Rect* clientRect);
// The surface of a window's client area (clipped to it), or of the whole screen for window 0.
// Every one obtained is released again.
Surface* getSurface(WindowHandle window);
void releaseSurface(WindowHandle window, Surface* surface);
// For paint handling: the window's surface, with the invalid area in *invalid; validates it.
Surface* beginPaint(WindowHandle window, Rect* invalid);
void endPaint(WindowHandle window, Surface* surface);

bool setWindowText(WindowHandle window, const char16_t* text);
// Copies at most capacity - 1 characters and a terminator; returns the number copied.
std::int32_t getWindowText(WindowHandle window, char16_t* buffer, std::int32_t capacity);
std::int32_t getWindowTextLength(WindowHandle window);

WindowHandle parentOf(WindowHandle window);
WindowHandle ownerOf(WindowHandle window);
std::uint32_t styleOf(WindowHandle window);
std::uint32_t extendedStyleOf(WindowHandle window);
std::int32_t controlIdOf(WindowHandle window);
const char16_t* classNameOf(WindowHandle window);
// The creation parameter given to createWindow.
void* creationParameterOf(WindowHandle window);
// Children in creation order.
WindowHandle firstChild(WindowHandle window);
WindowHandle nextSibling(WindowHandle window);
// One pointer-sized value of the caller's per window, 0 until set.
void setWindowData(WindowHandle window, std::intptr_t value);
std::intptr_t windowData(WindowHandle window);

// A disabled window gets no stylus or keys, and disabling takes the focus from inside it; a tap
// on a disabled top-level window (one whose modal dialog is open) reaches nothing. Returns
// whether the window was disabled before.
bool enableWindow(WindowHandle window, bool enable);
bool isWindowEnabled(WindowHandle window);

// Focus: the window that takes keyboard input. Setting it sends focus-lost to the old window
// and focus-gained to the new one; the new window's top-level window becomes the active one.
WindowHandle setFocus(WindowHandle window);
WindowHandle focusedWindow();
WindowHandle activeWindow();
// A tap on a window first activates its top-level window and gives it the focus (unless it or an
// ancestor has exstyle::NoActivate), then delivers the stylus-down.
// Stylus capture: every stylus event goes to this window until released.
void captureStylus(WindowHandle window);
void releaseStylus();
// The window the stylus is captured by (an open menu, a pressed button), 0 for none.
WindowHandle stylusCapture();
// False while the host's window or page is hidden (see event::HostVisibility).
bool hostShowing();
// Hands the host words saying what just changed on the screen, for its screen reader.
void announceToHost(const std::u16string& words);
// Whether a key is held now (Shift, Control and the rest).
bool isKeyDown(std::uint32_t virtualKey);
// The letter keys that the program uses with Control held: a host with shortcuts of its own
// (a browser) leaves these to the program and keeps the rest.
void claimControlKeys(std::span<const std::uint32_t> virtualKeys);

// --- events --------------------------------------------------------------------------------
std::int32_t defaultEventProc(WindowHandle window, std::uint32_t event, std::uint32_t first, std::uint32_t second);
// Calls the window's procedure at once and returns its result.
std::int32_t sendEvent(WindowHandle window, std::uint32_t event, std::uint32_t first, std::uint32_t second);
bool postEvent(WindowHandle window, std::uint32_t event, std::uint32_t first, std::uint32_t second);
void postQuit(std::int32_t exitCode);

struct Message {
    WindowHandle window = 0;
    std::uint32_t event = 0;
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    std::uint32_t time = 0;  // milliseconds of the platform clock
};
// Waits for the next message (posted events, input, paints, timers, in that priority); false
// for the quit message, whose exit code is then in message->first. Before it waits it shows
// the screen when anything changed. A modal loop that gets the quit message ends and posts it
// again (postQuit with the same code) so the outer loop ends too; it also ends when its dialog
// has been destroyed (a host close request destroys the main window and the windows it owns).
bool getMessage(Message* message);
// Converts key-down messages that type a character into character events, queued next:
// letters (Shift for capitals), digits and space, and Backspace as character 8. Nothing with
// Control or Alt held. Tab, Return, Delete, Escape and the arrows stay key-down messages only.
// Where the host types text itself (the real window), only Backspace is converted.
bool translateMessage(const Message* message);
// Calls the procedure of the message's window; a dispatched paint message counts as answered.
std::int32_t dispatchMessage(const Message* message);

struct AcceleratorTable;
// Null when the resource is missing or malformed. Tables live to the end of the process.
AcceleratorTable* loadAccelerators(Instance instance, std::int32_t id);
// When the message is a key-down matching an entry, sends the entry's command to `window`
// (first parameter: command in the low word, 1 in the high word) and returns nonzero.
std::int32_t translateAccelerator(WindowHandle window, const AcceleratorTable* table, const Message* message);

// Repeating timer: a timer event with first parameter `id` every period. Starting an id that
// runs already restarts it; there is never more than one per window and id. A late timer fires
// once and keeps its period from then on. Returns 0 when the window does not exist.
std::uint32_t startTimer(WindowHandle window, std::uint32_t id, std::uint32_t periodMs);
bool stopTimer(WindowHandle window, std::uint32_t id);
std::int32_t timerCount(WindowHandle window);

// Milliseconds of the backend's clock (virtual in the headless backend).
std::uint64_t nowMs();

// --- for the shell and the controls ---------------------------------------------------------
// The current composition of the whole 240 x 320 screen.
PixelView screenPixels();
// Writes the current screen as a PNG file; false when it cannot be written.
bool saveScreenshot(const std::string& path);
// Shows or hides the navigation bar's "ok" control for a top-level window; a tap on it sends
// the window command 1.
void setNavigationOk(WindowHandle window, bool shown);
bool navigationOkShown(WindowHandle window);
// Text shown at the right end of the navigation bar, in the plain font, while the top-level
// window is active ("" for none); the title keeps the rest of the bar.
void setNavigationStatus(WindowHandle window, const std::u16string& text);

// Forgets everything the platform keeps for the run: every window, timer and queued message,
// the accelerator tables and the single-instance endpoint, which it closes; the live drawing
// objects (resetDrawing) and the installed backend (resetHost). For tests and tools that run
// the program more than once in a process; install a backend again before the next run.
void resetPlatform();

}  // namespace platform
