// The inputs of a frame, and the tiles a change of them makes to redraw.
#include "render/frame_record.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "render/sphere_art.h"

namespace render {
namespace {

// Whether a frame is to go around a tile of a grid of side n, and that tile's place.
bool framed(const std::optional<core::GridCell>& tile, std::int32_t n) {
    return tile && tile->column >= 0 && tile->row >= 0 && tile->column < n && tile->row < n;
}
std::size_t at(const core::GridCell& tile, std::int32_t n) {
    return static_cast<std::size_t>(tile.row * n + tile.column);
}

}  // namespace

void frameInputs(const core::Game& game, const FrameView& view, FrameInputs& in) {
    in.screen = ScreenInputs{};
    in.tiles.clear();
    in.allMatched = false;
    const core::Board& board = game.board;
    if (game.state == core::GameState::Idle) {  // the title reads nothing of the board
        in.screen.titleLine = view.titleLine;
        return;
    }
    const std::int32_t n = board.gridSide;
    in.screen.screen = n <= kLargestDrawnSide ? Screen::Grid : Screen::BackgroundOnly;
    in.screen.gridSide = n;
    in.screen.origin = board.origin;
    if (in.screen.screen != Screen::Grid) return;
    in.screen.marks = marksShown(board, view.marksRequested);
    in.screen.firstLook = keepsFirstLook(board);

    // One pass, row by row: every tick of a game in play comes here, most of them to find
    // nothing changed.
    in.tiles.resize(static_cast<std::size_t>(n * n));
    TileInputs* tile = in.tiles.data();
    bool mismatched = false;
    for (std::int32_t r = 0; r < n; ++r) {
        const std::vector<core::Tile>& row = board.rows[static_cast<std::size_t>(r)];
        const core::Tile* above = r > 0 ? board.rows[static_cast<std::size_t>(r - 1)].data() : nullptr;
        for (std::int32_t c = 0; c < n; ++c, ++tile) {
            const core::Tile& t = row[static_cast<std::size_t>(c)];
            const bool mismatchAbove = above != nullptr && t.top != above[c].bottom;
            const bool mismatchLeft = c > 0 && t.left != row[static_cast<std::size_t>(c - 1)].right;
            *tile = TileInputs{t, mismatchAbove, mismatchLeft, 0, 0};
            mismatched = mismatched || mismatchAbove || mismatchLeft;
        }
    }
    in.allMatched = !mismatched;
    in.screen.banner = in.allMatched || game.state == core::GameState::Solved;
    if (in.screen.banner) return;  // no frames over a solved grid
    if (framed(view.cursorTile, n)) in.tiles[at(*view.cursorTile, n)].frames |= kCursorFrame;
    if (framed(view.hintTile, n)) in.tiles[at(*view.hintTile, n)].frames |= kHintFrame;
}

void tilesToRedraw(const FrameInputs& before, const FrameInputs& now, std::vector<std::int32_t>& tiles) {
    const std::int32_t n = now.screen.gridSide;
    tiles.clear();
    // Most ticks change nothing: one comparison of every tile's bytes says so.
    if (now.tiles.empty() ||
        std::memcmp(before.tiles.data(), now.tiles.data(), now.tiles.size() * sizeof(TileInputs)) == 0)
        return;
    std::array<bool, kLargestDrawnSide * kLargestDrawnSide> redraw{};
    for (std::int32_t r = 0; r < n; ++r)
        for (std::int32_t c = 0; c < n; ++c) {
            const auto at = static_cast<std::size_t>(r * n + c);
            const TileInputs& was = before.tiles[at];
            const TileInputs& is = now.tiles[at];
            if (was == is) continue;
            redraw[at] = true;
            if (was.frames == is.frames) continue;
            for (std::int32_t nr = std::max(r - 1, 0); nr <= std::min(r + 1, n - 1); ++nr)
                for (std::int32_t nc = std::max(c - 1, 0); nc <= std::min(c + 1, n - 1); ++nc)
                    redraw[static_cast<std::size_t>(nr * n + nc)] = true;
        }
    for (std::size_t at = 0; at < now.tiles.size(); ++at)
        if (redraw[at]) tiles.push_back(static_cast<std::int32_t>(at));
}

}  // namespace render
