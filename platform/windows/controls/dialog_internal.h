// What the dialog manager and its controls know of each other.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/drawing/resources.h"
#include "platform/drawing/types.h"
#include "platform/windows/dialogs.h"

namespace platform::controls {

std::int32_t staticControlProc(WindowHandle window, std::uint32_t event, std::uint32_t first, std::uint32_t second);
std::int32_t pushButtonProc(WindowHandle window, std::uint32_t event, std::uint32_t first, std::uint32_t second);
std::int32_t entryFieldProc(WindowHandle window, std::uint32_t event, std::uint32_t first, std::uint32_t second);
std::int32_t dialogWindowProc(WindowHandle window, std::uint32_t event, std::uint32_t first, std::uint32_t second);

// A dialog laid out in pixels: the window's screen rectangle and its controls' client rectangles.
struct ControlLayout {
    ControlKind kind = ControlKind::Static;
    std::int32_t id = -1;
    std::uint32_t style = 0;
    std::uint32_t extendedStyle = 0;
    Rect rect;
    std::int32_t iconId = 0;
    std::u16string text;
};
struct DialogLayout {
    std::u16string caption;
    std::uint32_t extendedStyle = 0;
    Rect rect;
    std::vector<ControlLayout> controls;
};
// The modal run shared by templates and the message box.
std::int32_t runDialog(Instance instance, const DialogLayout& layout, WindowHandle owner, DialogProc procedure,
                       std::uint32_t param);

// Tab, Return and Escape typed into a control of a dialog act on the dialog; true when used.
bool forwardDialogKey(WindowHandle control, std::uint32_t key);
// A control of a dialog took the focus: the dialog gives it back there after an interruption.
void noteControlFocus(WindowHandle control);
// Command (id | code << 16, control) to the control's parent.
void notifyParent(WindowHandle control, std::uint16_t code);

bool isPushButton(WindowHandle window);
bool isDefaultPushButton(WindowHandle window);
// The text of an entry field was replaced from outside: the caret goes to its end.
void entryTextReplaced(WindowHandle entry);
// An icon control shows the icon group `iconId` of `instance` at 32 x 32.
void attachStaticIcon(WindowHandle window, Instance instance, std::int32_t iconId);

}  // namespace platform::controls
