// Numbers as the screen shows them: whole numbers, and times as m:ss or h:mm:ss.
#pragma once

#include <cstdint>
#include <string>

namespace shell {

std::u16string decimalText(std::int64_t value);
// "m:ss", or "h:mm:ss" from an hour on; seconds are whole, rounded down.
std::u16string clockText(std::uint64_t ms);

}  // namespace shell
