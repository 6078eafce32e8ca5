// The solver tool's board text: a good board read exactly, every kind of bad input refused.
#include <gtest/gtest.h>

#include <sstream>

#include "tools/solve/board_text.h"

namespace {

solve_tool::ParsedBoard parse(const std::string& text) {
    std::istringstream in(text);
    return solve_tool::parseBoardText(in);
}

TEST(BoardText, ReadsTilesRowByRow) {
    const solve_tool::ParsedBoard p = parse("2 4\n0 1 2 3\n3 2 1 0\n1 1 1 1\n2 2 2 2\n\n");
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.board.gridSide, 2);
    EXPECT_EQ(p.board.at(0, 0), (core::Tile{0, 1, 2, 3}));
    EXPECT_EQ(p.board.at(1, 0), (core::Tile{3, 2, 1, 0}));
    EXPECT_EQ(p.board.at(0, 1), (core::Tile{1, 1, 1, 1}));
    EXPECT_EQ(p.board.at(1, 1), (core::Tile{2, 2, 2, 2}));
    EXPECT_TRUE(parse("0 1\n").ok);
}

TEST(BoardText, RefusesMalformedInputNamingTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"", "line 1: empty input"},
        {"2\n", "line 1: expected two integers"},
        {"2 x\n", "line 1: expected two integers"},
        {"-1 2\n", "line 1: grid side must be"},
        {"99999 2\n", "line 1: grid side must be"},
        {"2 0\n", "line 1: colour count must be 1 to 4"},
        {"2 5\n", "line 1: colour count must be 1 to 4"},
        {"1 2\n0 1 0\n", "line 2: expected four colours"},
        {"1 2\n0 1 0 1 0\n", "line 2: expected four colours"},
        {"1 2\n0 1 0 1x\n", "line 2: expected four colours"},
        {"1 4\n0 1 4 1\n", "line 2: colour 4 is not 0 to 3"},
        {"1 4\n0 -1 2 1\n", "line 2: colour -1 is not 0 to 3"},
        {"2 2\n0 1 0 1\n0 1 0 1\n", "line 4: input ends after 2 of 4 tiles"},
        {"1 2\n0 1 0 1\n0 1 0 1\n", "line 3: unexpected text after the last tile"},
        {"1 2\n0 1 2 1\n", "line 1: the tiles use 3 colours, more than the 2 announced"},
    };
    for (const Case& c : cases) {
        const solve_tool::ParsedBoard p = parse(c.text);
        EXPECT_FALSE(p.ok) << c.text;
        EXPECT_EQ(p.error.rfind(c.message, 0), 0u) << "input " << c.text << " gave " << p.error;
    }
}

}  // namespace
