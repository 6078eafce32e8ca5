// What the program remembers between runs, on the headless screen with its files in a scratch
// folder: the game in play continued exactly, the preferences and the statistics, the files it
// cannot read set aside, and the clock's pauses on the headless backend's virtual clock.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "core/board.h"
#include "core/generator.h"
#include "core/history.h"
#include "core/random_source.h"
#include "platform/host/storage/folder_storage.h"
#include "platform/windows/platform.h"
#include "program_probe.h"
#include "resources/ids.h"
#include "shell/context.h"
#include "shell/entry/headless_run.h"
#include "shell/keeping.h"
#include "shell/kept_game.h"
#include "shell/moves.h"
#include "shell/play_clock.h"
#include "solver/solver.h"

namespace {

namespace fs = std::filesystem;
using headless_run::MenuItem;
using headless_run::Script;
using namespace shell_testing;

// A scratch folder holding the state and config folders of one test.
class Kept : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder's real name over the six X's, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/kelvaro-keeping-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }

    // SetUp makes only the root. The state and config folders come into being when a test plants a
    // file or the program keeps something, so helpers must cope with their absence.
    fs::path stateDir() const { return root_ / "state"; }
    fs::path configDir() const { return root_ / "config"; }
    fs::path gameFile() const { return stateDir() / "game"; }

    // The two folders are the same for each run of a test, which is how one script finds what an
    // earlier one kept. The script's steps, its checks included, happen inside this call; nothing
    // a check fills in may be read before it returns.
    headless_run::RunResult run(const Script& script) {
        platform::FolderStorage storage(stateDir(), configDir());
        return headless_run::runProgram(script, &storage);
    }

    // The names in the state folder that start with "game.unreadable-".
    std::vector<std::string> setAside() const {
        std::vector<std::string> names;
        // directory_iterator throws on a folder that does not exist, and a test may ask before
        // anything was written.
        if (!fs::exists(stateDir())) return names;
        for (const auto& entry : fs::directory_iterator(stateDir()))
            if (entry.path().filename().string().starts_with("game.unreadable-"))
                names.push_back(entry.path().filename());
        return names;
    }

    fs::path root_;
};

// A file that cannot be opened reads as an empty string, so a test comparing contents fails on the
// comparison instead of stopping here.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program is run on it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Counts line ends, not lines of text: a message without its final newline counts as 0, and two
// complete messages as 2.
std::int32_t linesOf(const std::string& text) {
    return static_cast<std::int32_t>(std::count(text.begin(), text.end(), '\n'));
}

// A new game, in play: not one of the few boards dealt already won.
void startGameInPlay(Script& script, const std::u16string& boxes, const std::u16string& colors) {
    headless_run::startNewGame(script, boxes, colors);
    check(script, [] {
        // A failed ASSERT here leaves only this lambda; the steps queued after it still run, and
        // the failure is reported by the test.
        ASSERT_EQ(core::theGame().state, core::GameState::Playing);
        ASSERT_FALSE(core::isSolved(core::theGame().board));
    });
}

// Turns, through the shell's own moves of a quarter turn either way (a tap, a tap with Shift),
// every tile the solver's arrangement turns: the game is won by those moves on the next frame.
void winByMoves() {
    // Solves the board as it stands at the moment of the call, so scripts pass this function to
    // check() as a step; called while the script is being built, it would see some other game.
    const solver::SolveResult best = solver::solveBoard(core::theGame().board);
    // An arrangement with mismatches left would not win, however exactly its turns were made.
    ASSERT_EQ(best.mismatches, 0);
    for (const core::GridCell& tile : solver::tilesToTurn(best)) {
        // Quarter turns clockwise. 3 is made as one anticlockwise move, the shorter way round; 1
        // and 2 are made as that many clockwise moves, and the loop's second condition keeps it
        // from running after the anticlockwise one.
        const std::int32_t turns = best.turns[tile.row][tile.column];
        if (turns == 3) shell::turnTile(tile, core::kAnticlockwise);
        for (std::int32_t k = 0; k < turns && turns < 3; ++k) shell::turnTile(tile, core::kClockwise);
    }
}

