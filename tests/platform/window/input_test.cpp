// Stylus routing with client points, activation and focus, and the navigation bar's "ok".
#include <gmock/gmock.h>

#include "window_fixture.h"

namespace platform::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Stylus = WindowFixture;

// Drives stylus, key and activation changes and compares the recorded events, in order and with
// their parameters. Tests of input queue taps, presses and calls on the backend, clear the events
// left by window creation, and let runLoop deliver the steps; tests of focus alone call the window
// functions directly, since those take effect at once. Stylus events carry the point relative to
// the receiving window, activation and focus events the other window involved. A handle given to
// bringToFront can also carry a flag in its low bit, which asks for owned windows to be raised as
// well.
TEST_F(Stylus, ATapReachesTheDeepestWindowUnderItWithItsClientPoint) {
    const WindowHandle main = makeTopLevel();
    const WindowHandle panel = makeChild(main, Rect{20, 40, 220, 140});
    // On screen the panel spans (20, 66) to (220, 166) and the button (30, 76) to (80, 96), right
    // and bottom edges excluded.
    const WindowHandle button = makeChild(panel, Rect{10, 10, 60, 30});
    const WindowHandle hidden = makeChild(main, Rect{0, 200, 240, 260});
    showWindow(hidden, kShowHide);
    const WindowHandle disabled = makeChild(main, Rect{100, 200, 140, 240});
    enableWindow(disabled, false);
    struct Case {
        Point screen;
        WindowHandle target;
        Point client;
    };
    const std::vector<Case> cases = {
        {{5, 30}, main, {5, 4}},                                     // just below the navigation bar
        {{239, 319}, main, {239, 293}},                              // the last pixel
        {{25, 70}, panel, {5, 4}},      {{35, 80}, button, {5, 4}},  // panel (20, 66) + button (10, 10)
        {{80, 76}, panel, {60, 10}},     // just right of the button, whose right edge is excluded
        {{10, 240}, main, {10, 214}},    // under the hidden child
        {{110, 240}, main, {110, 214}},  // under the disabled child
    };
    for (const Case& c : cases) backend.add(HeadlessBackend::tap(c.screen.x, c.screen.y));
    clearEvents();
    runLoop();
    const std::vector<Delivered> downs = eventsOf(event::StylusDown);
    const std::vector<Delivered> ups = eventsOf(event::StylusUp);
    // The loop below indexes both lists by case, so their lengths have to match first.
    ASSERT_EQ(downs.size(), cases.size());
    ASSERT_EQ(ups.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        EXPECT_EQ(downs[i], (Delivered{c.target, event::StylusDown, 0, packPoint(c.client.x, c.client.y)}));
        EXPECT_EQ(ups[i], (Delivered{c.target, event::StylusUp, 0, packPoint(c.client.x, c.client.y)}));
    }
}

TEST_F(Stylus, ADisabledTopLevelWindowGetsNothingAndCaptureGetsEverything) {
    const WindowHandle main = makeTopLevel(u"Main");
    const WindowHandle popup =
        createWindow(0, kProbeClass, u"Popup", style::Visible, 40, 100, 100, 50, main, 0, 0, nullptr);
    enableWindow(main, false);
    backend.add(HeadlessBackend::tap(10, 50));   // on the disabled main window
    backend.add(HeadlessBackend::tap(50, 110));  // on the popup: client (10, 10)
    // With the capture set, (0, 300) reaches the popup although it lies outside: 0 - 40 = -40 and
    // 300 - 100 = 200. Client points can thus be negative, and packPoint has to keep them
    // distinct.
    backend.add(HeadlessBackend::call([&] { captureStylus(popup); }));
    backend.add(HeadlessBackend::stylusDown(0, 300));
    backend.add(HeadlessBackend::stylusMove(1, 301));
    backend.add(HeadlessBackend::call([&] { releaseStylus(); }));
    backend.add(HeadlessBackend::stylusUp(2, 302));  // released: nobody, main is still disabled
    clearEvents();
    runLoop();
    EXPECT_THAT(eventsOf(event::StylusDown), ElementsAre(Delivered{popup, event::StylusDown, 0, packPoint(10, 10)},
                                                         Delivered{popup, event::StylusDown, 0, packPoint(-40, 200)}));
    EXPECT_THAT(eventsOf(event::StylusMove), ElementsAre(Delivered{popup, event::StylusMove, 0, packPoint(-39, 201)}));
    // The one StylusUp comes from the tap on the popup. The tap on the disabled main window and
    // the final lift at (2, 302) reach nobody.
    EXPECT_EQ(eventsOf(event::StylusUp).size(), 1u);
}

