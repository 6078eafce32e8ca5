// A headless window with the renderer's graphics, and the frame benchmarks' common steps.
#include "bench/support/frame_bench.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/generator.h"
#include "core/random_source.h"
#include "platform/host/headless/headless_backend.h"
#include "platform/windows/window.h"
#include "render/renderer.h"
#include "resources/embedded.h"

namespace bench_support {
namespace {

constexpr std::size_t kPixels = platform::kScreenWidth * platform::kScreenHeight;

struct Host {
    platform::HeadlessBackend backend;
    platform::WindowHandle window = 0;
};
std::unique_ptr<Host> host;

}  // namespace

FrameWindow::FrameWindow() {
    host = std::make_unique<Host>();
    platform::installBackend(&host->backend);
    platform::WindowClass windowClass;
    windowClass.procedure = platform::defaultEventProc;
    windowClass.className = u"FrameBench";
    platform::defineWindowClass(windowClass);
    host->window = platform::createWindow(0, u"FrameBench", u"Kelvaro", platform::style::Visible, 0, 26, 240, 268, 0, 0,
                                          0, nullptr);
    render::loadGraphics(kelvaroResources());
}

FrameWindow::~FrameWindow() {
    render::releaseGraphics();
    platform::destroyWindow(host->window);
    host.reset();
}

void plainFrameCopy(benchmark::State& state) {
    std::vector<platform::Color> from(kPixels, 1), to(kPixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(platform::Color));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

void renderFrames(benchmark::State& state, const core::Board& board, core::GameState gameState, FrameChange change) {
    core::Board& drawn = core::theGame().board;
    drawn = board;
    core::theGame().state = gameState;
    render::renderFrame(host->window);
    std::int32_t next = 0;
    for (auto _ : state) {
        if (change == FrameChange::OneTileTurned) {
            const std::int32_t side = std::max(drawn.gridSide, 1);
            core::rotateTile(drawn, next % side, next / side % side);
            ++next;
        }
        if (change == FrameChange::Everything) render::redrawEverything();
        render::renderFrame(host->window);
        benchmark::ClobberMemory();
    }
    if (core::theGame().state != gameState) state.SkipWithError("the frame changed the game's state");
}

core::Board playingBoard7x7() {
    core::SeededRandomSource source(7);
    core::Board board;
    (void)core::newGame(board, source, 7, 4);  // with this seed, a board in play
    return board;
}

core::Board playingBoard14x14EightColors() {
    core::SeededRandomSource source(14);
    core::Board board;
    (void)core::newGame(board, source, 14, 8);  // with this seed, a board in play
    return board;
}

}  // namespace bench_support
