// A headless window system for tests: a backend with a script, a probe window class whose
// procedure records every event, and a message loop like a program's.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/drawing/graphics.h"
#include "platform/host/headless/headless_backend.h"
#include "platform/windows/window.h"

namespace platform::testing {

struct Delivered {
    WindowHandle window = 0;
    std::uint32_t event = 0;
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    friend bool operator==(const Delivered&, const Delivered&) = default;
};

inline constexpr const char16_t* kProbeClass = u"probe";
inline constexpr Color kProbeBackground = rgb(10, 200, 30);

class WindowFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // A probe window: every event is recorded, then given to `handler` when set, else to the
    // default handling. The procedure posts the quit message when the main window goes.
    WindowHandle makeTopLevel(const char16_t* title = u"Main", std::uint32_t exStyle = 0, WindowHandle owner = 0);
    WindowHandle makeChild(WindowHandle parent, Rect rect, std::int32_t id = 0);
    // The loop of a program: get, accelerators, translate, dispatch, until quit; the exit code.
    std::int32_t runLoop(const AcceleratorTable* accelerators = nullptr);
    // The recorded events of one kind, or of one window.
    std::vector<Delivered> eventsOf(std::uint32_t event) const;
    std::vector<Delivered> eventsTo(WindowHandle window) const;
    void clearEvents() { delivered.clear(); }
    static void fill(WindowHandle window, Color color);

    HeadlessBackend backend;
    std::vector<Delivered> delivered;
    std::function<std::int32_t(WindowHandle, std::uint32_t, std::uint32_t, std::uint32_t)> handler;
    Brush* background = nullptr;
    WindowHandle mainWindow = 0;
};

}  // namespace platform::testing
