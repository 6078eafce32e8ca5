// The headless backend: scripted input, a virtual clock and the screen in memory.
#include "platform/host/headless/headless_backend.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

constexpr std::uint64_t kGraceAfterCloseMs = 10'000;

std::uint64_t steadyMs() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

HeadlessBackend::Step pointStep(HeadlessBackend::Step::Kind kind, std::int32_t x, std::int32_t y) {
    HeadlessBackend::Step step;
    step.kind = kind;
    step.x = x;
    step.y = y;
    return step;
}

HeadlessBackend::Step keyStep(HeadlessBackend::Step::Kind kind, std::uint32_t key) {
    HeadlessBackend::Step step;
    step.kind = kind;
    step.key = key;
    return step;
}

InputEvent pointInput(InputEvent::Kind kind, const HeadlessBackend::Step& step) {
    InputEvent input;
    input.kind = kind;
    input.x = step.x;
    input.y = step.y;
    return input;
}

}  // namespace

HeadlessBackend::Step HeadlessBackend::advance(std::uint64_t ms) {
    Step step;
    step.kind = Step::Kind::Advance;
    step.ms = ms;
    return step;
}
HeadlessBackend::Step HeadlessBackend::stylusDown(std::int32_t x, std::int32_t y) {
    return pointStep(Step::Kind::StylusDown, x, y);
}
HeadlessBackend::Step HeadlessBackend::stylusUp(std::int32_t x, std::int32_t y) {
    return pointStep(Step::Kind::StylusUp, x, y);
}
HeadlessBackend::Step HeadlessBackend::stylusMove(std::int32_t x, std::int32_t y) {
    return pointStep(Step::Kind::StylusMove, x, y);
}
HeadlessBackend::Step HeadlessBackend::alternateDown(std::int32_t x, std::int32_t y) {
    return pointStep(Step::Kind::AlternateDown, x, y);
}
HeadlessBackend::Step HeadlessBackend::keyDown(std::uint32_t virtualKey) {
    return keyStep(Step::Kind::KeyDown, virtualKey);
}
HeadlessBackend::Step HeadlessBackend::keyUp(std::uint32_t virtualKey) {
    return keyStep(Step::Kind::KeyUp, virtualKey);
}
HeadlessBackend::Step HeadlessBackend::type(std::u16string text) {
    Step step;
    step.kind = Step::Kind::Type;
    step.text = std::move(text);
    return step;
}
HeadlessBackend::Step HeadlessBackend::closeRequest() {
    Step step;
    step.kind = Step::Kind::CloseRequest;
    return step;
}
HeadlessBackend::Step HeadlessBackend::hostHidden() {
    Step step;
    step.kind = Step::Kind::HostHidden;
    return step;
}
HeadlessBackend::Step HeadlessBackend::hostShown() {
    Step step;
    step.kind = Step::Kind::HostShown;
    return step;
}
HeadlessBackend::Step HeadlessBackend::call(std::function<void()> call) {
    Step step;
    step.kind = Step::Kind::Call;
    step.call = std::move(call);
    return step;
}
HeadlessBackend::Step HeadlessBackend::pause(std::uint64_t ms) {
    Step step;
    step.kind = Step::Kind::Pause;
    step.ms = ms;
    return step;
}
std::vector<HeadlessBackend::Step> HeadlessBackend::tap(std::int32_t x, std::int32_t y) {
    return {stylusDown(x, y), stylusUp(x, y)};
}
std::vector<HeadlessBackend::Step> HeadlessBackend::press(std::uint32_t virtualKey) {
    return {keyDown(virtualKey), keyUp(virtualKey)};
}

HeadlessBackend::HeadlessBackend(std::vector<Step> script)
    : script_(std::make_move_iterator(script.begin()), std::make_move_iterator(script.end())) {}

// New steps start a new run: its end asks to close again.
void HeadlessBackend::add(Step step) {
    script_.push_back(std::move(step));
    closedAtMs_ = 0;
}
void HeadlessBackend::add(const std::vector<Step>& steps) {
    script_.insert(script_.end(), steps.begin(), steps.end());
    closedAtMs_ = 0;
}

void HeadlessBackend::setInstanceScope(std::string scope) { scope_ = std::move(scope); }

std::string HeadlessBackend::instanceScope() const {
    return scope_.empty() ? "headless-" + std::to_string(getpid()) : scope_;
}

