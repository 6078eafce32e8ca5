// Backing stores, invalid areas and painting, and the composition of the screen: windows in
// z-order, each with its children over it, and the navigation bar across the top.
#include <algorithm>

#include "platform/drawing/graphics/views.h"
#include "platform/drawing/text.h"
#include "platform/windows/window/window_state.h"

namespace platform {
using namespace detail;

namespace {

inline constexpr Color kDesktopColor = rgb(0, 0, 0);
inline constexpr Color kBarColor = rgb(0, 51, 153);
inline constexpr Color kBarTextColor = rgb(255, 255, 255);
inline constexpr Color kBarRuleColor = rgb(102, 136, 204);
inline constexpr std::int32_t kOkWidth = 36;
inline constexpr Rect kOkRect{kScreenWidth - kOkWidth, 0, kScreenWidth, kNavigationBarHeight};
inline constexpr Rect kBarRect{0, 0, kScreenWidth, kNavigationBarHeight};

Color backgroundOf(const WindowRecord& window) {
    const Brush* brush = window.windowClass->definition.background;
    return brush != nullptr ? brushColor(brush) : rgb(255, 255, 255);
}

// The composed screen may be out of date within `area`.
void markAreaChanged(Rect area) {
    State& s = state();
    s.screenChanged = true;
    s.staleArea = unite(s.staleArea, area);
}

PixelView screenView() {
    State& s = state();
    return PixelView{s.screen.data(), kScreenWidth, kScreenHeight, kScreenWidth};
}

void appendInPaintOrder(WindowHandle window, std::vector<WindowHandle>* order) {
    order->push_back(window);
    for (WindowHandle child : find(window)->children) appendInPaintOrder(child, order);
}

// Every window, bottom first: top-level windows in z-order, each followed by its children.
std::vector<WindowHandle> paintOrder() {
    std::vector<WindowHandle> order;
    for (WindowHandle top : state().zOrder) appendInPaintOrder(top, &order);
    return order;
}

// The part of the screen where the window's client area can be seen, its ancestors clipping it.
Rect visibleScreenRect(const WindowRecord& window) {
    Rect r = intersect(screenRectOf(window), Rect{0, 0, kScreenWidth, kScreenHeight});
    for (const WindowRecord* p = find(window.parent); p != nullptr; p = find(p->parent)) {
        r = intersect(r, screenRectOf(*p));
    }
    return r;
}

// Copies rows of pixels (row y of `area` at from + (y - area.top) * stride) onto the screen,
// writing only where they differ; the bounding box of what changed, empty when nothing did. A
// window that redraws the same picture on every tick costs a comparison, not a copy and a
// present, and a frame that changed a few pixels presents only those.
Rect writeArea(const Color* from, std::int32_t stride, Rect area) {
    Rect changed;
    const auto width = static_cast<std::ptrdiff_t>(area.width());
    for (std::int32_t y = area.top; y < area.bottom; ++y, from += stride) {
        Color* to = state().screen.data() + y * kScreenWidth + area.left;
        if (std::equal(from, from + width, to)) continue;  // a block compare, the common case
        const auto [first, firstTo] = std::mismatch(from, from + width, to);
        const Color* last = from + width;
        while (last[-1] == to[last - 1 - from]) --last;  // stops at `first` at the latest
        std::copy(first, last, firstTo);
        changed = unite(changed, Rect{area.left + static_cast<std::int32_t>(first - from), y,
                                      area.left + static_cast<std::int32_t>(last - from), y + 1});
    }
    return changed;
}

bool fillSpan(Color color, std::size_t count, Color* to) {
    if (std::all_of(to, to + count, [&](Color c) { return c == color; })) return false;
    std::fill_n(to, count, color);
    return true;
}

// The part of the window within `stale` onto the screen.
Rect copyToScreen(const WindowRecord& window, Rect stale) {
    const Rect origin = screenRectOf(window);
    const Rect area = intersect(visibleScreenRect(window), stale);
    if (isEmpty(area)) return Rect{};
    const Color* from = window.pixels.data() + (area.top - origin.top) * window.storeWidth + (area.left - origin.left);
    return writeArea(from, window.storeWidth, area);
}

void drawNavigationBar(Surface* screen, const WindowRecord* active) {
    fillSolid(screen, Rect{0, 0, kScreenWidth, kNavigationBarHeight}, kBarColor);
    if (active == nullptr) return;
    std::int32_t titleRight = active->navigationOk ? kOkRect.left - 2 : kScreenWidth - 4;
    if (!active->navigationStatus.empty()) {
        const std::int32_t width = textWidth(active->navigationStatus.c_str(), -1, kTextNoPrefix);
        const std::int32_t left = std::max(6, titleRight - width);
        drawText(screen, Rect{left, 0, titleRight, kNavigationBarHeight}, active->navigationStatus.c_str(),
                 kBarTextColor, kTextVerticalCenter | kTextNoPrefix);
        titleRight = left - 4;
    }
    drawText(screen, Rect{6, 0, titleRight, kNavigationBarHeight}, active->title.c_str(), kBarTextColor,
             kTextVerticalCenter | kTextBold | kTextNoPrefix);
    if (!active->navigationOk) return;
    fillSolid(screen, Rect{kOkRect.left, 4, kOkRect.left + 1, kNavigationBarHeight - 4}, kBarRuleColor);
    drawText(screen, kOkRect, u"ok", kBarTextColor, kTextCenter | kTextVerticalCenter | kTextBold);
}

// The bar across the top: drawn again only when the active title, its status or its "ok"
// changed, and then put on the screen only where its pixels changed; otherwise put back within
// `stale`.
Rect composeNavigationBar(Rect stale) {
    State& s = state();
    const WindowRecord* active = find(s.active);
    const std::u16string title = active != nullptr ? active->title : std::u16string();
    const std::u16string status = active != nullptr ? active->navigationStatus : std::u16string();
    const bool ok = active != nullptr && active->navigationOk;
    const auto barSize = static_cast<std::size_t>(kScreenWidth * kNavigationBarHeight);
    Rect area = intersect(kBarRect, stale);
    if (s.bar.size() != barSize || s.barTitle != title || s.barStatus != status || s.barOk != ok ||
        s.barActive != (active != nullptr)) {
        area = kBarRect;
        s.bar.resize(barSize);
        Surface* bar = createViewSurface(PixelView{s.bar.data(), kScreenWidth, kNavigationBarHeight, kScreenWidth});
        drawNavigationBar(bar, active);
        deleteSurface(bar);
        s.barTitle = title;
        s.barStatus = status;
        s.barOk = ok;
        s.barActive = active != nullptr;
    }
    if (isEmpty(area)) return Rect{};
    return writeArea(s.bar.data() + area.top * kScreenWidth + area.left, kScreenWidth, area);
}

// The desktop shows only where no top-level window covers the screen below the bar; filled
// within `stale`.
Rect fillDesktop(Rect stale) {
    State& s = state();
    std::vector<Rect> covers;
    for (WindowHandle h : s.zOrder) {
        const WindowRecord& w = *find(h);
        if (showing(w)) covers.push_back(visibleScreenRect(w));
    }
    std::sort(covers.begin(), covers.end(), [](const Rect& a, const Rect& b) { return a.left < b.left; });
    Rect changed;
    for (std::int32_t y = std::max(kNavigationBarHeight, stale.top); y < stale.bottom; ++y) {
        Color* row = s.screen.data() + y * kScreenWidth;
        auto fillRow = [&](std::int32_t from, std::int32_t to) {
            from = std::max(from, stale.left);
            to = std::min(to, stale.right);
            if (from < to && fillSpan(kDesktopColor, static_cast<std::size_t>(to - from), row + from))
                changed = unite(changed, Rect{from, y, to, y + 1});
        };
        std::int32_t x = 0;
        for (const Rect& r : covers) {
            if (y < r.top || y >= r.bottom || isEmpty(r)) continue;
            if (r.left > x) fillRow(x, r.left);
            x = std::max(x, r.right);
        }
        if (x < kScreenWidth) fillRow(x, kScreenWidth);
    }
    return changed;
}

}  // namespace

namespace detail {

void resizeBackingStore(WindowRecord& window, std::int32_t width, std::int32_t height) {
    std::vector<Color> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), backgroundOf(window));
    const std::int32_t keepWidth = std::min(width, window.storeWidth);
    const std::int32_t keepHeight = std::min(height, window.storeHeight);
    for (std::int32_t y = 0; y < keepHeight; ++y) {
        std::copy_n(window.pixels.begin() + y * window.storeWidth, keepWidth, pixels.begin() + y * width);
    }
    const bool fresh = window.storeWidth == 0 && window.storeHeight == 0;
    window.pixels = std::move(pixels);
    window.storeWidth = width;
    window.storeHeight = height;
    if (fresh) window.invalid = Rect{0, 0, width, height};
}

