// The real-window backend (SDL2): one desktop window showing the emulated screen scaled by an
// integer factor, mouse or touch as the stylus, the keyboard, and sleep between events.
#pragma once

#include <memory>
#include <string>

#include "platform/host/backend.h"
#include "platform/host/sdl/window_identity.h"

namespace platform {

class SdlBackend final : public Backend {
public:
    // Opens the (hidden) desktop window, with the class and icons of `identity`; it appears with
    // the first frame. Check ok() after.
    explicit SdlBackend(const WindowIdentity& identity = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // False, with error() saying in one line what is missing and how to fix it, when the display
    // or the window could not be opened. Drivers that show nothing to a person (offscreen,
    // dummy) are used only when SDL_VIDEODRIVER names them.
    bool ok() const;
    const std::string& error() const;

    std::uint64_t nowMs() override;
    bool waitForInput(std::uint64_t deadlineMs, InputEvent* out) override;
    void present(const Color* screenPixels, Rect changed) override;
    void showTitle(const std::u16string& title) override;
    void raiseHostWindow() override;
    bool deliversText() const override { return true; }
    void watchDescriptor(int descriptor) override;
    // The display the window shows on: one copy runs per display.
    std::string instanceScope() const override;

    struct Host;

private:
    std::unique_ptr<Host> host_;
};

}  // namespace platform