TEST_F(Kept, AGameContinuesAsItStoodWithItsHistoryTimeMovesPreferencesAndStatistics) {
    // Filled by a check in the first run and compared by checks in the second, so it has to
    // outlive both scripts, which hold it by reference.
    struct Seen {
        core::Board board;
        core::History history;
        shell::PlayRecord play;
        shell::Statistics statistics;
    } seen;
    Script first;
    startGameInPlay(first, u"5", u"4");
    for (const auto& [c, r] : {std::pair{0, 0}, std::pair{3, 1}, std::pair{4, 4}})
        headless_run::tap(first, headless_run::tileCentre(5, c, r));
    // Hint followed by Ctrl+Z leaves a history with a move beyond the done ones. The kept file
    // must carry that move as well, or the Ctrl+Y of the second run would have nothing to make
    // again.
    headless_run::chooseMenuItem(first, MenuItem::Hint);
    headless_run::pressWithControl(first, 'Z');  // the hint taken back, to be made again
    headless_run::wait(first, 3000);
    // Turns the marks on; the second run must find them requested on its title screen, before any
    // game is continued.
    headless_run::press(first, 'M');
    check(first, [&] {
        ASSERT_EQ(core::theGame().state, core::GameState::Playing);
        // Copies, not references: the program's own game, history and play record go on changing
        // after this step.
        seen = {core::theGame().board, core::theHistory(), shell::shellContext().play, shell::statistics()};
        EXPECT_TRUE(seen.play.helped) << "a hint taken back has helped all the same";
        EXPECT_GE(seen.play.elapsedMs, 3000u);
        EXPECT_TRUE(seen.play.par.has_value());
    });
    headless_run::pressWithControl(first, 'Q');
    ASSERT_EQ(run(first).exitCode, 0);

    Script second;
    // Lets the title screen be drawn before its line is read.
    headless_run::wait(second, 120);
    check(second, [&] {
        // The kept game is only offered at this point. It comes into play with the tap below.
        EXPECT_EQ(core::theGame().state, core::GameState::Idle);
        EXPECT_EQ(shell::frameView().titleLine, u"Tap to continue your 5 \u00D7 5 game");
        EXPECT_TRUE(shell::frameView().marksRequested);
        EXPECT_EQ(shell::statistics(), seen.statistics);
    });
    headless_run::tap(second, {200, 290});  // anywhere on the title
    check(second, [&] {
        EXPECT_EQ(core::theGame().state, core::GameState::Playing);
        EXPECT_EQ(core::theGame().board, seen.board);
        EXPECT_EQ(core::theHistory().turns, seen.history.turns);
        EXPECT_EQ(core::theHistory().done, seen.history.done);
        EXPECT_EQ(shell::shellContext().play.par, seen.play.par);
        EXPECT_TRUE(shell::shellContext().play.helped);
        // The clock may run on for a few events between the snapshot and the quit, and again
        // between the tap and this check, so up to 100 ms more is accepted; less would mean that
        // time was lost.
        EXPECT_GE(shell::shellContext().play.elapsedMs, seen.play.elapsedMs);
        EXPECT_LE(shell::shellContext().play.elapsedMs, seen.play.elapsedMs + 100);
        EXPECT_FALSE(shell::frameView().cursorTile.has_value());
        EXPECT_TRUE(shell::frameView().titleLine.empty());
    });
    headless_run::pressWithControl(second, 'Y');  // the move taken back is made again
    // The snapshot was taken with the hint undone, so making it again adds exactly one move to the
    // count.
    check(second, [&] { EXPECT_EQ(shell::movesDone(core::theHistory()), shell::movesDone(seen.history) + 1); });
    // The dialog must offer the sizes of the continued game, which this run never had typed in. It
    // is cancelled afterwards, leaving the game in play.
    headless_run::chooseMenuItem(second, MenuItem::NewGame);
    check(second, [] {
        EXPECT_EQ(controlText(IDC_BOXES), u"5");
        EXPECT_EQ(controlText(IDC_COLORS), u"4");
    });
    headless_run::tap(second, headless_run::cancelButton());
    EXPECT_EQ(run(second).exitCode, 0);
}

