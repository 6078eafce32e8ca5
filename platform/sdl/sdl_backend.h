// The real-window backend (SDL2): one desktop window showing the emulated screen scaled by an
// integer factor, mouse or touch as the stylus, the keyboard, and sleep between events.
#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"

namespace platform {

class SdlBackend final : public Backend {
public:
    // Opens the (hidden) desktop window; it appears with the first frame. Check ok() after.
    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // False, with error() saying why, when the display or the window could not be opened.
    bool ok() const;
    const std::string& error() const;

    std::uint64_t nowMs() override;
    bool waitForInput(std::uint64_t deadlineMs, InputEvent* out) override;
    void present(const Color* screenPixels) override;
    void showTitle(const std::u16string& title) override;
    void raiseHostWindow() override;
    bool deliversText() const override { return true; }
    void watchDescriptor(int descriptor) override;

    struct Host;

private:
    std::unique_ptr<Host> host_;
};

}  // namespace platform
