// A long random-play soak on the headless backend: many complete games through the New Game
// dialog (random sizes and colors within the working range, or Ctrl+N), random taps either way,
// turns by the keyboard's cursor, undo, redo and starting over, Hint and Solve, information
// dialogs opened and closed, New Game cancelled, focus lost and regained, and the program closed
// and started again every so often (every K games; --games-per-run as large as --games keeps it
// to one program run). Bounded by a game count and a time limit; reports games played, events
// handled, resident memory at each tenth of the time and at its peak, and whether the drawing
// objects went back to zero. Every action is followed by the invariant checks of the program
// fuzz target; besides, a started game must have the size and colors typed, a tap must end a
// solved one, undo on the win screen must play on, and undoing every move of a game must give
// back the board it began with.
//   kelvaro_soak [--games N] [--seconds S] [--seed X] [--games-per-run K]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/board.h"
#include "core/history.h"
#include "core/random_source.h"
#include "platform/windows/window.h"
#include "resources/ids.h"
#include "shell/dialogs.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/program_session.h"

namespace {

struct Options {
    long games = 500;
    double seconds = 60;
    std::uint32_t seed = 1;
    long gamesPerRun = 25;
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--games")
            o.games = std::atol(value);
        else if (name == "--seconds")
            o.seconds = std::atof(value);
        else if (name == "--seed")
            o.seed = static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10));
        else if (name == "--games-per-run")
            o.gamesPerRun = std::atol(value);
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            std::exit(2);
        }
    }
    return o;
}

// The process's resident memory now, in KiB.
long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Totals {
    long games = 0;
    long solved = 0;
    long runs = 0;
    long long actions = 0;
    long long frames = 0;
    long dialogsCancelled = 0;
    long hints = 0;
    long solves = 0;
    long undoneGames = 0;  // every move of the game undone, then made again
};

// One program run: plays games until `gamesWanted` have started or `outOfTime` says stop, then
// closes the program one of the three ways a player can.
class Player {
public:
    Player(std::mt19937& random, Totals& totals, long gamesWanted, std::function<bool()> outOfTime)
        : random_(random), totals_(totals), gamesWanted_(gamesWanted), outOfTime_(std::move(outOfTime)) {}

    // Queues the next few actions for the state the program is in; false once it has closed it.
    bool next(session::ProgramSession& s) {
        if (!seeded_) {
            core::theRandomSource().seed(static_cast<std::uint32_t>(random_()));
            seeded_ = true;
        }
        if (closing_) return false;
        if (s.modalOpen()) {  // a message box from Solve or from out-of-range entries: dismiss it
            s.dialogButton(IDOK);
            s.tick(50);
            return true;
        }
        const core::GameState state = core::theGame().state;
        if (state == core::GameState::Solved) {
            ++totals_.solved;
            if (core::theHistory().done > 0 && chance(20)) {  // take the winning move back and play on
                s.key('Z', false, true);
                s.between([] {
                    FUZZ_CHECK(core::theGame().state == core::GameState::Playing, "undo on the win screen left it %d",
                               static_cast<int>(core::theGame().state));
                });
                s.tick(50);
                turnsLeft_ = 1 + pick(4);
                return true;
            }
            tapAnywhere(s);
            s.between([] {
                FUZZ_CHECK(core::theGame().state == core::GameState::Idle, "a tap on a solved game left it %d",
                           static_cast<int>(core::theGame().state));
            });
            s.tick(50);
            return true;
        }
        if (state == core::GameState::Playing && turnsLeft_ > 0) {
            play(s);
            return true;
        }
        if (gamesStarted_ >= gamesWanted_ || outOfTime_()) {
            close(s);
            return true;
        }
        maybeDistract(s);
        startGame(s);
        return true;
    }

private:
    int pick(int below) { return static_cast<int>(random_() % static_cast<std::uint32_t>(below)); }
    bool chance(int percent) { return pick(100) < percent; }

    void tapAnywhere(session::ProgramSession& s) { s.tap(pick(platform::kScreenWidth), 26 + pick(260)); }

