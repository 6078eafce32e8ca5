// The soft input panel: shown and hidden on request, typing into the focused field through
// the same key and character events as the keyboard, without taking the focus.
#include <gtest/gtest.h>

#include "tests/platform/controls/fixture.h"

namespace platform::testing {
namespace {

using Commands = std::vector<std::pair<std::int32_t, std::uint16_t>>;

// The centre of a key of the panel: rows of 16 pixels; ten keys of 24 pixels in the upper
// three rows; Shift, seven letters and Enter in the fourth; the space bar in the middle of
// the fifth.
Point keyAt(std::int32_t row, std::int32_t column) { return {column * 24 + 12, inputPanelRect().top + row * 16 + 8}; }
const Point kOne = keyAt(0, 0), kSeven = keyAt(0, 6), kQ = keyAt(1, 0), kA = keyAt(2, 0), kBackspace = keyAt(2, 9);
const Point kShift{18, keyAt(3, 0).y}, kZ{48, keyAt(3, 0).y}, kEnter{222, keyAt(3, 0).y}, kSpace{120, keyAt(4, 0).y};

class InputPanelTest : public ControlsTest {
protected:
    // The panel follows the focus of the fields, as the game's New Game dialog has it do.
    void SetUp() override {
        ControlsTest::SetUp();
        behaviour = [](WindowHandle dialog, std::uint32_t event, std::uint32_t first, std::uint32_t) -> std::int32_t {
            if (event != event::Command) return event == event::DialogStart ? 1 : 0;
            if (lowWord(first) == kStart || lowWord(first) == kCancel) {
                showInputPanel(kInputPanelHide);
                endDialog(dialog, lowWord(first));
                return 1;
            }
            if (highWord(first) == notify::FocusGained) showInputPanel(kInputPanelShow);
            if (highWord(first) == notify::FocusLost) showInputPanel(kInputPanelHide);
            return 0;
        };
    }
    static std::u16string read(std::int32_t id) {
        char16_t buffer[64];
        const std::int32_t n = readControlText(activeWindow(), id, buffer, 64);
        return std::u16string(buffer, static_cast<std::size_t>(n));
    }
};

TEST_F(InputPanelTest, ShowsAlongTheBottomAndHidesAtOnce) {
    EXPECT_FALSE(isInputPanelShown());
    const Rect rect = inputPanelRect();
    EXPECT_EQ(rect, (Rect{0, 240, 240, 320}));
    const Point inside{120, 242};
    const Color before = pixelAt(inside);
    EXPECT_TRUE(showInputPanel(kInputPanelShow));
    EXPECT_TRUE(isInputPanelShown());
    EXPECT_NE(pixelAt(inside), before);
    EXPECT_EQ(focusedWindow(), owner) << "showing the panel leaves the focus alone";
    EXPECT_TRUE(showInputPanel(kInputPanelHide));
    EXPECT_FALSE(isInputPanelShown());
    EXPECT_EQ(pixelAt(inside), before);
}

TEST_F(InputPanelTest, KeysTypeIntoTheFocusedFieldWithoutTakingTheFocus) {
    std::u16string plain, digits;
    bool shownWhileTyping = false;
    WindowHandle focusWhileTyping = 0;
    play({tapControl(kPlainField), tapAt(kOne), tapAt(kQ), tapAt(kShift), tapAt(kA), tapAt(kSpace), tapAt(kZ),
          tapAt(kBackspace), check([&] {
              plain = read(kPlainField);
              shownWhileTyping = isInputPanelShown();
              focusWhileTyping = controlOfActiveDialog(kPlainField) == focusedWindow() ? focusedWindow() : 0;
          }),
          tapControl(kDigitsField), tapAt(kSeven), tapAt(kQ), tapAt(kOne), check([&] { digits = read(kDigitsField); }),
          tapAt(kEnter)});
    EXPECT_EQ(runDialog(kFormDialog), kStart) << "Enter on the panel presses the default button";
    EXPECT_EQ(plain, u"1qA ");
    EXPECT_EQ(digits, u"71") << "the digits-only field refuses the panel's letters too";
    EXPECT_TRUE(shownWhileTyping);
    EXPECT_NE(focusWhileTyping, 0u);
    EXPECT_FALSE(isInputPanelShown());

    Commands focusChanges;
    for (const auto& command : dialogCommands()) {
        if (command.second == notify::FocusGained || command.second == notify::FocusLost)
            focusChanges.push_back(command);
    }
    EXPECT_EQ(focusChanges, (Commands{{kPlainField, notify::FocusGained},
                                      {kPlainField, notify::FocusLost},
                                      {kDigitsField, notify::FocusGained},
                                      {kDigitsField, notify::FocusLost}}))
        << "taps on the panel never move the focus";
}

}  // namespace
}  // namespace platform::testing
