// The renderer's test fixture: window, resources, boards and golden pictures.
#include "render_fixture.h"

#include <cstdlib>
#include <map>

#include "core/context.h"
#include "golden_png.h"
#include "platform/windows/window.h"
#include "render/context.h"
#include "render/renderer.h"
#include "resources/embedded.h"
#include "resources/ids.h"

namespace render::testing {

const platform::DecodedImage& resourceImage(std::int32_t id) {
    static std::map<std::int32_t, platform::DecodedImage> decoded;
    auto it = decoded.find(id);
    if (it == decoded.end()) {
        auto image =
            platform::decodeBitmap(platform::findResource(kelvaroResources(), platform::ResourceType::Bitmap, id));
        if (!image) std::abort();  // the program's own images always decode
        it = decoded.emplace(id, std::move(*image)).first;
    }
    return it->second;
}

core::Board matchedBoard(std::int32_t n, core::EdgeColor outer) {
    core::Board board;
    board.gridSide = n;
    board.origin = core::gridOriginFor(n);
    board.rows.assign(n, std::vector<core::Tile>(n, core::Tile{outer, outer, outer, outer}));
    for (std::int32_t r = 0; r < n; ++r) {
        for (std::int32_t c = 0; c < n; ++c) {
            // The edge a tile shares with its right and its lower neighbour.
            const core::EdgeColor across = (3 * c + 5 * r + 1) % 4, down = (c + 2 * r + 3 * c * r) % 4;
            if (c + 1 < n) board.at(c, r).right = board.at(c + 1, r).left = across;
            if (r + 1 < n) board.at(c, r).bottom = board.at(c, r + 1).top = down;
        }
    }
    return board;
}

namespace {
constexpr char16_t kProbeClass[] = u"RenderProbe";
}

void RenderTest::SetUp() {
    platform::resetPlatform();
    core::resetCore();
    resetRender();
    platform::installBackend(&backend);
    platform::WindowClass probe;
    probe.procedure = platform::defaultEventProc;
    probe.className = kProbeClass;
    ASSERT_NE(platform::defineWindowClass(probe), 0);
    window =
        platform::createWindow(0, kProbeClass, u"Kelvaro", platform::style::Visible, 0, 26, 240, 294, 0, 0, 0, nullptr);
    ASSERT_NE(window, 0u);
    (void)resourceImage(IDB_BACKGROUND);  // registers the resources before anything is counted
    liveBeforeLoad = platform::liveObjects();
    loadGraphics(kelvaroResources());
}

void RenderTest::TearDown() {
    releaseGraphics();
    platform::resetPlatform();
    core::resetCore();
    resetRender();
}

void RenderTest::renderGame(const core::Board& board, core::GameState state, const FrameView& view) {
    core::theGame().board = board;
    core::theGame().state = state;
    renderFrame(window, view);
}

void RenderTest::renderIdle() {
    core::theGame().state = core::GameState::Idle;
    renderFrame(window);
}

platform::PixelView RenderTest::frame() const { return platform::handOutPixels(backBuffer().bitmap); }

void RenderTest::expectGolden(const std::string& name) const {
    const char* root = std::getenv("KELVARO_SOURCE_DIR");
    const std::string path = std::string(root != nullptr ? root : ".") + "/tests/render/golden/" + name + ".png";
    if (std::getenv("KELVARO_UPDATE_GOLDEN") != nullptr) {
        ASSERT_TRUE(platform::writePng(path, frame())) << path;
        std::printf("wrote %s\n", path.c_str());
        return;
    }
    const GoldenImage golden = readGoldenPng(path);
    ASSERT_EQ(golden.width, frame().width) << path << " is missing or of another size";
    ASSERT_EQ(golden.height, frame().height) << path;
    std::int32_t differing = 0, firstX = -1, firstY = -1;
    for (std::int32_t y = 0; y < golden.height; ++y) {
        for (std::int32_t x = 0; x < golden.width; ++x) {
            if ((at(x, y) & 0x00FFFFFFu) == golden.at(x, y)) continue;
            if (differing++ == 0) firstX = x, firstY = y;
        }
    }
    EXPECT_EQ(differing, 0) << name << ": first difference at (" << firstX << ", " << firstY
                            << "); if the change is intended: KELVARO_UPDATE_GOLDEN=1 ctest -R RenderGolden";
}

}  // namespace render::testing
