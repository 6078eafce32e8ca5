// The real-window backend on SDL2: the screen on the window's own surface, scaled by a whole
// factor and letterboxed, each frame putting only what changed, mouse and touch as the stylus, keys and host text, sleep until the next timer.
#include "platform/host/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <signal.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/host/sdl/display_scope.h"
#include "platform/host/sdl/sdl_keys.h"

namespace platform {

namespace {

// How often a watched descriptor is looked at while no timer is due sooner, where SDL waits (not
// on X11): SDL cannot wait on it, and a frame period is quick enough for another copy's question.
constexpr std::uint32_t kDescriptorPollMs = 50;
// A close signal that lands just before a wait, too late to cut it short, is seen within this.
constexpr std::uint64_t kLongestPollMs = 250;

// Room left on the display for the window's frame and the desktop's panels.
constexpr int kDecorationAllowance = 64;

std::string utf8Of(const std::u16string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00u);
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// UTF-16 units of UTF-8 text; malformed bytes are skipped.
std::u16string utf16Of(const char* text) {
    std::u16string out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) {
        std::uint32_t c = *p;
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        ++p;
        if (extra < 0) continue;
        c &= extra == 0 ? 0x7Fu : (0x3Fu >> extra);
        bool whole = true;
        for (int i = 0; i < extra; ++i, ++p) {
            if ((*p & 0xC0) != 0x80) {
                whole = false;
                break;
            }
            c = (c << 6) | (*p & 0x3Fu);
        }
        if (!whole) continue;
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

// Video drivers that show nothing to a person: chosen only when asked for by name.
bool showsNothing(const std::string& driver) { return driver == "offscreen" || driver == "dummy" || driver == "evdev"; }

// Unless SDL_VIDEODRIVER names the drivers, SDL may try only those that show a window.
void offerOnlyVisibleDrivers() {
    if (std::getenv("SDL_VIDEODRIVER") != nullptr) return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (showsNothing(name)) continue;
        drivers += (drivers.empty() ? "" : ",") + name;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.empty() ? "none" : drivers.c_str());
}

// One line: what is missing and how to get it.
std::string noDisplayMessage() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool x11Set = x11 != nullptr && x11[0] != '\0';
    const bool waylandSet = wayland != nullptr && wayland[0] != '\0';
    if (!x11Set && !waylandSet) {
        return "no display to show the window on: neither DISPLAY (X11) nor WAYLAND_DISPLAY (Wayland) is set; "
               "start it from a desktop session, or set one of them (for example DISPLAY=:0)";
    }
    std::string named = x11Set ? std::string("DISPLAY=") + x11 : "";
    if (waylandSet) named += (named.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY=") + wayland;
    return "cannot open the display (" + named + "): " + SDL_GetError() +
           "; check that the display server runs and that this user may use it";
}

// SIGTERM, SIGINT, SIGHUP (the terminal or session gone) and SIGQUIT end the program through
// its normal close: the game kept, the one-copy socket removed. The handler only notes the
// signal; the wait, which the signal cuts short, turns it into a close request. (SDL's own
// handlers for the first two turn them into a quit event only when its queues are looked at,
// which an idle wake does not do.)
volatile std::sig_atomic_t closeSignalled = 0;
void noteCloseSignal(int) { closeSignalled = 1; }

void closeOnSignals() {
    struct sigaction action {};
    action.sa_handler = noteCloseSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaction(signal, &action, nullptr);
}

std::int32_t floorDivide(std::int32_t a, std::int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

struct SdlBackend::Host {
    std::string error;
    SDL_Window* window = nullptr;
    // The screen as last presented, and the same in the window surface's pixel format, from
    // which it is scaled onto that surface (SDL scales quickly only between equal formats).
    std::vector<Color> lastFrame = std::vector<Color>(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
    SDL_Surface* converted = nullptr;
    SDL_Surface* drawnOn = nullptr;  // the window surface the whole screen was last put on
    int drawnWidth = 0, drawnHeight = 0;
    std::string scope;
    bool shown = false;
    bool stylusDown = false;
    int watched = -1;
    int displayConnection = -1;  // the X server's socket, when SDL shows the window through X11
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
#endif
    // Whether Xlib may hold events already read from that socket: any call that waited for the
    // server's reply (a present does, and SDL grabbing the pointer for a press) reads what came
    // meanwhile, and the socket then shows nothing. False once Xlib was asked and had none.
    bool eventsMayBeHeld = true;
    std::deque<InputEvent> queued;

    // Whether SDL's queue or Xlib's holds events: only then is SDL asked to look at its queues,
    // a dozen calls. Xlib is asked (which also sends the requests it holds, and reads the
    // socket once) only when it may hold some; otherwise the socket tells.
    bool eventsWaiting() {
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return true;
        if (!eventsMayBeHeld) return false;
#if defined(SDL_VIDEO_DRIVER_X11)
        if (display != nullptr && XPending(display) > 0) return true;
#endif
        eventsMayBeHeld = false;
        return false;
    }

    // Queues DescriptorReady for the watched descriptor's poll result, if it is readable; one
    // that is no longer open is watched no more.
    bool takeWatchedReady(short revents) {
        if ((revents & POLLNVAL) != 0) watched = -1;
        if ((revents & (POLLIN | POLLHUP | POLLERR)) == 0) return false;
        InputEvent input;
        input.kind = InputEvent::Kind::DescriptorReady;
        queued.push_back(input);
        return true;
    }

    // Where the screen lands on a window surface of that size (pixels), with its whole scale.
    static SDL_Rect screenArea(int width, int height) {
        const int scale = std::max(1, std::min(width / kScreenWidth, height / kScreenHeight));
        return SDL_Rect{(width - kScreenWidth * scale) / 2, (height - kScreenHeight * scale) / 2, kScreenWidth * scale,
                        kScreenHeight * scale};
    }
    SDL_Rect screenArea() {
        const SDL_Surface* target = SDL_GetWindowSurface(window);
        return target != nullptr ? screenArea(target->w, target->h) : SDL_Rect{0, 0, kScreenWidth, kScreenHeight};
    }

    // Scales `part` of the last frame (screen pixels) onto the window surface; where it landed.
    SDL_Rect put(SDL_Surface* target, SDL_Rect part) {
        const int bytes = converted->format->BytesPerPixel;
        SDL_ConvertPixels(part.w, part.h, SDL_PIXELFORMAT_XBGR8888, &lastFrame[part.y * kScreenWidth + part.x],
                          kScreenWidth * static_cast<int>(sizeof(Color)), converted->format->format,
                          static_cast<std::uint8_t*>(converted->pixels) + part.y * converted->pitch + part.x * bytes,
                          converted->pitch);
        const SDL_Rect area = screenArea(target->w, target->h);
        const int scale = area.w / kScreenWidth;
        SDL_Rect to{area.x + part.x * scale, area.y + part.y * scale, part.w * scale, part.h * scale};
        const SDL_Rect landed = to;
        SDL_BlitScaled(converted, &part, target, &to);
        return landed;
    }

    // The whole window drawn again: a new or resized surface, an uncovered window.
    void putWhole(SDL_Surface* target) {
        if (converted == nullptr || converted->format->format != target->format->format) {
            SDL_FreeSurface(converted);
            converted = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 0, target->format->format);
            if (converted == nullptr) return;
            SDL_SetSurfaceBlendMode(converted, SDL_BLENDMODE_NONE);
        }
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        put(target, SDL_Rect{0, 0, kScreenWidth, kScreenHeight});
        SDL_UpdateWindowSurface(window);
        drawnOn = target;
        drawnWidth = target->w;
        drawnHeight = target->h;
    }

    void redraw() {
        if (SDL_Surface* target = SDL_GetWindowSurface(window)) putWhole(target);
    }

    // A mouse position in window coordinates to a screen point; high-DPI outputs have more
    // pixels than the window has coordinates.
    Point screenPointOf(std::int32_t x, std::int32_t y) const {
        int windowWidth = 1, windowHeight = 1;
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        const SDL_Surface* target = SDL_GetWindowSurface(window);
        const int outputWidth = target != nullptr ? target->w : windowWidth;
        const int outputHeight = target != nullptr ? target->h : windowHeight;
        const SDL_Rect area = screenArea(outputWidth, outputHeight);
        const std::int32_t scale = area.w / kScreenWidth;
        const std::int32_t px = x * outputWidth / std::max(1, windowWidth);
        const std::int32_t py = y * outputHeight / std::max(1, windowHeight);
        return Point{floorDivide(px - area.x, scale), floorDivide(py - area.y, scale)};
    }

    void queueStylus(InputEvent::Kind kind, std::int32_t x, std::int32_t y) {
        const Point p = screenPointOf(x, y);
        InputEvent input;
        input.kind = kind;
        input.x = p.x;
        input.y = p.y;
        queued.push_back(input);
    }

    void queueKey(InputEvent::Kind kind, SDL_Keycode code) {
        InputEvent input;
        input.kind = kind;
        input.key = sdl::virtualKeyFor(code);
        if (input.key != 0) queued.push_back(input);
    }

    // The whole screen stays visible at one pixel per screen pixel: a window manager that
    // ignores the minimum size (or none at all) has the window grown back.
    void keepMinimumSize(int width, int height) {
        if (width >= kScreenWidth && height >= kScreenHeight) return;
        SDL_SetWindowSize(window, std::max(width, kScreenWidth), std::max(height, kScreenHeight));
    }

    // Queues the input an SDL event stands for, if any.
    void translate(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT: {
                InputEvent input;
                input.kind = InputEvent::Kind::CloseRequest;
                queued.push_back(input);
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) keepMinimumSize(e.window.data1, e.window.data2);
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
                    InputEvent input;
                    const bool gone =
                        e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN;
                    input.kind = gone ? InputEvent::Kind::HostHidden : InputEvent::Kind::HostShown;
                    queued.push_back(input);
                }
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    if (shown) redraw();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_RIGHT && !stylusDown) {
                    queueStylus(InputEvent::Kind::AlternateDown, e.button.x, e.button.y);
                    break;
                }
                if (e.button.button != SDL_BUTTON_LEFT) break;
                stylusDown = true;
                SDL_CaptureMouse(SDL_TRUE);
                queueStylus(InputEvent::Kind::StylusDown, e.button.x, e.button.y);
                break;
            case SDL_MOUSEMOTION:
                if (stylusDown) queueStylus(InputEvent::Kind::StylusMove, e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT || !stylusDown) break;
                stylusDown = false;
                SDL_CaptureMouse(SDL_FALSE);
                queueStylus(InputEvent::Kind::StylusUp, e.button.x, e.button.y);
                break;
            case SDL_KEYDOWN: queueKey(InputEvent::Kind::KeyDown, e.key.keysym.sym); break;
            case SDL_KEYUP: queueKey(InputEvent::Kind::KeyUp, e.key.keysym.sym); break;
            case SDL_TEXTINPUT:
                for (char16_t c : utf16Of(e.text.text)) {
                    InputEvent input;
                    input.kind = InputEvent::Kind::Character;
                    input.character = c;
                    queued.push_back(input);
                }
                break;
            default: break;
        }
    }
};