void invalidateUncovered(WindowHandle vanished, Rect screenArea) {
    const std::vector<WindowHandle> order = paintOrder();
    for (WindowHandle h : order) {
        if (h == vanished) break;
        WindowRecord& w = *find(h);
        if (!showing(w)) continue;
        const Rect origin = screenRectOf(w);
        const Rect hit = intersect(screenArea, origin);
        if (isEmpty(hit)) continue;
        w.invalid = unite(w.invalid, Rect{hit.left - origin.left, hit.top - origin.top, hit.right - origin.left,
                                          hit.bottom - origin.top});
    }
}

void markScreenChanged() { markAreaChanged(Rect{0, 0, kScreenWidth, kScreenHeight}); }

void compose() {
    State& s = state();
    const Rect stale = s.staleArea;
    Rect changed = fillDesktop(stale);
    for (WindowHandle h : paintOrder()) {
        const WindowRecord& w = *find(h);
        if (showing(w)) changed = unite(changed, copyToScreen(w, stale));
    }
    changed = unite(changed, composeNavigationBar(stale));
    s.screenChanged = false;
    s.staleArea = Rect{};
    s.unshown = unite(s.unshown, changed);
}

void present() {
    State& s = state();
    if (s.screenChanged) compose();
    if (isEmpty(s.unshown)) return;
    currentBackend().present(s.screen.data(), s.unshown);
    s.unshown = Rect{};
    s.lastPresentMs = currentBackend().nowMs();
}