TEST_F(Stylus, ATapActivatesAndFocusesBeforeTheStylusDownUnlessNoActivate) {
    const WindowHandle back = makeTopLevel(u"Back");
    const WindowHandle front =
        createWindow(0, kProbeClass, u"Front", style::Visible, 0, 200, 240, 120, 0, 0, 0, nullptr);
    const WindowHandle field = makeChild(back, Rect{0, 0, 100, 20});
    const WindowHandle keyboard = createWindow(exstyle::NoActivate | exstyle::TopMost, kProbeClass, u"Keys",
                                               style::Visible, 0, 240, 240, 80, 0, 0, 0, nullptr);
    ASSERT_EQ(activeWindow(), front) << "a no-activate window is shown without activation";
    backend.add(HeadlessBackend::tap(5, 30));   // the field of the back window
    backend.add(HeadlessBackend::tap(5, 300));  // the keyboard, over the front window
    clearEvents();
    runLoop();
    std::vector<Delivered> sequence;
    for (const Delivered& d : delivered) {
        if (d.event == event::Activate || d.event == event::FocusLost || d.event == event::FocusGained ||
            d.event == event::StylusDown) {
            sequence.push_back(d);
        }
        // Activation and focus changes after the first Close belong to the windows going away, not
        // to the taps.
        if (d.event == event::Close) break;
    }
    // Deactivation comes before activation, and the focus moves straight from front to field
    // without stopping at back. The keyboard gets its stylus event at row 300 - 240 = 60 with no
    // activation or focus event before it.
    EXPECT_THAT(
        sequence,
        ElementsAre(Delivered{front, event::Activate, 0, back}, Delivered{back, event::Activate, 1, front},
                    Delivered{front, event::FocusLost, field, 0}, Delivered{field, event::FocusGained, front, 0},
                    Delivered{field, event::StylusDown, 0, packPoint(5, 4)},
                    Delivered{keyboard, event::StylusDown, 0, packPoint(5, 60)}));
    EXPECT_THAT(eventsTo(keyboard),
                ::testing::Not(::testing::Contains(::testing::Field(&Delivered::event, event::FocusGained))));
}

using Focus = WindowFixture;

TEST_F(Focus, AModalDialogTakesTheFocusFromItsOwnerAndGivesItBack) {
    const WindowHandle main = makeTopLevel(u"Main");
    ASSERT_EQ(focusedWindow(), main);
    clearEvents();
    // What a modal loop does: disable the owner, show the dialog, and at the end enable the
    // owner before the dialog goes.
    enableWindow(main, false);
    const WindowHandle dialog = makeTopLevel(u"Dialog", 0, main);
    const WindowHandle field = makeChild(dialog, Rect{0, 0, 50, 20});
    setFocus(field);
    EXPECT_EQ(setFocus(main), 0u) << "a disabled window takes no focus";
    EXPECT_EQ(focusedWindow(), field);
    // Has to come before the dialog is destroyed: a disabled owner could not take the focus back.
    enableWindow(main, true);
    destroyWindow(dialog);
    EXPECT_EQ(activeWindow(), main);
    EXPECT_EQ(focusedWindow(), main);
    std::vector<Delivered> focusEvents;
    for (const Delivered& d : delivered) {
        if (d.event == event::FocusLost || d.event == event::FocusGained) focusEvents.push_back(d);
    }
    // Each move gives a pair: the loser names the next holder, the winner the previous one. Main
    // loses the focus to 0, nobody, because it was disabled before the dialog existed. The refused
    // setFocus leaves no trace in the list.
    EXPECT_THAT(
        focusEvents,
        ElementsAre(Delivered{main, event::FocusLost, 0, 0}, Delivered{dialog, event::FocusGained, 0, 0},
                    Delivered{dialog, event::FocusLost, field, 0}, Delivered{field, event::FocusGained, dialog, 0},
                    Delivered{field, event::FocusLost, main, 0}, Delivered{main, event::FocusGained, field, 0}));
}

TEST_F(Focus, ActivationRestoresTheLastFocusedWindowAndKeysFollowTheFocus) {
    const WindowHandle first = makeTopLevel(u"First");
    const WindowHandle field = makeChild(first, Rect{0, 0, 50, 20});
    setFocus(field);
    const WindowHandle second =
        createWindow(0, kProbeClass, u"Second", style::Visible, 0, 200, 240, 120, 0, 0, 0, nullptr);
    ASSERT_EQ(focusedWindow(), second);
    // Goes to second, which creation left focused. After first is brought forward, 'B' has to
    // reach field without another setFocus, so the last focus inside first must have been
    // remembered.
    backend.add(HeadlessBackend::press('A'));
    backend.add(HeadlessBackend::call([&] { bringToFront(first); }));
    backend.add(HeadlessBackend::press('B'));
    clearEvents();
    runLoop();
    EXPECT_THAT(eventsOf(event::KeyDown),
                ElementsAre(Delivered{second, event::KeyDown, 'A', 1}, Delivered{field, event::KeyDown, 'B', 1}));
}

