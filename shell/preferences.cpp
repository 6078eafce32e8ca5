// The preferences' text: "new-game SIDE COLORS" and "marks on|off".
#include "shell/preferences.h"

#include "shell/dialogs.h"
#include "shell/kept_text.h"

namespace shell {
namespace {

constexpr std::string_view kKind = "preferences";
constexpr std::int32_t kVersion = 1;

}  // namespace

std::string formatPreferences(const Preferences& preferences) {
    KeptTextWriter out(kKind, kVersion);
    if (preferences.lastSide && preferences.lastColors)
        out.field("new-game", {std::to_string(*preferences.lastSide), std::to_string(*preferences.lastColors)});
    out.field("marks", {preferences.marks ? "on" : "off"});
    return out.finish();
}

std::optional<Preferences> readPreferences(std::string_view text, std::string* why) {
    const auto lines = readKeptText(text, kKind, kVersion, why);
    if (!lines) return std::nullopt;
    Preferences preferences;
    for (const KeptLine& line : *lines) {
        if (line.key == "new-game" && line.words.size() == 2) {
            const auto side = keptNumber(line.words[0], kMinGridSide, kMaxGridSide);
            const auto colors = keptNumber(line.words[1], kMinColors, kMaxColors);
            if (side && colors) {
                preferences.lastSide = static_cast<std::int32_t>(*side);
                preferences.lastColors = static_cast<std::int32_t>(*colors);
            }
        } else if (line.key == "marks" && line.words.size() == 1) {
            preferences.marks = line.words[0] == "on";
        }
    }
    return preferences;
}

}  // namespace shell