TEST_F(Kept, EnterContinuesAndAWonOrReplacedGameIsNoLongerOffered) {
    Script first;
    startGameInPlay(first, u"4", u"3");
    headless_run::pressWithControl(first, 'Q');
    ASSERT_EQ(run(first).exitCode, 0);

    Script second;
    headless_run::press(second, platform::key::Return);
    check(second, [] { EXPECT_EQ(core::theGame().state, core::GameState::Playing); });
    // Passed as a step, so that it solves the game just continued by Return.
    check(second, winByMoves);
    // The win is noticed on the frame after the last turn, so the state is read only after some
    // frames have passed.
    headless_run::wait(second, 120);
    check(second, [] { EXPECT_EQ(core::theGame().state, core::GameState::Solved); });
    ASSERT_EQ(run(second).exitCode, 0);
    // Looked at after the run has returned, when the program has finished with its files.
    EXPECT_FALSE(fs::exists(gameFile())) << "a won game is not kept";

    Script third;
    headless_run::wait(third, 120);
    check(third, [] { EXPECT_TRUE(shell::frameView().titleLine.empty()); });
    startGameInPlay(third, u"5", u"3");
    // Ends with the 5 x 5 game unfinished, which leaves a kept file for the fourth run to replace.
    ASSERT_EQ(run(third).exitCode, 0);
    Script fourth;
    startGameInPlay(fourth, u"6", u"3");  // the kept 5 x 5 game is replaced, never continued
    ASSERT_EQ(run(fourth).exitCode, 0);
    std::string why;
    // Reads the file directly with the program's own reader, so the side of 6 is seen in what was
    // written and not in a game still held in memory.
    const auto kept = shell::readKeptGame(readFile(gameFile()), &why);
    ASSERT_TRUE(kept.has_value()) << why;
    EXPECT_EQ(kept->board.gridSide, 6);
}

// Every file the program cannot read ends in a running game, one line on standard error and
// the file set aside; the preferences and statistics beside it are kept.
struct BrokenFile {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores, and it must differ from the other rows' names.
    const char* name;
    // Puts something at the given path. It is called after the statistics file is written, so the
    // state folder exists by then.
    std::function<void(const fs::path& gameFile)> plant;
};

// The seed and the moves are fixed, so every call gives the same text and a failing row or cut
// length can be reproduced. A non-void function cannot use ASSERT, hence the EXPECT on the new
// game.
std::string validGameText() {
    shell::KeptGame game;
    core::SeededRandomSource source(7);
    EXPECT_TRUE(core::newGame(game.board, source, 3, 3));
    game.board.origin = core::gridOriginFor(3);
    // One move that stands and one that is taken back, so the text has both kinds to be damaged or
    // cut.
    core::turnTileAsMove(game.board, game.history, 1, 1, 1);
    core::turnTileAsMove(game.board, game.history, 2, 0, 3);
    core::undoMove(game.board, game.history);
    game.play.elapsedMs = 4321;
    game.play.par = 5;
    return shell::formatKeptGame(game);
}

