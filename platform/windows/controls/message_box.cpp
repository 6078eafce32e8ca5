// The shell's simple message box: wrapped text and an OK button in a framed box, laid out to
// fit the text, with its caption and an "ok" in the navigation bar; and the question box, with
// Yes and No and no "ok", whose default is No.
#include <algorithm>
#include <initializer_list>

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
    // The text is measured by really drawing it, on a temporary surface whose bitmap has the width
    // the text will get and the full height of the screen.
    Surface* scratch = createCompatibleSurface(nullptr);
    Bitmap* canvas = createCompatibleBitmap(scratch, width, kScreenHeight);
    Bitmap* previous = selectBitmap(scratch, canvas);
    // Wrapping and the no-prefix flag match what the static control uses for this text, so the
    // lines break here as they will in the box.
    const std::int32_t height =
        drawText(scratch, {0, 0, width, kScreenHeight}, text, kBlack, kTextWrap | kTextNoPrefix);
    // The canvas is taken out of the surface before it is deleted, so the surface never holds a
    // deleted bitmap.
    selectBitmap(scratch, previous);
    deleteObject(canvas);
    deleteSurface(scratch);
    // Even an empty text counts as one line, which keeps the box from collapsing.
    return std::max(height, fontMetrics().height);
}

// These are both the control ids of the buttons and the dialog's results.
constexpr std::int32_t kYes = 1;
constexpr std::int32_t kNo = 2;

// Command 1 comes from the button or the navigation bar's "ok", command 2 from Escape. Both just
// dismiss the box, and showMessageBox ignores the result.
std::int32_t messageBoxProc(WindowHandle dialog, std::uint32_t event, std::uint32_t first, std::uint32_t) {
    if (event == event::DialogStart) return 1;
    if (event == event::Command && (lowWord(first) == 1 || lowWord(first) == 2)) {
        endDialog(dialog, 1);
        return 1;
    }
    return 0;
}

// Yes is 1 and No 2; No has the focus, so Return answers No, and Escape (2) is No too.
std::int32_t questionBoxProc(WindowHandle dialog, std::uint32_t event, std::uint32_t first, std::uint32_t) {
    // Yes comes first among the tab stops, so the focus has to be moved to No explicitly.
    if (event == event::DialogStart) {
        setFocus(findDialogControl(dialog, kNo));  // Return answers No unless Yes is chosen
        return 1;
    }
    if (event == event::Command && (lowWord(first) == kYes || lowWord(first) == kNo)) {
        endDialog(dialog, lowWord(first));
        return 1;
    }
    return 0;
}

struct BoxButton {
    std::int32_t id;
    const char16_t* text;
    bool isDefault;
};

DialogLayout messageBoxLayout(const char16_t* text, const char16_t* caption, std::initializer_list<BoxButton> buttons) {
    const std::int32_t textWidthAvailable = kBoxWidth - 2 * kMargin;
    // Caps the text so that the box fits below the navigation bar. With a 13-pixel font this is
    // 320 - 26 - 40 - 26 = 228; the box is then 273 high, and 21 of the 294 pixels stay free.
    const std::int32_t maxTextHeight = kScreenHeight - kNavigationBarHeight - 5 * kMargin - 2 * fontMetrics().height;
    const std::int32_t textHeight = std::min(wrappedHeight(text, textWidthAvailable), maxTextHeight);
    const std::int32_t buttonHeight = fontMetrics().height + 8;
    const std::int32_t boxHeight = kMargin + textHeight + kMargin + buttonHeight + kMargin;
    const std::int32_t left = (kScreenWidth - kBoxWidth) / 2;
    // A third of the free height goes above the box, so it sits higher than the middle. One line
    // of a 13-pixel font makes a box of 58 and a top of 26 + 236 / 3 = 104.
    const std::int32_t top = kNavigationBarHeight + (kScreenHeight - kNavigationBarHeight - boxHeight) / 3;

    DialogLayout layout;
    layout.caption = caption;
    // The "ok" sends command 1, which in the question box would mean Yes, so only a box with a
    // single button gets it.
    layout.extendedStyle = buttons.size() == 1 ? exstyle::CaptionOk : 0;
    layout.rect = {left, top, left + kBoxWidth, top + boxHeight};
    // The box's rectangle is in screen coordinates, but those of the controls count from the box's
    // own corner.
    layout.controls.push_back({ControlKind::Static,
                               -1,
                               style::Visible | control::StaticNoPrefix,
                               0,
                               {kMargin, kMargin, kMargin + textWidthAvailable, kMargin + textHeight},
                               0,
                               text});
    const auto count = static_cast<std::int32_t>(buttons.size());
    // Centers the row of buttons. One button starts at (216 - 56) / 2 = 80; two start at 48 and
    // 112, leaving 48 pixels on either side.
    std::int32_t buttonLeft = (kBoxWidth - count * kButtonWidth - (count - 1) * kMargin) / 2;
    const std::int32_t buttonTop = boxHeight - kMargin - buttonHeight;
    for (const BoxButton& b : buttons) {
        const std::uint32_t kind = b.isDefault ? control::DefaultPushButton : 0;
        layout.controls.push_back({ControlKind::Button,
                                   b.id,
                                   style::Visible | style::TabStop | kind,
                                   0,
                                   {buttonLeft, buttonTop, buttonLeft + kButtonWidth, buttonTop + buttonHeight},
                                   0,
                                   b.text});
        buttonLeft += kButtonWidth + kMargin;
    }
    return layout;
}

}  // namespace
}  // namespace controls

void showMessageBox(WindowHandle owner, const char16_t* text, const char16_t* caption) {
    const controls::DialogLayout layout = controls::messageBoxLayout(
        text != nullptr ? text : u"", caption != nullptr ? caption : u"", {{1, u"OK", true}});
    controls::runDialog(0, layout, owner, controls::messageBoxProc, 0);
}

bool askYesOrNo(WindowHandle owner, const char16_t* text, const char16_t* caption) {
    const controls::DialogLayout layout =
        controls::messageBoxLayout(text != nullptr ? text : u"", caption != nullptr ? caption : u"",
                                   {{controls::kYes, u"Yes", false}, {controls::kNo, u"No", true}});
    // Only the id of Yes gives true. No, Escape and a dialog that ends without an answer all count
    // as No.
    return controls::runDialog(0, layout, owner, controls::questionBoxProc, 0) == controls::kYes;
}

}  // namespace platform