namespace {

// The window's class and Wayland app id: SDL reads them from its environment when its video
// starts. A value the user has set already stands.
void nameWindowClass(const std::string& appId) {
    if (appId.empty()) return;
    setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
}

// The window's icon at every size given: on X11 all of them in _NET_WM_ICON, so that each
// panel picks the size it shows; elsewhere the largest through SDL, which takes one.
void setWindowIcons(SDL_Window* window, const std::vector<IconPixels>& icons) {
    if (icons.empty()) return;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo system;
    SDL_VERSION(&system.version);
    if (SDL_GetWindowWMInfo(window, &system) == SDL_TRUE && system.subsystem == SDL_SYSWM_X11) {
        const std::vector<unsigned long> values = netWmIconValues(icons);
        Display* display = system.info.x11.display;
        XChangeProperty(display, system.info.x11.window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(values.data()),
                        static_cast<int>(values.size()));
        return;
    }
#endif
    const IconPixels& largest = *std::max_element(
        icons.begin(), icons.end(), [](const IconPixels& a, const IconPixels& b) { return a.width < b.width; });
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(largest.rgba.data()), largest.width,
                                           largest.height, 32, largest.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace

SdlBackend::SdlBackend(const WindowIdentity& identity) : host_(std::make_unique<Host>()) {
    // Scaling a 240 x 320 picture needs no graphics card: the window's own surface, without a
    // renderer or a GL context, starts quickest and can show a part of itself anew.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Every click is a tap of the stylus. By default SDL drops a click it handles within 10 ms
    // of handling a focus change, and a busy program handles a focus change late, so a tap made
    // well after a dialog closed could be lost.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    offerOnlyVisibleDrivers();
    nameWindowClass(identity.appId);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        host_->error = noDisplayMessage();
        return;
    }
    closeOnSignals();
    host_->scope =
        sdl::displayScope(SDL_GetCurrentVideoDriver(), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    SDL_Rect bounds{0, 0, kScreenWidth, kScreenHeight + kDecorationAllowance};
    SDL_GetDisplayUsableBounds(0, &bounds);
    const int scale = std::max(1, std::min(bounds.w / kScreenWidth, (bounds.h - kDecorationAllowance) / kScreenHeight));
    host_->window =
        SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                         kScreenHeight * scale, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (host_->window == nullptr) {
        host_->error = SDL_GetError();
        return;
    }
    SDL_SetWindowMinimumSize(host_->window, kScreenWidth, kScreenHeight);
    setWindowIcons(host_->window, decodeIcons(identity.iconPngs));
    if (SDL_Surface* target = SDL_GetWindowSurface(host_->window)) host_->putWhole(target);
    if (host_->converted == nullptr) {
        host_->error = SDL_GetError();
        return;
    }
    SDL_SysWMinfo system;
    SDL_VERSION(&system.version);
#if defined(SDL_VIDEO_DRIVER_X11)
    if (SDL_GetWindowWMInfo(host_->window, &system) == SDL_TRUE && system.subsystem == SDL_SYSWM_X11) {
        host_->display = system.info.x11.display;
        host_->displayConnection = ConnectionNumber(host_->display);
    }
#endif
    SDL_StartTextInput();
}

SdlBackend::~SdlBackend() {
    SDL_FreeSurface(host_->converted);
    if (host_->window != nullptr) SDL_DestroyWindow(host_->window);
    SDL_Quit();
}

bool SdlBackend::ok() const { return host_->converted != nullptr; }
const std::string& SdlBackend::error() const { return host_->error; }

std::uint64_t SdlBackend::nowMs() { return SDL_GetTicks64(); }

// On X11 the program waits on the display's socket and the watched descriptor itself: a
// request from another copy wakes it at once, and SDL's own waiting is never used. That wakes
// itself with an event sent to the window over a second display connection, and one sent for
// the key that ended the program can reach the server after the window is gone; the error it
// earns ended the process with 1 when SDL closed that connection.
// An idle wake costs one poll.
bool SdlBackend::waitForInput(std::uint64_t deadlineMs, InputEvent* out) {
    Host& h = *host_;
    for (;;) {
        if (closeSignalled != 0) {
            closeSignalled = 0;
            InputEvent input;
            input.kind = InputEvent::Kind::CloseRequest;
            h.queued.push_back(input);
        }
        if (!h.queued.empty()) {
            *out = h.queued.front();
            h.queued.pop_front();
            return true;
        }
        SDL_Event e;
        if (h.displayConnection < 0) {
            const std::uint64_t now = nowMs();
            int got = 0;
            if (deadlineMs <= now) {
                got = SDL_PollEvent(&e);
            } else {
                const std::uint64_t longest = h.watched >= 0 ? kDescriptorPollMs : kLongestPollMs;
                got = SDL_WaitEventTimeout(&e, static_cast<int>(std::min(deadlineMs - now, longest)));
            }
            if (got != 0) {
                h.translate(e);
                continue;
            }
            pollfd watched{h.watched, POLLIN, 0};
            if (h.watched >= 0 && poll(&watched, 1, 0) > 0 && h.takeWatchedReady(watched.revents)) continue;
            if (deadlineMs <= nowMs()) return false;
            continue;
        }
        if (h.eventsWaiting() && SDL_PollEvent(&e) != 0) {
            h.eventsMayBeHeld = true;  // handling it may have waited for the server
            h.translate(e);
            continue;
        }
        const std::uint64_t now = nowMs();
        if (deadlineMs <= now) return false;
        pollfd sources[2] = {{h.displayConnection, POLLIN, 0}, {h.watched, POLLIN, 0}};
        const std::uint64_t waitMs = std::min<std::uint64_t>(deadlineMs - now, kLongestPollMs);
        const int ready = poll(sources, h.watched >= 0 ? 2 : 1, static_cast<int>(waitMs));
        if (ready > 0 && h.watched >= 0 && h.takeWatchedReady(sources[1].revents)) continue;
        if (ready > 0 && sources[0].revents != 0) h.eventsMayBeHeld = true;
    }
}

void SdlBackend::present(const Color* screenPixels, Rect changed) {
    Host& h = *host_;
    if (!ok()) return;
    h.eventsMayBeHeld = true;
    const Rect part = intersect(changed, Rect{0, 0, kScreenWidth, kScreenHeight});
    for (std::int32_t y = part.top; y < part.bottom; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * kScreenWidth;
        std::copy(screenPixels + row + part.left, screenPixels + row + part.right,
                  h.lastFrame.begin() + row + part.left);
    }
    SDL_Surface* target = SDL_GetWindowSurface(h.window);
    if (target == nullptr) return;
    if (!h.shown || target != h.drawnOn || target->w != h.drawnWidth || target->h != h.drawnHeight) {
        h.putWhole(target);
    } else if (!isEmpty(part)) {
        const SDL_Rect landed = h.put(target, SDL_Rect{part.left, part.top, part.width(), part.height()});
        SDL_UpdateWindowSurfaceRects(h.window, &landed, 1);
    }
    if (!h.shown) {
        SDL_ShowWindow(h.window);
        h.shown = true;
    }
}

void SdlBackend::showTitle(const std::u16string& title) {
    host_->eventsMayBeHeld = true;
    if (host_->window != nullptr) SDL_SetWindowTitle(host_->window, utf8Of(title).c_str());
}

// Shown, restored, raised and given the keyboard: the player can go on at once.
void SdlBackend::raiseHostWindow() {
    SDL_Window* window = host_->window;
    if (window == nullptr) return;
    host_->eventsMayBeHeld = true;
    SDL_ShowWindow(window);
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0) SDL_RestoreWindow(window);
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);
}

std::string SdlBackend::instanceScope() const { return host_->scope; }

void SdlBackend::watchDescriptor(int descriptor) { host_->watched = descriptor; }

}  // namespace platform
