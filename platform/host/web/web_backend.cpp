// The browser page's backend; the page side lives in web_page.js.
#include "platform/host/web/web_backend.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/drawing/types.h"

extern "C" {
// Implemented in web_page.js.
void kelvaroWebAttach(std::int32_t width, std::int32_t height);
void kelvaroWebDetach();
// Moves the oldest queued input into fields (kind, x, y, key, character); 0 when none is queued.
std::int32_t kelvaroWebTakeInput(std::int32_t* fields);
// Returns to the browser until input arrives or timeoutMs passes (-1: no timeout).
void kelvaroWebWait(std::int32_t timeoutMs);
void kelvaroWebPresent(const std::uint32_t* rgbaPixels, std::int32_t width, std::int32_t height);
void kelvaroWebShowTitle(const char16_t* title);
void kelvaroWebAnnounce(const char16_t* words);
void kelvaroWebRaise();
void kelvaroWebClaimControlKeys(const std::uint32_t* virtualKeys, std::int32_t count);
}

namespace platform {
namespace {

// The page numbers its input kinds by their place in this table.
constexpr std::array kPageInputKinds = {
    InputEvent::Kind::StylusDown,    InputEvent::Kind::StylusUp,   InputEvent::Kind::StylusMove,
    InputEvent::Kind::KeyDown,       InputEvent::Kind::KeyUp,      InputEvent::Kind::Character,
    InputEvent::Kind::AlternateDown, InputEvent::Kind::HostHidden, InputEvent::Kind::HostShown,
};

constexpr std::size_t kScreenPixelCount = static_cast<std::size_t>(kScreenWidth) * kScreenHeight;
constexpr std::uint32_t kOpaque = 0xFF000000u;  // the alpha byte the canvas needs; Color leaves it 0
constexpr std::uint64_t kLongestWaitMs = 1u << 30;

bool takeQueuedInput(InputEvent* out) {
    std::array<std::int32_t, 5> fields{};
    for (;;) {
        if (kelvaroWebTakeInput(fields.data()) == 0) return false;
        const auto kind = static_cast<std::size_t>(fields[0]);
        if (kind >= kPageInputKinds.size()) continue;  // nothing the program knows
        out->kind = kPageInputKinds[kind];
        out->x = fields[1];
        out->y = fields[2];
        out->key = static_cast<std::uint32_t>(fields[3]);
        out->character = static_cast<char16_t>(fields[4]);
        return true;
    }
}

}  // namespace

WebBackend::WebBackend() : canvasPixels_(kScreenPixelCount, kOpaque) { kelvaroWebAttach(kScreenWidth, kScreenHeight); }

WebBackend::~WebBackend() { kelvaroWebDetach(); }

std::uint64_t WebBackend::nowMs() { return static_cast<std::uint64_t>(std::floor(emscripten_get_now())); }

bool WebBackend::waitForInput(std::uint64_t deadlineMs, InputEvent* out) {
    for (;;) {
        if (takeQueuedInput(out)) return true;
        const std::uint64_t now = nowMs();
        if (now >= deadlineMs) return false;
        const std::int32_t timeout =
            deadlineMs == kNoDeadline ? -1 : static_cast<std::int32_t>(std::min(deadlineMs - now, kLongestWaitMs));
        kelvaroWebWait(timeout);
    }
}

// The page's canvas takes the whole picture at once: the changed area is not needed.
void WebBackend::present(const Color* screenPixels, Rect /*changed*/) {
    // 0x00BBGGRR is already R, G, B in memory order on this little-endian target; only alpha is missing.
    std::transform(screenPixels, screenPixels + kScreenPixelCount, canvasPixels_.begin(),
                   [](Color c) { return c | kOpaque; });
    kelvaroWebPresent(canvasPixels_.data(), kScreenWidth, kScreenHeight);
}

void WebBackend::showTitle(const std::u16string& title) { kelvaroWebShowTitle(title.c_str()); }

void WebBackend::announce(const std::u16string& words) { kelvaroWebAnnounce(words.c_str()); }

void WebBackend::raiseHostWindow() { kelvaroWebRaise(); }

void WebBackend::claimControlKeys(std::span<const std::uint32_t> virtualKeys) {
    kelvaroWebClaimControlKeys(virtualKeys.data(), static_cast<std::int32_t>(virtualKeys.size()));
}

}  // namespace platform
