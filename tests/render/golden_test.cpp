// Whole frames compared pixel for pixel with pictures kept in tests/render/golden/. After an
// intended change: KELVARO_UPDATE_GOLDEN=1 ctest --test-dir <build> -R RenderGolden
#include <gtest/gtest.h>

#include "core/generator.h"
#include "core/random_source.h"
#include "render/renderer.h"
#include "render/sphere_art.h"
#include "render_fixture.h"

namespace render::testing {
namespace {

using RenderGolden = RenderTest;

TEST_F(RenderGolden, TitleScreen) {
    renderIdle();
    expectGolden("title");
}

TEST_F(RenderGolden, FourByFourGameInPlayWithMarks) {
    core::SeededRandomSource source(20261218);
    core::Board board;
    ASSERT_TRUE(core::newGame(board, source, 4, 4));
    ASSERT_GT(core::countMismatches(board), 3);
    renderGame(board, core::GameState::Playing);
    ASSERT_EQ(core::theGame().state, core::GameState::Playing);
    expectGolden("playing_4x4");
}

TEST_F(RenderGolden, SolvedSevenBySeven) {
    renderGame(matchedBoard(7, 2), core::GameState::Playing);
    ASSERT_EQ(core::theGame().state, core::GameState::Solved);
    expectGolden("solved_7x7");
}

// Larger boards with all eight colors, in play: every sphere carries its mark.
TEST_F(RenderGolden, LargerBoardsWithEightColors) {
    for (const std::int32_t n : {8, 11, 14}) {
        SCOPED_TRACE(n);
        core::SeededRandomSource source(20261219 + static_cast<std::uint32_t>(n));
        core::Board board;
        ASSERT_TRUE(core::newGame(board, source, n, 8));
        ASSERT_GT(core::countMismatches(board), 3);
        renderGame(board, core::GameState::Playing);
        ASSERT_EQ(core::theGame().state, core::GameState::Playing);
        expectGolden("playing_" + std::to_string(n) + "x" + std::to_string(n) + "_8_colors");
    }
}

// The marks as the player asks for them on a board of the first four colors.
TEST_F(RenderGolden, MarksOnASevenBySevenGameWithFourColors) {
    core::SeededRandomSource source(20261220);
    core::Board board;
    ASSERT_TRUE(core::newGame(board, source, 7, 4));
    renderGame(board, core::GameState::Playing,
               FrameView{.hintTile = {}, .cursorTile = {}, .marksRequested = true, .titleLine = {}});
    expectGolden("marks_7x7");
}

}  // namespace
}  // namespace render::testing
