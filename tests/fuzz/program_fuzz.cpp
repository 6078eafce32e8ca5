// Fuzzes the whole program on the headless backend: the input is a sequence of user actions
// (taps anywhere on the screen, with Shift or the alternate button too, menu commands, dialog
// entries of any text, keys, focus changes, timer ticks, closing), and the program's invariants
// are checked after every one of them and once it has ended.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/random_source.h"
#include "platform/windows/window.h"
#include "resources/ids.h"
#include "tests/fuzz/program_session.h"

namespace {

// Hands out the input's bytes in order; zeros once they run out.
class ByteStream {
public:
    ByteStream(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint16_t word() {
        const std::uint8_t low = byte();
        return static_cast<std::uint16_t>(low | (byte() << 8));
    }
    std::uint32_t below(std::uint32_t bound) { return word() % bound; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

constexpr std::array<std::uint16_t, 12> kCommands = {
    IDM_MAIN_NEWGAME,   IDM_MAIN_HINT,    IDM_MAIN_SOLVE, IDM_HELP_ABOUT,
    IDM_HELP_HOWTOPLAY, IDM_HELP_OPTIONS, IDM_MAIN_EXIT,  IDOK,
    IDM_BAR_MAIN,       IDM_BAR_HELP,     40003,          0};

// With Shift and Control held at random: Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z, Ctrl+R and Ctrl+N too.
constexpr std::array<std::uint32_t, 20> kKeys = {platform::key::Tab,
                                                 platform::key::Return,
                                                 platform::key::Escape,
                                                 platform::key::Back,
                                                 platform::key::Delete,
                                                 platform::key::Left,
                                                 platform::key::Right,
                                                 platform::key::Home,
                                                 platform::key::End,
                                                 platform::key::Space,
                                                 'Q',
                                                 'A',
                                                 '4',
                                                 '2',
                                                 'N',
                                                 platform::key::Up,
                                                 platform::key::Down,
                                                 'Z',
                                                 'Y',
                                                 'R'};

// Most actions one input may hold, so that every run stays short (a long tick draws 21 frames).
constexpr int kMaxActions = 200;

std::u16string textFrom(ByteStream& in) {
    std::u16string text;
    const std::uint32_t length = in.below(9);
    for (std::uint32_t i = 0; i < length; ++i) {
        const std::uint8_t kind = in.byte();
        // Mostly digits and spaces, sometimes any unit at all.
        if (kind < 160)
            text.push_back(static_cast<char16_t>(u'0' + kind % 10));
        else if (kind < 200)
            text.push_back(u' ');
        else
            text.push_back(static_cast<char16_t>(in.word()));
    }
    return text;
}

// Points anywhere on the screen.
std::int32_t screenX(ByteStream& in) { return static_cast<std::int32_t>(in.below(platform::kScreenWidth)); }
std::int32_t screenY(ByteStream& in) { return static_cast<std::int32_t>(in.below(platform::kScreenHeight)); }

// Reads one action and queues it; every value is read in a statement of its own, so the order
// in which the input is consumed is fixed.
void nextAction(session::ProgramSession& run, ByteStream& in) {
    switch (in.byte() % 12) {
        case 0:
        case 1: {
            const std::int32_t x = screenX(in);
            run.tap(x, screenY(in));
            break;
        }
        case 2: {
            const std::uint8_t pick = in.byte();
            run.menuCommand(pick < 240 ? kCommands[pick % kCommands.size()] : in.word());
            break;
        }
        case 3: run.dialogButton(in.byte() % 2 == 0 ? IDOK : IDCANCEL); break;
        case 4: {
            const std::int32_t field = in.byte() % 2 == 0 ? IDC_BOXES : IDC_COLORS;
            run.enterText(field, textFrom(in));
            break;
        }
        case 5: {
            const std::uint8_t pick = in.byte();
            const std::uint8_t modifiers = in.byte();
            run.key(pick < 224 ? kKeys[pick % kKeys.size()] : pick, (modifiers & 1) != 0, (modifiers & 2) != 0);
            break;
        }
        case 6:
            if (in.byte() % 2 == 0)
                run.loseFocus();
            else
                run.regainFocus();
            break;
        case 7:
        case 8: {
            // A few frames, or long enough for the hint's highlight to end.
            const bool frames = in.byte() % 2 == 0;
            run.tick(frames ? 50u * (in.byte() % 8) : 1050u);
            break;
        }
        case 9: {
            const std::int32_t fromX = screenX(in);
            const std::int32_t fromY = screenY(in);
            const std::int32_t toX = screenX(in);
            run.drag(fromX, fromY, toX, screenY(in));
            break;
        }
        case 10: {
            // A tap with Shift held or a right click: anticlockwise.
            const bool shift = in.byte() % 2 == 0;
            const std::int32_t x = screenX(in);
            if (shift)
                run.shiftTap(x, screenY(in));
            else
                run.alternateTap(x, screenY(in));
            break;
        }
        default:
            if (in.byte() == 0xFF)
                run.hostClose();
            else
                run.typeText(textFrom(in));
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ByteStream in(data, size);
    const std::uint32_t seed = in.word();
    int actions = 0;
    bool seeded = false;
    session::ProgramSession run([&](session::ProgramSession& self) {
        if (!seeded) {  // the clock seeded the game's source at start-up; the input decides instead
            core::theRandomSource().seed(seed);
            seeded = true;
        }
        if (in.empty() || actions >= kMaxActions) return false;
        for (int i = 0; i < 8 && !in.empty() && actions < kMaxActions; ++i, ++actions) nextAction(self, in);
        return true;
    });
    run.run();
    return 0;
}