const BrokenFile kBrokenFiles[] = {
    {"empty", [](const fs::path& f) { writeFile(f, ""); }},
    {"random_bytes",
     [](const fs::path& f) {
         // A fixed seed: the bytes are random in look only and are the same in every run. Each
         // takes the low eight bits of one draw.
         std::mt19937 rng(25);
         std::string bytes(3000, '\0');
         for (char& b : bytes) b = static_cast<char>(rng());
         writeFile(f, bytes);
     }},
    {"a_hundred_mb",
     [](const fs::path& f) {
         writeFile(f, "");
         // Extends the empty file to its size without the test building 100 million bytes in
         // memory; the added part reads as zeros.
         fs::resize_file(f, 100'000'000);
     }},
    {"newer_version", [](const fs::path& f) { writeFile(f, "kelvaro game 2\nside 3\nend\n"); }},
    {"tiles_that_moves_do_not_explain",
     [](const fs::path& f) {
         std::string text = validGameText();
         // The 7 is the length of the searched text, a newline, five letters and a space, so the
         // index lands on the first character of the first tile. The newline in the search keeps
         // it to the start of a line.
         const std::size_t tiles = text.find("\ntiles ") + 7;
         // Whatever stood there, the character really changes: '0' becomes '1' and anything else
         // becomes '0'.
         text[tiles] = text[tiles] == '0' ? '1' : '0';  // one edge of one tile changed
         writeFile(f, text);
     }},
    {"a_folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }},
    {"a_link",
     [](const fs::path& f) {
         // The link leads to a perfectly good game, so it is the link itself that has to be
         // refused and not what it points to.
         writeFile(f.parent_path() / "elsewhere", validGameText());
         fs::create_symlink(f.parent_path() / "elsewhere", f);
     }},
};

// Each row of the table runs as a test of its own, with a fresh scratch folder from the fixture.
class KeptBroken : public Kept, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(KeptBroken, EndsInARunningGameWithOneLineAndTheFileSetAside) {
    // Two games started and one won. The numbers matter at the end of the test, where the game
    // started by the script must have raised started to 3 and left wins at 1.
    writeFile(
        stateDir() / "statistics",
        "kelvaro statistics 1\nsize 4 3 started=2 wins=1 current-run=1 longest-run=1 best-time-ms=9000 fewest-moves=7 best-over-par=0\nend\n");
    // Gives the run two things to show that the preferences were read although the game file was
    // not: marks on, and 4 and 3 as the sizes offered for a new game.
    writeFile(configDir() / "preferences", "kelvaro preferences 1\nnew-game 4 3\nmarks on\nend\n");
    GetParam().plant(gameFile());
    Script script;
    headless_run::wait(script, 120);
    check(script, [] {
        EXPECT_TRUE(shell::frameView().titleLine.empty());
        EXPECT_TRUE(shell::frameView().marksRequested);
        EXPECT_EQ(shell::statistics().sizes.size(), 1u);
    });
    startGameInPlay(script, u"", u"");  // the kept sizes
    // The side of 4 can be traced to "new-game 4 3" in the planted preferences, since the script
    // typed nothing.
    check(script, [] { EXPECT_EQ(core::theGame().board.gridSide, 4); });
    // Started just before the run and read just after it, so everything the program says on
    // standard error is counted. GoogleTest reports failed checks on standard output, so they do
    // not add to the lines.
    testing::internal::CaptureStderr();
    const auto result = run(script);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(linesOf(said), 1) << said;
    EXPECT_NE(said.find("set aside as game.unreadable-"), std::string::npos) << said;
    EXPECT_EQ(setAside().size(), 1u);
    std::string why;
    // The new game is written under the very name the unreadable thing had, which works only once
    // that has been moved out of the way, whether it was a file, a folder or a link.
    EXPECT_TRUE(shell::readKeptGame(readFile(gameFile()), &why).has_value()) << "the new game is kept: " << why;
    EXPECT_NE(readFile(stateDir() / "statistics").find("size 4 3 started=3 wins=1"), std::string::npos);
}

// Names the tests after the rows, so a failure says which file caused it instead of giving an
// index.
INSTANTIATE_TEST_SUITE_P(Files, KeptBroken, ::testing::ValuesIn(kBrokenFiles),
                         [](const ::testing::TestParamInfo<BrokenFile>& param) {
                             return std::string(param.param.name);
                         });

// Cut short anywhere, the game file is refused: every prefix, end to end.
TEST_F(Kept, AGameFileCutShortAtAnyByteIsSetAside) {
    const std::string whole = validGameText();
    // Starts at 1 because the empty file is a row of the table above, and stops one byte short of
    // the whole, so the last cut takes off only the final newline.
    for (std::size_t length = 1; length < whole.size(); ++length) {
        writeFile(gameFile(), whole.substr(0, length));
        Script script;
        headless_run::wait(script, 60);
        check(script, [] { EXPECT_TRUE(shell::frameView().titleLine.empty()); });
        testing::internal::CaptureStderr();
        EXPECT_EQ(run(script).exitCode, 0);
        const std::string said = testing::internal::GetCapturedStderr();
        // ASSERT and not EXPECT: the first length that goes wrong ends the test, where carrying on
        // could repeat the same failure for each later byte.
        ASSERT_EQ(linesOf(said), 1) << "cut at " << length << ": " << said;
        ASSERT_EQ(setAside().size(), 1u) << "cut at " << length;
        // Clears the folder for the next length; otherwise the second pass would already find two
        // files set aside. The assertion before it makes sure there is a front element.
        fs::remove(stateDir() / setAside().front());
    }
    // The counterpart to the loop: the same text uncut is offered on the title screen, so the
    // refusals came from the cuts alone.
    writeFile(gameFile(), whole);
    Script script;
    headless_run::wait(script, 60);
    check(script, [] { EXPECT_EQ(shell::frameView().titleLine, u"Tap to continue your 3 \u00D7 3 game"); });
    EXPECT_EQ(run(script).exitCode, 0);
}

// A folder the program may not write to: as another user when the tests run as root, who
// may write anywhere. The file cannot be set aside, so it is left alone and never written over.
TEST_F(Kept, AnUnwritableFolderLeavesTheFileAsItIsAndTheGameRuns) {
    writeFile(gameFile(), "kelvaro game 1\nbroken\n");
    // What follows changes the user, the environment and the permissions. A process cannot return
    // to root after setuid, so it is done in a child, and the other tests keep their rights.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Permission bits do not hold root back, so the 0500 below would prevent nothing unless
        // the child first became an ordinary user.
        if (geteuid() == 0) {
            const uid_t nobody = 65534;
            // mkdtemp makes the folder for its owner alone. The added bit lets the other user pass
            // through to the folders inside, without listing or changing the root.
            fs::permissions(root_, fs::perms::owner_all | fs::perms::others_exec);
            // Made while still root, because the user the child turns into cannot create anything
            // directly in the root folder.
            fs::create_directories(configDir());
            fs::create_directories(root_ / "home");
            if (chown((root_ / "home").c_str(), nobody, nobody) != 0) std::_Exit(10);
            // The order counts: ownership is given away first, then the group is changed, and the
            // user last, since after setuid the process may do neither of the others. Exit code 10
            // marks a failed preparation.
            if (chown(stateDir().c_str(), nobody, nobody) != 0 || chown(gameFile().c_str(), nobody, nobody) != 0 ||
                chown(configDir().c_str(), nobody, nobody) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)
                std::_Exit(10);
        }
        // Reading and entering stay allowed, but creating, renaming and removing do not, so the
        // file can be read and yet not moved aside. The child owns the folder by now, which is
        // what lets it change the mode.
        chmod(stateDir().c_str(), 0500);
        const std::string home = root_ / "home";
        setenv("HOME", home.c_str(), 1);  // the one-copy lock's fallback folder, for this user
        // Inherited values could name folders of the user who started the tests, which this user
        // may be unable to write to.
        unsetenv("XDG_RUNTIME_DIR");
        unsetenv("XDG_CACHE_HOME");
        Script script;
        startGameInPlay(script, u"4", u"3");
        testing::internal::CaptureStderr();
        const int code = run(script).exitCode;
        const std::string said = testing::internal::GetCapturedStderr();
        const bool oneLine = linesOf(said) == 1 && said.find("nor set aside") != std::string::npos;
        // Printed after the capture has ended, so it reaches the test's real standard error.
        if (!oneLine) std::fprintf(stderr, "the program said: %s\n", said.c_str());
        // _Exit leaves without running the fixture's TearDown, which would delete the folder the
        // parent still has to examine. Failed checks in the child are recorded only in its own
        // memory, so HasFailure is turned into the exit code: 0 when all is well, 11 otherwise.
        std::_Exit(code == 0 && oneLine && !::testing::Test::HasFailure() ? 0 : 11);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Gives the write permission back, so that TearDown can empty the folder when the tests run as
    // an ordinary user.
    chmod(stateDir().c_str(), 0700);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    EXPECT_EQ(readFile(gameFile()), "kelvaro game 1\nbroken\n");
}

// The clock runs only while the game is in play and in front, on the virtual clock.
TEST_F(Kept, TheClockStopsForDialogsMenusAHiddenWindowAndTheWin) {
    Script script;
    // The last reading of the clock, handed from one check to the next while the script runs. Each
    // later bound is measured from it.
    std::uint64_t at = 0;
    auto elapsed = [] { return shell::shellContext().play.elapsedMs; };
    startGameInPlay(script, u"4", u"3");
    check(script, [&] { at = elapsed(); });
    headless_run::wait(script, 2000);
    check(script, [&] {
        // 2000 ms were waited; the 50 ms either way leave room for the frames and events around
        // the wait.
        EXPECT_GE(elapsed(), at + 1950);
        EXPECT_LE(elapsed(), at + 2050);
        at = elapsed();
    });
    headless_run::chooseMenuItem(script, MenuItem::About);
    headless_run::wait(script, 5000);
    headless_run::tap(script, headless_run::navigationOk());
    check(script, [&] {
        // Of the 5000 ms with the box open none may count; the 200 allow for opening and closing
        // it.
        EXPECT_LE(elapsed(), at + 200) << "the About box was open";
        at = elapsed();
    });
    headless_run::tap(script, {20, 307});  // Main opens its menu
    headless_run::wait(script, 5000);
    check(script, [&] { EXPECT_LE(elapsed(), at + 100) << "the menu was open"; });
    headless_run::tap(script, {200, 150});  // closes it
    // Read again only once the menu is closed, so that time spent on the closing tap does not go
    // into the next measurement.
    check(script, [&] { at = elapsed(); });
    script.push_back(platform::HeadlessBackend::hostHidden());
    headless_run::wait(script, 5000);
    script.push_back(platform::HeadlessBackend::hostShown());
    headless_run::wait(script, 500);
    check(script, [&] {
        // Both bounds matter: 500 ms passed in front and 5000 hidden, so the clock must have gone
        // on after the window was shown and must not have caught up on the hidden time.
        EXPECT_GE(elapsed(), at + 400);
        EXPECT_LE(elapsed(), at + 600) << "the window was hidden";
        winByMoves();
    });
    headless_run::wait(script, 120);
    // Taken after the win has been noticed on a later frame; the clock may still move between the
    // winning turns and that frame.
    check(script, [&] { at = elapsed(); });
    headless_run::wait(script, 3000);
    check(script, [&] {
        EXPECT_EQ(core::theGame().state, core::GameState::Solved);
        // No allowance this time: nothing is opened or closed during the wait, so a stopped clock
        // reads exactly the same after 3000 ms.
        EXPECT_EQ(elapsed(), at);
        const std::u16string shown = shell::playStatus();
        EXPECT_NE(shown.find(u" moves  par "), std::u16string::npos) << std::string(shown.begin(), shown.end());
    });
    EXPECT_EQ(run(script).exitCode, 0);
}

TEST_F(Kept, StatisticsCountWonHelpedAndAbandonedGames) {
    Script script;
    // Only one size is played in this test, so its record is the first. A copy is returned, and
    // at() throws if there is no record yet.
    auto record = [] { return shell::statistics().sizes.at(0); };
    startGameInPlay(script, u"4", u"3");
    // Puts a floor of 1000 ms under the time of the first win, which the best time is checked
    // against.
    headless_run::wait(script, 1000);
    check(script, winByMoves);
    headless_run::wait(script, 120);
    std::int32_t firstMoves = 0;
    check(script, [&] {
        const shell::SizeRecord r = record();
        firstMoves = shell::movesDone(core::theHistory());
        EXPECT_EQ(r.wins, 1);
        EXPECT_EQ(r.fewestMoves, firstMoves);
        ASSERT_TRUE(r.bestTimeMs.has_value());
        EXPECT_GE(*r.bestTimeMs, 1000);
        ASSERT_TRUE(r.bestOverPar.has_value());
        // The number of moves above par: a win in 9 moves with a par of 7 would give 2.
        EXPECT_EQ(*r.bestOverPar, firstMoves - *shell::shellContext().play.par);
        EXPECT_EQ(r.currentRun, 1);
    });
    startGameInPlay(script, u"4", u"3");
    check(script, winByMoves);
    headless_run::wait(script, 120);
    check(script, [&] {
        EXPECT_EQ(core::theGame().state, core::GameState::Solved);
        EXPECT_EQ(record().wins, 2);
        EXPECT_EQ(record().currentRun, 2);
        EXPECT_EQ(record().longestRun, 2);
    });
    // Two games started one after the other with no win between; starting the second gives up the
    // first, and that ends the run of two wins.
    startGameInPlay(script, u"4", u"3");
    startGameInPlay(script, u"4", u"3");  // the one before given up
    check(script, [&] { EXPECT_EQ(record().currentRun, 0); });
    headless_run::chooseMenuItem(script, MenuItem::SolvePuzzle);
    headless_run::wait(script, 120);
    check(script, [&] {
        const shell::SizeRecord r = record();
        EXPECT_EQ(core::theGame().state, core::GameState::Solved);
        // Two games won by moves, one given up and one solved by the program make four. The last
        // one changes neither the wins nor the longest run.
        EXPECT_EQ(r.started, 4);
        EXPECT_EQ(r.wins, 2) << "a helped win is not one";
        EXPECT_EQ(r.currentRun, 0);
        EXPECT_EQ(r.longestRun, 2);
    });
    EXPECT_EQ(run(script).exitCode, 0);
}

}  // namespace

