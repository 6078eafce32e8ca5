// What changed between two frames, in words.
#include "shell/announcer.h"

#include <algorithm>
#include <vector>

#include "platform/windows/platform.h"
#include "render/sphere_art.h"
#include "shell/context.h"
#include "shell/keeping.h"
#include "shell/kept_game.h"
#include "shell/key_list.h"
#include "shell/number_text.h"

namespace shell {
namespace {

// Turns the difference between two snapshots of the game into spoken sentences. After a frame, the
// snapshot last heard, kept in the shell context, is compared with the live game; if they differ,
// a new snapshot is taken, the words are built from the pair, and the new one replaces the old.
// Moves are not reported by the code that makes them but worked out from the two histories. The
// smaller helpers here each give a phrase or a full sentence, and the sentences are joined with
// single spaces.
std::u16string colorName(core::EdgeColor color) {
    return color >= 0 && color < static_cast<core::EdgeColor>(kColorMarks.size())
               ? kColorMarks[static_cast<std::size_t>(color)].color
               : u"unknown";
}

// Only exactly 1 takes the singular, so zero reads as "0 moves".
std::u16string counted(std::int64_t n, const char16_t* one, const char16_t* many) {
    return decimalText(n) + u" " + (n == 1 ? one : many);
}

// "a", "a and b", "a, b and c".
std::u16string listed(const std::vector<std::u16string>& items) {
    std::u16string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += i + 1 == items.size() ? u" and " : u", ";
        text += items[i];
    }
    return text;
}

// Whole seconds only, with units of zero left out: 3,725,000 ms is 3725 seconds and reads "1 hour,
// 2 minutes and 5 seconds". Hours do not roll over into days. Under one second no part is added
// before the last test, and parts.empty() then gives "0 seconds" instead of an empty text.
std::u16string durationWords(std::uint64_t ms) {
    const std::uint64_t seconds = ms / 1000;
    std::vector<std::u16string> parts;
    if (seconds >= 3600) parts.push_back(counted(static_cast<std::int64_t>(seconds / 3600), u"hour", u"hours"));
    if (seconds / 60 % 60 > 0)
        parts.push_back(counted(static_cast<std::int64_t>(seconds / 60 % 60), u"minute", u"minutes"));
    if (seconds % 60 > 0 || parts.empty())
        parts.push_back(counted(static_cast<std::int64_t>(seconds % 60), u"second", u"seconds"));
    return listed(parts);
}

std::u16string gameWords(const core::Board& board) {
    // In edge-color order, whatever order the palette holds them in.
    std::vector<std::u16string> names;
    // Walking the colors and not the palette also names a color once if the palette holds it
    // twice, so the count agrees with the list.
    for (core::EdgeColor color = 0; color < core::kEdgeColors; ++color) {
        if (std::find(board.palette.begin(), board.palette.end(), color) != board.palette.end())
            names.push_back(colorName(color));
    }
    return u"A game of " + decimalText(board.gridSide) + u" by " + decimalText(board.gridSide) + u" tiles in " +
           counted(static_cast<std::int64_t>(names.size()), u"color", u"colors") + u": " + listed(names) + u".";
}

// The tile's place and its four edges clockwise from the top.
std::u16string tileWords(const core::Board& board, core::GridCell tile) {
    const core::Tile& t = board.at(tile.column, tile.row);
    // Cells count from 0 and the words from 1: column 0, row 2 is spoken as "row 3, column 1".
    return u"row " + decimalText(tile.row + 1) + u", column " + decimalText(tile.column + 1) + u": top " +
           colorName(t.top) + u", right " + colorName(t.right) + u", bottom " + colorName(t.bottom) + u", left " +
           colorName(t.left) + u".";
}

std::u16string mismatchesLeft(const core::Board& board) {
    const std::int32_t left = core::countMismatches(board);
    return left == 0 ? u"No mismatches left." : counted(left, u"mismatch", u"mismatches") + u" left.";
}

// The turns that changed between two frames' histories: moves made, taken back or made again.
struct MoveSeen {
    enum class Kind { None, Made, TakenBack, MadeAgain } kind = Kind::None;
    std::vector<core::GridCell> tiles;  // each tile the turns touched, once
};

// Works out the move from the histories alone. With equal turn lists only the count of done turns
// can have moved, back for an undo and forward for a redo; with different lists something new was
// played.
MoveSeen moveBetween(const core::History& before, const core::History& now) {
    MoveSeen seen;
    std::size_t from = 0, to = 0;
    if (now.turns == before.turns) {
        seen.kind = now.done < before.done   ? MoveSeen::Kind::TakenBack
                    : now.done > before.done ? MoveSeen::Kind::MadeAgain
                                             : MoveSeen::Kind::None;
        // The turns between the two counts are the ones affected: going from 5 done to 3 covers
        // the turns at indexes 3 and 4.
        from = std::min(now.done, before.done);
        to = std::max(now.done, before.done);
    } else {
        // New moves replace the turns from the first that differs (a long press replaces its
        // own tap) or from the first that was undone.
        const auto differ = std::mismatch(before.turns.begin(), before.turns.end(), now.turns.begin(), now.turns.end());
        // The cap at before.done matters when a new move equals the one just undone. With turns A,
        // B, C and one done, playing B again leaves A, B: the lists first differ at index 2, yet
        // the new move is at index 1.
        from = std::min(static_cast<std::size_t>(differ.second - now.turns.begin()), before.done);
        to = now.done;
        // A list that changed without any done turn past `from` counts as no move, and the loop
        // below then collects no tiles.
        seen.kind = to > from ? MoveSeen::Kind::Made : MoveSeen::Kind::None;
    }
    for (std::size_t i = from; i < to && i < now.turns.size(); ++i) {
        const core::GridCell tile{now.turns[i].column, now.turns[i].row};
        if (std::find(seen.tiles.begin(), seen.tiles.end(), tile) == seen.tiles.end()) seen.tiles.push_back(tile);
    }
    return seen;
}

// A fresh hint decides the verb before the kind of move does. A single tile is described in full
// by tileWords, which brings its own full stop; several are only counted, as in "Took back 3
// tiles."
std::u16string moveWords(const MoveSeen& move, const HeardGame& now, bool hinted) {
    const char16_t* verb = hinted                                   ? u"Hint turned"
                           : move.kind == MoveSeen::Kind::TakenBack ? u"Took back"
                           : move.kind == MoveSeen::Kind::MadeAgain ? u"Redid"
                                                                    : u"Turned";
    std::u16string words =
        std::u16string(verb) + u" " +
        (move.tiles.size() == 1 ? tileWords(now.board, move.tiles.front())
                                : counted(static_cast<std::int64_t>(move.tiles.size()), u"tile", u"tiles") + u".");
    // Start over, and any moves that come back to the beginning.
    if (core::startingBoard(now.board, now.history) == now.board) words += u" Every tile as the game began.";
    return words;
}

void add(std::u16string& words, const std::u16string& sentence) {
    if (!words.empty()) words += u" ";
    words += sentence;
}

std::u16string titleWords() {
    std::u16string words = u"The title screen. N opens New Game.";
    if (const auto side = continuableSide())
        add(words, u"Enter or a tap continues your " + decimalText(*side) + u" by " + decimalText(*side) + u" game.");
    return words;
}

// Whether the game and view stand as last heard, in all the words tell of (the time played
// alone tells nothing): most frames, which then copy neither the board nor the moves.
bool asLastHeard(const HeardGame& heard) {
    const ShellContext& s = shellContext();
    const core::Game& game = core::theGame();
    const core::History& history = core::theHistory();
    // The cheap comparisons come first and the board and turn list last, so that a difference in a
    // small field ends the test early. `any` is false until the first snapshot is stored, which
    // makes the first frame count as changed.
    return heard.any && heard.gamesBegun == s.gamesBegun && heard.state == game.state &&
           heard.view.hintTile == s.view.hintTile && heard.view.cursorTile == s.view.cursorTile &&
           heard.view.marksRequested == s.view.marksRequested && heard.view.titleLine == s.view.titleLine &&
           heard.history.done == history.done && heard.board == game.board && heard.history.turns == history.turns;
}

}  // namespace

