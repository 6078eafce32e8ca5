// The dialog manager: the procedure contract, the tab order and Enter, focus around a modal
// dialog, the shell's dialog preparation, and how statics and buttons draw.
#include <gtest/gtest.h>

#include "tests/platform/controls/fixture.h"

namespace platform::testing {
namespace {

using Step = HeadlessBackend::Step;
using Commands = std::vector<std::pair<std::int32_t, std::uint16_t>>;

// Adds nothing to ControlsTest but a suite name. A test here queues its actions with play() and
// then calls runDialog(), which blocks until the dialog ends, so whatever must be observed while
// the dialog is open has to be captured by a check() in the script.
class DialogTest : public ControlsTest {};

TEST_F(DialogTest, StartComesOnceAfterTheControlsExistAndTheResultIsWhatEndDialogGot) {
    bool controlsExistedAtStart = false;
    // Replaces the default behaviour from SetUp, which ends the dialog on commands 1 and 2. With
    // that gone, the lambda has to call endDialog itself. The event has already been logged when
    // it runs.
    behaviour = [&](WindowHandle dialog, std::uint32_t event, std::uint32_t first, std::uint32_t) -> std::int32_t {
        if (event == event::DialogStart) {
            controlsExistedAtStart =
                findDialogControl(dialog, kPlainField) != 0 && findDialogControl(dialog, kStart) != 0;
            return 1;
        }
        // The low word of first is the control id and the high word the notification code, the
        // same split dialogCommands() makes. The result 42 is no control's id, so it can only come
        // from the endDialog call and not from the command.
        if (event == event::Command && lowWord(first) == kCancel) {
            endDialog(dialog, 42);
            return 1;
        }
        return 0;
    };
    WindowHandle cancel = 0;
    // The handle is fetched while the dialog is open, because runDialog returns after the dialog
    // and its controls are destroyed. The check stands before the tap for the same reason.
    play({check([&] { cancel = controlOfActiveDialog(kCancel); }), tapControl(kCancel)});
    EXPECT_EQ(runDialog(kFormDialog, 0x1234), 42);

    const std::vector<Logged> starts = dialogEvents(event::DialogStart);
    ASSERT_EQ(starts.size(), 1u);
    // The parameter given to runDialog must arrive unchanged as the second value of the start
    // event.
    EXPECT_EQ(starts[0].second, 0x1234u);
    EXPECT_TRUE(controlsExistedAtStart);
    EXPECT_EQ(dialogCommands(), (Commands{{kCancel, notify::Clicked}}));
    EXPECT_EQ(dialogEvents(event::Command).at(0).second, cancel) << "a control's command names the control";
    EXPECT_FALSE(isWindow(starts[0].window)) << "the dialog is destroyed when it ends";
}

TEST_F(DialogTest, CommandsTheProcedureLeavesAloneDoNotEndTheDialog) {
    int clicks = 0;
    // Returning 0 hands the command to the default handling, returning 1 says it was handled.
    // Click one: clicks becomes 1, no endDialog, returns 0. Click two: clicks becomes 2, the
    // dialog ends with 7, returns 1.
    behaviour = [&](WindowHandle dialog, std::uint32_t event, std::uint32_t first, std::uint32_t) -> std::int32_t {
        if (event != event::Command || lowWord(first) != kStart) return 0;
        if (++clicks == 2) endDialog(dialog, 7);
        return clicks == 2 ? 1 : 0;  // the first click goes to the default handling
    };
    bool openAfterFirstClick = false;
    // The check sits between the two taps, so it sees the state after the first click was handled.
    // If the default handling ended the dialog, the lookup would give 0 and the result would not
    // be 7.
    play({tapControl(kStart), check([&] { openAfterFirstClick = controlOfActiveDialog(kStart) != 0; }),
          tapControl(kStart)});
    EXPECT_EQ(runDialog(kFormDialog), 7);
    EXPECT_TRUE(openAfterFirstClick);
}

TEST_F(DialogTest, FocusGoesToTheFirstTabStopUnlessTheProcedurePlacedIt) {
    for (const bool placeIt : {false, true}) {
        SCOPED_TRACE(placeIt ? "procedure focuses the digits field" : "procedure leaves the focus alone");
        // SetUp runs once for the whole test, not once per pass, so the log is emptied by hand.
        dialogLog().clear();
        behaviour = [&](WindowHandle dialog, std::uint32_t event, std::uint32_t first, std::uint32_t) -> std::int32_t {
            if (event == event::DialogStart) {
                // Both passes return 1 from the start event. What tells them apart is whether the
                // focus was moved during it, so the dialog manager has to respect a focus already
                // placed in one of its controls.
                if (placeIt) setFocus(findDialogControl(dialog, kDigitsField));
                return 1;
            }
            if (event == event::Command && lowWord(first) == kCancel) endDialog(dialog, 2);
            return 0;
        };
        std::int32_t focusedId = 0;
        play({check([&] { focusedId = controlIdOf(focusedWindow()); }), tapControl(kCancel)});
        EXPECT_EQ(runDialog(kFormDialog), 2);
        // kStart is the first control in the form's template and has the tab stop style, which
        // makes it the default place for the focus.
        EXPECT_EQ(focusedId, placeIt ? kDigitsField : kStart);
    }
}

TEST_F(DialogTest, TabAndShiftTabWalkTheTabStopsInTemplateOrderAndWrap) {
    std::vector<std::int32_t> visited;
    // One action object is played seven times. It yields no input steps and just appends the id of
    // whichever control has the focus when its turn comes.
    const Action note = check([&] { visited.push_back(controlIdOf(focusedWindow())); });
    const Action tab = press({key::Tab});
    // Four Tabs go from Start through Cancel, the plain field and the digits field and wrap to
    // Start. Two Shift+Tabs then wrap back to the digits field and on to the plain field. Escape
    // ends the dialog with 2 through the default behaviour.
    play({note, tab, note, tab, note, tab, note, tab, note, shiftTab(), note, shiftTab(), note, press({key::Escape})});
    EXPECT_EQ(runDialog(kFormDialog), 2);
    // The static texts between the fields are no tab stops.
    EXPECT_EQ(visited, (std::vector<std::int32_t>{kStart, kCancel, kPlainField, kDigitsField, kStart, kDigitsField,
                                                  kPlainField}));
}

TEST_F(DialogTest, EnterPressesTheFocusedButtonElseTheDefaultOneAndEscapeIsCancelOrTheOk) {
    // The default behaviour ends the dialog with the id of the command it received, so result
    // shows which command the key was turned into.
    struct Case {
        const char* name;
        std::int32_t dialog;
        std::vector<Action> actions;
        std::int32_t result;
    };
    // In the second case Tab moves the focus from Start to Cancel, and Enter then presses Cancel
    // although Start carries the default style. In a field there is no button to press, so Enter
    // falls back to Start. The info dialog has no buttons, just the ok its extended style asks
    // for.
    const std::vector<Case> cases = {
        {"Enter on the default button", kFormDialog, {press({key::Return})}, kStart},
        {"Enter on the other button", kFormDialog, {press({key::Tab, key::Return})}, kCancel},
        {"Enter in a field", kFormDialog, {tapControl(kPlainField), type(u"5"), press({key::Return})}, kStart},
        {"Escape", kFormDialog, {tapControl(kPlainField), press({key::Escape})}, kCancel},
        {"Enter without buttons is command 1", kInfoDialog, {press({key::Return})}, 1},
        {"Escape where the ok shows is the ok, command 1", kInfoDialog, {press({key::Escape})}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogLog().clear();
        // A new play() outdates whatever the previous case left queued, so a case whose dialog
        // ended early cannot disturb the next one.
        play(c.actions);
        EXPECT_EQ(runDialog(c.dialog), c.result);
    }
}

TEST_F(DialogTest, TheOwnerIsDisabledAndLosesTheFocusWhileTheDialogRunsAndGetsBothBackAfter) {
    // The starting values are the opposite of what is expected for the enabled flag and the loss
    // count, so a check that did not run makes the test fail.
    bool ownerEnabledInside = true;
    std::size_t lostInside = 0, gainedInside = 0;
    WindowHandle dialog = 0;
    play({check([&] {
              ownerEnabledInside = isWindowEnabled(owner);
              lostInside = ownerEvents(event::FocusLost).size();
              gainedInside = ownerEvents(event::FocusGained).size();
              dialog = activeWindow();
          }),
          tapAt({120, 150}),  // an empty part of the dialog
          tapAt({120, 300}),  // the disabled owner, below the dialog
          tapControl(kStart)});
    // The script has to get past both stray taps with the dialog still open. The result kStart
    // shows that it was the last tap that ended it.
    EXPECT_EQ(runDialog(kFormDialog), kStart);

    EXPECT_FALSE(ownerEnabledInside);
    // SetUp clears the owner's log after giving it the focus, so these counts start from zero: one
    // loss on opening, and no gain until the dialog is over.
    EXPECT_EQ(lostInside, 1u);
    EXPECT_EQ(gainedInside, 0u);
    EXPECT_NE(dialog, owner);
    EXPECT_TRUE(isWindowEnabled(owner));
    EXPECT_EQ(focusedWindow(), owner);
    EXPECT_EQ(ownerEvents(event::FocusLost).size(), 1u);
    EXPECT_EQ(ownerEvents(event::FocusGained).size(), 1u);
    EXPECT_TRUE(ownerEvents(event::StylusDown).empty()) << "taps on the dialog never reach the owner";
    EXPECT_TRUE(ownerEvents(event::Command).empty());
}

TEST_F(DialogTest, AQuitSeenInsideEndsTheDialogAndReachesTheOuterLoop) {
    // Returns 1 for every event and does not call endDialog, which leaves the quit as what ends
    // the dialog here.
    behaviour = [](WindowHandle, std::uint32_t event, std::uint32_t first, std::uint32_t) -> std::int32_t {
        if (event == event::Command && lowWord(first) == kStart) postQuit(5);
        return 1;
    };
    play({tapControl(kStart)});
    // A dialog ended by a quit has no result of its own and returns 0. The owner must still be
    // enabled and focused again, as after a normal end.
    EXPECT_EQ(runDialog(kFormDialog), 0);
    EXPECT_TRUE(isWindowEnabled(owner));
    EXPECT_EQ(focusedWindow(), owner);
    Message message;
    // The modal loop consumed the quit, so it has to be posted again for the caller's loop.
    // getMessage reports it by returning false, with the exit code 5 in first.
    EXPECT_FALSE(getMessage(&message));
    EXPECT_EQ(message.first, 5u);
}

TEST_F(DialogTest, ClosingTheOwnerWhileItsDialogRunsEndsTheDialog) {
    // A close request is a raw backend step, so it is wrapped in a lambda to fit the script.
    play({[] { return std::vector<Step>{HeadlessBackend::closeRequest()}; }});
    EXPECT_EQ(runDialog(kFormDialog), 0);
    // The owner is really gone here, which is why TearDown tests isWindow(owner) before destroying
    // it.
    EXPECT_FALSE(isWindow(owner));
    EXPECT_FALSE(isWindow(dialogEvents(event::DialogStart).at(0).window));
}

TEST_F(DialogTest, AMalformedTemplateFailsWithoutTouchingTheOwner) {
    const std::span<const std::uint8_t> whole = dialogBytes(kFormDialog);
    // The form's last control has an empty text, so the template ends in a four-byte icon id and a
    // two-byte text length of zero. Dropping 3 bytes removes that length and one byte of the icon
    // id, so the error shows up only in the last record. The procedure can be null because the
    // call is expected to fail before it is needed.
    EXPECT_EQ(runModalDialog(testModule(), whole.first(whole.size() - 3), owner, nullptr, 0), -1);
    EXPECT_EQ(runModalDialog(testModule(), {}, owner, nullptr, 0), -1);
    EXPECT_TRUE(isWindowEnabled(owner));
    EXPECT_EQ(focusedWindow(), owner);
    // Not a single event may have reached the owner, so the template must be checked before the
    // owner is disabled or loses the focus.
    EXPECT_TRUE(ownerLog().empty());
}

TEST_F(DialogTest, PreparedDialogsFillTheScreenLowerThePanelAndTheNavigationOkIssuesCommand1) {
    // With flags of 0 prepareDialog is not called at all. An expected rectangle of width 0 skips
    // the position check further down.
    struct Case {
        const char* name;
        std::int32_t dialog;
        std::uint32_t flags;
        Rect expected;  // (0, 0, 0, 0): left where the template put it
    };
    const Case cases[] = {
        {"Done button, full screen, panel down", kFormDialog, 0x0D, {0, 26, 240, 320}},
        {"template asks for the ok itself", kInfoDialog, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogLog().clear();
        // The panel is raised before each case, so that the first can show it being lowered and
        // the second can show it left alone.
        showInputPanel(1);
        behaviour = [&](WindowHandle dialog, std::uint32_t event, std::uint32_t first, std::uint32_t) -> std::int32_t {
            if (event == event::DialogStart) {
                if (c.flags != 0) prepareDialog(dialog, c.flags);
                return 1;
            }
            // Command 1 is also what the Start button sends, but the tap at y = 13 lies above the
            // prepared form, whose top is at 26, so in that case the command comes from the
            // navigation bar.
            if (event == event::Command && lowWord(first) == 1) endDialog(dialog, 1);
            return 0;
        };
        Rect rect;
        bool panelShown = true;
        std::u16string title;
        // Position, panel state and title are read while the dialog is open, since its window no
        // longer exists after runDialog.
        play({check([&] {
                  getWindowRect(activeWindow(), &rect);
                  panelShown = isInputPanelShown();
                  // getWindowText fills a buffer of 128 units and returns the length, to which the
                  // string is then cut.
                  title = std::u16string(128, u'\0');
                  title.resize(static_cast<std::size_t>(getWindowText(activeWindow(), title.data(), 128)));
              }),
              tapAt({222, 13})});
        EXPECT_EQ(runDialog(c.dialog), 1);
        if (c.expected.width() > 0) {
            EXPECT_EQ(rect, c.expected);
        }
        // Flags of 0x0D expect the panel down, flags of 0 expect it still up.
        EXPECT_EQ(panelShown, c.flags == 0);
        EXPECT_EQ(title, c.dialog == kFormDialog ? u"Form" : u"Info") << "the caption is the dialog's title";
        EXPECT_EQ(dialogCommands().back().first, 1);
        showInputPanel(0);
    }
}

TEST_F(DialogTest, AButtonLooksPressedWhileTheStylusIsOnItAndClicksOnlyWhenReleasedInside) {
    // Filled in by the first check and read by the later lambda when its turn comes. Building the
    // stylus step up front would use the point before it is known.
    Point cancel;
    Color down = 0, movedAway = 0;
    play({check([&] { cancel = centreOf(controlOfActiveDialog(kCancel)); }),
          [&] { return std::vector<Step>{HeadlessBackend::stylusDown(cancel.x, cancel.y)}; }, check([&] {
              // The pixel 20 to the left of the centre has to hit the bare face and not the label,
              // because the same spot is expected to be pure white once the stylus has moved away.
              down = pixelAt({cancel.x - 20, cancel.y});
          }),
          [&] { return std::vector<Step>{HeadlessBackend::stylusMove(5, 200)}; }, check([&] {
              movedAway = pixelAt({cancel.x - 20, cancel.y});
          }),
          [&] { return std::vector<Step>{HeadlessBackend::stylusUp(5, 200)}; }, tapControl(kStart)});
    // The stylus goes up at (5, 200), away from the button, so Cancel sends nothing and the dialog
    // stays open for the tap on Start.
    EXPECT_EQ(runDialog(kFormDialog), kStart);
    EXPECT_NE(down, rgb(255, 255, 255)) << "pressed: the face is filled";
    EXPECT_EQ(movedAway, rgb(255, 255, 255)) << "the stylus left: the face is white again";
    EXPECT_EQ(dialogCommands(), (Commands{{kStart, notify::Clicked}})) << "a release outside is no click";
}

// The pixels of a static text control, against the text drawn alone with and without prefixes.
TEST_F(DialogTest, TheIconShowsAt32PixelsAndANoPrefixStaticShowsTheAmpersand) {
    Rect iconRect, textRect;
    Color iconPixel = 0;
    std::vector<Color> shown;
    play({check([&] {
              const WindowHandle dialog = activeWindow();
              // Relies on the order in iconDialog(): the icon is the first control and the text
              // the second.
              WindowHandle icon = firstChild(dialog);
              WindowHandle text = nextSibling(icon);
              getWindowRect(icon, &iconRect);
              getWindowRect(text, &textRect);
              iconPixel = pixelAt({iconRect.left + 16, iconRect.top + 16});
              // Collected row by row from the top left, the same order render() uses, so the two
              // vectors can be compared directly.
              for (std::int32_t y = textRect.top; y < textRect.bottom; ++y) {
                  for (std::int32_t x = textRect.left; x < textRect.right; ++x) shown.push_back(pixelAt({x, y}));
              }
          }),
          tapAt({222, 13})});
    EXPECT_EQ(runDialog(kIconDialog), 1);
    // The template gives the icon control 20 x 20 units. The window must take the 32 x 32 pixels
    // of the icon image instead.
    EXPECT_EQ(iconRect.width(), 32);
    EXPECT_EQ(iconRect.height(), 32);
    EXPECT_EQ(iconPixel, kIconColor);

    // Draws the same words in black on white into a bitmap of the control's size and returns its
    // pixels. The former bitmap is selected back before the new one is deleted, so that it is not
    // deleted while still selected into the surface.
    auto render = [&](std::uint32_t flags) {
        Surface* surface = createCompatibleSurface(nullptr);
        Bitmap* bitmap = createCompatibleBitmap(surface, textRect.width(), textRect.height());
        Bitmap* old = selectBitmap(surface, bitmap);
        fillSolid(surface, {0, 0, textRect.width(), textRect.height()}, rgb(255, 255, 255));
        drawText(surface, {0, 0, textRect.width(), textRect.height()}, u"Fish & Chips", rgb(0, 0, 0), flags);
        std::vector<Color> pixels;
        const PixelView view = handOutPixels(bitmap);
        for (std::int32_t y = 0; y < view.height; ++y) {
            // The top byte is masked off as in pixelAt(), so that just the color is compared.
            for (std::int32_t x = 0; x < view.width; ++x) pixels.push_back(view.at(x, y) & 0xFFFFFFu);
        }
        selectBitmap(surface, old);
        deleteObject(bitmap);
        deleteSurface(surface);
        return pixels;
    };
    EXPECT_EQ(shown, render(kTextWrap | kTextNoPrefix));
    // The counter-check: with prefixes honoured the ampersand is drawn differently. If both
    // renderings were alike, the comparison above would prove nothing about the style.
    EXPECT_NE(shown, render(kTextWrap));
}

}  // namespace
}  // namespace platform::testing
