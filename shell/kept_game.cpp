// The kept game's text: "side", "palette", one "dealt" and one "tiles" line per row (each tile
// four digits, its top, bottom, left and right colors), one "move" line per move ("column,row,
// quarter-turns" per tile), "undone" (how many of the last moves were taken back), "time-ms",
// "moves", "helped", "par" and "won".
#include "shell/kept_game.h"

#include <algorithm>

#include "shell/dialogs.h"
#include "shell/kept_text.h"

namespace shell {
namespace {

constexpr std::string_view kKind = "game";
constexpr std::int32_t kVersion = 1;

std::string tileWord(const core::Tile& t) {
    return {static_cast<char>('0' + t.top), static_cast<char>('0' + t.bottom), static_cast<char>('0' + t.left),
            static_cast<char>('0' + t.right)};
}

std::optional<core::Tile> tileOf(const std::string& word, const core::Palette& palette) {
    if (word.size() != 4) return std::nullopt;
    core::EdgeColor edges[4];
    for (std::size_t i = 0; i < 4; ++i) {
        edges[i] = word[i] - '0';
        if (std::find(palette.begin(), palette.end(), edges[i]) == palette.end()) return std::nullopt;
    }
    return core::Tile{edges[0], edges[1], edges[2], edges[3]};
}

std::vector<std::string> rowWords(const core::Board& board, std::int32_t r) {
    std::vector<std::string> words;
    for (std::int32_t c = 0; c < board.gridSide; ++c) words.push_back(tileWord(board.at(c, r)));
    return words;
}

struct Fields {
    std::optional<std::int32_t> side;
    core::Palette palette;
    std::vector<std::vector<std::string>> dealt, tiles, moves;
    std::optional<std::int64_t> undone, timeMs, movesMade;
    std::optional<bool> helped;
    bool won = false;
    std::optional<std::optional<std::int32_t>> par;
};

// Fills rows[r] of the board from the words of each row line.
bool readRows(const std::vector<std::vector<std::string>>& lines, core::Board& board) {
    if (static_cast<std::int32_t>(lines.size()) != board.gridSide) return false;
    board.rows.assign(lines.size(), std::vector<core::Tile>(lines.size()));
    for (std::size_t r = 0; r < lines.size(); ++r) {
        if (lines[r].size() != lines.size()) return false;
        for (std::size_t c = 0; c < lines.size(); ++c) {
            const auto tile = tileOf(lines[r][c], board.palette);
            if (!tile) return false;
            board.rows[r][c] = *tile;
        }
    }
    return true;
}

bool readMoves(const Fields& f, std::int32_t side, core::History& history) {
    for (const auto& move : f.moves) {
        if (move.empty()) return false;
        bool first = true;
        for (const std::string& word : move) {
            const std::size_t a = word.find(','), b = word.find(',', a == std::string::npos ? a : a + 1);
            if (a == std::string::npos || b == std::string::npos) return false;
            const auto column = keptNumber(std::string_view(word).substr(0, a), 0, side - 1);
            const auto row = keptNumber(std::string_view(word).substr(a + 1, b - a - 1), 0, side - 1);
            const auto turns = keptNumber(std::string_view(word).substr(b + 1), 1, 3);
            if (!column || !row || !turns) return false;
            history.turns.push_back({static_cast<std::uint16_t>(*column), static_cast<std::uint16_t>(*row),
                                     static_cast<std::uint8_t>(*turns), first});
            first = false;
        }
    }
    return true;
}

}  // namespace

std::int32_t movesDone(const core::History& history) {
    return static_cast<std::int32_t>(std::count_if(history.turns.begin(),
                                                   history.turns.begin() + static_cast<std::ptrdiff_t>(history.done),
                                                   [](const core::TileTurn& t) { return t.startsMove; }));
}

std::string formatKeptGame(const KeptGame& game) {
    const core::Board& board = game.board;
    KeptTextWriter out(kKind, kVersion);
    out.field("side", {std::to_string(board.gridSide)});
    std::vector<std::string> palette;
    for (const core::EdgeColor c : board.palette) palette.push_back(std::to_string(c));
    out.field("palette", palette);
    const core::Board dealt = core::startingBoard(board, game.history);
    for (std::int32_t r = 0; r < board.gridSide; ++r) out.field("dealt", rowWords(dealt, r));
    for (std::int32_t r = 0; r < board.gridSide; ++r) out.field("tiles", rowWords(board, r));
    std::vector<std::string> move;
    std::int32_t undone = 0;
    for (std::size_t i = 0; i < game.history.turns.size(); ++i) {
        const core::TileTurn& t = game.history.turns[i];
        if (t.startsMove && !move.empty()) {
            out.field("move", move);
            move.clear();
        }
        if (t.startsMove && i >= game.history.done) ++undone;
        move.push_back(std::to_string(t.column) + "," + std::to_string(t.row) + "," + std::to_string(t.quarterTurns));
    }
    if (!move.empty()) out.field("move", move);
    out.field("undone", {std::to_string(undone)});
    out.field("time-ms", {std::to_string(game.play.elapsedMs)});
    out.field("moves", {std::to_string(movesDone(game.history))});
    out.field("helped", {game.play.helped ? "yes" : "no"});
    out.field("par", {game.play.par ? std::to_string(*game.play.par) : "none"});
    out.field("won", {game.play.won ? "yes" : "no"});
    return out.finish();
}

std::optional<KeptGame> readKeptGame(std::string_view text, std::string* why) {
    const auto lines = readKeptText(text, kKind, kVersion, why);
    if (!lines) return std::nullopt;
    Fields f;
    for (const KeptLine& line : *lines) {
        const std::string one = line.words.size() == 1 ? line.words[0] : std::string();
        if (line.key == "side")
            f.side = static_cast<std::int32_t>(keptNumber(one, kMinGridSide, kMaxGridSide).value_or(0));
        else if (line.key == "palette") {
            for (const std::string& w : line.words)
                f.palette.push_back(static_cast<core::EdgeColor>(keptNumber(w, 0, core::kEdgeColors - 1).value_or(-1)));
        } else if (line.key == "dealt")
            f.dealt.push_back(line.words);
        else if (line.key == "tiles")
            f.tiles.push_back(line.words);
        else if (line.key == "move")
            f.moves.push_back(line.words);
        else if (line.key == "undone")
            f.undone = keptNumber(one, 0, 1'000'000'000);
        else if (line.key == "time-ms")
            f.timeMs = keptNumber(one, 0, 1'000'000'000'000'000);
        else if (line.key == "moves")
            f.movesMade = keptNumber(one, 0, 1'000'000'000);
        else if (line.key == "helped" && (one == "yes" || one == "no"))
            f.helped = one == "yes";
        else if (line.key == "won")
            f.won = one == "yes";
        else if (line.key == "par") {
            if (one == "none")
                f.par = std::optional<std::int32_t>();
            else if (const auto par = keptNumber(one, 0, 2 * kMaxGridSide * kMaxGridSide))
                f.par = static_cast<std::int32_t>(*par);
        }
    }
    auto refuse = [why](const char* what) {
        *why = what;
        return std::optional<KeptGame>();
    };
    KeptGame game;
    core::Board dealt;
    std::vector<core::EdgeColor> sorted = f.palette;
    std::sort(sorted.begin(), sorted.end());
    const bool paletteOk = static_cast<std::int32_t>(sorted.size()) >= kMinColors &&
                           static_cast<std::int32_t>(sorted.size()) <= kMaxColors && sorted.front() >= 0 &&
                           std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
    if (!f.side || *f.side == 0 || !paletteOk) return refuse("no playable size");
    if (!f.undone || !f.timeMs || !f.movesMade || !f.helped || !f.par) return refuse("a field missing");
    for (core::Board* b : {&dealt, &game.board}) {
        b->gridSide = *f.side;
        b->palette = f.palette;
        b->origin = core::gridOriginFor(*f.side);
    }
    if (!readRows(f.dealt, dealt) || !readRows(f.tiles, game.board)) return refuse("tiles unreadable");
    if (!readMoves(f, *f.side, game.history) || static_cast<std::size_t>(*f.undone) > f.moves.size())
        return refuse("moves unreadable");
    // The last `undone` moves were taken back; the others, made on the dealt board, must give
    // the tiles as they stand.
    std::size_t done = game.history.turns.size();
    for (std::int64_t k = 0; k < *f.undone; ++k)
        while (done > 0 && !game.history.turns[--done].startsMove) {
        }
    game.history.done = done;
    if (core::startingBoard(game.board, game.history) != dealt) return refuse("tiles and moves disagree");
    if (movesDone(game.history) != *f.movesMade) return refuse("moves miscounted");
    game.play.elapsedMs = static_cast<std::uint64_t>(*f.timeMs);
    game.play.helped = *f.helped;
    game.play.par = *f.par;
    game.play.won = f.won;
    return game;
}

}  // namespace shell
