// The main window's events and its command table.
#include "shell/main_window.h"

#include "core/history.h"
#include "platform/windows/platform.h"
#include "render/renderer.h"
#include "resources/ids.h"
#include "shell/announcer.h"
#include "shell/app.h"
#include "shell/bar_buttons.h"
#include "shell/context.h"
#include "shell/dialogs.h"
#include "shell/game_commands.h"
#include "shell/keeping.h"
#include "shell/keyboard_play.h"
#include "shell/moves.h"
#include "shell/number_text.h"
#include "shell/play_clock.h"
#include "shell/statistics_dialog.h"
#include "shell/stylus_press.h"

namespace shell {
namespace {

// One tick of the render timer: the clock read, the frame drawn (which finds a win) and told in
// words, then the navigation bar's time and moves, and what is due to be kept.
void drawFrame(platform::WindowHandle window) {
    readClock(window);
    const auto side = continuableSide();
    frameView().titleLine =
        side ? u"Tap to continue your " + decimalText(*side) + u" \u00D7 " + decimalText(*side) + u" game"
             : std::u16string();
    render::renderFrame(window, frameView());
    announceChanges();
    if (menuBarHandle() != 0) updateBarButtons(menuBarHandle());
    platform::setNavigationStatus(window, playStatus());
    keepOnTick();
}

std::int32_t onCommand(platform::WindowHandle window, std::uint32_t first, std::uint32_t second) {
    if (onBarButton(platform::lowWord(first))) return 0;
    switch (platform::lowWord(first)) {
        case IDM_CTRL_Q:  // deactivate, then exactly what Exit does
            platform::sendEvent(window, platform::event::Activate, 0, window);
            [[fallthrough]];
        case IDM_MAIN_EXIT: platform::sendEvent(window, platform::event::Close, 0, 0); return 0;
        case IDM_HELP_ABOUT: runDialog(window, IDD_ABOUTBOX, aboutDialogProc); return 0;
        case IDM_MAIN_NEWGAME: runDialog(window, IDD_NEWGAME, newGameDialogProc); return 0;
        case IDM_HELP_HOWTOPLAY: runDialog(window, IDD_HOWTOPLAY, howToPlayDialogProc); return 0;
        case IDM_HELP_OPTIONS: runDialog(window, IDD_GAMEOPTIONS, gameOptionsDialogProc); return 0;
        case IDM_BAR_STATISTICS: showStatistics(window); return 0;
        case IDM_HELP_KEYS: runDialog(window, IDD_KEYS, keysDialogProc); return 0;
        case IDM_MAIN_HINT: giveHint(window); return 0;
        case IDM_MAIN_SOLVE: solvePuzzle(window); return 0;
        default: return platform::defaultEventProc(window, platform::event::Command, first, second);
    }
}

}  // namespace

std::int32_t mainWindowProc(platform::WindowHandle window, std::uint32_t event, std::uint32_t first,
                            std::uint32_t second) {
    switch (event) {
        case platform::event::Create:
            setMenuBarHandle(createMenuBar(window));
            if (menuBarHandle() != 0) addBarButtons(menuBarHandle());
            render::loadGraphics(instanceHandle());
            claimGameKeys();
            loadKept();
            platform::startTimer(window, RENDER_TIMER, kRenderPeriodMs);
            return 0;
        case platform::event::Destroy:
            keepNow();
            if (menuBarHandle() != 0) platform::destroyWindow(menuBarHandle());
            setMenuBarHandle(0);
            render::releaseGraphics();
            platform::stopTimer(window, RENDER_TIMER);
            platform::postQuit(0);
            return 0;
        case platform::event::FocusGained:
            render::redrawEverything();  // a dialog or another program may have been over the window
            restartClock();
            platform::startTimer(window, RENDER_TIMER, kRenderPeriodMs);
            return 0;
        case platform::event::Paint:
        case platform::event::Size:
            // Pixels of the window were uncovered, painted with its background, or resized.
            render::redrawEverything();
            return platform::defaultEventProc(window, event, first, second);
        case platform::event::FocusLost:
            platform::stopTimer(window, RENDER_TIMER);
            dropPress(window);
            keepNow();  // a dialog may stay open for long
            return 0;
        case platform::event::HostVisibility:
            if (first == 0)
                keepNow();  // a hidden page or window may be ended without a word
            else
                restartClock();
            return 0;
        case platform::event::SettingChange:
            platform::handleSettingChange(window, first, second, &shellContext().activation);
            return 0;
        case platform::event::Command: return onCommand(window, first, second);
        case platform::event::Timer:
            if (first == RENDER_TIMER) drawFrame(window);
            if (first == kLongPressTimer) holdPress(window);
            onGameTimer(window, first);
            return 0;
        case platform::event::StylusDown:
            if (platform::isKeyDown(platform::key::Shift))
                tapAt(second, core::kAnticlockwise);
            else
                pressAt(window, second);
            return 0;
        case platform::event::StylusUp: liftPress(window); return 0;
        case platform::event::AlternateDown: tapAt(second, core::kAnticlockwise); return 0;
        case platform::event::KeyDown:
        case platform::event::KeyUp:
            if (menuBarHandle() != 0 && platform::menuBarKey(menuBarHandle(), event, first)) return 0;
            if (event == platform::event::KeyDown && onGameKey(window, first)) return 0;
            return platform::defaultEventProc(window, event, first, second);
        default: return platform::defaultEventProc(window, event, first, second);
    }
}

}  // namespace shell
