// Numbers as texts.
#include "shell/number_text.h"

namespace shell {
namespace {

std::u16string ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Appended rather than prefixed: GCC 12 warns falsely of overlapping copies on a prefix.
std::string twoDigits(std::uint64_t v) {
    std::string text(v < 10 ? "0" : "");
    return text += std::to_string(v);
}

}  // namespace

std::u16string decimalText(std::int64_t value) { return ascii(std::to_string(value)); }

std::u16string clockText(std::uint64_t ms) {
    const std::uint64_t seconds = ms / 1000;
    const std::uint64_t hours = seconds / 3600;
    const std::uint64_t minutes = seconds / 60 % 60;
    if (hours > 0) return ascii(std::to_string(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(seconds % 60));
    return ascii(std::to_string(minutes) + ":" + twoDigits(seconds % 60));
}

}  // namespace shell
