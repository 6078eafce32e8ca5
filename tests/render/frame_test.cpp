// The frame on the headless screen: title, grid squares, half-spheres, frame lines and
// mismatch marks, the solved test with its scaled banner, the size limit, and the objects.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "platform/windows/window.h"
#include "render/assets.h"
#include "render/renderer.h"
#include "render_fixture.h"
#include "resources/embedded.h"
#include "resources/ids.h"

namespace render::testing {
namespace {

using platform::Color;
using platform::Rect;
constexpr Color kBlack = 0;

Color imagePixel(std::int32_t id, std::int32_t x, std::int32_t y) {
    const platform::DecodedImage& image = resourceImage(id);
    return image.pixels[y * image.width + x];
}
Color background(std::int32_t x, std::int32_t y) { return imagePixel(IDB_BACKGROUND, x, y); }

// The banner pixel the scaled copy puts at screen (x, y) inside (20, 64, 240, 196).
Color bannerAt(std::int32_t x, std::int32_t y) {
    return imagePixel(IDB_WIN, (x - 20) * 200 / 220, (y - 64) * 78 / 132);
}
bool underBanner(std::int32_t x, std::int32_t y) { return Rect{20, 64, 240, 196}.contains(x, y); }

// A one-pixel line of the grid, (x, y, x + 30, y + 1) or (x, y, x + 1, y + 30).
using Line = Rect;
std::vector<Line> frameLines(const core::Board& b) {
    const std::int32_t side = 30 * b.gridSide, x0 = b.origin.x0, y0 = b.origin.y0;
    return {{x0, y0, x0 + side, y0 + 1},
            {x0, y0 + side - 1, x0 + side, y0 + side},
            {x0, y0, x0 + 1, y0 + side},
            {x0 + side - 1, y0, x0 + side, y0 + side}};
}

// Every pixel of the grid is black exactly where a frame line or one of `marks` lies, apart
// from where the banner, when shown, has a pixel of its own.
void expectGridLines(const RenderTest& test, const std::function<Color(std::int32_t, std::int32_t)>& at,
                     const core::Board& b, std::vector<Line> marks, bool banner) {
    std::vector<Line> lines = frameLines(b);
    lines.insert(lines.end(), marks.begin(), marks.end());
    const std::int32_t side = 30 * b.gridSide;
    std::int32_t wrong = 0;
    for (std::int32_t y = b.origin.y0; y < b.origin.y0 + side; ++y) {
        for (std::int32_t x = b.origin.x0; x < b.origin.x0 + side; ++x) {
            if (banner && underBanner(x, y) && bannerAt(x, y) != KEY_COLOR) {
                if (at(x, y) != bannerAt(x, y) && wrong++ < 5) ADD_FAILURE() << "banner missing at " << x << ", " << y;
                continue;
            }
            bool onLine = false;
            for (const Line& l : lines) onLine = onLine || l.contains(x, y);
            if ((at(x, y) == kBlack) != onLine && wrong++ < 5)
                ADD_FAILURE() << (onLine ? "no line at " : "stray black at ") << x << ", " << y;
        }
    }
    (void)test;
    EXPECT_EQ(wrong, 0);
}

class Frame : public RenderTest {
protected:
    std::function<Color(std::int32_t, std::int32_t)> pixels() const {
        return [this](std::int32_t x, std::int32_t y) { return at(x, y); };
    }
};

TEST_F(Frame, IdleShowsTheTitleOverTheBackgroundWhateverCameBefore) {
    const std::vector<std::pair<const char*, std::function<void()>>> before = {
        {"first frame, no board yet", [] {}},
        {"after a solved 7 x 7 frame", [this] { renderGame(matchedBoard(7), core::GameState::Solved); }},
    };
    for (const auto& [name, prepare] : before) {
        SCOPED_TRACE(name);
        prepare();
        renderIdle();
        std::int32_t wrong = 0;
        for (std::int32_t y = 0; y < 320; ++y) {
            for (std::int32_t x = 0; x < 240; ++x) {
                const bool logo = x < 235 && y < 100 && imagePixel(IDB_TITLE, x, y) != KEY_COLOR;
                wrong += at(x, y) != (logo ? imagePixel(IDB_TITLE, x, y) : background(x, y)) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(core::theGame().state, core::GameState::Idle);
    }
}

TEST_F(Frame, TwoByTwoGridHasItsSquaresFrameLinesAndOnlyTheMarksOfDifferingInnerPairs) {
    struct Case {
        const char* name;
        std::function<void(core::Board&)> change;
        std::vector<Line> marks;
        core::GameState after;
    };
    const Line upperMark{120, 133, 150, 134}, leftMark{120, 133, 121, 163};
    const std::vector<Case> cases = {
        {"bottom of (1, 0) differs from top of (1, 1)",
         [](core::Board& b) { b.at(1, 0).bottom = (b.at(1, 1).top + 1) % 4; },
         {upperMark},
         core::GameState::Playing},
        {"right of (0, 1) differs from left of (1, 1)",
         [](core::Board& b) { b.at(0, 1).right = (b.at(1, 1).left + 2) % 4; },
         {leftMark},
         core::GameState::Playing},
        {"both",
         [](core::Board& b) {
             b.at(1, 0).bottom = (b.at(1, 1).top + 1) % 4;
             b.at(0, 1).right = (b.at(1, 1).left + 2) % 4;
         },
         {upperMark, leftMark},
         core::GameState::Playing},
        {"outer edges all differ",
         [](core::Board& b) {
             b.at(0, 0).top = 1, b.at(1, 0).top = 2, b.at(0, 0).left = 3, b.at(0, 1).left = 0;
             b.at(1, 0).right = 2, b.at(1, 1).right = 1, b.at(0, 1).bottom = 3, b.at(1, 1).bottom = 0;
             b.at(1, 0).bottom = b.at(1, 1).top;
         },
         {},
         core::GameState::Solved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Board board = matchedBoard(2);
        ASSERT_EQ(board.origin, (core::GridOrigin{90, 103}));
        c.change(board);
        renderGame(board, core::GameState::Playing);
        EXPECT_EQ(core::theGame().state, c.after);
        const bool banner = c.after == core::GameState::Solved;
        expectGridLines(*this, pixels(), board, c.marks, banner);
        // The squares' corners, which no half-sphere reaches, and the background around them.
        if (!banner) {
            for (const Rect square : {Rect{90, 103, 120, 133}, Rect{120, 103, 150, 133}, Rect{90, 133, 120, 163},
                                      Rect{120, 133, 150, 163}}) {
                for (const auto& [x, y] :
                     {std::pair{square.left + 2, square.top + 2}, std::pair{square.right - 3, square.top + 2},
                      std::pair{square.left + 2, square.bottom - 3}, std::pair{square.right - 3, square.bottom - 3}})
                    EXPECT_EQ(at(x, y), TILE_COLOR) << x << ", " << y;
            }
            for (const auto& [x, y] :
                 {std::pair{89, 120}, std::pair{150, 120}, std::pair{120, 102}, std::pair{120, 163}})
                EXPECT_EQ(at(x, y), background(x, y)) << x << ", " << y;
        }
    }
}

TEST_F(Frame, HalfSpheresLieOnTheirEdgesInTheirOrderWithTheTileShowingThroughTheKey) {
    core::Board board = matchedBoard(2);
    board.at(1, 0).bottom = (board.at(1, 1).top + 1) % 4;  // one mark keeps the game in play
    board.at(0, 1) = core::Tile{0, 1, 2, 3};
    board.at(0, 0).bottom = 0;
    board.at(1, 1).left = 3;
    renderGame(board, core::GameState::Playing);
    ASSERT_EQ(core::theGame().state, core::GameState::Playing);

    // Tile (0, 1) at (90, 133): what each pixel must show, drawn in the table's order.
    struct Half {
        std::int32_t image;
        Rect source, destination;
    };
    const Half halves[] = {
        {IDB_SPHERE_WHITE, {0, 10, 20, 20}, {95, 133, 115, 143}},  // top: lower half
        {IDB_SPHERE_RED, {0, 0, 20, 10}, {95, 153, 115, 163}},     // bottom: upper half
        {IDB_SPHERE_GREEN, {10, 0, 20, 20}, {90, 138, 100, 158}},  // left: right half
        {IDB_SPHERE_BLUE, {0, 0, 10, 20}, {110, 138, 120, 158}},   // right: left half
    };
    std::vector<Color> expected(30 * 30, TILE_COLOR);
    for (const Half& h : halves) {
        for (std::int32_t y = h.destination.top; y < h.destination.bottom; ++y) {
            for (std::int32_t x = h.destination.left; x < h.destination.right; ++x) {
                const Color c =
                    imagePixel(h.image, h.source.left + x - h.destination.left, h.source.top + y - h.destination.top);
                if (c != KEY_COLOR) expected[(y - 133) * 30 + (x - 90)] = c;
            }
        }
    }
    std::int32_t wrong = 0;
    for (std::int32_t y = 133; y < 163; ++y) {
        for (std::int32_t x = 90; x < 120; ++x) {
            if (x == 90 || y == 162) continue;  // the left and bottom frame lines
            if (at(x, y) != expected[(y - 133) * 30 + (x - 90)] && wrong++ < 5)
                ADD_FAILURE() << "at " << x << ", " << y;
        }
    }
    EXPECT_EQ(wrong, 0);
    // Matching neighbours join into the whole image, centred on their shared edge (columns 5
    // to 14 of it, where no side's half-sphere overlaps).
    for (std::int32_t y = 0; y < 20; ++y)
        for (std::int32_t x = 5; x < 15; ++x)
            EXPECT_EQ(at(95 + x, 123 + y), imagePixel(IDB_SPHERE_WHITE, x, y)) << x << ", " << y;
}

TEST_F(Frame, EdgeValueOutsideZeroToSevenDrawsNoHalfSphereButIsStillCompared) {
    EXPECT_EQ(sphereImageFor(4), nullptr);
    EXPECT_EQ(sphereImageFor(-1), nullptr);
    const std::set<platform::Bitmap*> images = {sphereImageFor(0), sphereImageFor(1), sphereImageFor(2),
                                                sphereImageFor(3)};
    EXPECT_EQ(images.size(), 4u);
    EXPECT_FALSE(images.contains(nullptr));
    std::set<platform::Bitmap*> sheets;
    for (core::EdgeColor c = 0; c < 8; ++c) sheets.insert(sphereSheetFor(c));
    EXPECT_EQ(sheets.size(), 8u);
    EXPECT_FALSE(sheets.contains(nullptr));
    EXPECT_EQ(sphereSheetFor(8), nullptr);
    EXPECT_EQ(sphereSheetFor(-1), nullptr);

    struct Case {
        core::EdgeColor above, below;  // bottom of (0, 0), top of (0, 1)
        bool marked;
    };
    const Line keepPlaying{120, 133, 150, 134}, lower{90, 133, 120, 134};
    for (const Case& c : {Case{9, 9, false}, Case{-1, -1, false}, Case{9, 0, true}, Case{8, 3, true}}) {
        SCOPED_TRACE(::testing::Message() << c.above << " over " << c.below);
        core::Board board = matchedBoard(2);
        board.at(1, 0).bottom = (board.at(1, 1).top + 1) % 4;
        board.at(0, 0).bottom = c.above;
        board.at(0, 1).top = c.below;
        renderGame(board, core::GameState::Playing);
        std::vector<Line> marks = {keepPlaying};
        if (c.marked) marks.push_back(lower);
        expectGridLines(*this, pixels(), board, marks, false);
        // An edge without a sphere leaves its square's color where its half would lie (the
        // middle columns, which the side edges' halves do not reach).
        for (const auto& [value, area] :
             {std::pair{c.above, Rect{100, 123, 110, 133}}, std::pair{c.below, Rect{100, 134, 110, 143}}}) {
            if (value >= 0 && value <= 7) continue;
            for (std::int32_t y = area.top; y < area.bottom; ++y)
                for (std::int32_t x = area.left; x < area.right; ++x) ASSERT_EQ(at(x, y), TILE_COLOR) << x << ", " << y;
        }
    }
}

TEST_F(Frame, MatchedBoardIsSolvedInItsFirstFrameWithTheBannerScaledIntoPlace) {
    for (std::int32_t n : {2, 7}) {
        SCOPED_TRACE(n);
        const core::Board board = matchedBoard(n, 3);
        renderGame(board, core::GameState::Playing);
        EXPECT_EQ(core::theGame().state, core::GameState::Solved);
        expectGridLines(*this, pixels(), board, {}, true);
        std::int32_t wrong = 0;
        const std::int32_t side = 30 * n;
        for (std::int32_t y = 0; y < 320; ++y) {
            for (std::int32_t x = 0; x < 240; ++x) {
                const bool inGrid =
                    Rect{board.origin.x0, board.origin.y0, board.origin.x0 + side, board.origin.y0 + side}.contains(x,
                                                                                                                    y);
                if (underBanner(x, y) && bannerAt(x, y) != KEY_COLOR)
                    wrong += at(x, y) != bannerAt(x, y) ? 1 : 0;
                else if (!inGrid)
                    wrong += at(x, y) != background(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0);
        // A solved game stays solved frame after frame.
        renderFrame(window);
        EXPECT_EQ(core::theGame().state, core::GameState::Solved);
    }
    // On the 7 x 7 grid (x 15 to 224, y 28 to 237) the frame lines show beside, above and below
    // the banner.
    for (std::int32_t y = 28; y < 238; ++y) EXPECT_EQ(at(15, y), kBlack) << y;
    for (std::int32_t x = 15; x < 225; ++x) EXPECT_EQ(at(x, 28), kBlack) << x;
    for (std::int32_t x = 15; x < 225; ++x) EXPECT_EQ(at(x, 237), kBlack) << x;
}

// Boards of up to 7 a side and four colors keep TILE_COLOR and nothing between matched tiles;
// larger ones, or ones of more colors, take LARGE_TILE_COLOR with a faint line of its darker
// shade between matched tiles, where a mismatch draws black instead.
TEST_F(Frame, LargeBoardsTakeTheirOwnTileWithFaintLinesBetweenMatchedTiles) {
    struct Case {
        std::int32_t n;
        std::size_t colors;
        bool firstLook;
    };
    for (const Case c : {Case{7, 4, true}, Case{2, 3, true}, Case{7, 5, false}, Case{8, 4, false}, Case{9, 2, false},
                         Case{14, 8, false}}) {
        SCOPED_TRACE(::testing::Message() << c.n << " x " << c.n << ", " << c.colors << " colors");
        core::Board board = matchedBoard(c.n);
        board.palette.resize(c.colors);
        board.at(1, 1).top = (board.at(1, 0).bottom + 1) % 4;  // the one mismatch: over tile (1, 1)
        renderGame(board, core::GameState::Playing);
        const Color tile = c.firstLook ? TILE_COLOR : LARGE_TILE_COLOR;
        const Color line = c.firstLook ? TILE_COLOR : TILE_LINE_COLOR;
        const std::int32_t s = board.origin.cell;
        for (std::int32_t r = 1; r < c.n; ++r) {
            for (std::int32_t col = 1; col < c.n; ++col) {
                const auto [x, y] = core::tileCorner(board.origin, col, r);
                // Inside the square, where no half-sphere reaches.
                ASSERT_EQ(at(x + 1, y + 1), tile) << col << ", " << r;
                // The top edge beside the top half-sphere; the left edge beside the left one.
                const Color top = col == 1 && r == 1 ? kBlack : line;
                ASSERT_EQ(at(x + 1, y), top) << col << ", " << r;
                ASSERT_EQ(at(x + s - 2, y), top) << col << ", " << r;
                ASSERT_EQ(at(x, y + 1), line) << col << ", " << r;
                ASSERT_EQ(at(x, y + s - 2), line) << col << ", " << r;
            }
        }
    }
    EXPECT_NE(TILE_LINE_COLOR, LARGE_TILE_COLOR);
    EXPECT_NE(TILE_LINE_COLOR, kBlack);
}

TEST_F(Frame, BoardsOfMoreThanFourteenASideShowTheBackgroundAloneAndNeverBecomeSolved) {
    for (std::int32_t n : {15, 20}) {
        SCOPED_TRACE(n);
        renderGame(matchedBoard(n), core::GameState::Playing);
        EXPECT_EQ(core::theGame().state, core::GameState::Playing);
        std::int32_t wrong = 0;
        for (std::int32_t y = 0; y < 320; ++y)
            for (std::int32_t x = 0; x < 240; ++x) wrong += at(x, y) != background(x, y) ? 1 : 0;
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(Frame, EachFrameIsPresentedToTheWindowsClientArea) {
    core::Board board = matchedBoard(4);
    board.at(2, 2).top = (board.at(2, 1).bottom + 1) % 4;
    renderGame(board, core::GameState::Playing);
    platform::Surface* surface = platform::getSurface(window);
    const platform::PixelView client = platform::handOutPixels(surface);
    ASSERT_EQ(client.width, 240);
    ASSERT_EQ(client.height, 294);
    std::int32_t wrong = 0;
    for (std::int32_t y = 0; y < client.height; ++y)
        for (std::int32_t x = 0; x < client.width; ++x) wrong += client.at(x, y) != at(x, y) ? 1 : 0;
    platform::releaseSurface(window, surface);
    EXPECT_EQ(wrong, 0);
}

TEST_F(Frame, GraphicsObjectsAreMadeOnceAndAllReleased) {
    const platform::LiveObjects loaded = platform::liveObjects();
    EXPECT_EQ(loaded.surfaces - liveBeforeLoad.surfaces, 1);  // the back buffer's
    // Its bitmap, the seven images, nine sheets and the twelve pictures with the marks over them;
    // the scaled banner is a sprite.
    EXPECT_EQ(loaded.bitmaps - liveBeforeLoad.bitmaps, 29);
    EXPECT_EQ(loaded.pens - liveBeforeLoad.pens, 4);  // the tiles', the marks', the large tiles', their lines'
    EXPECT_EQ(loaded.brushes - liveBeforeLoad.brushes, 4);
    renderIdle();
    core::Board board = matchedBoard(5);
    board.at(3, 3).left = (board.at(2, 3).right + 1) % 4;
    renderGame(board, core::GameState::Playing);
    renderGame(matchedBoard(7), core::GameState::Playing);
    board = matchedBoard(9);
    board.at(3, 3).left = (board.at(2, 3).right + 1) % 4;
    renderGame(board, core::GameState::Playing);
    EXPECT_EQ(platform::liveObjects(), loaded) << "a frame kept an object";
    releaseGraphics();
    EXPECT_EQ(platform::liveObjects(), liveBeforeLoad);
}

TEST(ProgramResources, IconGroupGivesBothSizesOpaque) {
    for (std::int32_t size : {16, 32}) {
        SCOPED_TRACE(size);
        platform::Bitmap* icon = platform::loadIcon(kelvaroResources(), IDI_APP, size);
        ASSERT_NE(icon, nullptr);
        const platform::PixelView pixels = platform::handOutPixels(icon);
        EXPECT_EQ(pixels.width, size);
        EXPECT_EQ(pixels.height, size);
        // The middle of the tile is its green field.
        const Color middle = pixels.at(size / 2, size / 2);
        EXPECT_LT(platform::redOf(middle), 20u);
        EXPECT_GT(platform::greenOf(middle), 110u);
        platform::deleteObject(icon);
    }
}

}  // namespace
}  // namespace render::testing
