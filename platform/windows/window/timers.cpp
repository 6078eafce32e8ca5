// Repeating timers per window and id, delivered as timer messages when due on the backend's clock.
#include <algorithm>

#include "platform/windows/window/window_state.h"

namespace platform {
using namespace detail;

std::uint32_t startTimer(WindowHandle window, std::uint32_t id, std::uint32_t periodMs) {
    if (!isWindow(window)) return 0;
    const std::uint32_t period = std::max<std::uint32_t>(periodMs, 1);
    state().timers[{window, id}] = TimerRecord{period, nowMs() + period};
    return id == 0 ? 1 : id;
}

bool stopTimer(WindowHandle window, std::uint32_t id) { return state().timers.erase({window, id}) != 0; }

std::int32_t timerCount(WindowHandle window) {
    return static_cast<std::int32_t>(std::count_if(state().timers.begin(), state().timers.end(),
                                                   [&](const auto& entry) { return entry.first.first == window; }));
}

std::uint64_t nowMs() { return currentBackend().nowMs(); }

namespace detail {

void removeTimersOf(WindowHandle window) {
    std::erase_if(state().timers, [&](const auto& entry) { return entry.first.first == window; });
}

std::uint64_t nextTimerDeadline() {
    std::uint64_t next = kNoDeadline;
    for (const auto& [key, timer] : state().timers) next = std::min(next, timer.dueMs);
    return next;
}

bool takeDueTimer(std::uint64_t now, Message* message) {
    auto& timers = state().timers;
    auto due = std::min_element(timers.begin(), timers.end(),
                                [](const auto& a, const auto& b) { return a.second.dueMs < b.second.dueMs; });
    if (due == timers.end() || due->second.dueMs > now) return false;
    TimerRecord& timer = due->second;
    // A late timer fires once and keeps its rhythm from now, rather than catching up in a burst.
    timer.dueMs += timer.periodMs;
    if (timer.dueMs <= now) timer.dueMs = now + timer.periodMs;
    *message = Message{due->first.first, event::Timer, due->first.second, 0, static_cast<std::uint32_t>(now)};
    return true;
}

}  // namespace detail
}  // namespace platform