namespace {

// A control of a dialog that fills the screen below the navigation bar, by its template's
// place in dialog units: the screen point of its centre.
platform::Point dialogPoint(std::int32_t x, std::int32_t y) {
    // Only y is shifted, because the navigation bar lies above the dialog and takes nothing from
    // its width.
    return {platform::dialogUnitsToPixelsX(x), platform::kNavigationBarHeight + platform::dialogUnitsToPixelsY(y)};
}

// On the bar, given directly in screen pixels, unlike the two below it, which are places in the
// dialog's template.
const platform::Point kStatisticsButton{228, 307};
// Written as the control's corner plus half its size: a control at 31, 108 that is 20 wide and 14
// high has its centre at 41, 115.
const platform::Point kNextSize = dialogPoint(31 + 10, 108 + 7);
const platform::Point kClear = dialogPoint(80 + 25, 108 + 7);

TEST_F(Kept, TheStatisticsDialogShowsEachSizeAndClearsOnlyWhenToldYes) {
    Script script;
    startGameInPlay(script, u"3", u"2");
    // Starting a second size gives the dialog two records to go through, with one game started in
    // each.
    startGameInPlay(script, u"4", u"3");
    headless_run::tap(script, kStatisticsButton);  // one tap on the bar
    check(script, [] {
        EXPECT_EQ(windowText(activeDialog()), u"Statistics");
        EXPECT_EQ(controlText(IDC_STATS_SIZE), u"4 \u00D7 4, 3 colors (2 of 2)") << "opens at the game in play";
        EXPECT_NE(controlText(IDC_STATS_TEXT).find(u"Games started: 1\n"), std::u16string::npos);
    });
    headless_run::tap(script, kNextSize);  // past the last: stays there
    headless_run::tap(script, dialogPoint(7 + 10, 108 + 7));
    check(script, [] { EXPECT_EQ(controlText(IDC_STATS_SIZE), u"3 \u00D7 3, 2 colors (1 of 2)"); });
    headless_run::tap(script, kClear);
    check(script, [] { EXPECT_EQ(windowText(activeDialog()), u"Statistics") << "the question's caption"; });
    headless_run::press(script, platform::key::Return);  // No, the default
    // Return answered the question with No, so both records must still be there.
    check(script, [] { EXPECT_EQ(shell::statistics().sizes.size(), 2u); });
    headless_run::tap(script, kClear);
    check(script, [] { platform::postEvent(activeDialog(), platform::event::Command, IDOK, 0); });  // Yes
    // The posted command is handled only after the check that posted it has returned, so the
    // script waits before looking at the result.
    headless_run::wait(script, 60);
    check(script, [] {
        EXPECT_TRUE(shell::statistics().sizes.empty());
        EXPECT_EQ(controlText(IDC_STATS_SIZE), u"No games yet.");
    });
    headless_run::tap(script, headless_run::navigationOk());  // Done
    headless_run::pressWithControl(script, 'T');              // from the keyboard too
    check(script, [] { EXPECT_EQ(controlText(IDC_STATS_SIZE), u"No games yet."); });
    headless_run::tap(script, headless_run::navigationOk());
    EXPECT_EQ(run(script).exitCode, 0);
    // The cleared statistics reached the file as well: only the heading and the end line are left,
    // although a game started before the clearing is still in play.
    EXPECT_EQ(readFile(stateDir() / "statistics"), "kelvaro statistics 1\nend\n");
}

}  // namespace
