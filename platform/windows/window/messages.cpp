// Sending and posting events, the message queue, default handling, keyboard and accelerator
// translation.
#include <algorithm>
#include <memory>

#include "platform/drawing/resources.h"
#include "platform/windows/window/window_state.h"
#include "platform/windows/windows_context.h"

namespace platform {
using namespace detail;

namespace {

// A limit on staleness, not a fixed frame rate: getMessage checks it only once the posted queue is
// empty.
inline constexpr std::uint64_t kMaxFrameDelayMs = 33;  // a stream of input never starves the screen

// Finds a window that needs painting without clearing its invalid area, so getMessage can probe
// with it first and take the same paint later. The area stays until the paint is answered. Windows
// come in map order, not z-order.
bool takePaint(Message* message) {
    for (auto& [handle, w] : state().windows) {
        if (!isEmpty(w->invalid) && showing(*w) && !w->destroying) {
            *message = Message{handle, event::Paint, 0, 0, static_cast<std::uint32_t>(nowMs())};
            return true;
        }
    }
    return false;
}

// The character a key types, or 0. With a backend that delivers the host's text, only the keys
// that produce no text there (Backspace) are translated, so nothing is typed twice.
char16_t characterFor(std::uint32_t key) {
    // With Control or Alt held a key press is a command, so no character follows it and
    // accelerators see only the key itself.
    if (isKeyDown(key::Control) || isKeyDown(key::Alt)) return 0;
    if (key == key::Back) return u'\b';
    if (currentBackend().deliversText()) return 0;
    const bool shift = isKeyDown(key::Shift);
    // Letter keys carry the capital's code: 'C' (67) with Shift stays 67, without it becomes 67 -
    // 65 + 97 = 99, 'c'.
    if (key >= 'A' && key <= 'Z') return static_cast<char16_t>(shift ? key : key - 'A' + 'a');
    if (key >= '0' && key <= '9') return shift ? 0 : static_cast<char16_t>(key);
    if (key == key::Space) return u' ';
    return 0;
}

// An entry matches either raw key presses or translated characters, never both. Modifiers must
// agree both ways: an entry without Control fails while Control is held. Shift is compared for key
// entries only.
bool matches(const AcceleratorEntry& entry, const Message& message) {
    const bool virtualKey = (entry.flags & kAccelVirtualKey) != 0;
    if (virtualKey ? message.event != event::KeyDown : message.event != event::Character) return false;
    if (entry.key != message.first) return false;
    if (((entry.flags & kAccelControl) != 0) != isKeyDown(key::Control)) return false;
    if (((entry.flags & kAccelAlt) != 0) != isKeyDown(key::Alt)) return false;
    return !virtualKey || ((entry.flags & kAccelShift) != 0) == isKeyDown(key::Shift);
}

}  // namespace

std::int32_t defaultEventProc(WindowHandle window, std::uint32_t event, std::uint32_t /*first*/,
                              std::uint32_t /*second*/) {
    switch (event) {
        case event::Close: destroyWindow(window); return 0;
        case event::Paint: {
            const WindowRecord* w = find(window);
            if (w == nullptr) return 0;
            Brush* background = w->windowClass->definition.background;
            Rect invalid;
            Surface* surface = beginPaint(window, &invalid);
            if (surface != nullptr && background != nullptr && !isEmpty(invalid)) {
                fillSolid(surface, invalid, brushColor(background));
            }
            endPaint(window, surface);
            return 0;
        }
        default: return 0;
    }
}

// Calls the window's procedure directly, past the queue. The procedure may destroy the window, so
// callers must look the handle up again afterwards instead of keeping a record pointer.
std::int32_t sendEvent(WindowHandle window, std::uint32_t event, std::uint32_t first, std::uint32_t second) {
    const WindowRecord* w = find(window);
    if (w == nullptr) return 0;
    EventProc procedure = w->windowClass->definition.procedure;
    return procedure != nullptr ? procedure(window, event, first, second)
                                : defaultEventProc(window, event, first, second);
}

// Window 0 is accepted: getMessage hands such a message to the loop, and dispatchMessage ignores
// it.
bool postEvent(WindowHandle window, std::uint32_t event, std::uint32_t first, std::uint32_t second) {
    if (window != 0 && !isWindow(window)) return false;
    state().posted.push_back(Message{window, event, first, second, static_cast<std::uint32_t>(nowMs())});
    return true;
}

// Quit joins the back of the queue, so what was posted earlier is still delivered first.
void postQuit(std::int32_t exitCode) {
    state().posted.push_back(
        Message{0, event::Quit, static_cast<std::uint32_t>(exitCode), 0, static_cast<std::uint32_t>(nowMs())});
}

// Returns false only for Quit, with the message filled in so the caller can read the exit code
// from its first value. Order of service: posted messages, input, paints, timers; the screen is
// presented before it waits.
bool getMessage(Message* message) {
    State& s = state();
    Backend& backend = currentBackend();
    // Input comes before paints and timers, so it is polled for when one of those is waiting;
    // otherwise the wait below takes it. A wait that ended without input needs no poll after it.
    bool inputJustChecked = false;
    for (;;) {
        if (!s.posted.empty()) {
            *message = s.posted.front();
            s.posted.pop_front();
            if (message->event == event::Quit) return false;
            // The window may have been destroyed after the message was posted.
            if (message->window != 0 && !isWindow(message->window)) continue;
            return true;
        }
        // If the last present was at 1000 ms, a changed screen goes out from 1033 ms on, even
        // while input keeps arriving.
        if (s.screenChanged && backend.nowMs() >= s.lastPresentMs + kMaxFrameDelayMs) present();
        InputEvent input;
        Message paint;
        const bool workWaiting = takePaint(&paint) || nextTimerDeadline() <= backend.nowMs();
        // The deadline is the present moment, so this only picks up input already there. Input
        // consumed without a message restarts the loop, since handling it may have posted
        // something.
        if (workWaiting && !inputJustChecked && backend.waitForInput(backend.nowMs(), &input)) {
            if (messageFromInput(input, message)) return true;
            continue;
        }
        inputJustChecked = false;
        if (takePaint(message)) return true;
        if (takeDueTimer(backend.nowMs(), message)) return true;
        // Last chance to show finished drawing before the wait, which may be long when no timer
        // runs.
        if (s.screenChanged || !isEmpty(s.unshown)) present();
        if (backend.waitForInput(nextTimerDeadline(), &input)) {
            if (messageFromInput(input, message)) return true;
        } else {
            // Say a timer is due at 500 and the wait ends then: the next round skips the poll and
            // goes straight to the paint or timer.
            inputJustChecked = true;
        }
    }
}

bool translateMessage(const Message* message) {
    if (message == nullptr || message->event != event::KeyDown) return false;
    const char16_t character = characterFor(message->first);
    if (character == 0) return false;
    // Placed at the front so the character follows its key press directly, ahead of messages
    // already queued.
    state().posted.push_front(Message{message->window, event::Character, character, 0, message->time});
    return true;
}

std::int32_t dispatchMessage(const Message* message) {
    if (message == nullptr || !isWindow(message->window)) return 0;
    const std::int32_t result = sendEvent(message->window, message->event, message->first, message->second);
    // A paint handler that drew nothing still answered the paint: never ask again in a loop.
    if (message->event == event::Paint) {
        // Looked up again because the handler may have destroyed the window.
        if (WindowRecord* w = find(message->window)) w->invalid = Rect{};
    }
    return result;
}

AcceleratorTable* loadAccelerators(Instance instance, std::int32_t id) {
    auto& tables = windowsContext().acceleratorTables;
    const auto bytes = findResource(instance, ResourceType::Accelerators, id);
    if (bytes.empty()) return nullptr;
    auto entries = readAccelerators(bytes);
    if (!entries) return nullptr;
    // The context owns the table. Holding it by unique_ptr keeps the returned pointer valid when
    // the vector grows.
    tables.push_back(std::make_unique<AcceleratorTable>(AcceleratorTable{std::move(*entries)}));
    return tables.back().get();
}

// The first matching entry wins and its command is sent at once, not posted. A result of 1 tells
// the message loop that the key is used up and should not be translated or dispatched as well.
std::int32_t translateAccelerator(WindowHandle window, const AcceleratorTable* table, const Message* message) {
    if (table == nullptr || message == nullptr || !isWindow(window)) return 0;
    for (const AcceleratorEntry& entry : table->entries) {
        if (!matches(entry, *message)) continue;
        sendEvent(window, event::Command, makeLong(entry.command, 1), 0);
        return 1;
    }
    return 0;
}

}  // namespace platform
