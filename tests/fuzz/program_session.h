// One run of the whole program on the headless backend, driven by a stream of user actions
// (taps, menu commands, dialog entries, keys, focus changes, timer ticks, closing) with the
// program's invariants checked after every action. Shared by the program fuzz target and the
// soak; a broken invariant prints what broke and aborts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/board.h"
#include "platform/drawing/types.h"
#include "platform/host/headless/headless_backend.h"

namespace session {

// What a finished run saw.
struct RunReport {
    std::int32_t exitCode = -1;
    std::int64_t actions = 0;  // actions delivered, each followed by a check
    std::int64_t framesPresented = 0;
    std::int64_t gamesStarted = 0;  // boards replaced through the New Game dialog
    std::int32_t liveObjectsAfterExit = -1;
};

class ProgramSession {
public:
    // Called whenever the queued actions have all been delivered; queues more, or returns false
    // to let the run end (the host then asks the program to close).
    using NextActions = std::function<bool(ProgramSession&)>;

    explicit ProgramSession(NextActions next);

    // Runs programMain to its end and checks what must hold after it; every layer is reset
    // before and after, so runs can follow one another in one process.
    RunReport run();

    // --- actions, queued for delivery in order ---
    void tap(std::int32_t screenX, std::int32_t screenY);
    // A tap with Shift held, or the alternate button (a right click): anticlockwise turns.
    void shiftTap(std::int32_t screenX, std::int32_t screenY);
    void alternateTap(std::int32_t screenX, std::int32_t screenY);
    void drag(std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY);
    // A menu command, as the menu bar sends it; ignored while a modal window is open.
    void menuCommand(std::uint16_t command);
    // A button of the open dialog or message box (1 Start Game, Done or OK; 2 Cancel).
    void dialogButton(std::uint16_t id);
    // Focuses an entry field of the open dialog, when it has one with this id, and types text.
    void enterText(std::int32_t fieldId, std::u16string text);
    void typeText(std::u16string text);
    // A key pressed and released, with Shift and Control held as asked.
    void key(std::uint32_t virtualKey, bool shift, bool control);
    void loseFocus();
    // The host brings the program forward with its owned windows, as a second copy does.
    void regainFocus();
    void tick(std::uint64_t ms);
    void hostClose();
    // Runs `call` between actions, with everything before it handled.
    void between(std::function<void()> call);
    // Waits in real time, answering other copies of the program meanwhile.
    void pause(std::uint64_t realMs);

    // Which copies can find this one (see HeadlessBackend::setInstanceScope); before run().
    void setInstanceScope(std::string scope) { backend_.setInstanceScope(std::move(scope)); }

    // --- what the actions may look at ---
    platform::WindowHandle mainWindow() const { return main_; }
    // A dialog or message box is open over the main window.
    bool modalOpen() const;
    // The New Game dialog is open, perhaps under a message box of its own.
    bool newGameDialogOpen() const;
    const RunReport& report() const { return report_; }
    // The board of the game in play as it began, before any move.
    const core::Board& gameStart() const { return gameStart_; }

private:
    void queue(std::vector<platform::HeadlessBackend::Step> steps);
    void check();
    void checkBoard(const core::Board& board) const;

    NextActions next_;
    platform::HeadlessBackend backend_;
    platform::WindowHandle main_ = 0;
    bool started_ = false;
    bool closing_ = false;
    core::Game previous_;
    core::Board gameStart_;
    bool newGameWasOpen_ = false;  // at the previous check
    std::int32_t baselineObjects_ = -1;
    RunReport report_;
};

}  // namespace session
