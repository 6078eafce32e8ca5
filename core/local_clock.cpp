// Reads the machine's local date and time into the record the seeding uses.
#include "core/local_clock.h"

#include <chrono>
#include <ctime>

namespace core {

LocalDateTime readLocalClock() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto wholeSeconds = floor<std::chrono::seconds>(now);
    const std::time_t seconds = system_clock::to_time_t(wholeSeconds);
    const auto sinceSecond = duration_cast<milliseconds>(now - wholeSeconds);  // 0 to 999
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    const auto field = [](long long v) { return static_cast<std::uint16_t>(v); };
    return LocalDateTime{field(local.tm_year + 1900LL), field(local.tm_mon + 1LL), field(local.tm_wday),
                         field(local.tm_mday),          field(local.tm_hour),      field(local.tm_min),
                         field(local.tm_sec),           field(sinceSecond.count())};
}

}  // namespace core
