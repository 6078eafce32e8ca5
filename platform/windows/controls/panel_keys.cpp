// The soft input panel's keyboard: five rows of 16 pixels across the 240-pixel panel.
#include "platform/windows/controls/shell_internal.h"

namespace platform::controls {
namespace {

constexpr std::int32_t kRowHeight = kPanelHeight / 5;
constexpr std::int32_t kKeyWidth = 24;

using Kind = PanelKey::Kind;

// Both strings need the same length: the loop stops at the end of `lower` and reads `upper` at the
// same index. The third key of row 2 covers x 48 to 72 and y 32 to 48.
void addRow(std::vector<PanelKey>& keys, std::int32_t row, std::int32_t x, const char16_t* lower,
            const char16_t* upper) {
    for (std::int32_t i = 0; lower[i] != 0; ++i, x += kKeyWidth) {
        keys.push_back(
            {Kind::Character, {x, row * kRowHeight, x + kKeyWidth, (row + 1) * kRowHeight}, lower[i], upper[i]});
    }
}

void addKey(std::vector<PanelKey>& keys, Kind kind, std::int32_t row, std::int32_t x, std::int32_t width) {
    keys.push_back({kind, {x, row * kRowHeight, x + width, (row + 1) * kRowHeight}, 0, 0});
}

std::vector<PanelKey> buildKeys() {
    std::vector<PanelKey> keys;
    addRow(keys, 0, 0, u"1234567890", u"!@#$%^&*()");
    addRow(keys, 1, 0, u"qwertyuiop", u"QWERTYUIOP");
    addRow(keys, 2, 0, u"asdfghjkl", u"ASDFGHJKL");
    addKey(keys, Kind::Backspace, 2, 9 * kKeyWidth, kKeyWidth);
    // Shift and Enter are 36 wide, so with seven letters the row fills the panel: 36 + 7 * 24 + 36
    // = 240.
    addKey(keys, Kind::Shift, 3, 0, 36);
    addRow(keys, 3, 36, u"zxcvbnm", u"ZXCVBNM");
    addKey(keys, Kind::Enter, 3, 36 + 7 * kKeyWidth, 36);
    addRow(keys, 4, 0, u",.", u"<>");
    // Space runs from x 48 to 192, between two character keys on each side.
    addKey(keys, Kind::Space, 4, 2 * kKeyWidth, 6 * kKeyWidth);
    addRow(keys, 4, 8 * kKeyWidth, u"-'", u"_\"");
    return keys;
}

}  // namespace

// The keys are built on the first call and never change afterwards, so the pointers that
// panelKeyAt returns stay valid.
const std::vector<PanelKey>& panelKeys() {
    static const std::vector<PanelKey> keys = buildKeys();
    return keys;
}

const PanelKey* panelKeyAt(Point point) {
    for (const PanelKey& key : panelKeys()) {
        if (key.rect.contains(point.x, point.y)) return &key;
    }
    return nullptr;
}

}  // namespace platform::controls
