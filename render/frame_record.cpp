// The inputs of a frame, and the tiles a change of them makes to redraw.
#include "render/frame_record.h"

#include <algorithm>

#include "render/sphere_art.h"

namespace render {
namespace {

// Whether a frame is to go around tile (c, r).
bool framed(const std::optional<core::GridCell>& tile, std::int32_t c, std::int32_t r) {
    return tile && tile->column == c && tile->row == r;
}

}  // namespace

FrameInputs frameInputs(const core::Game& game, const FrameView& view) {
    FrameInputs in;
    const core::Board& board = game.board;
    if (game.state == core::GameState::Idle) {  // the title reads nothing of the board
        in.screen.titleLine = view.titleLine;
        return in;
    }
    const std::int32_t n = board.gridSide;
    in.screen.screen = n <= kLargestDrawnSide ? Screen::Grid : Screen::BackgroundOnly;
    in.screen.gridSide = n;
    in.screen.origin = board.origin;
    in.screen.palette = board.palette;
    if (in.screen.screen != Screen::Grid) return in;
    in.screen.marks = marksShown(board, view.marksRequested);
    in.screen.firstLook = keepsFirstLook(board);

    in.tiles.resize(static_cast<std::size_t>(n * n));
    for (std::int32_t r = 0; r < n; ++r)
        for (std::int32_t c = 0; c < n; ++c) in.tiles[static_cast<std::size_t>(r * n + c)].tile = board.at(c, r);
    in.allMatched = true;
    core::forEachEdgePair(board, [&](const core::EdgePair& pair) {
        TileInputs& t = in.tiles[static_cast<std::size_t>(pair.row * n + pair.column)];
        if (pair.kind == core::EdgePair::Kind::Vertical) t.mismatchAbove = !pair.matches;
        else t.mismatchLeft = !pair.matches;
        in.allMatched = in.allMatched && pair.matches;
    });
    in.screen.banner = in.allMatched || game.state == core::GameState::Solved;
    if (in.screen.banner) return in;  // no frames over a solved grid
    for (std::int32_t r = 0; r < n; ++r)
        for (std::int32_t c = 0; c < n; ++c) {
            TileInputs& t = in.tiles[static_cast<std::size_t>(r * n + c)];
            if (framed(view.cursorTile, c, r)) t.frames |= kCursorFrame;
            if (framed(view.hintTile, c, r)) t.frames |= kHintFrame;
        }
    return in;
}

std::vector<std::int32_t> tilesToRedraw(const FrameInputs& before, const FrameInputs& now) {
    const std::int32_t n = now.screen.gridSide;
    std::vector<bool> redraw(now.tiles.size(), false);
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
    std::vector<std::int32_t> tiles;
    for (std::size_t at = 0; at < redraw.size(); ++at)
        if (redraw[at]) tiles.push_back(static_cast<std::int32_t>(at));
    return tiles;
}

}  // namespace render
