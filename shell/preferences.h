// What the player chose and the program keeps for the next run: the sizes of the last game
// started (New Game and Ctrl+N open with them) and the marks switch.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

struct Preferences {
    std::optional<std::int32_t> lastSide;  // both or neither
    std::optional<std::int32_t> lastColors;
    bool marks = false;
    friend bool operator==(const Preferences&, const Preferences&) = default;
};

std::string formatPreferences(const Preferences& preferences);
// None, with *why set, for a text that is not a whole preferences file. A field it cannot
// read is left at its default: a preference is never worth refusing the rest for.
std::optional<Preferences> readPreferences(std::string_view text, std::string* why);

}  // namespace shell
