// The one-copy scope of a display, from the display names the X11 and Wayland drivers resolve.
#include "platform/host/sdl/display_scope.h"

#include <cctype>

namespace platform::sdl {
namespace {

// HOST:DISPLAY[.SCREEN] with the screen dropped and a local host ("", "unix") spelt "".
std::string x11Scope(std::string name) {
    const std::size_t colon = name.rfind(':');
    if (colon == std::string::npos) return "x11/" + name;  // a path or a name Xlib resolves itself
    std::string host = name.substr(0, colon);
    std::string number = name.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (host == "unix") host.clear();
    return "x11/" + host + ":" + number;
}

}  // namespace

std::string displayScope(const std::string& driver, const char* x11Display, const char* waylandDisplay) {
    if (driver == "x11") return x11Scope(x11Display != nullptr ? x11Display : "");
    if (driver == "wayland") {
        return "wayland/" +
               std::string(waylandDisplay != nullptr && waylandDisplay[0] != '\0' ? waylandDisplay : "wayland-0");
    }
    return driver;
}

}  // namespace platform::sdl
