// The quarter turn and the edge-match rule.
#include <gtest/gtest.h>

#include "core/board.h"

namespace {

TEST(Rotation, FourTurnsGiveTheTileBack) {
    core::Board board;
    board.gridSide = 1;
    board.rows = {{core::Tile{0, 1, 2, 3}}};
    core::rotateTile(board, 0, 0);
    EXPECT_EQ(board.at(0, 0), (core::Tile{2, 3, 1, 0}));
    core::rotateTile(board, 0, 0);
    EXPECT_EQ(board.at(0, 0), (core::Tile{1, 0, 3, 2}));
    core::rotateTile(board, 0, 0);
    core::rotateTile(board, 0, 0);
    EXPECT_EQ(board.at(0, 0), (core::Tile{0, 1, 2, 3}));
}

}  // namespace
