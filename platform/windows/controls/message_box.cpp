// The shell's simple message box: wrapped text and an OK button in a framed box, laid out to
// fit the text, with its caption and an "ok" in the navigation bar.
#include <algorithm>

#include "platform/drawing/text.h"
#include "platform/windows/controls/control_kit.h"
#include "platform/windows/controls/dialog_internal.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/window.h"

namespace platform {
namespace controls {
namespace {

constexpr std::int32_t kBoxWidth = 216;
constexpr std::int32_t kMargin = 8;
constexpr std::int32_t kButtonWidth = 56;

// The height the wrapped text takes, found by drawing it once off screen.
std::int32_t wrappedHeight(const char16_t* text, std::int32_t width) {
    Surface* scratch = createCompatibleSurface(nullptr);
    Bitmap* canvas = createCompatibleBitmap(scratch, width, kScreenHeight);
    Bitmap* previous = selectBitmap(scratch, canvas);
    const std::int32_t height =
        drawText(scratch, {0, 0, width, kScreenHeight}, text, kBlack, kTextWrap | kTextNoPrefix);
    selectBitmap(scratch, previous);
    deleteObject(canvas);
    deleteSurface(scratch);
    return std::max(height, fontMetrics().height);
}

std::int32_t messageBoxProc(WindowHandle dialog, std::uint32_t event, std::uint32_t first, std::uint32_t) {
    if (event == event::DialogStart) return 1;
    if (event == event::Command && (lowWord(first) == 1 || lowWord(first) == 2)) {
        endDialog(dialog, 1);
        return 1;
    }
    return 0;
}

DialogLayout messageBoxLayout(const char16_t* text, const char16_t* caption) {
    const std::int32_t textWidthAvailable = kBoxWidth - 2 * kMargin;
    const std::int32_t maxTextHeight = kScreenHeight - kNavigationBarHeight - 5 * kMargin - 2 * fontMetrics().height;
    const std::int32_t textHeight = std::min(wrappedHeight(text, textWidthAvailable), maxTextHeight);
    const std::int32_t buttonHeight = fontMetrics().height + 8;
    const std::int32_t boxHeight = kMargin + textHeight + kMargin + buttonHeight + kMargin;
    const std::int32_t left = (kScreenWidth - kBoxWidth) / 2;
    const std::int32_t top = kNavigationBarHeight + (kScreenHeight - kNavigationBarHeight - boxHeight) / 3;

    DialogLayout layout;
    layout.caption = caption;
    layout.extendedStyle = exstyle::CaptionOk;
    layout.rect = {left, top, left + kBoxWidth, top + boxHeight};
    layout.controls.push_back({ControlKind::Static, -1, style::Visible | control::StaticNoPrefix, 0,
                               {kMargin, kMargin, kMargin + textWidthAvailable, kMargin + textHeight}, 0, text});
    const std::int32_t buttonLeft = (kBoxWidth - kButtonWidth) / 2;
    const std::int32_t buttonTop = boxHeight - kMargin - buttonHeight;
    layout.controls.push_back({ControlKind::Button, 1, style::Visible | style::TabStop | control::DefaultPushButton, 0,
                               {buttonLeft, buttonTop, buttonLeft + kButtonWidth, buttonTop + buttonHeight}, 0,
                               u"OK"});
    return layout;
}

}  // namespace
}  // namespace controls

void showMessageBox(WindowHandle owner, const char16_t* text, const char16_t* caption) {
    const controls::DialogLayout layout =
        controls::messageBoxLayout(text != nullptr ? text : u"", caption != nullptr ? caption : u"");
    controls::runDialog(0, layout, owner, controls::messageBoxProc, 0);
}

}  // namespace platform
