// The kept files' texts: each written and read back alike, and what a reader refuses.
#include <gtest/gtest.h>

#include "core/generator.h"
#include "core/history.h"
#include "core/random_source.h"
#include "shell/kept_game.h"
#include "shell/kept_text.h"
#include "shell/preferences.h"
#include "shell/statistics.h"

namespace {

// A game with something in each part of the format: a move of one tile, a move of two tiles
// together, a move taken back, and a play record with a par and help given.
shell::KeptGame sampleGame() {
    shell::KeptGame game;
    core::SeededRandomSource source(3);
    EXPECT_TRUE(core::newGame(game.board, source, 7, 5));
    game.board.origin = core::gridOriginFor(7);
    core::turnTileAsMove(game.board, game.history, 6, 6, 1);
    core::recordMove(game.history, {{1, 2, 2, true}, {3, 4, 3, false}});
    core::turnTileAsMove(game.board, game.history, 0, 5, 3);
    core::undoMove(game.board, game.history);
    game.play = {.elapsedMs = 3'723'004, .helped = true, .par = 17, .won = false};
    return game;
}

TEST(KeptFormats, EachFileReadsBackAsItWasWritten) {
    shell::KeptGame game = sampleGame();
    std::string why;
    // Goes through the text and back; on a refusal the reader's reason is printed by the
    // assertion.
    const auto back = shell::readKeptGame(shell::formatKeptGame(game), &why);
    ASSERT_TRUE(back.has_value()) << why;
    EXPECT_EQ(back->board, game.board);
    EXPECT_EQ(back->history.turns, game.history.turns);
    EXPECT_EQ(back->history.done, game.history.done);
    EXPECT_EQ(back->play, game.play);

    shell::Statistics statistics;
    shell::countStarted(statistics, 7, 5);
    // The 7 x 5 record gets a win with its best results, while the 2 x 2 one has only a start, so
    // records with and without bests are both written and read.
    shell::countWon(statistics, 7, 5, false, 61'000, 40, 30);
    shell::countStarted(statistics, 2, 2);
    const auto statisticsBack = shell::readStatistics(shell::formatStatistics(statistics), &why);
    ASSERT_TRUE(statisticsBack.has_value()) << why;
    EXPECT_EQ(*statisticsBack, statistics);

    const shell::Preferences preferences{.lastSide = 9, .lastColors = 6, .marks = true};
    // An empty result never equals a value, so a refusal fails this comparison without a separate
    // has_value check.
    EXPECT_EQ(shell::readPreferences(shell::formatPreferences(preferences), &why), preferences);
}

// Fields a later version adds are passed over; a newer version number is refused.
TEST(KeptFormats, UnknownFieldsAreIgnoredAndNewerVersionsRefused) {
    std::string text = shell::formatPreferences({.lastSide = 5, .lastColors = 4, .marks = false});
    // Puts a whole unknown line in the middle, so the reader must pass over it and still reach the
    // marks and the end.
    text.insert(text.find("marks"), "sound loud\n");
    std::string why;
    const auto read = shell::readPreferences(text, &why);
    ASSERT_TRUE(read.has_value()) << why;
    EXPECT_EQ(read->lastSide, 5);
    // The first " 1" at a line's end is the version in the heading, so this changes nothing else.
    text.replace(text.find(" 1\n"), 3, " 2\n");
    EXPECT_FALSE(shell::readPreferences(text, &why).has_value());
    EXPECT_EQ(why, "a newer version, 2");
}

// A game whose parts disagree is not a game: each row changes one thing of a good text.
TEST(KeptFormats, AGameWhosePartsDisagreeIsRefused) {
    const std::string good = shell::formatKeptGame(sampleGame());
    const struct {
        const char* what;
        std::string from, to;
    } cases[] = {
        {"a tile not as the moves leave it", "\ntiles ", "\ntiles 9"},
        {"a size outside the game's", "side 7", "side 15"},
        {"a color outside the palette", "palette 2 5 3 6 1", "palette 2 5 3 6 0"},
        {"a move off the board", "move 6,6,1", "move 7,6,1"},
        {"more moves taken back than made", "undone 1", "undone 9"},
        {"the moves miscounted", "moves 2", "moves 3"},
        {"another kind of file", "kelvaro game", "kelvaro statistics"},
    };
    for (const auto& c : cases) {
        std::string text = good;
        const std::size_t at = text.find(c.from);
        // Without this, a change in the format could leave a row altering nothing, and the good
        // text would then be read under the name of a broken one.
        ASSERT_NE(at, std::string::npos) << c.what << " in\n" << good;
        text.replace(at, c.from.size(), c.to);
        std::string why;
        EXPECT_FALSE(shell::readKeptGame(text, &why).has_value()) << c.what;
        // A refusal must also say why, as the program has a line to print about it.
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

TEST(KeptFormats, StatisticsWhoseCountsDisagreeAreRefused) {
    std::string why;
    // More games won than started.
    EXPECT_FALSE(shell::readStatistics("kelvaro statistics 1\nsize 4 3 started=1 wins=2\nend\n", &why).has_value());
    // The same size given twice, which would leave two records for one kind of game.
    EXPECT_FALSE(shell::readStatistics("kelvaro statistics 1\nsize 4 3 started=1\nsize 4 3 started=1\nend\n", &why));
    // A side far beyond the sizes the game offers.
    EXPECT_FALSE(shell::readStatistics("kelvaro statistics 1\nsize 99 3 started=1\nend\n", &why).has_value());
}

}  // namespace
