// What a backend supplies to the window system: a clock, raw input with its key codes, and a
// place to show the composed screen. One backend is installed per process, by the program's
// entry file.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>

#include "platform/drawing/types.h"

namespace platform {

// Virtual key codes: letters and digits are their upper-case ASCII codes.
namespace key {
inline constexpr std::uint32_t Back = 0x08;
inline constexpr std::uint32_t Tab = 0x09;
inline constexpr std::uint32_t Return = 0x0D;
inline constexpr std::uint32_t Shift = 0x10;
inline constexpr std::uint32_t Control = 0x11;
inline constexpr std::uint32_t Alt = 0x12;
inline constexpr std::uint32_t Escape = 0x1B;
inline constexpr std::uint32_t Space = 0x20;
inline constexpr std::uint32_t Home = 0x24;
inline constexpr std::uint32_t Left = 0x25;
inline constexpr std::uint32_t Up = 0x26;
inline constexpr std::uint32_t Right = 0x27;
inline constexpr std::uint32_t Down = 0x28;
inline constexpr std::uint32_t End = 0x23;
inline constexpr std::uint32_t Delete = 0x2E;
inline constexpr std::uint32_t F10 = 0x79;
}  // namespace key

class Storage;

struct InputEvent {
    enum class Kind {
        StylusDown,
        StylusUp,
        StylusMove,
        KeyDown,
        KeyUp,
        Character,
        CloseRequest,
        AlternateDown,
        HostHidden,
        HostShown,
        DescriptorReady  // the watched descriptor is readable
    };
    Kind kind = Kind::StylusDown;
    std::int32_t x = 0;  // screen point, for the stylus and the alternate button
    std::int32_t y = 0;
    std::uint32_t key = 0;   // virtual key, for KeyDown and KeyUp
    char16_t character = 0;  // for Character (text the host typed)
};

inline constexpr std::uint64_t kNoDeadline = std::numeric_limits<std::uint64_t>::max();

class Backend {
public:
    virtual ~Backend() = default;
    // Milliseconds since an arbitrary start.
    virtual std::uint64_t nowMs() = 0;
    // Waits until an input event arrives (true, in *out) or the clock reaches deadlineMs (false).
    virtual bool waitForInput(std::uint64_t deadlineMs, InputEvent* out) = 0;
    // Shows the composed 240 x 320 screen, of which only the pixels within `changed` differ from
    // the screen given last (the whole screen, the first time).
    virtual void present(const Color* screenPixels, Rect changed) = 0;

    // The program's title, for a host that shows one (the main window's title).
    virtual void showTitle(const std::u16string& /*title*/) {}
    // Words saying what just changed on the screen, for a host with a screen reader (the page's
    // live region); a host without one ignores them.
    virtual void announce(const std::u16string& /*words*/) {}
    // Brings the host's window forward: another copy of the program asked for this one.
    virtual void raiseHostWindow() {}
    // True when the host types text itself (Character input): key-down messages then translate
    // only to the characters the host does not type, so nothing arrives twice.
    virtual bool deliversText() const { return false; }
    // The letter keys the program uses with Control held; a host with shortcuts of its own
    // leaves these to the program.
    virtual void claimControlKeys(std::span<const std::uint32_t> /*virtualKeys*/) {}
    // A descriptor the window system needs served (the single-instance endpoint): waitForInput
    // delivers DescriptorReady while it is readable, and nothing for it otherwise. -1: none.
    virtual void watchDescriptor(int /*descriptor*/) {}
    // Which copies of the program can find each other across processes: "" for every copy of
    // the user's session; a backend may keep its copies apart (see the headless backend).
    virtual std::string instanceScope() const { return {}; }

    // Where the program keeps what it remembers between runs, set by the entry file (the
    // caller keeps it alive); none: the program keeps nothing.
    Storage* storage() const { return storage_; }
    void setStorage(Storage* storage) { storage_ = storage; }

private:
    Storage* storage_ = nullptr;
};

// Installs the backend used from then on; the caller keeps it alive.
void installBackend(Backend* backend);
Backend& currentBackend();

// Forgets the installed backend, for a new run in the same process (resetPlatform does it with
// the rest); install one again before the next run.
void resetHost();

}  // namespace platform
