// Fuzzes what the frames draw: the input is a stream of user actions (taps on tiles and
// anywhere, key turns and the cursor, Hint, Solve, undo, redo, restart, marks, New Game at any
// size, dialogs, menus, focus changes, resizes, ticks), run once as the program draws, each tick
// redrawing only what changed, and once with every frame drawn whole; every screen of the two
// runs must be the same.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "tests/fuzz/frame_differential.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// Most actions one input may hold, so that every run stays short.
constexpr std::int64_t kMaxActions = 300;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const frame_differential::Outcome outcome = frame_differential::compareRuns([data, size] {
        struct Stream {
            std::size_t at = 0;
            std::int64_t actions = 0;
        };
        auto stream = std::make_shared<Stream>();
        return frame_differential::Choices{
            [stream, data, size](std::uint32_t n) {
                std::uint32_t value = stream->at < size ? data[stream->at++] : 0;
                if (n > 256) value |= static_cast<std::uint32_t>(stream->at < size ? data[stream->at++] : 0) << 8;
                return value % n;
            },
            [stream, size] { return stream->at >= size || stream->actions++ >= kMaxActions; }};
    });
    FUZZ_CHECK(outcome.same, "%s", outcome.difference.c_str());
    return 0;
}
