// The headless backend: the emulated screen in memory, input from a script of steps, and a
// virtual clock that jumps to the next timer whenever the program waits.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/drawing/graphics.h"
#include "platform/host/backend.h"

namespace platform {

class HeadlessBackend final : public Backend {
public:
    // The virtual clock's reading at start.
    static constexpr std::uint64_t kStartMs = 1'000'000;

    struct Step {
        enum class Kind {
            Advance,
            StylusDown,
            StylusUp,
            StylusMove,
            KeyDown,
            KeyUp,
            Type,
            CloseRequest,
            Call,
            Pause,
            AlternateDown,
            HostHidden,
            HostShown
        };
        Kind kind = Kind::Advance;
        std::uint64_t ms = 0;  // Advance: virtual time; Pause: real time
        std::int32_t x = 0;    // screen point
        std::int32_t y = 0;
        std::uint32_t key = 0;
        std::u16string text;
        std::function<void()> call;
    };
    // Lets the virtual clock run on by ms, firing the timers due meanwhile.
    static Step advance(std::uint64_t ms);
    static Step stylusDown(std::int32_t x, std::int32_t y);
    static Step stylusUp(std::int32_t x, std::int32_t y);
    static Step stylusMove(std::int32_t x, std::int32_t y);
    // The host's alternate button (a right click) pressed at a screen point.
    static Step alternateDown(std::int32_t x, std::int32_t y);
    static Step keyDown(std::uint32_t virtualKey);
    static Step keyUp(std::uint32_t virtualKey);
    // Host text, delivered as character events.
    static Step type(std::u16string text);
    static Step closeRequest();
    // The host's window hidden (minimised) or shown again.
    static Step hostHidden();
    static Step hostShown();
    // Runs `call` while the program waits, with everything before it handled and painted;
    // what it sets off is handled before the next step.
    static Step call(std::function<void()> call);
    // Waits up to ms of real time, serving the single-instance endpoint meanwhile.
    static Step pause(std::uint64_t ms);
    // Stylus down and up at one screen point; a key pressed and released.
    static std::vector<Step> tap(std::int32_t x, std::int32_t y);
    static std::vector<Step> press(std::uint32_t virtualKey);

    // Each step is taken when the program has handled everything before it and waits, and is
    // then dropped, so a long run holds only the steps still to come. When the script is
    // exhausted the host asks to close; a program that has not quit within ten virtual seconds
    // after that ends the process with a message, rather than hang.
    explicit HeadlessBackend(std::vector<Step> script = {});
    void add(Step step);
    void add(const std::vector<Step>& steps);

    // Copies of the program can find each other only within one scope; by default each
    // process has its own, so separate test processes never see each other's windows.
    void setInstanceScope(std::string scope);

    std::int32_t framesPresented() const { return frames_; }
    // The screen as a host shows it that takes only each present's changed area, and the area
    // the last present said had changed.
    PixelView shownPixels() { return PixelView{shown_.data(), kScreenWidth, kScreenHeight, kScreenWidth}; }
    Rect lastChanged() const { return lastChanged_; }
    const std::u16string& title() const { return title_; }
    // Every announcement the program made, oldest first.
    const std::vector<std::u16string>& announcements() const { return announcements_; }
    // Steps not yet taken: after the program has ended, those it never reached.
    std::size_t stepsLeft() const { return script_.size(); }

    std::uint64_t nowMs() override { return now_; }
    bool waitForInput(std::uint64_t deadlineMs, InputEvent* out) override;
    void present(const Color* screenPixels, Rect changed) override;
    void showTitle(const std::u16string& title) override { title_ = title; }
    void announce(const std::u16string& words) override { announcements_.push_back(words); }
    void watchDescriptor(int descriptor) override { watched_ = descriptor; }
    std::string instanceScope() const override;

private:
    // Runs one step; false when the window system should look again before the next one.
    bool takeStep(std::uint64_t deadlineMs);

    std::deque<Step> script_;
    std::vector<InputEvent> pending_;
    std::size_t pendingNext_ = 0;
    std::uint64_t now_ = kStartMs;
    std::uint64_t stepEndMs_ = 0;     // the end of the Advance step under way, 0 for none
    std::uint64_t pauseEndReal_ = 0;  // the end of the Pause step under way (steady ms), 0 for none
    std::uint64_t closedAtMs_ = 0;    // when the exhausted script asked to close, 0 before
    std::int32_t frames_ = 0;
    Rect lastChanged_;
    std::vector<Color> shown_ = std::vector<Color>(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
    std::u16string title_;
    std::vector<std::u16string> announcements_;
    int watched_ = -1;
    std::string scope_;
};

}  // namespace platform
