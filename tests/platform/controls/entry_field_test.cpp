// Entry fields: typing and editing keys, the digits-only style, reading with a capacity,
// replacing the text, and the focus notifications.
#include <gtest/gtest.h>

#include "tests/platform/controls/fixture.h"

namespace platform::testing {
namespace {

using Commands = std::vector<std::pair<std::int32_t, std::uint16_t>>;

class EntryFieldTest : public ControlsTest {
protected:
    static std::u16string read(WindowHandle dialog, std::int32_t id, std::int32_t capacity = 64) {
        std::u16string buffer(static_cast<std::size_t>(capacity) + 1, u'#');
        const std::int32_t copied = readControlText(dialog, id, buffer.data(), capacity);
        EXPECT_EQ(buffer[static_cast<std::size_t>(copied)], u'\0') << "terminated after what was copied";
        return buffer.substr(0, static_cast<std::size_t>(copied));
    }
};

TEST_F(EntryFieldTest, TypingAndTheEditingKeys) {
    struct Case {
        const char* name;
        std::int32_t field;
        std::vector<Action> actions;  // after a tap on the field
        std::u16string expected;
    };
    const std::vector<Case> cases = {
        {"any characters", kPlainField, {type(u"a1 b&")}, u"a1 b&"},
        {"digits only refuses the rest", kDigitsField, {type(u"a1 b2-")}, u"12"},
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
        {"no limit, past the visible width", kDigitsField, {type(u"123456789012345678901234567890")},
         u"123456789012345678901234567890"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Action> actions{tapControl(c.field)};
        actions.insert(actions.end(), c.actions.begin(), c.actions.end());
        std::u16string text;
        actions.push_back(check([&] { text = read(activeWindow(), c.field); }));
        actions.push_back(tapControl(kCancel));
        play(actions);
        EXPECT_EQ(runDialog(kFormDialog), kCancel);
        EXPECT_EQ(text, c.expected);
    }
}

TEST_F(EntryFieldTest, ReadingCopiesAtMostCapacityLessOneAndTerminates) {
    behaviour = [&](WindowHandle dialog, std::uint32_t event, std::uint32_t, std::uint32_t) -> std::int32_t {
        if (event != event::DialogStart) return 0;
        EXPECT_TRUE(setControlText(dialog, kPlainField, u"12345"));
        EXPECT_EQ(read(dialog, kPlainField, 5), u"1234");
        EXPECT_EQ(read(dialog, kPlainField, 3), u"12");
        EXPECT_EQ(read(dialog, kPlainField, 1), u"");
        EXPECT_EQ(read(dialog, kPlainField, 6), u"12345");
        EXPECT_EQ(read(dialog, 4242, 8), u"") << "no such control";
        char16_t untouched[2] = {u'x', u'y'};
        EXPECT_EQ(readControlText(dialog, kPlainField, untouched, 0), 0);
        EXPECT_EQ(untouched[0], u'x');
        EXPECT_FALSE(setControlText(dialog, 4242, u"1"));
        endDialog(dialog, 1);
        return 1;
    };
    EXPECT_EQ(runDialog(kFormDialog), 1);
}

TEST_F(EntryFieldTest, ReplacedTextTakesTypingAtItsEnd) {
    behaviour = [&](WindowHandle dialog, std::uint32_t event, std::uint32_t first, std::uint32_t) -> std::int32_t {
        if (event == event::DialogStart) {
            setControlText(dialog, kPlainField, u"2");
            setControlText(dialog, kDigitsField, u"3");
            return 1;
        }
        if (event == event::Command && lowWord(first) == kCancel) endDialog(dialog, 2);
        return 0;
    };
    std::u16string plain, digits;
    play({press({key::Tab, key::Tab}), type(u"7"), press({key::Tab}), type(u"9"), check([&] {
              plain = read(activeWindow(), kPlainField);
              digits = read(activeWindow(), kDigitsField);
          }),
          tapControl(kCancel)});
    EXPECT_EQ(runDialog(kFormDialog), kCancel);
    EXPECT_EQ(plain, u"27");
    EXPECT_EQ(digits, u"39");
}

TEST_F(EntryFieldTest, EditsNotifyAChangeAndRefusedOrEmptyEditsDoNot) {
    play({tapControl(kDigitsField), type(u"a1b2"), press({key::Back, key::Home, key::Back, key::Delete, key::Delete}),
          tapControl(kCancel)});
    EXPECT_EQ(runDialog(kFormDialog), kCancel);
    std::int32_t changes = 0;
    for (const auto& [id, code] : dialogCommands()) changes += id == kDigitsField && code == notify::Changed ? 1 : 0;
    EXPECT_EQ(changes, 4) << "typed 1 and 2, Backspace at the end, Delete at the start; not a, b or the empty edits";
}

TEST_F(EntryFieldTest, FocusNotificationsArriveAsCommandsLostBeforeGained) {
    WindowHandle plain = 0, digits = 0;
    play({check([&] {
              plain = controlOfActiveDialog(kPlainField);
              digits = controlOfActiveDialog(kDigitsField);
          }),
          tapControl(kPlainField), tapControl(kDigitsField), press({key::Tab}), shiftTab(), tapControl(kStart)});
    EXPECT_EQ(runDialog(kFormDialog), kStart);
    EXPECT_EQ(dialogCommands(), (Commands{{kPlainField, notify::FocusGained},
                                          {kPlainField, notify::FocusLost},
                                          {kDigitsField, notify::FocusGained},
                                          {kDigitsField, notify::FocusLost},  // Tab to Start
                                          {kDigitsField, notify::FocusGained},  // and back
                                          {kDigitsField, notify::FocusLost},
                                          {kStart, notify::Clicked}}));
    const std::vector<Logged> commands = dialogEvents(event::Command);
    EXPECT_EQ(commands[0].second, plain);
    EXPECT_EQ(commands[2].second, digits);
}

}  // namespace
}  // namespace platform::testing
