// A small program on the platform layer and the real-window backend, for the real-window test
// and the measurements: a colored main window with a colored child, logging every stylus-down
// with its window and client point and every key and character, and optionally redrawing on a
// timer as the game does.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/drawing/graphics.h"
#include "platform/host/sdl/sdl_backend.h"
#include "platform/windows/window.h"

namespace {

using namespace platform;

constexpr Color kMainColor = rgb(200, 40, 40);
constexpr Color kChildColor = rgb(40, 40, 200);
constexpr Rect kChildRect{40, 60, 140, 160};  // in the main window's client area
constexpr std::uint32_t kRedrawTimer = 1;

WindowHandle mainWindow = 0;

void paintWhole(WindowHandle window, Color color) {
    Surface* surface = getSurface(window);
    Rect client;
    getClientRect(window, &client);
    fillSolid(surface, client, color);
    releaseSurface(window, surface);
}

std::int32_t probeProc(WindowHandle window, std::uint32_t event, std::uint32_t first, std::uint32_t second) {
    const bool isMain = window == mainWindow;
    switch (event) {
        case event::Paint: {
            Rect invalid;
            Surface* surface = beginPaint(window, &invalid);
            fillSolid(surface, invalid, isMain ? kMainColor : kChildColor);
            endPaint(window, surface);
            return 0;
        }
        case event::StylusDown:
            std::printf("down %s %d %d\n", isMain ? "main" : "child", lowWord(second), highWord(second));
            std::fflush(stdout);
            return 0;
        case event::KeyDown:
            std::printf("key %u\n", first);
            std::fflush(stdout);
            return 0;
        case event::Character:
            std::printf("char %u\n", first);
            std::fflush(stdout);
            return 0;
        case event::Timer:
            paintWhole(window, kMainColor);  // the whole picture again, unchanged
            return 0;
        case event::Destroy:
            if (isMain) postQuit(0);
            return 0;
        default: return defaultEventProc(window, event, first, second);
    }
}

// Passes everything to the real backend and notes the wall-clock time of the first frame.
class FirstFrameReport final : public Backend {
public:
    explicit FirstFrameReport(Backend& real) : real_(real) {}
    std::uint64_t nowMs() override { return real_.nowMs(); }
    bool waitForInput(std::uint64_t deadlineMs, InputEvent* out) override {
        return real_.waitForInput(deadlineMs, out);
    }
    void present(const Color* pixels, Rect changed) override {
        real_.present(pixels, changed);
        if (reported_) return;
        reported_ = true;
        const auto ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        std::printf("first-frame %lld\n", static_cast<long long>(ns));
        std::fflush(stdout);
    }
    void showTitle(const std::u16string& title) override { real_.showTitle(title); }
    void raiseHostWindow() override { real_.raiseHostWindow(); }
    bool deliversText() const override { return real_.deliversText(); }
    void watchDescriptor(int descriptor) override { real_.watchDescriptor(descriptor); }
    std::string instanceScope() const override { return real_.instanceScope(); }

private:
    Backend& real_;
    bool reported_ = false;
};

}  // namespace

// probe [--timer MS]
int main(int argc, char** argv) {
    std::uint32_t timerMs = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--timer") == 0 && i + 1 < argc)
            timerMs = static_cast<std::uint32_t>(std::atoi(argv[++i]));
    }
    SdlBackend sdl;
    if (!sdl.ok()) {
        std::fprintf(stderr, "probe: no real window: %s\n", sdl.error().c_str());
        return 2;
    }
    FirstFrameReport backend(sdl);
    installBackend(&backend);

    WindowClass probe;
    probe.style = classstyle::RedrawOnWidthChange | classstyle::RedrawOnHeightChange;
    probe.procedure = probeProc;
    probe.className = u"KELVARO_PROBE";
    defineWindowClass(probe);
    mainWindow = createWindow(0, u"KELVARO_PROBE", u"Kelvaro probe", style::Visible, kDefaultPlacement,
                              kDefaultPlacement, kDefaultPlacement, kDefaultPlacement, 0, 0, 0, nullptr);
    createWindow(0, u"KELVARO_PROBE", u"", style::Child | style::Visible, kChildRect.left, kChildRect.top,
                 kChildRect.width(), kChildRect.height(), mainWindow, 1, 0, nullptr);
    if (timerMs > 0) startTimer(mainWindow, kRedrawTimer, timerMs);

    Message message;
    while (getMessage(&message)) {
        translateMessage(&message);
        dispatchMessage(&message);
    }
    resetPlatform();
    return static_cast<int>(message.first);
}