TEST_F(Focus, BringingToFrontWithTheFlagRaisesTheOwnedDialogAndActivatesIt) {
    const WindowHandle main = makeTopLevel(u"Main");
    const WindowHandle dialog = makeTopLevel(u"Dialog", 0, main);
    const WindowHandle other = makeTopLevel(u"Other");
    ASSERT_EQ(activeWindow(), other);
    // The low bit is the flag. The dialog is owned by main, so both pass other, and the dialog,
    // being on top, becomes the active window.
    ASSERT_TRUE(bringToFront(main | 1u));
    EXPECT_EQ(activeWindow(), dialog);
    fill(other, rgb(255, 0, 0));
    fill(main, rgb(0, 0, 255));
    fill(dialog, rgb(0, 255, 0));
    EXPECT_EQ(screenPixels().at(100, 100), rgb(0, 255, 0)) << "dialog over its owner over the other window";
    // Puts other on top again, so that raising main without the flag has something to pass.
    // Windows keep their own pictures, so the pixel check needs no new fill.
    ASSERT_TRUE(bringToFront(other));
    ASSERT_TRUE(bringToFront(main));
    EXPECT_EQ(activeWindow(), main);
    EXPECT_EQ(screenPixels().at(100, 100), rgb(0, 0, 255)) << "without the flag only the window itself comes";
}

// A bar and its popup that never take activation (as the menu bar does) are owned windows too:
// bringing the owner forward must leave it, or its dialog, active and focused, not them.
TEST_F(Focus, BringingToFrontWithTheFlagNeverActivatesAnOwnedWindowThatTakesNoActivation) {
    const WindowHandle main = makeTopLevel(u"Main");
    const WindowHandle bar = makeTopLevel(u"", exstyle::NoActivate, main);
    // Owned by the bar, not by main, so a search for a window to activate meets two in a chain
    // that both refuse activation.
    makeTopLevel(u"", exstyle::NoActivate | exstyle::TopMost, bar);
    ASSERT_EQ(activeWindow(), main);
    ASSERT_TRUE(bringToFront(main | 1u));
    EXPECT_EQ(activeWindow(), main);
    EXPECT_EQ(focusedWindow(), main);

    const WindowHandle dialog = makeTopLevel(u"Dialog", 0, main);
    const WindowHandle field = makeChild(dialog, Rect{0, 0, 50, 20});
    setFocus(field);
    // This time a window that may take activation, the dialog, stands between main and the panel.
    // It has to win, and its field has to keep the focus.
    makeTopLevel(u"", exstyle::NoActivate | exstyle::TopMost, dialog);  // an input panel over it
    ASSERT_TRUE(bringToFront(main | 1u));
    EXPECT_EQ(activeWindow(), dialog);
    EXPECT_EQ(focusedWindow(), field);
}

using NavigationBar = WindowFixture;

TEST_F(NavigationBar, ItsOkSendsCommandOneToTheActiveWindow) {
    const WindowHandle main = makeTopLevel(u"Main");
    const WindowHandle dialog = makeTopLevel(u"Done dialog", exstyle::CaptionOk, main);
    // The point lies near the right end of the bar, above row 26 where the main window starts, so
    // the bar handles it and no window sees a stylus event.
    backend.add(HeadlessBackend::tap(230, 10));  // ok of the dialog
    backend.add(HeadlessBackend::stylusDown(230, 10));
    backend.add(HeadlessBackend::stylusUp(100, 10));  // slid off the ok: nothing
    // Leaves main active, and main has no ok yet, so a tap at the same point does nothing until
    // setNavigationOk.
    backend.add(HeadlessBackend::call([&] { destroyWindow(dialog); }));
    backend.add(HeadlessBackend::tap(230, 10));  // main shows no ok: nothing
    backend.add(HeadlessBackend::call([&] { setNavigationOk(main, true); }));
    backend.add(HeadlessBackend::tap(230, 10));
    clearEvents();
    runLoop();
    EXPECT_THAT(eventsOf(event::Command),
                ElementsAre(Delivered{dialog, event::Command, 1, 0}, Delivered{main, event::Command, 1, 0}));
    EXPECT_THAT(eventsOf(event::StylusDown), IsEmpty()) << "the bar is the shell's";
}

}  // namespace
}  // namespace platform::testing
