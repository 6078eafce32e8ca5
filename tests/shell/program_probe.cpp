// Looks at the running program's windows, screen and back buffer for the shell's tests.
#include "program_probe.h"

#include <gtest/gtest.h>

#include "platform/windows/platform.h"
#include "render/assets.h"
#include "render/renderer.h"
#include "resources/embedded.h"
#include "resources/ids.h"

namespace shell_testing {

void check(headless_run::Script& script, std::function<void()> body) {
    script.push_back(platform::HeadlessBackend::call(std::move(body)));
}

headless_run::RunResult runScript(const headless_run::Script& script) {
    const headless_run::RunResult result = headless_run::runProgram(script);
    EXPECT_EQ(result.stepsNotTaken, 0u) << "the program ended before the script did: its last steps never ran";
    return result;
}

headless_run::RunResult runScriptThatQuits(const headless_run::Script& script) {
    const headless_run::RunResult result = headless_run::runProgram(script);
    EXPECT_GT(result.stepsNotTaken, 0u) << "the program ran the whole script: it did not quit on its own";
    return result;
}

platform::WindowHandle mainWindow() { return platform::findWindow(u"KELVARO", u"Kelvaro"); }

platform::WindowHandle activeDialog() { return platform::activeWindow(); }

std::u16string windowText(platform::WindowHandle window) {
    char16_t text[256] = {};
    platform::getWindowText(window, text, 256);
    return text;
}

std::u16string controlText(std::int32_t id) {
    char16_t text[256] = {};
    platform::readControlText(activeDialog(), id, text, 256);
    return text;
}

std::uint64_t backBufferDigest() {
    const platform::PixelView view = platform::handOutPixels(render::backBuffer().surface);
    std::uint64_t digest = 1469598103934665603ull;
    for (std::int32_t y = 0; y < view.height; ++y)
        for (std::int32_t x = 0; x < view.width; ++x) digest = (digest ^ view.at(x, y)) * 1099511628211ull;
    return digest;
}

bool screenShowsBackBuffer() {
    const platform::PixelView screen = platform::screenPixels();
    const platform::PixelView back = platform::handOutPixels(render::backBuffer().surface);
    platform::Rect client;
    platform::getClientRect(mainWindow(), &client);
    for (std::int32_t y = 0; y < client.height(); ++y)
        for (std::int32_t x = 0; x < client.width(); ++x)
            if (screen.at(x, y + platform::kNavigationBarHeight) != back.at(x, y)) return false;
    return true;
}

bool screenShowsImage(std::int32_t imageId, std::int32_t left, std::int32_t top) {
    const auto bytes = platform::findResource(kelvaroResources(), platform::ResourceType::Bitmap, imageId);
    const auto image = platform::decodeBitmap(bytes);
    if (!image) return false;
    const platform::PixelView screen = platform::screenPixels();
    for (std::int32_t y = 0; y < image->height; ++y)
        for (std::int32_t x = 0; x < image->width; ++x) {
            const platform::Color c = image->pixels[y * image->width + x];
            if (c != render::KEY_COLOR && screen.at(left + x, top + y + platform::kNavigationBarHeight) != c)
                return false;
        }
    return true;
}

bool screenShowsBanner() {
    const auto bytes = platform::findResource(kelvaroResources(), platform::ResourceType::Bitmap, IDB_WIN);
    const auto image = platform::decodeBitmap(bytes);
    if (!image) return false;
    const platform::PixelView screen = platform::screenPixels();
    for (std::int32_t y = 64; y < 196; ++y)
        for (std::int32_t x = 20; x < 240; ++x) {
            const platform::Color c = image->pixels[(y - 64) * 78 / 132 * image->width + (x - 20) * 200 / 220];
            if (c != render::KEY_COLOR && screen.at(x, y + platform::kNavigationBarHeight) != c) return false;
        }
    return true;
}

core::Board boardOf(std::int32_t n, const std::vector<core::Tile>& rowMajorTiles) {
    core::Board board;
    board.gridSide = n;
    board.palette = {0, 1, 2, 3};
    board.rows.assign(n, std::vector<core::Tile>(n));
    for (std::int32_t r = 0; r < n; ++r)
        for (std::int32_t c = 0; c < n; ++c) board.rows[r][c] = rowMajorTiles[r * n + c];
    board.origin = core::gridOriginFor(n);
    return board;
}

}  // namespace shell_testing
