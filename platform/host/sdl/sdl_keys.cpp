// Host keys to virtual key codes: letters and digits as their upper-case ASCII codes.
#include "platform/host/sdl/sdl_keys.h"

#include <SDL.h>

#include "platform/host/backend.h"

namespace platform::sdl {

// Turns an SDL key code into the handheld's virtual key code, by arithmetic for letters and digits
// and by a switch for the rest. It keeps no state, and a result of 0 means the key has no
// counterpart.
std::uint32_t virtualKeyFor(std::int32_t code) {
    // SDL letter codes are lower-case ASCII: 'c' is 99, so 99 - 97 + 65 gives 67, which is 'C'.
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<std::uint32_t>(code - SDLK_a + 'A');
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<std::uint32_t>(code);
    switch (code) {
        case SDLK_BACKSPACE: return key::Back;
        case SDLK_TAB: return key::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return key::Return;
        // Left and right modifiers merge into one code.
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return key::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return key::Control;
        case SDLK_LALT:
        case SDLK_RALT: return key::Alt;
        case SDLK_ESCAPE: return key::Escape;
        case SDLK_SPACE: return key::Space;
        case SDLK_HOME: return key::Home;
        case SDLK_END: return key::End;
        case SDLK_LEFT: return key::Left;
        case SDLK_UP: return key::Up;
        case SDLK_RIGHT: return key::Right;
        case SDLK_DOWN: return key::Down;
        case SDLK_DELETE: return key::Delete;
        case SDLK_F10: return key::F10;
        default: return 0;
    }
}

}  // namespace platform::sdl
