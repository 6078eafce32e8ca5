// The program run on the headless backend with its invariants checked after every action.
#include "tests/fuzz/program_session.h"

#include <algorithm>

#include "core/board.h"
#include "core/history.h"
#include "platform/windows/dialogs.h"
#include "platform/drawing/graphics.h"
#include "platform/windows/window.h"
#include "platform/windows/window/window_state.h"
#include "shell/context.h"
#include "resources/embedded.h"
#include "resources/ids.h"
#include "shell/app.h"
#include "shell/context.h"
#include "shell/main_window.h"
#include "tests/fuzz/fuzz_check.h"

namespace session {
namespace {

using platform::HeadlessBackend;
using Step = HeadlessBackend::Step;

// Timers are keyed by window and id together, so a timer with the same id on another window does
// not count.
bool renderTimerRunning(platform::WindowHandle window) {
    return platform::detail::state().timers.contains({window, shell::RENDER_TIMER});
}

// The four quarter turns of a tile, in rotateTile's sense.
core::Tile turned(core::Tile t) { return core::Tile{t.left, t.right, t.bottom, t.top}; }

// Takes `before` by value and turns that copy one step a pass: the first pass compares the tile as
// it stood, the last after three turns. A fourth turn would only bring back the first.
bool isTurnOf(const core::Tile& now, core::Tile before) {
    for (int i = 0; i < 4; ++i, before = turned(before)) {
        if (now == before) return true;
    }
    return false;
}

// The same grid and palette, each tile only turned.
bool onlyTurned(const core::Board& now, const core::Board& before) {
    // The sides must match before the loop runs, since it indexes both boards by the side of
    // `now`.
    if (now.gridSide != before.gridSide || now.palette != before.palette || now.origin != before.origin) return false;
    for (std::int32_t r = 0; r < now.gridSide; ++r) {
        for (std::int32_t c = 0; c < now.gridSide; ++c) {
            if (!isTurnOf(now.at(c, r), before.at(c, r))) return false;
        }
    }
    // Two boards of side 0 skip the loop and count as only turned, so checks made before any game
    // see no new board.
    return true;
}

const char* stateName(core::GameState s) {
    switch (s) {
        case core::GameState::Idle: return "Idle";
        case core::GameState::Playing: return "Playing";
        case core::GameState::Solved: return "Solved";
    }
    return "not a state";
}

}  // namespace

ProgramSession::ProgramSession(NextActions next) : next_(std::move(next)) {}

bool ProgramSession::modalOpen() const { return !platform::isWindowEnabled(main_); }

// Walks up the chain of owners from the active window, so a message box on top does not hide the
// dialog. The dialog is known by its IDC_BOXES control, and the walk ends at the main window or at
// a window without an owner.
bool ProgramSession::newGameDialogOpen() const {
    for (platform::WindowHandle w = platform::activeWindow(); w != 0 && w != main_; w = platform::ownerOf(w)) {
        if (platform::findDialogControl(w, IDC_BOXES) != 0) return true;
    }
    return false;
}

// Puts one check behind the whole batch, not behind each step. A Shift tap is four steps and then
// one check, so the invariants are not tested while the stylus or a key is still down.
void ProgramSession::queue(std::vector<Step> steps) {
    steps.push_back(HeadlessBackend::call([this] { check(); }));
    backend_.add(steps);
}

void ProgramSession::tap(std::int32_t x, std::int32_t y) { queue(HeadlessBackend::tap(x, y)); }

void ProgramSession::shiftTap(std::int32_t x, std::int32_t y) {
    queue({HeadlessBackend::keyDown(platform::key::Shift), HeadlessBackend::stylusDown(x, y),
           HeadlessBackend::stylusUp(x, y), HeadlessBackend::keyUp(platform::key::Shift)});
}

void ProgramSession::alternateTap(std::int32_t x, std::int32_t y) { queue({HeadlessBackend::alternateDown(x, y)}); }

void ProgramSession::drag(std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY) {
    // The midpoint gives the program a move on the way: from (10, 20) to (30, 60) the stylus
    // passes (20, 40).
    queue({HeadlessBackend::stylusDown(fromX, fromY), HeadlessBackend::stylusMove((fromX + toX) / 2, (fromY + toY) / 2),
           HeadlessBackend::stylusMove(toX, toY), HeadlessBackend::stylusUp(toX, toY)});
}

void ProgramSession::menuCommand(std::uint16_t command) {
    queue({HeadlessBackend::call([this, command] {
        // Tested when the step is delivered, not when it is queued: actions queued earlier may
        // open a dialog or close the window in between.
        if (!modalOpen() && platform::isWindow(main_)) platform::postEvent(main_, platform::event::Command, command, 0);
    })});
}

void ProgramSession::dialogButton(std::uint16_t id) {
    queue({HeadlessBackend::call([this, id] {
        // The top window is looked up at delivery, so with a message box over the New Game dialog
        // the box gets the button. With no modal window open nothing is posted, but the check
        // still follows.
        const platform::WindowHandle top = platform::activeWindow();
        if (modalOpen() && top != 0 && top != main_) platform::postEvent(top, platform::event::Command, id, 0);
    })});
}

void ProgramSession::enterText(std::int32_t fieldId, std::u16string text) {
    // Only the focusing depends on finding the field. The typing is a step of its own and goes
    // ahead regardless, to whatever has the focus by then.
    queue({HeadlessBackend::call([this, fieldId] {
               if (!modalOpen()) return;
               const platform::WindowHandle field = platform::findDialogControl(platform::activeWindow(), fieldId);
               if (field != 0) platform::setFocus(field);
           }),
           HeadlessBackend::type(std::move(text))});
}

void ProgramSession::typeText(std::u16string text) { queue({HeadlessBackend::type(std::move(text))}); }

// The modifiers enclose the key: Control down, Shift down, the key down and up, Shift up, Control
// up. Every key pressed is released before the check, so no modifier carries over to the next
// action.
void ProgramSession::key(std::uint32_t virtualKey, bool shift, bool control) {
    std::vector<Step> steps;
    if (control) steps.push_back(HeadlessBackend::keyDown(platform::key::Control));
    if (shift) steps.push_back(HeadlessBackend::keyDown(platform::key::Shift));
    steps.push_back(HeadlessBackend::keyDown(virtualKey));
    steps.push_back(HeadlessBackend::keyUp(virtualKey));
    if (shift) steps.push_back(HeadlessBackend::keyUp(platform::key::Shift));
    if (control) steps.push_back(HeadlessBackend::keyUp(platform::key::Control));
    queue(std::move(steps));
}

void ProgramSession::loseFocus() {
    // Leaves no window of the program with the focus, so the check that follows requires the
    // render timer to have stopped.
    queue({HeadlessBackend::call([] { platform::setFocus(0); })});
}

void ProgramSession::regainFocus() {
    queue({HeadlessBackend::call([this] {
        if (platform::isWindow(main_)) platform::bringToFront(main_ | 1u);
    })});
}

void ProgramSession::tick(std::uint64_t ms) { queue({HeadlessBackend::advance(ms)}); }

void ProgramSession::hostClose() {
    // Set while queuing, not at delivery. Actions already queued still run, but the next refill
    // sees the flag and asks for no more.
    closing_ = true;
    queue({HeadlessBackend::closeRequest()});
}

void ProgramSession::between(std::function<void()> call) { queue({HeadlessBackend::call(std::move(call))}); }

void ProgramSession::pause(std::uint64_t realMs) { queue({HeadlessBackend::pause(realMs)}); }

// The row count and row lengths are settled before any tile is read, and the palette is checked
// before the tiles are compared with it.
void ProgramSession::checkBoard(const core::Board& board) const {
    FUZZ_CHECK(board.gridSide >= 0 && board.gridSide <= 14, "grid side %d outside what the dialog accepts",
               board.gridSide);
    FUZZ_CHECK(board.rows.size() == static_cast<std::size_t>(board.gridSide), "%zu rows for grid side %d",
               board.rows.size(), board.gridSide);
    for (const auto& row : board.rows) {
        FUZZ_CHECK(row.size() == static_cast<std::size_t>(board.gridSide), "a row of %zu tiles for grid side %d",
                   row.size(), board.gridSide);
    }
    // A board of side 0 is one without a game; its origin and palette are not held to the rules
    // below.
    if (board.gridSide == 0) return;
    FUZZ_CHECK(board.origin == core::gridOriginFor(board.gridSide), "grid origin (%d, %d) for grid side %d",
               board.origin.x0, board.origin.y0, board.gridSide);
    FUZZ_CHECK(!board.palette.empty() && board.palette.size() <= 8, "palette of %zu colors", board.palette.size());
    // Up to four colors come from the first four alone.
    const core::EdgeColor highest = board.palette.size() <= 4 ? 3 : 7;
    for (std::size_t i = 0; i < board.palette.size(); ++i) {
        FUZZ_CHECK(board.palette[i] >= 0 && board.palette[i] <= highest, "palette color %d", board.palette[i]);
        // Each color must occur exactly once: a palette of 0, 2, 2 fails at its second entry.
        FUZZ_CHECK(std::count(board.palette.begin(), board.palette.end(), board.palette[i]) == 1,
                   "palette color %d twice", board.palette[i]);
    }
    auto inPalette = [&](core::EdgeColor c) {
        return std::find(board.palette.begin(), board.palette.end(), c) != board.palette.end();
    };
    for (const auto& row : board.rows) {
        for (const core::Tile& t : row) {
            FUZZ_CHECK(inPalette(t.top) && inPalette(t.bottom) && inPalette(t.left) && inPalette(t.right),
                       "tile edges %d %d %d %d outside the palette", t.top, t.bottom, t.left, t.right);
        }
    }
}

// Judges the present state against what the previous check left in `previous_`, `newGameWasOpen_`
// and `gameStart_`. Each of these is updated only after the tests that need its old value, so
// moving an update up would make those tests compare the state with itself.
void ProgramSession::check() {
    ++report_.actions;
    FUZZ_CHECK(platform::isWindow(main_), "the main window is gone but the program still runs");
    const core::Game& game = core::theGame();
    // Compared as a number first, so a value outside the enumeration is reported before the
    // transitions are judged.
    const auto state = static_cast<std::int32_t>(game.state);
    FUZZ_CHECK(state >= 0 && state <= 2, "GameState %d", state);
    checkBoard(game.board);

    // The state table: anything to Playing (a new game, or a win taken back), Playing to Solved,
    // Solved to Idle.
    const core::GameState from = previous_.state, to = game.state;
    // Only the states at two successive checks are compared. Playing to Idle and Idle to Solved
    // are refused, even if one action passed through an allowed state on the way.
    const bool allowed = from == to || to == core::GameState::Playing ||
                         (from == core::GameState::Playing && to == core::GameState::Solved) ||
                         (from == core::GameState::Solved && to == core::GameState::Idle);
    FUZZ_CHECK(allowed, "GameState went from %s to %s", stateName(from), stateName(to));
    // Moves, undo and redo only turn tiles, so this becomes true when the side, the palette, the
    // origin or a tile itself is replaced.
    const bool newBoard = !onlyTurned(game.board, previous_.board);
    FUZZ_CHECK(!newBoard || to == core::GameState::Playing, "the board was replaced, not turned, and the state is %s",
               stateName(to));
    // A move taken back on the win screen plays on with the board changed.
    const bool winTakenBack = from == core::GameState::Solved && to == core::GameState::Playing && !newBoard &&
                              !(game.board == previous_.board);
    // Only Start Game begins a game, and it closes the New Game dialog that was open before.
    if (newBoard || (to == core::GameState::Playing && from != core::GameState::Playing && !winTakenBack)) {
        FUZZ_CHECK(newGameWasOpen_, "a game began (%s to %s) without the New Game dialog", stateName(from),
                   stateName(to));
    }
    // Must follow the test above. Start Game has closed the dialog by now, so updating the flag
    // earlier would make every new game fail.
    newGameWasOpen_ = newGameDialogOpen();
    if (newBoard) ++report_.gamesStarted;

    // Undoing every move made gives back the board the game began with; a new game has none.
    const core::History& history = core::theHistory();
    // `done` splits the list: the turns before it can be undone, the ones from it on redone.
    FUZZ_CHECK(history.done <= history.turns.size(), "%zu of %zu turns done", history.done, history.turns.size());
    FUZZ_CHECK(!newBoard || history.turns.empty(), "a new game began with %zu turns to undo or redo",
               history.turns.size());
    // With no turns recorded, the board stands as the game began. Later checks undo from the
    // current board and must arrive here: after three moves and one undo, `done` is 2 and two
    // turns are taken back.
    if (history.turns.empty()) gameStart_ = game.board;
    FUZZ_CHECK(core::startingBoard(game.board, history) == gameStart_,
               "undoing the %zu turns done does not give back the board the game began with", history.done);
    // No cursor is fine in any state. One that is set needs a game that is not Idle and a tile
    // inside the grid.
    const auto cursor = shell::frameView().cursorTile;
    FUZZ_CHECK(!cursor || (to != core::GameState::Idle && cursor->column >= 0 && cursor->row >= 0 &&
                           cursor->column < game.board.gridSide && cursor->row < game.board.gridSide),
               "the cursor on (%d, %d) of a grid of side %d in state %s", cursor ? cursor->column : -1,
               cursor ? cursor->row : -1, game.board.gridSide, stateName(to));
    // Holds one way only: a Solved game must have no mismatches, but a board without any is not
    // required to be Solved.
    if (to == core::GameState::Solved) {
        FUZZ_CHECK(core::isSolved(game.board), "Solved with %d mismatches", core::countMismatches(game.board));
    }
    // A copy, because the reference to the game will show the next action's changes by the next
    // check.
    previous_ = game;

    // The render timer runs exactly while the main window has the focus; the hint's is the only other.
    FUZZ_CHECK(platform::timerCount(main_) <= 2, "%d timers on the main window", platform::timerCount(main_));
    // Focus on a dialog counts as lacking it, so opening one must stop the timer too.
    const bool focused = platform::focusedWindow() == main_;
    FUZZ_CHECK(renderTimerRunning(main_) == focused, "render timer %s while the main window %s the focus",
               renderTimerRunning(main_) ? "runs" : "stopped", focused ? "has" : "lacks");

    // The screen composed where windows drew is the screen composed whole, and a host that takes
    // only the area each present says changed shows it. Row by row, and pixel by pixel only in a
    // row that differs: this runs after every step.
    auto differing = [](const platform::PixelView& a, const platform::PixelView& b) {
        std::int32_t count = 0;
        for (std::int32_t y = 0; y < platform::kScreenHeight; ++y) {
            const platform::Color* left = &a.at(0, y);
            const platform::Color* right = &b.at(0, y);
            if (std::equal(left, left + platform::kScreenWidth, right)) continue;
            for (std::int32_t x = 0; x < platform::kScreenWidth; ++x) count += left[x] != right[x] ? 1 : 0;
        }
        return count;
    };
    // The picture is copied because a view does not own its pixels, and composing again may change
    // them. The copy is one run of pixels, so it relies on screen rows lying next to each other
    // without padding.
    std::vector<platform::Color> composed(static_cast<std::size_t>(platform::kScreenWidth) * platform::kScreenHeight);
    const platform::PixelView screen = platform::screenPixels();
    std::copy_n(screen.pixels, composed.size(), composed.begin());
    // Makes the next screenPixels() compose everything; without it the picture would be compared
    // with itself.
    platform::detail::markScreenChanged();
    const std::int32_t missed = differing(
        platform::PixelView{composed.data(), platform::kScreenWidth, platform::kScreenHeight, platform::kScreenWidth},
        platform::screenPixels());
    FUZZ_CHECK(missed == 0, "%d pixels composed where windows drew are not those of the whole screen composed", missed);
    const std::int32_t stale = differing(platform::screenPixels(), backend_.shownPixels());
    FUZZ_CHECK(stale == 0, "%d pixels on the host's screen are not those composed", stale);

    // With no modal window open, the drawing objects are exactly those the program holds for its life.
    if (!modalOpen()) {
        const std::int32_t live = platform::liveObjects().total();
        // -1 means not yet recorded. The first check without a modal window sets the count, and
        // from then on an object leaked or released too early both fail.
        if (baselineObjects_ < 0) baselineObjects_ = live;
        FUZZ_CHECK(live == baselineObjects_, "%d live drawing objects, %d when the run began", live, baselineObjects_);
    }
}

RunReport ProgramSession::run() {
    shell::resetEveryLayer();
    previous_ = core::Game{};
    // The lambda reaches itself through this variable, so it must live as long as the steps that
    // call it. It does, since programMain returns before run() does.
    std::function<void()> refill;
    refill = [this, &refill] {
        if (closing_ || !next_(*this)) return;
        // Added behind whatever `next_` has just queued, so it runs once those steps are
        // delivered. After one Shift tap it is the sixth step: four for the tap, one check, then
        // this.
        backend_.add(HeadlessBackend::call(refill));
    };
    // The main window exists only once the program runs, so its handle is fetched by the first
    // step. That step also checks the starting state before any action.
    backend_.add(HeadlessBackend::call([this, &refill] {
        main_ = platform::detail::state().mainWindow;
        check();
        refill();
    }));
    platform::installBackend(&backend_);
    // The whole session happens inside this call: the queued steps, the checks and the refills.
    report_.exitCode = shell::programMain(kelvaroResources(), 0, u"", platform::kShow);
    report_.framesPresented = backend_.framesPresented();
    report_.liveObjectsAfterExit = platform::liveObjects().total();
    // Still 0 if the first step was never delivered.
    FUZZ_CHECK(main_ != 0, "the program never showed its main window");
    FUZZ_CHECK(report_.exitCode == 0, "exit code %d", report_.exitCode);
    FUZZ_CHECK(report_.liveObjectsAfterExit == 0, "%d drawing objects alive after the program ended",
               report_.liveObjectsAfterExit);
    FUZZ_CHECK(!platform::isWindow(main_) && platform::timerCount(main_) == 0,
               "the main window or its timers outlived the program");
    // Comes after the checks above, which read the state the program left behind.
    shell::resetEveryLayer();
    return report_;
}

}  // namespace session
