// One copy per display: the names of one display give one scope, two displays give two.
#include <gtest/gtest.h>

#include "platform/host/sdl/display_scope.h"

namespace {

using platform::sdl::displayScope;

TEST(DisplayScope, NamesOfOneDisplayMeetAndOtherDisplaysStayApart) {
    struct Case {
        const char* driver;
        const char* x11;
        const char* wayland;
        const char* scope;
    };
    // For X11 the screen number after the dot, the "unix" host and the case of the host name make
    // no difference, while a socket path keeps its dots. Wayland falls back to wayland-0 when the
    // name is null or empty, and another driver stands alone.
    const Case cases[] = {
        {"x11", ":0", nullptr, "x11/:0"},
        {"x11", ":0.0", nullptr, "x11/:0"},
        {"x11", "unix:0.1", nullptr, "x11/:0"},
        {"x11", ":1", "wayland-0", "x11/:1"},
        {"x11", "Example.org:10.0", nullptr, "x11/example.org:10"},
        {"x11", "/tmp/launch-x/org.x:0", nullptr, "x11//tmp/launch-x/org.x:0"},
        {"wayland", ":0", "wayland-1", "wayland/wayland-1"},
        {"wayland", nullptr, nullptr, "wayland/wayland-0"},
        {"wayland", nullptr, "", "wayland/wayland-0"},
        {"KMSDRM", nullptr, nullptr, "KMSDRM"},
    };
    for (const Case& c : cases) {
        // Null names are printed as a dash, since streaming a null char pointer is undefined.
        EXPECT_EQ(displayScope(c.driver, c.x11, c.wayland), c.scope)
            << c.driver << " " << (c.x11 ? c.x11 : "-") << " " << (c.wayland ? c.wayland : "-");
    }
}

}  // namespace
