// Undo, redo and starting over against boards kept whole, on tiles where every turn shows and
// on tiles that look alike after some turns.
#include <gtest/gtest.h>

#include <random>

#include "core/board.h"
#include "core/generator.h"
#include "core/history.h"
#include "core/tap.h"

namespace {

using core::Board;
using core::History;
using core::TileTurn;

std::int32_t pick(std::mt19937& random) { return static_cast<std::int32_t>(random() % 5); }

Board generated(std::int32_t n, std::int32_t colors, std::uint32_t seed) {
    Board board;
    core::SeededRandomSource source(seed);
    EXPECT_TRUE(core::newGame(board, source, n, colors));
    return board;
}

// Random moves of every kind, undone and redone at random, against the boards they should
// give: after each step the board is exactly the one kept for that many moves done.
TEST(History, UndoAndRedoGiveBackExactlyTheBoardsOfEachMove) {
    for (const std::int32_t colors : {1, 2, 4}) {
        std::mt19937 random(static_cast<std::uint32_t>(colors));
        Board board = generated(5, colors, 7u + static_cast<std::uint32_t>(colors));
        History history;
        std::vector<Board> boards{board};  // boards[i]: after i moves
        std::size_t done = 0;
        for (int step = 0; step < 2000; ++step) {
            const int what = static_cast<int>(random() % 6);
            if (what == 0) {
                EXPECT_EQ(core::undoMove(board, history), done > 0);
                if (done > 0) --done;
            } else if (what == 1) {
                EXPECT_EQ(core::redoMove(board, history), done + 1 < boards.size());
                if (done + 1 < boards.size()) ++done;
            } else if (what == 2) {
                // Several tiles at once, as a solve makes them.
                Board before = board;
                for (int t = 0; t < 6; ++t) core::rotateTile(board, pick(random), pick(random));
                std::vector<TileTurn> move = core::turnsBetween(before, board);
                if (move.empty()) continue;
                core::recordMove(history, std::move(move));
                boards.resize(++done);
                boards.push_back(board);
            } else {
                core::turnTileAsMove(board, history, pick(random), pick(random),
                                     what == 3 ? core::kAnticlockwise : core::kClockwise);
                boards.resize(++done);
                boards.push_back(board);
            }
            ASSERT_EQ(board, boards[done]) << "colors " << colors << ", step " << step;
            ASSERT_EQ(core::startingBoard(board, history), boards.front());
        }
    }
}

TEST(History, TurnsBetweenFindsTheFewestTurnsThatGiveTheSameTile) {
    Board before = generated(2, 4, 3);
    before.at(0, 0) = {0, 0, 1, 1};  // looks the same after two turns
    before.at(1, 0) = {0, 1, 2, 3};
    before.at(0, 1) = {2, 2, 2, 2};  // looks the same after any turns
    Board after = before;
    for (int i = 0; i < 3; ++i) core::rotateTile(after, 0, 0);  // looks like one turn
    for (int i = 0; i < 3; ++i) core::rotateTile(after, 1, 0);
    core::rotateTile(after, 0, 1);
    EXPECT_EQ(core::turnsBetween(before, after), (std::vector<TileTurn>{{0, 0, 1, false}, {1, 0, 3, false}}));
    EXPECT_TRUE(core::turnsBetween(before, before).empty());
}

TEST(History, ANewMoveDropsWhatCouldBeRedoneAndAnEmptyMoveRecordsNothing) {
    Board board = generated(3, 4, 11);
    History history;
    core::turnTileAsMove(board, history, 0, 0, core::kClockwise);
    core::turnTileAsMove(board, history, 1, 1, core::kClockwise);
    ASSERT_TRUE(core::undoMove(board, history));
    core::recordMove(history, {});
    core::turnTileAsMove(board, history, 2, 2, 4);  // a whole turn is no move
    EXPECT_TRUE(core::redoMove(board, history)) << "still redoable";
    ASSERT_TRUE(core::undoMove(board, history));
    core::turnTileAsMove(board, history, 2, 2, core::kAnticlockwise);
    EXPECT_FALSE(core::redoMove(board, history));
    ASSERT_TRUE(core::undoMove(board, history));
    ASSERT_TRUE(core::undoMove(board, history));
    EXPECT_FALSE(core::undoMove(board, history));
    EXPECT_EQ(board, generated(3, 4, 11));
}

TEST(History, StartOverIsOneMoveBackToTheFirstBoard) {
    const Board first = generated(4, 3, 5);
    Board board = first;
    History history;
    EXPECT_FALSE(core::startOver(board, history)) << "nothing to take back";
    core::turnTileAsMove(board, history, 0, 0, core::kClockwise);
    core::turnTileAsMove(board, history, 3, 2, core::kAnticlockwise);
    core::turnTileAsMove(board, history, 0, 0, core::kClockwise);
    const Board played = board;
    ASSERT_TRUE(core::startOver(board, history));
    EXPECT_EQ(board, first);
    ASSERT_TRUE(core::undoMove(board, history));
    EXPECT_EQ(board, played);
    ASSERT_TRUE(core::redoMove(board, history));
    EXPECT_EQ(board, first);
    // Taken back in turn: start over, then the three moves.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(core::undoMove(board, history));
    EXPECT_EQ(board, first);
}

// A long game on the largest board keeps only its turns: a few bytes a move.
TEST(History, ThousandsOfMovesOnALargeBoardCostKilobytes) {
    Board board = generated(14, 4, 9);
    History history;
    for (int i = 0; i < 5000; ++i) core::turnTileAsMove(board, history, i % 14, (i / 14) % 14, 1 + i % 3);
    EXPECT_LE(history.turns.capacity() * sizeof(TileTurn), 64u * 1024u);
}

TEST(Tap, RecordsEachTurnAsAMoveAndTurnsEitherWay) {
    core::Game game{generated(2, 4, 13), core::GameState::Playing};
    History history;
    const Board first = game.board;
    const std::uint32_t tile10 = (104u << 16) | 121u;
    EXPECT_EQ(core::handleTap(game, history, tile10, core::kAnticlockwise), (core::GridCell{1, 0}));
    Board expected = first;
    for (int i = 0; i < 3; ++i) core::rotateTile(expected, 1, 0);
    EXPECT_EQ(game.board, expected);
    EXPECT_EQ(core::handleTap(game, history, (10u << 16) | 10u, core::kClockwise), std::nullopt) << "a miss";
    ASSERT_TRUE(core::undoMove(game.board, history));
    EXPECT_EQ(game.board, first);
    EXPECT_FALSE(core::undoMove(game.board, history));
}

}  // namespace