bool navigationOkAt(std::int32_t x, std::int32_t y) {
    const WindowRecord* active = find(state().active);
    return active != nullptr && active->navigationOk && kOkRect.contains(x, y);
}

void announceTitle() {
    if (const WindowRecord* main = find(state().mainWindow)) currentBackend().showTitle(main->title);
}

}  // namespace detail

Surface* getSurface(WindowHandle window) {
    if (window == 0) return createViewSurface(screenView());
    WindowRecord* w = find(window);
    if (w == nullptr) return nullptr;
    return createViewSurface(PixelView{w->pixels.data(), w->storeWidth, w->storeHeight, w->storeWidth});
}

void releaseSurface(WindowHandle window, Surface* surface) {
    if (surface == nullptr) return;
    // A surface released without drawing into it needs no new screen; one drawn into needs the
    // screen composed again where its window shows.
    const bool drew = hasDrawn(surface);
    deleteSurface(surface);
    if (!drew) return;
    if (window == 0) {
        markScreenChanged();
    } else if (const WindowRecord* w = find(window)) {
        markAreaChanged(visibleScreenRect(*w));
    }
}

Surface* beginPaint(WindowHandle window, Rect* invalid) {
    WindowRecord* w = find(window);
    if (w == nullptr) return nullptr;
    if (invalid != nullptr) *invalid = w->invalid;
    w->invalid = Rect{};
    return getSurface(window);
}

void endPaint(WindowHandle window, Surface* surface) { releaseSurface(window, surface); }

bool invalidate(WindowHandle window, const Rect* clientRect) {
    WindowRecord* w = find(window);
    if (w == nullptr) return false;
    const Rect client{0, 0, w->storeWidth, w->storeHeight};
    w->invalid = unite(w->invalid, clientRect != nullptr ? intersect(*clientRect, client) : client);
    return true;
}

bool updateWindow(WindowHandle window) {
    WindowRecord* w = find(window);
    if (w == nullptr) return false;
    if (showing(*w) && !isEmpty(w->invalid)) {
        sendEvent(window, event::Paint, 0, 0);
        if ((w = find(window)) != nullptr) w->invalid = Rect{};
    }
    if (w == nullptr) return true;
    const std::vector<WindowHandle> children = w->children;
    for (WindowHandle child : children) updateWindow(child);
    return true;
}

PixelView screenPixels() {
    if (state().screenChanged) compose();
    return screenView();
}

bool saveScreenshot(const std::string& path) { return writePng(path, screenPixels()); }

void setNavigationStatus(WindowHandle window, const std::u16string& text) {
    WindowRecord* w = find(window);
    if (w == nullptr || w->navigationStatus == text) return;
    w->navigationStatus = text;
    markAreaChanged(kBarRect);
}

void setNavigationOk(WindowHandle window, bool shown) {
    if (WindowRecord* w = find(window)) {
        w->navigationOk = shown;
        markAreaChanged(kBarRect);
    }
}

bool navigationOkShown(WindowHandle window) {
    const WindowRecord* w = find(window);
    return w != nullptr && w->navigationOk;
}

}  // namespace platform
