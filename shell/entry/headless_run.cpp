// Runs the program headless and knows where its menus and dialog controls are on the screen.
#include "shell/entry/headless_run.h"

#include "core/board.h"
#include "platform/windows/window.h"
#include "resources/embedded.h"
#include "shell/app.h"
#include "shell/context.h"

namespace headless_run {
namespace {

using platform::HeadlessBackend;
using platform::Point;

// One frame of the render timer, and a little more, after each input.
constexpr std::uint64_t kFrameMs = 60;

// The menu bar's buttons and the items of their drop-down menus, which open upward.
constexpr Point kMainButton{20, 307};
constexpr Point kHelpButton{70, 307};
// Each drop-down opens above its button, its left edge near the button's.
constexpr std::int32_t kMenuItemOffsetX = 20;

struct MenuPlace {
    Point button;
    std::int32_t itemY;
};

MenuPlace placeOf(MenuItem item) {
    switch (item) {
        case MenuItem::Exit: return {kMainButton, 215};
        case MenuItem::SolvePuzzle: return {kMainButton, 242};
        case MenuItem::Hint: return {kMainButton, 262};
        case MenuItem::NewGame: return {kMainButton, 282};
        case MenuItem::About: return {kHelpButton, 222};
        case MenuItem::HowToPlay: return {kHelpButton, 242};
        case MenuItem::GameOptions: return {kHelpButton, 262};
        case MenuItem::Keys: return {kHelpButton, 282};
    }
    return {kMainButton, 282};
}

}  // namespace

RunResult runProgram(const Script& script, platform::Storage* storage) {
    shell::resetEveryLayer();

    HeadlessBackend backend(script);
    backend.setStorage(storage);
    platform::installBackend(&backend);
    RunResult result;
    result.liveAtStart = platform::liveObjects();
    result.exitCode = shell::programMain(kelvaroResources(), 0, u"", platform::kShow);
    result.liveAtEnd = platform::liveObjects();
    result.framesPresented = backend.framesPresented();
    result.stepsNotTaken = backend.stepsLeft();
    return result;
}

void append(Script& script, const std::vector<Step>& steps) { script.insert(script.end(), steps.begin(), steps.end()); }

void wait(Script& script, std::uint64_t ms) { script.push_back(HeadlessBackend::advance(ms)); }

void tap(Script& script, Point screen) {
    append(script, HeadlessBackend::tap(screen.x, screen.y));
    wait(script, kFrameMs);
}

void typeText(Script& script, const std::u16string& text) {
    script.push_back(HeadlessBackend::type(text));
    wait(script, kFrameMs);
}

void press(Script& script, std::uint32_t virtualKey) {
    append(script, HeadlessBackend::press(virtualKey));
    wait(script, kFrameMs);
}

void pressWithControl(Script& script, std::uint32_t virtualKey) {
    pressHolding(script, {platform::key::Control}, virtualKey);
}

void pressHolding(Script& script, const std::vector<std::uint32_t>& held, std::uint32_t virtualKey) {
    for (const std::uint32_t key : held) script.push_back(HeadlessBackend::keyDown(key));
    append(script, HeadlessBackend::press(virtualKey));
    for (auto key = held.rbegin(); key != held.rend(); ++key) script.push_back(HeadlessBackend::keyUp(*key));
    wait(script, kFrameMs);
}

void alternateTap(Script& script, Point screen) {
    script.push_back(HeadlessBackend::alternateDown(screen.x, screen.y));
    wait(script, kFrameMs);
}

Point clientToScreen(std::int32_t x, std::int32_t y) { return {x, y + platform::kNavigationBarHeight}; }

Point tileCentre(std::int32_t n, std::int32_t column, std::int32_t row) {
    const core::GridOrigin origin = core::gridOriginFor(n);
    const core::TileCorner corner = core::tileCorner(origin, column, row);
    return clientToScreen(corner.x + origin.cell / 2, corner.y + origin.cell / 2);
}

void chooseMenuItem(Script& script, MenuItem item) {
    const MenuPlace place = placeOf(item);
    tap(script, place.button);
    tap(script, {place.button.x + kMenuItemOffsetX, place.itemY});
}

Point boxesField() { return {28, 57}; }
Point colorsField() { return {28, 85}; }
Point startGameButton() { return {61, 112}; }
Point cancelButton() { return {148, 112}; }
Point navigationOk() { return {222, 13}; }

void dismissMessageBox(Script& script) { press(script, platform::key::Return); }

void startNewGame(Script& script, const std::u16string& boxes, const std::u16string& colors) {
    chooseMenuItem(script, MenuItem::NewGame);
    const auto replace = [&](Point field, const std::u16string& text) {
        tap(script, field);
        press(script, platform::key::End);
        for (int i = 0; i < 4; ++i) press(script, platform::key::Back);
        typeText(script, text);
    };
    if (!boxes.empty()) replace(boxesField(), boxes);
    if (!colors.empty()) replace(colorsField(), colors);
    tap(script, startGameButton());
}

}  // namespace headless_run
