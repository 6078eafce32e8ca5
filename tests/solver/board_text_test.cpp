// The solver tool's board text: a good board read exactly, every kind of bad input refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "solver/tool/board_text.h"

namespace {

// Checks the board text from both sides: strings go straight to the parser, while whole inputs
// pass through a temporary file to the reader, which hands back text rather than a board. The
// formatter's output is compared with text of the same form, so reading and writing must agree to
// the byte. Refusals are matched by their words, so rewording a message means changing the tables
// here.
solve_tool::ParsedBoard parse(const std::string& text) { return solve_tool::parseBoardText(text); }

// What readBoardInput makes of a text, through a temporary file.
solve_tool::InputText readThroughFile(const std::string& text) {
    std::FILE* f = std::tmpfile();
    EXPECT_NE(f, nullptr);
    // The size is passed explicitly, so a text full of NUL bytes reaches the file whole.
    std::fwrite(text.data(), 1, text.size(), f);
    // Writing leaves the stream at its end, where the reader would find nothing; C also asks for a
    // reposition between writing and reading one stream.
    std::rewind(f);
    solve_tool::InputText read = solve_tool::readBoardInput(f);
    std::fclose(f);
    return read;
}

TEST(BoardText, ReadsTilesRowByRow) {
    // The third tile line lands at (0, 1), so at() takes the column first. The blank line at the
    // end is accepted.
    const solve_tool::ParsedBoard p = parse("2 8\n0 1 2 3\n3 2 1 0\n1 1 1 1\n2 2 7 2\n\n");
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.board.gridSide, 2);
    EXPECT_EQ(p.board.at(0, 0), (core::Tile{0, 1, 2, 3}));
    EXPECT_EQ(p.board.at(1, 0), (core::Tile{3, 2, 1, 0}));
    EXPECT_EQ(p.board.at(0, 1), (core::Tile{1, 1, 1, 1}));
    EXPECT_EQ(p.board.at(1, 1), (core::Tile{2, 2, 7, 2}));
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
        {"0 1\n", "line 1: grid side must be 1 to 2000"},
        {"-1 2\n", "line 1: grid side must be"},
        {"99999 2\n", "line 1: grid side must be"},
        {"2 0\n", "line 1: color count must be 1 to 8"},
        {"2 9\n", "line 1: color count must be 1 to 8"},
        {"1 2\n0 1 0\n", "line 2: expected four colors"},
        {"1 2\n0 1 0 1 0\n", "line 2: expected four colors"},
        {"1 2\n0 1 0 1x\n", "line 2: expected four colors"},
        {"1 2\n0 1 0 99999999999999999999\n", "line 2: expected four colors"},
        {"1 8\n0 1 8 1\n", "line 2: color 8 is not 0 to 7"},
        {"1 4\n0 -1 2 1\n", "line 2: color -1 is not 0 to 7"},
        {"2 2\n0 1 0 1\n0 1 0 1\n", "line 4: input ends after 2 of 4 tiles"},
        {"1 2\n0 1 0 1\n0 1 0 1\n", "line 3: unexpected text after the last tile"},
        {"1 2\n0 1 2 1\n", "line 2: the tiles use 3 colors, more than the 2 announced on line 1"},
        {"2 2\n0 1 0 1\n1 1 0 0\n0 0 7 0\n1 1 1 1\n", "line 4: the tiles use 3 colors"},
    };
    for (const Case& c : cases) {
        const solve_tool::ParsedBoard p = parse(c.text);
        EXPECT_FALSE(p.ok) << c.text;
        // rfind from position 0 can match only at the start, so this tests a prefix and the
        // message may go on after it.
        EXPECT_EQ(p.error.rfind(c.message, 0), 0u) << "input " << c.text << " gave " << p.error;
    }
}

TEST(BoardText, FormatsWhatItReads) {
    const std::string text = "2 4\n0 1 2 3\n3 2 1 0\n1 1 1 1\n2 2 2 2\n";
    const solve_tool::ParsedBoard p = parse(text);
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(solve_tool::formatBoardText(p.board), text);
}

TEST(BoardInput, ReadsABoardWhole) {
    const std::string text = "2 2\n0 1 0 1\n1 0 1 0\n0 0 0 0\n1 1 1 1\n\n\n";
    const solve_tool::InputText read = readThroughFile(text);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.text, text);
    // Beyond the reader's chunk of 1 MiB: a side of 400 takes 1.3 MB.
    const std::string large = solve_tool::formatBoardText(parse("400 1\n" +
                                                                [] {
                                                                    std::string tiles;
                                                                    // 160,000 lines of 8 bytes and a 6-byte header make
                                                                    // 1,280,006 bytes, past the 1,048,576 of one chunk.
                                                                    for (int i = 0; i < 400 * 400; ++i)
                                                                        tiles += "0 0 0 0\n";
                                                                    return tiles;
                                                                }())
                                                              .board);
    EXPECT_EQ(readThroughFile(large).text, large);
}

TEST(BoardInput, RefusesWhatNoBoardCanBeAsSoonAsItIsSeen) {
    struct Case {
        std::string text;
        const char* message;
    };
    // The blank lines of the last case are each short enough, so only the total size for side 1
    // can refuse them.
    const Case cases[] = {
        {std::string(3 << 20, '\0'), "line 1: longer than 64 bytes"},
        {"2 2\n0 1 0 1\n" + std::string(100, '1') + "\n", "line 3: longer than 64 bytes"},
        {"1 2\n0 1 0 1\n" + std::string(1000, '\n'), "more text than a board of that side takes"},
    };
    for (const Case& c : cases) {
        const solve_tool::InputText read = readThroughFile(c.text);
        EXPECT_FALSE(read.ok) << c.message;
        EXPECT_NE(read.error.find(c.message), std::string::npos) << read.error;
        // Only the 3 MiB case puts this to the test: read whole, it would exceed the 2 MiB
        // allowed.
        EXPECT_LE(read.text.size(), std::size_t{2} << 20) << c.message;  // stopped within a chunk or two
    }
}

}  // namespace
