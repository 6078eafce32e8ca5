// Program start and the message loop.
#include "shell/app.h"

#include "platform/windows/platform.h"
#include "resources/ids.h"
#include "shell/context.h"
#include "shell/main_window.h"

namespace shell {
namespace {

// Texts are loaded into buffers of 100 characters: at most 99 and the terminator.
constexpr std::int32_t kNameCapacity = 100;

}  // namespace

platform::Instance instanceHandle() { return shellContext().instance; }
platform::WindowHandle menuBarHandle() { return shellContext().menuBar; }
void setMenuBarHandle(platform::WindowHandle menuBar) { shellContext().menuBar = menuBar; }

// Must run before the window is created, because createWindow looks the class up by this same
// name.
std::uint16_t defineMainWindowClass(platform::Instance instance, const char16_t* className) {
    platform::WindowClass windowClass;
    windowClass.style = platform::classstyle::RedrawOnWidthChange | platform::classstyle::RedrawOnHeightChange;
    windowClass.procedure = mainWindowProc;
    windowClass.instance = instance;
    windowClass.background = platform::stockWhiteBrush();
    windowClass.className = className;
    return platform::defineWindowClass(windowClass);
}

// False means that the program should end, either because another copy is already running or
// because the window could not be created; programMain returns 0 for both.
bool startInstance(platform::Instance instance, std::int32_t showMode) {
    // Set before createWindow, whose creation event builds the menu bar and needs the instance for
    // it. The cleared handle lets the check further down tell whether a bar was made.
    shellContext().instance = instance;
    shellContext().menuBar = 0;

    char16_t className[kNameCapacity];
    char16_t title[kNameCapacity];
    platform::loadString(instance, IDS_WINDOW_CLASS, className, kNameCapacity);
    platform::loadString(instance, IDS_APP_TITLE, title, kNameCapacity);

    // Only one copy runs: a second start brings the first, with its open dialog, to the front.
    if (const platform::WindowHandle running = platform::findWindow(className, title); running != 0) {
        // The low bit set in the handle asks for the windows it owns to come forward too, which is
        // how an open dialog is reached.
        platform::bringToFront(running | 1u);
        return false;
    }

    defineMainWindowClass(instance, className);
    const platform::WindowHandle window = platform::createWindow(
        0, className, title, platform::style::Visible, platform::kDefaultPlacement, platform::kDefaultPlacement,
        platform::kDefaultPlacement, platform::kDefaultPlacement, 0, 0, instance, nullptr);
    if (window == 0) return false;

    // The creation event has built the menu bar, or found that it cannot be built.
    if (menuBarHandle() != 0) {
        // The top-left corner and the width stay; only the bottom edge moves up, by the height of
        // the menu bar.
        platform::Rect rect;
        platform::getWindowRect(window, &rect);
        platform::moveWindow(window, rect.left, rect.top, rect.width(), rect.height() - platform::MENU_BAR_HEIGHT,
                             false);
    }
    platform::showWindow(window, showMode);
    platform::updateWindow(window);
    return true;
}

std::int32_t programMain(platform::Instance instance, platform::Instance /*previous*/, const char16_t* /*commandLine*/,
                         std::int32_t showMode) {
    if (!startInstance(instance, showMode)) return 0;

    const platform::AcceleratorTable* accelerators = platform::loadAccelerators(instance, IDR_ACCEL);
    platform::Message message;
    while (platform::getMessage(&message)) {
        // A keystroke taken as an accelerator has already become a command, so it must not be
        // translated and dispatched as a key as well.
        if (platform::translateAccelerator(message.window, accelerators, &message) != 0) continue;
        platform::translateMessage(&message);
        platform::dispatchMessage(&message);
    }
    // The loop ends on the quit message, whose first parameter carries the exit code.
    return static_cast<std::int32_t>(message.first);
}

// Returns the new bar's handle, or 0 when it cannot be built. It does not store the handle;
// setMenuBarHandle does that, and startInstance reads it to decide whether to shorten the window.
platform::WindowHandle createMenuBar(platform::WindowHandle mainWindow) {
    platform::MenuBarRequest request{};
    request.size = sizeof(request);
    request.owner = mainWindow;
    request.flags = 0;
    request.menuBarId = IDM_MENU;
    request.instance = instanceHandle();
    request.imageId = 0;
    request.imageCount = 0;
    if (!platform::createMenuBar(&request)) return 0;
    return request.menuBar;
}

}  // namespace shell
