// Backend probe page: shows a picture in which every pixel's color names its position, logs each
// input as one console line, and ends on Escape, so a browser test can check the whole backend.
#include <cstdio>
#include <vector>

#include "platform/drawing/types.h"
#include "platform/host/backend.h"
#include "platform/host/web/web_backend.h"

namespace {

using platform::InputEvent;

const char* nameOf(InputEvent::Kind kind) {
    switch (kind) {
        case InputEvent::Kind::StylusDown: return "StylusDown";
        case InputEvent::Kind::StylusUp: return "StylusUp";
        case InputEvent::Kind::StylusMove: return "StylusMove";
        case InputEvent::Kind::KeyDown: return "KeyDown";
        case InputEvent::Kind::KeyUp: return "KeyUp";
        case InputEvent::Kind::Character: return "Character";
        case InputEvent::Kind::CloseRequest: return "CloseRequest";
        case InputEvent::Kind::AlternateDown: return "AlternateDown";
        case InputEvent::Kind::HostHidden: return "HostHidden";
        case InputEvent::Kind::HostShown: return "HostShown";
        case InputEvent::Kind::DescriptorReady: return "DescriptorReady";
    }
    return "?";
}

// Red is x, green is y modulo 256, blue is y / 256 plus 0x80.
std::vector<platform::Color> positionPicture() {
    std::vector<platform::Color> pixels;
    for (std::int32_t y = 0; y < platform::kScreenHeight; ++y) {
        for (std::int32_t x = 0; x < platform::kScreenWidth; ++x) {
            pixels.push_back(platform::rgb(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y % 256),
                                           0x80u + static_cast<std::uint32_t>(y / 256)));
        }
    }
    return pixels;
}

}  // namespace

int main() {
    platform::WebBackend backend;
    platform::installBackend(&backend);
    std::vector<platform::Color> picture = positionPicture();
    backend.present(picture.data(), platform::Rect{0, 0, platform::kScreenWidth, platform::kScreenHeight});

    // A wait that no input ends must last until its deadline and no longer.
    const std::uint64_t start = backend.nowMs();
    InputEvent input;
    const bool gotInput = backend.waitForInput(start + 100, &input);
    std::printf("waited %d %llu\n", gotInput ? 1 : 0, static_cast<unsigned long long>(backend.nowMs() - start));
    std::puts("ready");

    for (;;) {
        if (!backend.waitForInput(platform::kNoDeadline, &input)) continue;
        std::printf("%s %d %d %u %u\n", nameOf(input.kind), input.x, input.y, input.key,
                    static_cast<unsigned>(input.character));
        if (input.kind == InputEvent::Kind::StylusDown) {
            // A white pixel where the stylus came down shows that later frames reach the canvas.
            picture[static_cast<std::size_t>(input.y * platform::kScreenWidth + input.x)] =
                platform::rgb(255, 255, 255);
            backend.present(picture.data(), platform::Rect{0, 0, platform::kScreenWidth, platform::kScreenHeight});
        }
        if (input.kind == InputEvent::Kind::KeyDown && input.key == 0x1B) return 0;
    }
}
