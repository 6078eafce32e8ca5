// Puzzle generation: the Palette, the matched-then-turned tiles, GridOrigin, dealing again a
// board won before its first tap; and the seeding.
#include "core/generator.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace core {

namespace {

// One slot after another takes d mod 4 (d mod 8 when more than four colors are wanted),
// drawing again while the candidate repeats an earlier slot.
Palette choosePalette(RandomSource& source, std::int32_t colors) {
    const std::int32_t candidates = colors <= kClassicColorCount ? kClassicColorCount : kEdgeColors;
    Palette palette;
    palette.reserve(static_cast<std::size_t>(colors));
    while (static_cast<std::int32_t>(palette.size()) < colors) {
        const EdgeColor candidate = source.draw() % candidates;
        if (std::find(palette.begin(), palette.end(), candidate) == palette.end()) {
            palette.push_back(candidate);
        }
    }
    return palette;
}

}  // namespace

bool dealBoard(Board& board, RandomSource& source, std::int32_t n, std::int32_t colors) {
    if (n < 0 || colors < 1 || colors > kEdgeColors) return false;

    Palette palette = choosePalette(source, colors);
    const auto pick = [&] { return palette[static_cast<std::size_t>(source.draw() % colors)]; };

    const auto side = static_cast<std::size_t>(n);
    Board built;
    built.gridSide = n;
    built.rows.assign(side, std::vector<Tile>(side));

    // Neighbours' edges as they were built, before their turns: copying these keeps every tile
    // matched to its neighbours in the un-turned board.
    std::vector<EdgeColor> bottomAbove(side);
    EdgeColor rightOfLeft = 0;
    for (std::int32_t r = 0; r < n; ++r) {
        for (std::int32_t c = 0; c < n; ++c) {
            Tile& tile = built.at(c, r);
            tile.top = r == 0 ? pick() : bottomAbove[static_cast<std::size_t>(c)];
            tile.bottom = pick();
            tile.right = pick();
            tile.left = c == 0 ? pick() : rightOfLeft;
            bottomAbove[static_cast<std::size_t>(c)] = tile.bottom;
            rightOfLeft = tile.right;
            for (std::int32_t turns = source.draw() % 3; turns > 0; --turns) rotateTile(built, c, r);
        }
    }
    built.origin = gridOriginFor(n);
    built.palette = std::move(palette);
    board = std::move(built);
    return true;
}

bool newGame(Board& board, RandomSource& source, std::int32_t n, std::int32_t colors) {
    if (!dealBoard(board, source, n, colors)) return false;
    const bool couldMismatch = n >= 2 && colors >= 2;
    while (couldMismatch && isSolved(board)) {
        (void)dealBoard(board, source, n, colors);  // accepted once, so accepted again
    }
    return true;
}

bool newGame(std::int32_t n, std::int32_t colors) { return newGame(theGame().board, theRandomSource(), n, colors); }

std::uint32_t clockSeed(const LocalDateTime& now) {
    return std::uint32_t{now.day} + now.hour + now.minute + now.second + now.milliseconds;
}

void seedRandomSource(RandomSource& source, const LocalClock& clock) {
    source.seed(clockSeed(clock()));
    source.seed(static_cast<std::uint32_t>(source.draw() % 22));
}

void seedRandomSource() { seedRandomSource(theRandomSource(), readLocalClock); }

}  // namespace core
