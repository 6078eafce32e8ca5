// Reading what earlier runs kept, and writing the game, the preferences and the statistics
// back through the platform's storage.
#include "shell/keeping.h"

#include <functional>
#include <string>

#include "core/board.h"
#include "core/history.h"
#include "platform/host/storage/storage.h"
#include "platform/windows/platform.h"
#include "shell/context.h"
#include "solver/par.h"

namespace shell {
namespace {

using platform::StoreArea;

constexpr char kGameName[] = "game";
constexpr char kStatisticsName[] = "statistics";
constexpr char kPreferencesName[] = "preferences";
// The game is written at most this often while moves come.
constexpr std::uint64_t kGameWritePeriodMs = 1000;

platform::Storage* storage() { return platform::currentBackend().storage(); }

// The blob read and understood by `read`; none when missing. One that cannot be read or
// understood is set aside.
template <class Value>
std::optional<Value> load(StoreArea area, const char* name,
                          const std::function<std::optional<Value>(std::string_view, std::string*)>& read) {
    platform::Storage* store = storage();
    if (store == nullptr) return std::nullopt;
    const platform::StoredBlob blob = store->read(area, name);
    if (blob.status == platform::StoredBlob::Status::Missing) return std::nullopt;
    std::string why = blob.why;
    if (blob.status == platform::StoredBlob::Status::Present) {
        if (auto value = read(blob.bytes, &why)) return value;
    }
    store->setAside(area, name, why);
    return std::nullopt;
}

core::GameState gameState() { return core::theGame().state; }

std::int32_t colorsOf(const core::Board& board) { return static_cast<std::int32_t>(board.palette.size()); }

// The game to keep: the one in play, else the one the title screen still offers; none when
// there is neither (a game won, or no game at all).
std::optional<KeptGame> gameToKeep() {
    ShellContext& s = shellContext();
    if (gameState() == core::GameState::Playing) return KeptGame{core::theGame().board, core::theHistory(), s.play};
    return s.continuable;
}

void writeGame() {
    ShellContext& s = shellContext();
    platform::Storage* store = storage();
    s.due.game = false;
    s.gameWrittenMs = platform::nowMs();
    if (store == nullptr) return;
    if (const auto game = gameToKeep())
        store->write(StoreArea::State, kGameName, formatKeptGame(*game));
    else
        store->remove(StoreArea::State, kGameName);
}

}  // namespace

void gameReplacing() {
    ShellContext& s = shellContext();
    const core::Board* given = nullptr;
    if (gameState() == core::GameState::Playing)
        given = &core::theGame().board;
    else if (s.continuable)
        given = &s.continuable->board;
    if (given == nullptr) return;
    countAbandoned(s.statistics, given->gridSide, colorsOf(*given));
    s.due.statistics = true;
}

void loadKept() {
    ShellContext& s = shellContext();
    if (auto preferences = load<Preferences>(StoreArea::Config, kPreferencesName, readPreferences))
        s.preferences = *preferences;
    frameView().marksRequested = s.preferences.marks;
    if (auto statistics = load<Statistics>(StoreArea::State, kStatisticsName, readStatistics))
        s.statistics = *statistics;
    s.continuable = load<KeptGame>(StoreArea::State, kGameName, readKeptGame);
}

std::optional<std::int32_t> continuableSide() {
    const auto& kept = shellContext().continuable;
    if (!kept || gameState() != core::GameState::Idle) return std::nullopt;
    return kept->board.gridSide;
}

bool continueKeptGame() {
    ShellContext& s = shellContext();
    if (!continuableSide()) return false;
    core::theGame().board = std::move(s.continuable->board);
    core::theHistory() = std::move(s.continuable->history);
    s.play = s.continuable->play;
    s.continuable.reset();
    core::theGame().state = core::GameState::Playing;
    s.stateSeen = core::GameState::Playing;
    s.clockReadMs = platform::nowMs();
    ++s.gamesBegun;
    return true;
}

void gameDealt() {
    ShellContext& s = shellContext();
    s.continuable.reset();
    const core::Board& board = core::theGame().board;
    s.play = PlayRecord{};
    s.play.par = solver::parOf(board);
    s.clockReadMs = platform::nowMs();
    s.stateSeen = core::GameState::Playing;
    ++s.gamesBegun;
    countStarted(s.statistics, board.gridSide, colorsOf(board));
    s.preferences.lastSide = board.gridSide;
    s.preferences.lastColors = colorsOf(board);
    s.due = {true, true, true};
    keepNow();
}

void gameChanged() { shellContext().due.game = true; }

void keepOnTick() {
    ShellContext& s = shellContext();
    const core::GameState now = gameState();
    if (now != s.stateSeen) {
        if (now == core::GameState::Solved && s.stateSeen == core::GameState::Playing && !s.play.won) {
            const core::Board& board = core::theGame().board;
            countWon(s.statistics, board.gridSide, colorsOf(board), s.play.helped,
                     static_cast<std::int64_t>(s.play.elapsedMs), movesDone(core::theHistory()), s.play.par);
            s.play.won = true;
            s.due.statistics = true;
        }
        s.due.game = true;  // won: no longer kept; in play again: kept again
        s.stateSeen = now;
    }
    if (frameView().marksRequested != s.preferences.marks) s.due.preferences = true;
    if (s.due.statistics || s.due.preferences ||
        (s.due.game && s.gameWrittenMs + kGameWritePeriodMs <= platform::nowMs()))
        keepNow();
}

void keepNow() {
    ShellContext& s = shellContext();
    platform::Storage* store = storage();
    if (s.due.game || gameState() == core::GameState::Playing) writeGame();  // the time played, too
    if (s.due.statistics && store != nullptr)
        store->write(StoreArea::State, kStatisticsName, formatStatistics(s.statistics));
    s.preferences.marks = frameView().marksRequested;
    if (s.due.preferences && store != nullptr)
        store->write(StoreArea::Config, kPreferencesName, formatPreferences(s.preferences));
    s.due.statistics = s.due.preferences = false;
}

const Preferences& preferences() { return shellContext().preferences; }

const Statistics& statistics() { return shellContext().statistics; }

void clearStatistics() {
    shellContext().statistics = Statistics{};
    shellContext().due.statistics = true;
    keepNow();
}

}  // namespace shell
