// The message box: its layout follows the text, and it returns, giving the focus back, when
// dismissed by its button, by Enter or by the navigation bar's "ok".
#include <gtest/gtest.h>

#include "tests/platform/controls/fixture.h"

namespace platform::testing {
namespace {

class MessageBoxTest : public ControlsTest {};

TEST_F(MessageBoxTest, ReturnsWhenDismissedAndGivesTheFocusBack) {
    struct Case {
        const char* name;
        Action dismiss;
    };
    const Case cases[] = {
        {"OK button", tapControl(1)}, {"Enter", press({key::Return})}, {"navigation ok", tapAt({222, 13})}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each dismissal must give exactly one FocusGained, so those of earlier cases are dropped.
        ownerLog().clear();
        std::u16string title(32, u'\0');
        // Starts as the opposite of what is expected, so a check that never ran fails the test.
        bool ownerEnabled = true;
        // The box can be inspected only from the script, since showMessageBox does not return
        // until it is dismissed. The title is cut to the length read, 6 for "Notice", or the
        // buffer's trailing zeros would spoil the comparison.
        play({check([&] {
                  title.resize(static_cast<std::size_t>(getWindowText(activeWindow(), title.data(), 32)));
                  ownerEnabled = isWindowEnabled(owner);
              }),
              c.dismiss});
        showMessageBox(owner, u"Something happened.", u"Notice");
        EXPECT_EQ(title, u"Notice");
        EXPECT_FALSE(ownerEnabled);
        EXPECT_EQ(focusedWindow(), owner);
        EXPECT_EQ(ownerEvents(event::FocusGained).size(), 1u);
    }
}

TEST_F(MessageBoxTest, TheBoxGrowsWithTheWrappedText) {
    // Measures the box while it is open, then closes it with Return.
    auto boxHeight = [&](const char16_t* text) {
        Rect rect;
        play({check([&] { getWindowRect(activeWindow(), &rect); }), press({key::Return})});
        showMessageBox(owner, text, u"Notice");
        return rect.height();
    };
    const std::int32_t oneLine = boxHeight(u"Short.");
    const std::int32_t severalLines =
        boxHeight(u"A much longer message that cannot fit on one line of the box and so wraps at its spaces.");
    // Subtracting cancels the parts both boxes share, leaving the added text: at least two more
    // lines.
    EXPECT_GE(severalLines - oneLine, 2 * fontMetrics().height);
}

}  // namespace
}  // namespace platform::testing