void HeadlessBackend::present(const Color* screenPixels, Rect changed) {
    ++frames_;
    lastChanged_ = changed;
    const Rect area = intersect(changed, Rect{0, 0, kScreenWidth, kScreenHeight});
    for (std::int32_t y = area.top; y < area.bottom; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * kScreenWidth;
        std::copy(screenPixels + row + area.left, screenPixels + row + area.right, shown_.begin() + row + area.left);
    }
}

bool HeadlessBackend::takeStep(std::uint64_t deadlineMs) {
    Step& step = script_.front();
    auto queue = [&](InputEvent input) { pending_.push_back(input); };
    switch (step.kind) {
        case Step::Kind::Advance:
            if (stepEndMs_ == 0) stepEndMs_ = now_ + step.ms;
            if (deadlineMs < stepEndMs_) {
                now_ = deadlineMs;  // a timer falls due within the step
                return false;
            }
            now_ = stepEndMs_;
            stepEndMs_ = 0;
            break;
        case Step::Kind::Pause: {
            if (pauseEndReal_ == 0) pauseEndReal_ = steadyMs() + step.ms;
            const std::uint64_t real = steadyMs();
            if (real < pauseEndReal_) {
                const int waitMs = static_cast<int>(pauseEndReal_ - real);
                pollfd watched{watched_, POLLIN, 0};
                const int ready = poll(&watched, watched_ >= 0 ? 1 : 0, waitMs);
                if (ready == 1 && (watched.revents & POLLNVAL) != 0) watched_ = -1;
                if (ready == 1) {
                    InputEvent input;
                    input.kind = InputEvent::Kind::DescriptorReady;
                    queue(input);
                    return false;  // the window system serves the endpoint and comes back
                }
                if (steadyMs() < pauseEndReal_) return false;
            }
            pauseEndReal_ = 0;
            break;
        }
        case Step::Kind::StylusDown: queue(pointInput(InputEvent::Kind::StylusDown, step)); break;
        case Step::Kind::StylusUp: queue(pointInput(InputEvent::Kind::StylusUp, step)); break;
        case Step::Kind::StylusMove: queue(pointInput(InputEvent::Kind::StylusMove, step)); break;
        case Step::Kind::AlternateDown: queue(pointInput(InputEvent::Kind::AlternateDown, step)); break;
        case Step::Kind::KeyDown:
        case Step::Kind::KeyUp: {
            InputEvent input;
            input.kind = step.kind == Step::Kind::KeyDown ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            input.key = step.key;
            queue(input);
            break;
        }
        case Step::Kind::Type:
            for (char16_t c : step.text) {
                InputEvent input;
                input.kind = InputEvent::Kind::Character;
                input.character = c;
                queue(input);
            }
            break;
        case Step::Kind::CloseRequest:
        case Step::Kind::HostHidden:
        case Step::Kind::HostShown: {
            InputEvent input;
            input.kind = step.kind == Step::Kind::CloseRequest ? InputEvent::Kind::CloseRequest
                         : step.kind == Step::Kind::HostHidden ? InputEvent::Kind::HostHidden
                                                               : InputEvent::Kind::HostShown;
            queue(input);
            break;
        }
        case Step::Kind::Call: {
            const std::function<void()> call = std::move(step.call);
            script_.pop_front();  // before the call, which may add steps
            call();
            return false;  // what the call set off is handled before the next step
        }
    }
    script_.pop_front();
    return true;
}

bool HeadlessBackend::waitForInput(std::uint64_t deadlineMs, InputEvent* out) {
    for (;;) {
        if (pendingNext_ < pending_.size()) {
            *out = pending_[pendingNext_++];
            if (pendingNext_ == pending_.size()) {
                pending_.clear();
                pendingNext_ = 0;
            }
            return true;
        }
        // Steps wait until the program is idle: nothing due now.
        if (deadlineMs <= now_) return false;
        if (!script_.empty()) {
            if (!takeStep(deadlineMs) && pendingNext_ == pending_.size()) return false;
            continue;
        }
        if (closedAtMs_ == 0) {
            closedAtMs_ = now_;
            out->kind = InputEvent::Kind::CloseRequest;
            return true;
        }
        if (deadlineMs == kNoDeadline || deadlineMs > closedAtMs_ + kGraceAfterCloseMs) {
            std::fprintf(stderr, "headless backend: the script has ended and the program did not quit\n");
            std::abort();
        }
        now_ = deadlineMs;
        return false;
    }
}

}  // namespace platform