HeardGame gameAsShown() {
    const ShellContext& s = shellContext();
    // The values are matched by position, so they must stay in the order in which HeardGame
    // declares its fields.
    return {true,   s.gamesBegun,    core::theGame().state, core::theGame().board, core::theHistory(),
            s.view, s.play.elapsedMs};
}

std::u16string wordsForChange(const HeardGame& before, const HeardGame& now) {
    // The title is spoken on arrival only. Past this point a board is in play, and the rest may
    // read it.
    if (now.state == core::GameState::Idle)
        return before.any && before.state == core::GameState::Idle ? u"" : titleWords();
    std::u16string words;
    // A new game can follow another without the title between them, and then only gamesBegun tells
    // them apart. Histories of two different games must not be compared, so `move` stays None when
    // a game has just begun.
    const bool begun = !before.any || before.state == core::GameState::Idle || now.gamesBegun != before.gamesBegun;
    MoveSeen move;
    if (begun) {
        add(words, gameWords(now.board));
    } else {
        move = moveBetween(before.history, now.history);
    }
    // Only a hint tile that is new or has changed counts, so a move made while the same hint still
    // shows is worded as the player's own.
    const bool hinted = now.view.hintTile && now.view.hintTile != before.view.hintTile;
    if (move.kind != MoveSeen::Kind::None) add(words, moveWords(move, now, hinted));
    // The win is told once, on the change to Solved, and takes the place of the mismatch count.
    if (now.state == core::GameState::Solved && (begun || before.state != core::GameState::Solved)) {
        add(words, u"Solved in " + durationWords(now.elapsedMs) + u" with " +
                       counted(movesDone(now.history), u"move", u"moves") + u".");
    } else if (begun || move.kind != MoveSeen::Kind::None) {
        add(words, mismatchesLeft(now.board));
    }
    // The tile under the cursor, when the cursor moved or its tile turned, unless just named.
    if (const auto cursor = now.view.cursorTile) {
        // A move of several tiles gave only their number, so the cursor's tile is still described
        // after it.
        const bool named = move.tiles.size() == 1 && move.tiles.front() == *cursor;
        // The sides are compared before the tiles are read, because the cursor's cell might not
        // exist on an earlier board of another size.
        const bool cursorTurned =
            !begun && before.board.gridSide == now.board.gridSide &&
            !(now.board.at(cursor->column, cursor->row) == before.board.at(cursor->column, cursor->row));
        if (!named && (cursor != before.view.cursorTile || cursorTurned))
            add(words, u"Cursor on " + tileWords(now.board, *cursor));
    }
    // Compares what is shown, not the switch: with five or more colors the marks show either way,
    // and flipping the switch says nothing.
    const bool marks = render::marksShown(now.board, now.view.marksRequested);
    if (!begun && marks != render::marksShown(before.board, before.view.marksRequested))
        add(words, marks ? u"Marks shown." : u"Marks hidden.");
    return words;
}

void announceChanges() {
    if (asLastHeard(shellContext().heard)) return;
    HeardGame now = gameAsShown();
    HeardGame& heard = shellContext().heard;
    // The words must be built before the next line, since `heard` refers to the stored snapshot
    // that it overwrites.
    const std::u16string words = wordsForChange(heard, now);
    // Stored even when there is nothing to say, as when a hint's frame goes away, so that the next
    // change is measured from the latest frame.
    heard = std::move(now);
    if (!words.empty()) platform::announceToHost(words);
}

}  // namespace shell
