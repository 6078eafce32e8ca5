// Two runs of the program on one stream of actions, compared screen by screen.
#include "tests/fuzz/frame_differential.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/random_source.h"
#include "platform/windows/controls/control_kit.h"
#include "platform/windows/window.h"
#include "render/renderer.h"
#include "resources/ids.h"
#include "tests/fuzz/program_session.h"

namespace frame_differential {
namespace {

using platform::Color;

constexpr std::array<std::uint16_t, 5> kDialogs = {IDM_MAIN_NEWGAME, IDM_HELP_ABOUT, IDM_HELP_HOWTOPLAY,
                                                   IDM_HELP_OPTIONS, IDM_MAIN_NEWGAME};
constexpr std::array<std::uint32_t, 10> kPlayKeys = {
    platform::key::Left,   platform::key::Right, platform::key::Up,   platform::key::Down,
    platform::key::Return, platform::key::Space, platform::key::Back, 'M',
    platform::key::Escape, platform::key::Tab};
// With Control: undo, redo, restart, New Game.
constexpr std::array<std::uint32_t, 4> kControlKeys = {'Z', 'Y', 'R', 'N'};
// The Main and Help menus on the menu bar.
constexpr std::array<platform::Point, 2> kMenuBar = {{{20, 307}, {60, 307}}};
// Where the open Main menu shows Exit, with room to spare.
constexpr platform::Rect kMainMenuExit{0, 190, 130, 236};

std::uint64_t digest(const platform::PixelView& screen) {
    std::uint64_t h = 14695981039346656037ull;
    for (std::int32_t y = 0; y < screen.height; ++y)
        for (std::int32_t x = 0; x < screen.width; ++x) h = (h ^ screen.at(x, y)) * 1099511628211ull;
    return h;
}

std::vector<Color> copyOf(const platform::PixelView& screen) {
    std::vector<Color> pixels;
    for (std::int32_t y = 0; y < screen.height; ++y)
        for (std::int32_t x = 0; x < screen.width; ++x) pixels.push_back(screen.at(x, y));
    return pixels;
}

std::u16string digits(std::uint32_t n) {
    const std::string text = std::to_string(n);
    return std::u16string(text.begin(), text.end());
}

// The screen point of the middle of a tile of the board in play, from two choices.
platform::Point tilePoint(const core::Board& board, std::uint32_t column, std::uint32_t row) {
    const std::int32_t n = std::max(board.gridSide, 1);
    const core::TileCorner corner =
        core::tileCorner(board.origin, static_cast<std::int32_t>(column) % n, static_cast<std::int32_t>(row) % n);
    return {corner.x + board.origin.cell / 2, corner.y + board.origin.cell / 2 + platform::kNavigationBarHeight};
}

// One run: every screen's digest in order, and the pixels of screen `keep` (when reached).
struct Run {
    std::vector<std::uint64_t> digests;
    std::vector<Color> kept;
};

// Queues one action chosen from `c` on the program's current state.
void queueAction(session::ProgramSession& s, Choices& c, bool& shortWindow, const std::function<void()>& tick) {
    const core::Board& board = core::theGame().board;
    // A tap anywhere but where an open menu shows Exit, which would end the run.
    const platform::WindowHandle menu = platform::findWindow(platform::controls::kMenuPopupClass, nullptr);
    const bool menuOpen = menu != 0 && platform::isWindowVisible(menu);
    auto tap = [&s, menuOpen](platform::Point p, std::uint32_t how) {
        if (menuOpen && kMainMenuExit.contains(p.x, p.y)) return;
        switch (how) {
            case 0: s.tap(p.x, p.y); break;
            case 1: s.shiftTap(p.x, p.y); break;
            default: s.alternateTap(p.x, p.y); break;
        }
    };
    switch (c.below(16)) {
        case 0:
        case 1:
        case 2: {  // turn a tile by a tap, either way
            const std::uint32_t column = c.below(14), row = c.below(14);
            tap(tilePoint(board, column, row), c.below(3));
            break;
        }
        case 3: {  // anywhere: an open menu's items, a dialog's controls
            const std::int32_t x = static_cast<std::int32_t>(c.below(platform::kScreenWidth));
            tap({x, static_cast<std::int32_t>(c.below(platform::kScreenHeight))}, 0);
            break;
        }
        case 4:
        case 5: {  // the cursor, turns at it, marks on and off; an open menu's selection
            const std::uint32_t key = kPlayKeys[c.below(kPlayKeys.size())];
            const bool shift = c.below(4) == 0;
            // Enter in an open menu chooses its selected item, which may be Exit.
            if (!(menuOpen && key == platform::key::Return)) s.key(key, shift, false);
            break;
        }
        case 6:  // undo, redo, restart, New Game
            s.key(kControlKeys[c.below(kControlKeys.size())], false, true);
            break;
        case 7: s.menuCommand(c.below(2) == 0 ? IDM_MAIN_HINT : IDM_MAIN_SOLVE); break;
        case 8: {  // New Game at any size, or another dialog, and closed
            const std::uint16_t dialog = kDialogs[c.below(kDialogs.size())];
            s.menuCommand(dialog);
            if (dialog == IDM_MAIN_NEWGAME) {
                s.enterText(IDC_BOXES, digits(2 + c.below(13)));
                s.enterText(IDC_COLORS, digits(2 + c.below(7)));
            }
            tick();
            s.dialogButton(c.below(6) == 0 ? IDCANCEL : IDOK);
            break;
        }
        case 9: {  // a menu opened over the grid; the next actions choose from it or close it
            tap(kMenuBar[c.below(kMenuBar.size())], 0);
            break;
        }
        case 10:  // the main window resized, as the input panel does
            s.between([&shortWindow, &s] {
                platform::Rect r;
                if (!platform::getWindowRect(s.mainWindow(), &r)) return;
                const std::int32_t by = shortWindow ? 80 : -80;
                platform::moveWindow(s.mainWindow(), r.left, r.top, r.width(), r.height() + by, true);
                shortWindow = !shortWindow;
            });
            break;
        case 11:
            if (c.below(2) == 0)
                s.loseFocus();
            else
                s.regainFocus();
            break;
        default: {  // a few ticks
            const std::uint32_t ticks = 1 + c.below(4);
            for (std::uint32_t i = 0; i < ticks; ++i) tick();
            break;
        }
    }
}

Run runOnce(const std::function<Choices()>& makeChoices, bool wholeFrames, std::int64_t keep) {
    Run run;
    Choices choices = makeChoices();
    bool seeded = false, shortWindow = false;
    auto record = [&run, keep] {
        const platform::PixelView screen = platform::screenPixels();
        if (static_cast<std::int64_t>(run.digests.size()) == keep) run.kept = copyOf(screen);
        run.digests.push_back(digest(screen));
    };
    session::ProgramSession program([&](session::ProgramSession& s) {
        // One tick of the render timer, with every frame drawn whole in the reference run.
        auto tick = [&s, wholeFrames, &record] {
            if (wholeFrames) s.between([] { render::redrawEverything(); });
            s.tick(50);
            s.between(record);
        };
        if (!seeded) {  // the clock seeded the game's source at start-up; the choices decide instead
            core::theRandomSource().seed(choices.below(65536));
            seeded = true;
            tick();
        }
        if (choices.done()) return false;
        queueAction(s, choices, shortWindow, tick);
        s.between(record);
        return true;
    });
    program.run();
    return run;
}

std::string describeDifference(const std::vector<Color>& drawn, const std::vector<Color>& whole, std::int64_t at) {
    platform::Rect box{platform::kScreenWidth, platform::kScreenHeight, 0, 0};
    std::int64_t count = 0;
    for (std::size_t i = 0; i < drawn.size() && i < whole.size(); ++i) {
        if (drawn[i] == whole[i]) continue;
        ++count;
        const auto x = static_cast<std::int32_t>(i % platform::kScreenWidth);
        const auto y = static_cast<std::int32_t>(i / platform::kScreenWidth);
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    }
    return "screen " + std::to_string(at) + ": " + std::to_string(count) +
           " pixels differ from the whole frame's, within (" + std::to_string(box.left) + ", " +
           std::to_string(box.top) + ", " + std::to_string(box.right) + ", " + std::to_string(box.bottom) + ")";
}

}  // namespace

Outcome compareRuns(const std::function<Choices()>& makeChoices) {
    const Run drawn = runOnce(makeChoices, false, -1);
    const Run whole = runOnce(makeChoices, true, -1);
    Outcome outcome;
    outcome.screens = static_cast<std::int64_t>(std::min(drawn.digests.size(), whole.digests.size()));
    if (drawn.digests.size() != whole.digests.size()) {
        outcome.same = false;
        outcome.difference = "the runs took different courses: " + std::to_string(drawn.digests.size()) + " and " +
                             std::to_string(whole.digests.size()) + " screens";
        return outcome;
    }
    const auto first = std::mismatch(drawn.digests.begin(), drawn.digests.end(), whole.digests.begin());
    if (first.first == drawn.digests.end()) return outcome;
    const std::int64_t at = first.first - drawn.digests.begin();
    outcome.same = false;
    outcome.difference =
        describeDifference(runOnce(makeChoices, false, at).kept, runOnce(makeChoices, true, at).kept, at);
    return outcome;
}

}  // namespace frame_differential
