// Shared fixture of the control tests: a headless screen, an owner window that logs its
// events, a dialog procedure that logs and delegates, a resource module built from bytes,
// and scripts of taps and keys located when they are reached.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/headless/headless_backend.h"
#include "platform/windows/platform.h"

namespace platform::testing {

// Resource ids of the test module.
inline constexpr std::int32_t kFormDialog = 200;     // two buttons and two entry fields
inline constexpr std::int32_t kInfoDialog = 201;     // text only, "ok" in the navigation bar
inline constexpr std::int32_t kIconDialog = 202;     // an icon and a line of text
inline constexpr std::int32_t kMenuBar = 102;        // "Main" | "Help"
inline constexpr std::int32_t kBrokenMenuBar = 103;  // names a menu that does not exist
inline constexpr std::int32_t kIcon = 101;           // 32 x 32, all kIconColor
inline constexpr Color kIconColor = rgb(200, 30, 40);

// Controls of the form dialog.
inline constexpr std::int32_t kStart = 1;  // default push button
inline constexpr std::int32_t kCancel = 2;
inline constexpr std::int32_t kPlainField = 1001;
inline constexpr std::int32_t kDigitsField = 1002;

// Commands of the test menu, in resource order.
inline constexpr std::uint16_t kExit = 40009, kSolve = 40014, kHint = 40012, kNewGame = 40010;
inline constexpr std::uint16_t kAbout = 40008, kHowTo = 40017, kOptions = 40018;

Instance testModule();
std::span<const std::uint8_t> dialogBytes(std::int32_t id);

struct Logged {
    WindowHandle window = 0;
    std::uint32_t event = 0;
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};

// An action of a script: the steps it makes, computed when the script reaches it.
using Action = std::function<std::vector<HeadlessBackend::Step>()>;

class ControlsTest : public ::testing::Test {
protected:
    // What runDialog ends with when the script ran out while the dialog was still open.
    static constexpr std::int32_t kStillOpen = -77;

    void SetUp() override;
    void TearDown() override;

    // Runs the dialog of the test module with the logging procedure, the owner as owner.
    std::int32_t runDialog(std::int32_t templateId, std::uint32_t param = 0);
    // Queues the actions; each runs once everything before it has been handled.
    void play(std::vector<Action> actions);
    // Runs a message loop of the test's own until the actions are done.
    void pumpUntilPlayed();

    // Actions.
    static Action tapAt(Point screenPoint);
    static Action tapControl(std::int32_t id);  // of the dialog that is active when reached
    static Action press(std::vector<std::uint32_t> virtualKeys);
    static Action shiftTab();
    static Action type(std::u16string text);
    static Action check(std::function<void()> body);

    // Events the owner and the dialog procedure saw.
    std::vector<Logged> ownerEvents(std::uint32_t event) const;
    std::vector<Logged> dialogEvents(std::uint32_t event) const;
    // Commands the dialog procedure saw, as (id, notification) pairs.
    std::vector<std::pair<std::int32_t, std::uint16_t>> dialogCommands() const;

    static Point centreOf(WindowHandle window);
    static Color pixelAt(Point screenPoint);
    static WindowHandle controlOfActiveDialog(std::int32_t id) { return findDialogControl(activeWindow(), id); }

    std::unique_ptr<HeadlessBackend> backend;
    WindowHandle owner = 0;
    // What the dialog procedure does after logging; by default it ends the dialog on
    // commands 1 and 2 with their id as the result.
    std::function<std::int32_t(WindowHandle, std::uint32_t, std::uint32_t, std::uint32_t)> behaviour;

private:
    void scheduleNext();
    std::deque<Action> pending_;
    bool played_ = true;
    std::uint32_t generation_ = 0;  // steps of an earlier play() left in the script do nothing
};

// The logs, shared with the plain procedures.
std::vector<Logged>& ownerLog();
std::vector<Logged>& dialogLog();

}  // namespace platform::testing
