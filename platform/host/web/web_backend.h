// The browser page's backend: the screen on a canvas, pointer, touch and keyboard as input, and
// waiting that hands control back to the browser (Asyncify) so blocking loops run unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/backend.h"

namespace platform {

class WebBackend final : public Backend {
public:
    // Attaches to the page's canvas and starts listening for input.
    WebBackend();
    // Stops the input and tells the page that the program has ended.
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    std::uint64_t nowMs() override;
    bool waitForInput(std::uint64_t deadlineMs, InputEvent* out) override;
    void present(const Color* screenPixels, Rect changed) override;
    // The page's title.
    void showTitle(const std::u16string& title) override;
    // The page's polite live region.
    void announce(const std::u16string& words) override;
    void raiseHostWindow() override;
    // The page types printable text itself, from the keyboard's layout.
    bool deliversText() const override { return true; }
    // The page stops the browser's own handling of these keys with Control held.
    void claimControlKeys(std::span<const std::uint32_t> virtualKeys) override;

private:
    std::vector<std::uint32_t> canvasPixels_;  // the screen as opaque RGBA bytes for the canvas
};

}  // namespace platform