    // A tap on the title screen, information dialogs opened and closed, a cancelled New Game,
    // the focus lost and regained.
    void maybeDistract(session::ProgramSession& s) {
        if (chance(20)) tapAnywhere(s);
        if (chance(20)) {
            const std::uint16_t dialogs[] = {IDM_HELP_ABOUT, IDM_HELP_HOWTOPLAY, IDM_HELP_OPTIONS};
            s.menuCommand(dialogs[pick(3)]);
            if (chance(50)) s.dialogButton(IDCANCEL);  // ignored: only Done closes them
            s.dialogButton(IDOK);
        }
        if (chance(15)) {
            s.menuCommand(IDM_MAIN_NEWGAME);
            enter(s, IDC_BOXES, pick(9999));
            s.dialogButton(IDCANCEL);
            ++totals_.dialogsCancelled;
        }
        if (chance(10)) {
            s.loseFocus();
            s.tick(static_cast<std::uint64_t>(50 * pick(10)));
            s.regainFocus();
        }
    }

    // Clears an entry field and types a number into it.
    void enter(session::ProgramSession& s, std::int32_t field, int value) {
        s.enterText(field, u"");
        s.key(platform::key::End, false, false);
        for (int i = 0; i < 4; ++i) s.key(platform::key::Back, false, false);
        std::u16string digits;
        for (char c : std::to_string(value)) digits.push_back(static_cast<char16_t>(c));
        s.typeText(digits);
    }

    void startGame(session::ProgramSession& s) {
        side_ = shell::kMinGridSide + pick(shell::kMaxGridSide - shell::kMinGridSide + 1);
        const int colors = shell::kMinColors + pick(shell::kMaxColors - shell::kMinColors + 1);
        if (chance(30))
            s.key('N', false, true);  // the last game's sizes, typed over below
        else
            s.menuCommand(IDM_MAIN_NEWGAME);
        enter(s, IDC_BOXES, side_);
        enter(s, IDC_COLORS, colors);
        if (chance(50))
            s.key(platform::key::Return, false, false);
        else
            s.dialogButton(IDOK);
        s.between([this, colors] {
            const core::Game& game = core::theGame();
            FUZZ_CHECK(game.state == core::GameState::Playing && game.board.gridSide == side_ &&
                           static_cast<int>(game.board.palette.size()) == colors,
                       "Start Game with %d and %d gave state %d, side %d, %zu colors", side_, colors,
                       static_cast<int>(game.state), game.board.gridSide, game.board.palette.size());
        });
        s.tick(50);
        ++gamesStarted_;
        turnsLeft_ = 1 + pick(40);
    }

    // Turns tiles by taps either way and by the cursor's keys, undoes, redoes and starts over,
    // now and then a hint; Solve when the turns run out.
    void play(session::ProgramSession& s) {
        const core::Board& board = core::theGame().board;
        platform::Rect window;
        platform::getWindowRect(s.mainWindow(), &window);
        if (chance(5)) undoEveryMove(s);
        for (int i = 0; i < 4 && turnsLeft_ > 0; ++i, --turnsLeft_) {
            const int c = pick(board.gridSide), r = pick(board.gridSide);
            const core::TileCorner corner = core::tileCorner(board.origin, c, r);
            const std::int32_t x = window.left + corner.x + board.origin.cell / 2;
            const std::int32_t y = window.top + corner.y + board.origin.cell / 2;
            switch (pick(10)) {
                case 0: s.shiftTap(x, y); break;
                case 1: s.alternateTap(x, y); break;
                case 2:
                case 3: keyTurn(s); break;
                case 4: s.key(pick(2) == 0 ? 'Z' : 'Y', false, true); break;
                case 5: s.key(pick(4) == 0 ? 'R' : 'Z', pick(2) == 0, true); break;
                default: s.tap(x, y); break;
            }
            s.tick(50);
        }
        if (chance(10)) {
            s.menuCommand(IDM_MAIN_HINT);
            s.tick(chance(50) ? 1050 : 50);
            ++totals_.hints;
        }
        if (turnsLeft_ == 0) {
            s.menuCommand(IDM_MAIN_SOLVE);
            s.tick(50);
            ++totals_.solves;
        }
    }

