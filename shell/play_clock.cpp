// The time played, read on every frame, and the navigation bar's text.
#include "shell/play_clock.h"

#include <algorithm>

#include "core/board.h"
#include "core/history.h"
#include "platform/windows/platform.h"
#include "shell/context.h"
#include "shell/kept_game.h"
#include "shell/moves.h"
#include "shell/number_text.h"

namespace shell {
namespace {

constexpr std::uint64_t kLongestCountedGapMs = 1000;

}  // namespace

void readClock(platform::WindowHandle mainWindow) {
    ShellContext& s = shellContext();
    const std::uint64_t now = platform::nowMs();
    const platform::WindowHandle capture = platform::stylusCapture();
    const bool running = gameInPlay() && platform::hostShowing() && (capture == 0 || capture == mainWindow);
    if (running && s.clockReadMs != 0 && now > s.clockReadMs)
        s.play.elapsedMs += std::min(now - s.clockReadMs, kLongestCountedGapMs);
    s.clockReadMs = now;
}

void restartClock() { shellContext().clockReadMs = platform::nowMs(); }

std::u16string playStatus() {
    const core::GameState state = core::theGame().state;
    if (state == core::GameState::Idle) return {};
    const PlayRecord& play = shellContext().play;
    const std::int32_t moves = movesDone(core::theHistory());
    std::u16string text = clockText(play.elapsedMs) + u"  " + decimalText(moves) + (moves == 1 ? u" move" : u" moves");
    if (state == core::GameState::Solved && play.par) text += u"  par " + decimalText(*play.par);
    return text;
}

}  // namespace shell
