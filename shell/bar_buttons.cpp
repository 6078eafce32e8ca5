// What each bar button does and when it can do it.
#include "shell/bar_buttons.h"

#include <array>

#include "core/board.h"
#include "core/history.h"
#include "platform/windows/shell.h"
#include "render/sphere_art.h"
#include "resources/ids.h"
#include "shell/context.h"
#include "shell/moves.h"

namespace shell {
namespace {

constexpr std::int32_t kButtonWidth = 24;
constexpr std::int32_t kFirstButtonLeft = 120;

// In bar order; each one's icon is the cell of IDB_BAR_ICONS at its place.
constexpr std::array<std::uint16_t, 5> kButtons = {IDM_BAR_UNDO, IDM_BAR_REDO, IDM_BAR_START_OVER, IDM_BAR_MARKS,
                                                   IDM_BAR_STATISTICS};

struct ButtonState {
    bool enabled = false;
    bool pressedIn = false;
};

bool gameShown() { return core::theGame().state != core::GameState::Idle; }

// From five colors on the marks always show, so the switch can change nothing.
bool marksSwitchable() { return gameShown() && core::theGame().board.palette.size() <= 4; }

ButtonState stateOf(std::uint16_t command) {
    const core::History& history = core::theHistory();
    switch (command) {
        case IDM_BAR_UNDO:
        case IDM_BAR_START_OVER: return {gameShown() && history.done > 0, false};
        case IDM_BAR_REDO: return {gameShown() && history.done < history.turns.size(), false};
        case IDM_BAR_MARKS:
            return {marksSwitchable(),
                    gameShown() && render::marksShown(core::theGame().board, frameView().marksRequested)};
        case IDM_BAR_STATISTICS: return {true, false};
        default: return {};
    }
}

}  // namespace

void addBarButtons(platform::WindowHandle menuBar) {
    std::array<platform::MenuBarIconButton, kButtons.size()> buttons{};
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        const auto place = static_cast<std::int32_t>(i);
        buttons[i] = {kButtons[i], kFirstButtonLeft + place * kButtonWidth, kButtonWidth, place};
    }
    platform::addMenuBarIconButtons(menuBar, shellContext().instance, IDB_BAR_ICONS, buttons.data(),
                                    static_cast<std::int32_t>(buttons.size()));
    updateBarButtons(menuBar);
}

void updateBarButtons(platform::WindowHandle menuBar) {
    for (const std::uint16_t command : kButtons) {
        const ButtonState state = stateOf(command);
        platform::setMenuBarButtonState(menuBar, command, state.enabled, state.pressedIn);
    }
}

bool onBarButton(std::uint32_t command) {
    const bool known =
        command == IDM_BAR_UNDO || command == IDM_BAR_REDO || command == IDM_BAR_START_OVER || command == IDM_BAR_MARKS;
    if (!known) return false;
    const auto id = static_cast<std::uint16_t>(command);
    if (!stateOf(id).enabled) return true;
    switch (id) {
        case IDM_BAR_UNDO: undoMove(); break;
        case IDM_BAR_REDO: redoMove(); break;
        case IDM_BAR_START_OVER: startOver(); break;
        default: frameView().marksRequested = !frameView().marksRequested; break;
    }
    if (shellContext().menuBar != 0) updateBarButtons(shellContext().menuBar);
    return true;
}

}  // namespace shell