    // Moves the cursor a few tiles and turns the tile under it one way or the other.
    void keyTurn(session::ProgramSession& s) {
        const std::uint32_t arrows[] = {platform::key::Left, platform::key::Right, platform::key::Up,
                                        platform::key::Down};
        for (int i = pick(4); i >= 0; --i) s.key(arrows[pick(4)], false, false);
        const std::uint32_t turns[] = {platform::key::Return, platform::key::Space, platform::key::Back};
        s.key(turns[pick(3)], chance(30), false);
    }

    // Ctrl+Z for every move made: the board the game began with; then Ctrl+Y for each: the board again.
    void undoEveryMove(session::ProgramSession& s) {
        const core::History& history = core::theHistory();
        const long moves = std::count_if(history.turns.begin(), history.turns.begin() + static_cast<long>(history.done),
                                         [](const core::TileTurn& t) { return t.startsMove; });
        const core::Board played = core::theGame().board;
        for (long i = 0; i < moves; ++i) s.key('Z', false, true);
        s.between([&s] {
            FUZZ_CHECK(core::theGame().board == s.gameStart(), "undoing every move did not give back the first board");
        });
        for (long i = 0; i < moves; ++i) s.key(i % 2 == 0 ? 'Y' : 'Z', i % 2 != 0, true);
        s.between([played] {
            FUZZ_CHECK(core::theGame().board == played, "redoing every move did not give the board back");
        });
        ++totals_.undoneGames;
    }

    void close(session::ProgramSession& s) {
        closing_ = true;
        switch (pick(3)) {
            case 0: s.menuCommand(IDM_MAIN_EXIT); break;
            case 1: s.key('Q', false, true); break;
            default: s.hostClose(); break;
        }
    }

    std::mt19937& random_;
    Totals& totals_;
    long gamesWanted_;
    std::function<bool()> outOfTime_;
    long gamesStarted_ = 0;
    int side_ = 0;
    int turnsLeft_ = 0;
    bool seeded_ = false;
    bool closing_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    std::mt19937 random(options.seed);
    Totals totals;
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    // Resident memory at each tenth of the time, taken whenever a game may start: a leak shows
    // as growth from one to the next, within one program run as across runs.
    std::vector<std::pair<double, long>> memory;
    double nextSample = options.seconds / 10;
    auto outOfTime = [&] {
        const double now = elapsed();
        if (now >= nextSample) {
            memory.emplace_back(now, residentKiB());
            nextSample += options.seconds / 10;
        }
        return now >= options.seconds;
    };
    bool objectsBackToZero = true;
    while (totals.games < options.games && !outOfTime()) {
        Player player(random, totals, std::min(options.gamesPerRun, options.games - totals.games), outOfTime);
        session::ProgramSession run([&player](session::ProgramSession& s) { return player.next(s); });
        const session::RunReport report = run.run();
        ++totals.runs;
        totals.games += report.gamesStarted;
        totals.actions += report.actions;
        totals.frames += report.framesPresented;
        objectsBackToZero = objectsBackToZero && report.liveObjectsAfterExit == 0;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("soak: seed %u, %.1f s\n", options.seed, elapsed());
    std::printf("  games played        %ld (%ld solved, %ld Solve commands, %ld hints), in %ld program runs\n",
                totals.games, totals.solved, totals.solves, totals.hints, totals.runs);
    std::printf("  New Game cancelled  %ld\n", totals.dialogsCancelled);
    std::printf("  games undone        %ld (every move undone, then redone)\n", totals.undoneGames);
    std::printf("  events handled      %lld (each followed by the invariant checks), %lld frames drawn\n",
                totals.actions, totals.frames);
    std::printf("  resident memory    ");
    for (const auto& [at, kib] : memory) std::printf(" %ld KiB at %.0f s,", kib, at);
    std::printf(" %ld KiB at the end\n", residentKiB());
    std::printf("  peak memory         %ld KiB resident\n", usage.ru_maxrss);
    std::printf("  drawing objects     %s after every run\n", objectsBackToZero ? "back to zero" : "NOT back to zero");
    return objectsBackToZero && totals.games > 0 ? 0 : 1;
}
