// The local date-and-time record and the clock that fills it, replaceable so tests can fix it.
#pragma once

#include <cstdint>
#include <functional>

namespace core {

struct LocalDateTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;      // 1 to 12
    std::uint16_t dayOfWeek = 0;  // 0 is Sunday
    std::uint16_t day = 0;        // day of the month, 1 to 31
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;
};

using LocalClock = std::function<LocalDateTime()>;

// The machine's current local date and time.
LocalDateTime readLocalClock();

}  // namespace core
