// Entry fields: typing and editing keys, the digits-only style, reading with a capacity, the
// selection a field takes with the focus, and the focus notifications.
#include <gtest/gtest.h>

#include "tests/platform/controls/fixture.h"

namespace platform::testing {
namespace {

using Commands = std::vector<std::pair<std::int32_t, std::uint16_t>>;

// Adds a reader that also checks the terminator. It needs the dialog open, so the tests call it
// from a check() or from the dialog's own start event.
class EntryFieldTest : public ControlsTest {
protected:
    static std::u16string read(WindowHandle dialog, std::int32_t id, std::int32_t capacity = 64) {
        // One unit longer than the capacity told to the control and filled with '#', so a missing
        // terminator shows up as '#' and the index below stays inside the buffer even if the whole
        // capacity were copied.
        std::u16string buffer(static_cast<std::size_t>(capacity) + 1, u'#');
        const std::int32_t copied = readControlText(dialog, id, buffer.data(), capacity);
        EXPECT_EQ(buffer[static_cast<std::size_t>(copied)], u'\0') << "terminated after what was copied";
        return buffer.substr(0, static_cast<std::size_t>(copied));
    }
};

TEST_F(EntryFieldTest, TypingAndTheEditingKeys) {
    // Each case starts in an empty field, as the form's template gives both fields no text.
    struct Case {
        const char* name;
        std::int32_t field;
        std::vector<Action> actions;  // after a tap on the field
        std::u16string expected;
    };
    // type() sends a whole string as one step, press() sends key events that must first be
    // translated, so the digits-only rule is tested on both ways in. For the insert case: abc,
    // then Home and Right put the caret after a, X gives aXbc, and End with Y gives aXbcY.
    const std::vector<Case> cases = {
        {"any characters", kPlainField, {type(u"a1 b&")}, u"a1 b&"},
        {"digits only refuses the rest, typed or pasted at once", kDigitsField, {type(u"a1 b2-")}, u"12"},
        {"digits only refuses the space key", kDigitsField, {press({'4', key::Space})}, u"4"},
        {"keyboard keys translate to characters", kDigitsField, {press({'4', 'Q', '2'})}, u"42"},
        {"Backspace after Left", kPlainField, {type(u"abc"), press({key::Left, key::Back})}, u"ac"},
        {"Delete at Home", kPlainField, {type(u"abc"), press({key::Home, key::Delete})}, u"bc"},
        {"insert at the caret, End",
         kPlainField,
         {type(u"abc"), press({key::Home, key::Right}), type(u"X"), press({key::End}), type(u"Y")},
         u"aXbcY"},
        {"Backspace past the start and Delete past the end",
         kPlainField,
         {type(u"ab"), press({key::Delete, key::Back, key::Back, key::Back})},
         u""},
        {"no limit, past the visible width",
         kDigitsField,
         {type(u"123456789012345678901234567890")},
         u"123456789012345678901234567890"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tap gives the field the focus. The case's own actions follow, then the reading, then
        // Cancel.
        std::vector<Action> actions{tapControl(c.field)};
        actions.insert(actions.end(), c.actions.begin(), c.actions.end());
        std::u16string text;
        // The text has to be read before the tap on Cancel, which destroys the field. Capturing by
        // reference works because runDialog returns within the same pass of the loop.
        actions.push_back(check([&] { text = read(activeWindow(), c.field); }));
        actions.push_back(tapControl(kCancel));
        play(actions);
        EXPECT_EQ(runDialog(kFormDialog), kCancel);
        EXPECT_EQ(text, c.expected);
    }
}

TEST_F(EntryFieldTest, ReadingCopiesAtMostCapacityLessOneAndTerminates) {
    // The whole test runs inside the start event, with no script. The controls already exist at
    // that point, and the endDialog call there ends the dialog without any input.
    behaviour = [&](WindowHandle dialog, std::uint32_t event, std::uint32_t, std::uint32_t) -> std::int32_t {
        if (event != event::DialogStart) return 0;
        EXPECT_TRUE(setControlText(dialog, kPlainField, u"12345"));
        // The capacity counts the terminator: 5 leaves room for four characters of 12345, 3 for
        // two, 1 for none, and 6 is the smallest that holds all five.
        EXPECT_EQ(read(dialog, kPlainField, 5), u"1234");
        EXPECT_EQ(read(dialog, kPlainField, 3), u"12");
        EXPECT_EQ(read(dialog, kPlainField, 1), u"");
        EXPECT_EQ(read(dialog, kPlainField, 6), u"12345");
        // Reading a control that does not exist copies nothing but still terminates the buffer,
        // which read() checks at index 0.
        EXPECT_EQ(read(dialog, 4242, 8), u"") << "no such control";
        // With capacity 0 there is no room even for the terminator, so the buffer must stay as it
        // was.
        char16_t untouched[2] = {u'x', u'y'};
        EXPECT_EQ(readControlText(dialog, kPlainField, untouched, 0), 0);
        EXPECT_EQ(untouched[0], u'x');
        EXPECT_FALSE(setControlText(dialog, 4242, u"1"));
        endDialog(dialog, 1);
        return 1;
    };
    EXPECT_EQ(runDialog(kFormDialog), 1);
}

// The fields start as "25" and "3" and the focus on Start; the form's tab order is Start,
// Cancel, the plain field, the digits field.
TEST_F(EntryFieldTest, FocusFromTheKeyboardOrTheDialogSelectsTheWholeTextAndATapPlacesTheCaret) {
    // The focus starts on Start, so the first Tab reaches Cancel and the second the plain field.
    const Action intoPlainField = press({key::Tab, key::Tab});
    // A tap just right of the plain field's first character.
    const Action tapAfterFirstCharacter = [] {
        // The field's position is looked up when the action is played, because the control does
        // not exist when the case table is built. tapAt() gives an action, which is called at once
        // to get its steps.
        Rect field;
        getWindowRect(controlOfActiveDialog(kPlainField), &field);
        // The tap lands past the 2 and before most of the 5 of "25", so the caret goes between
        // them and typing 7 gives 275.
        return tapAt({field.left + 3 + textWidth(u"2"), (field.top + field.bottom) / 2})();
    };
    // Control has to stay down around the whole press of A, so its release is added last.
    const Action controlA = [] {
        std::vector<HeadlessBackend::Step> steps{HeadlessBackend::keyDown(key::Control)};
        const auto a = HeadlessBackend::press('A');
        steps.insert(steps.end(), a.begin(), a.end());
        steps.push_back(HeadlessBackend::keyUp(key::Control));
        return steps;
    };
    // Moves the backend's clock on by 1000 without any input, so two taps on the same spot are too
    // far apart to count as a double tap.
    const Action aSecondLater = [] { return std::vector<HeadlessBackend::Step>{HeadlessBackend::advance(1000)}; };
    struct Case {
        const char* name;
        std::vector<Action> actions;
        // The expected texts of both fields, so that a case also shows that the other field was
        // left alone.
        std::u16string plain, digits;
    };
    // From "25" fully selected, Right drops the selection and leaves the caret after it, so 7
    // gives 257, while Left leaves it before, giving 725. Shift+Tab from Start wraps to the digits
    // field with its 3 selected: the refused a must not delete the 3 or drop the selection, so 8
    // then replaces it.
    const std::vector<Case> cases = {
        {"Tab into a field, typing replaces its text", {intoPlainField, type(u"7")}, u"7", u"3"},
        {"on to the next field", {intoPlainField, type(u"7"), press({key::Tab}), type(u"9")}, u"7", u"9"},
        {"Shift+Tab backwards into a field", {shiftTab(), type(u"9")}, u"25", u"9"},
        {"a refused character keeps the selection", {shiftTab(), type(u"a"), type(u"8")}, u"25", u"8"},
        {"Right ends the selection at its end", {intoPlainField, press({key::Right}), type(u"7")}, u"257", u"3"},
        {"Left ends it at its start", {intoPlainField, press({key::Left}), type(u"7")}, u"725", u"3"},
        {"Backspace removes it", {intoPlainField, press({key::Back})}, u"", u"3"},
        {"Delete removes it", {intoPlainField, press({key::Delete}), type(u"4")}, u"4", u"3"},
        {"a tap places the caret", {tapAfterFirstCharacter, type(u"7")}, u"275", u"3"},
        {"a tap in a selected field places the caret",
         {intoPlainField, tapAfterFirstCharacter, type(u"7")},
         u"275",
         u"3"},
        {"Tab selects again after a tap",
         {tapAfterFirstCharacter, press({key::Tab}), shiftTab(), type(u"7")},
         u"7",
         u"3"},
        {"Ctrl+A after a tap selects the whole text", {tapAfterFirstCharacter, controlA, type(u"7")}, u"7", u"3"},
        {"a double tap selects the whole text",
         {tapAfterFirstCharacter, tapAfterFirstCharacter, type(u"7")},
         u"7",
         u"3"},
        {"a third tap places the caret again",
         {tapAfterFirstCharacter, tapAfterFirstCharacter, tapAfterFirstCharacter, type(u"7")},
         u"275",
         u"3"},
        {"two taps a second apart each place the caret",
         {tapAfterFirstCharacter, aSecondLater, tapAfterFirstCharacter, type(u"7")},
         u"275",
         u"3"},
    };
    // Set once for all cases: each runDialog creates the form anew, and its start event fills the
    // fields again. Cancel must be handled here, since this replaces the default behaviour.
    behaviour = [&](WindowHandle dialog, std::uint32_t event, std::uint32_t first, std::uint32_t) -> std::int32_t {
        if (event == event::DialogStart) {
            setControlText(dialog, kPlainField, u"25");
            setControlText(dialog, kDigitsField, u"3");
            return 1;
        }
        if (event == event::Command && lowWord(first) == kCancel) endDialog(dialog, kCancel);
        return 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because the case table is const and the reading and the closing tap are added
        // behind the case's own actions.
        std::vector<Action> actions = c.actions;
        std::u16string plain, digits;
        actions.push_back(check([&] {
            plain = read(activeWindow(), kPlainField);
            digits = read(activeWindow(), kDigitsField);
        }));
        actions.push_back(tapControl(kCancel));
        play(actions);
        EXPECT_EQ(runDialog(kFormDialog), kCancel);
        EXPECT_EQ(plain, c.plain);
        EXPECT_EQ(digits, c.digits);
    }
}

// The selection shows as a colored band; a tap leaves none (the text alone is black on white,
// smoothed with greys).
TEST_F(EntryFieldTest, TheSelectionIsDrawnHighlighted) {
    behaviour = [&](WindowHandle dialog, std::uint32_t event, std::uint32_t first, std::uint32_t) -> std::int32_t {
        if (event == event::DialogStart) {
            setControlText(dialog, kPlainField, u"25");
            return 1;
        }
        if (event == event::Command && lowWord(first) == kCancel) endDialog(dialog, kCancel);
        return 0;
    };
    // Counts the pixels inside the field whose red and blue differ. It looks the field up each
    // time, so it works while the dialog is open.
    const auto highlighted = [] {
        Rect field;
        getWindowRect(controlOfActiveDialog(kPlainField), &field);
        std::int32_t count = 0;
        // Starts one pixel in on each side to leave out the border.
        for (std::int32_t y = field.top + 1; y < field.bottom - 1; ++y) {
            for (std::int32_t x = field.left + 1; x < field.right - 1; ++x) {
                const Color c = pixelAt({x, y});
                // Black, white and the greys of smoothed text have equal red and blue and count 0.
                // A pixel of the colored band counts 1.
                count += redOf(c) != blueOf(c) ? 1 : 0;
            }
        }
        return count;
    };
    std::int32_t afterTab = 0, afterTap = 0;
    // The same field is measured twice: after Tab has selected its text, and after a tap has put a
    // caret there instead.
    play({press({key::Tab, key::Tab}), check([&] { afterTab = highlighted(); }), tapControl(kPlainField),
          check([&] { afterTap = highlighted(); }), tapControl(kCancel)});
    EXPECT_EQ(runDialog(kFormDialog), kCancel);
    EXPECT_GT(afterTab, 2 * textWidth(u"25")) << "a band at least two lines high under the text";
    EXPECT_EQ(afterTap, 0);
}

// A field that had the focus when a message box took it gets it back from the dialog, and
// with it the whole text selected.
TEST_F(EntryFieldTest, TheFocusGivenBackByTheDialogSelectsTheWholeText) {
    behaviour = [&](WindowHandle dialog, std::uint32_t event, std::uint32_t first, std::uint32_t) -> std::int32_t {
        // Events other than commands are answered first: 1 for the start event, 0 for the rest.
        if (event != event::Command) return event == event::DialogStart ? 1 : 0;
        // showMessageBox runs its own modal loop inside this handler and returns after its OK is
        // tapped. The script goes on meanwhile, which is how the tap on control 1 reaches the box
        // as the active dialog.
        if (lowWord(first) == kStart) showMessageBox(dialog, u"Not like that.", u"Form");
        if (lowWord(first) == kCancel) endDialog(dialog, kCancel);
        return lowWord(first) == kStart || lowWord(first) == kCancel ? 1 : 0;
    };
    std::u16string text;
    bool fieldFocusedAfterMessage = false;
    // Enter in the field presses the default button Start, and that brings up the box while the
    // field still holds the focus. After the OK the field has "12" selected, so typing 3 leaves
    // "3". Had just the caret come back at the end, the text would be "123".
    play({tapControl(kPlainField), type(u"12"), press({key::Return}), tapControl(1),  // the message box's OK
          check([&] { fieldFocusedAfterMessage = focusedWindow() == controlOfActiveDialog(kPlainField); }), type(u"3"),
          check([&] { text = read(activeWindow(), kPlainField); }), tapControl(kCancel)});
    EXPECT_EQ(runDialog(kFormDialog), kCancel);
    EXPECT_TRUE(fieldFocusedAfterMessage);
    EXPECT_EQ(text, u"3") << "typing replaced the 12 the focus came back to";
}

TEST_F(EntryFieldTest, EditsNotifyAChangeAndRefusedOrEmptyEditsDoNot) {
    // The step a1b2 leaves "12" after two changes. Backspace removes the 2, the third change.
    // After Home, Backspace has nothing before the caret. Delete removes the 1, the fourth change,
    // and the last Delete finds the field empty.
    play({tapControl(kDigitsField), type(u"a1b2"), press({key::Back, key::Home, key::Back, key::Delete, key::Delete}),
          tapControl(kCancel)});
    EXPECT_EQ(runDialog(kFormDialog), kCancel);
    std::int32_t changes = 0;
    // The log also holds the field's focus notifications and the click on Cancel, so both the id
    // and the code have to match.
    for (const auto& [id, code] : dialogCommands()) changes += id == kDigitsField && code == notify::Changed ? 1 : 0;
    EXPECT_EQ(changes, 4) << "typed 1 and 2, Backspace at the end, Delete at the start; not a, b or the empty edits";
}

TEST_F(EntryFieldTest, FocusNotificationsArriveAsCommandsLostBeforeGained) {
    WindowHandle plain = 0, digits = 0;
    // The handles are kept to compare them after the dialog has closed, when the controls can no
    // longer be looked up.
    play({check([&] {
              plain = controlOfActiveDialog(kPlainField);
              digits = controlOfActiveDialog(kDigitsField);
          }),
          tapControl(kPlainField), tapControl(kDigitsField), press({key::Tab}), shiftTab(), tapControl(kStart)});
    EXPECT_EQ(runDialog(kFormDialog), kStart);
    // The whole list is compared, so this also shows that Start sends no focus notification when
    // it has the focus at the opening or gets it by Tab. It reports its click and nothing else.
    EXPECT_EQ(dialogCommands(), (Commands{{kPlainField, notify::FocusGained},
                                          {kPlainField, notify::FocusLost},
                                          {kDigitsField, notify::FocusGained},
                                          {kDigitsField, notify::FocusLost},    // Tab to Start
                                          {kDigitsField, notify::FocusGained},  // and back
                                          {kDigitsField, notify::FocusLost},
                                          {kStart, notify::Clicked}}));
    const std::vector<Logged> commands = dialogEvents(event::Command);
    // Entries 0 and 2 are the first gains of the plain and the digits field. The second value of a
    // command carries the handle of the control that sent it.
    EXPECT_EQ(commands[0].second, plain);
    EXPECT_EQ(commands[2].second, digits);
}

}  // namespace
}  // namespace platform::testing
