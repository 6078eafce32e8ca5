// The modal dialog manager: builds a dialog and its controls from a template, runs its own
// message loop inside the caller, routes the dialog's events to its procedure, and gives the
// keyboard its dialog meaning (Tab order, Enter for the default button, Escape for Cancel, or
// for the "ok" of a dialog that shows one).
#include <vector>

#include "platform/drawing/text.h"
#include "platform/windows/controls/control_kit.h"
#include "platform/windows/controls/dialog_internal.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/window.h"

namespace platform {
namespace controls {
namespace {

constexpr std::uint16_t kOkCommand = 1;
constexpr std::uint16_t kCancelCommand = 2;

struct DialogState {
    DialogProc procedure = nullptr;
    bool ended = false;
    std::int32_t result = 0;
    WindowHandle lastFocus = 0;  // the control to give the focus back to
    bool started = false;        // the start event has been handled
};

DialogState* stateOf(WindowHandle dialog) { return recordOf<DialogState>(dialog, kDialogClass); }

std::vector<WindowHandle> tabStops(WindowHandle dialog) {
    std::vector<WindowHandle> stops;
    for (WindowHandle child = firstChild(dialog); child != 0; child = nextSibling(child)) {
        if ((styleOf(child) & style::TabStop) != 0 && isWindowVisible(child) && isWindowEnabled(child)) {
            stops.push_back(child);
        }
    }
    return stops;
}

void moveThroughTabOrder(WindowHandle dialog, bool backwards) {
    const std::vector<WindowHandle> stops = tabStops(dialog);
    if (stops.empty()) return;
    const WindowHandle focused = focusedWindow();
    std::size_t next = backwards ? stops.size() - 1 : 0;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        if (stops[i] != focused) continue;
        next = backwards ? (i + stops.size() - 1) % stops.size() : (i + 1) % stops.size();
        break;
    }
    setFocus(stops[next]);
}

// Enter: the focused push button, else the default push button, else command 1.
void pressDefault(WindowHandle dialog) {
    const WindowHandle focused = focusedWindow();
    if (isPushButton(focused) && parentOf(focused) == dialog) {
        notifyParent(focused, notify::Clicked);
        return;
    }
    for (WindowHandle child = firstChild(dialog); child != 0; child = nextSibling(child)) {
        if (isDefaultPushButton(child) && isWindowEnabled(child)) {
            notifyParent(child, notify::Clicked);
            return;
        }
    }
    sendEvent(dialog, event::Command, makeLong(kOkCommand, notify::Clicked), 0);
}

bool dialogKey(WindowHandle dialog, std::uint32_t virtualKey) {
    switch (virtualKey) {
        case key::Tab: moveThroughTabOrder(dialog, isKeyDown(key::Shift)); return true;
        case key::Return: pressDefault(dialog); return true;
        case key::Escape: {
            // A dialog with the "ok" control has no Cancel: Escape closes it as "ok" does.
            const std::uint16_t command = navigationOkShown(dialog) ? kOkCommand : kCancelCommand;
            sendEvent(dialog, event::Command, makeLong(command, notify::Clicked), 0);
            return true;
        }
        default: return false;
    }
}

bool coversWorkArea(WindowHandle dialog) {
    Rect rect;
    getWindowRect(dialog, &rect);
    return rect.width() >= kScreenWidth && rect.height() >= kScreenHeight - kNavigationBarHeight;
}

void paintDialog(WindowHandle dialog) {
    paintWindow(dialog, [dialog](Surface* surface, Rect client) {
        fillSolid(surface, client, kWhite);
        // A dialog smaller than the screen stands out from the window behind it.
        if (!coversWorkArea(dialog)) drawFrame(surface, client, 1, kBlack);
    });
}

// What a dialog does with the events its procedure leaves alone.
std::int32_t defaultDialogHandling(WindowHandle dialog, DialogState* state, std::uint32_t event, std::uint32_t first,
                                   std::uint32_t second) {
    switch (event) {
        case event::Paint: paintDialog(dialog); return 0;
        case event::KeyDown:
            if (dialogKey(dialog, first)) return 0;
            break;
        case event::Close: sendEvent(dialog, event::Command, makeLong(kCancelCommand, notify::Clicked), 0); return 0;
        case event::Command: return 0;
        case event::FocusGained: {
            // The dialog itself only passes the focus on to its control (once it has started).
            if (state == nullptr || !state->started) break;
            WindowHandle target = state->lastFocus;
            if (target == 0 || !isWindow(target) || parentOf(target) != dialog) {
                const std::vector<WindowHandle> stops = tabStops(dialog);
                target = stops.empty() ? 0 : stops.front();
            }
            if (target != 0) setFocus(target);
            return 0;
        }
        case event::Destroy: setWindowData(dialog, 0); break;
        default: break;
    }
    return defaultEventProc(dialog, event, first, second);
}

const char16_t* classFor(const ControlLayout& control) {
    switch (control.kind) {
        case ControlKind::Button: return kButtonClass;
        case ControlKind::Edit: return kEntryClass;
        case ControlKind::Static: return kStaticClass;
    }
    return kStaticClass;
}

void createControls(WindowHandle dialog, Instance instance, const DialogLayout& layout) {
    for (const ControlLayout& control : layout.controls) {
        const WindowHandle window =
            createWindow(control.extendedStyle, classFor(control), control.text.c_str(), control.style | style::Child,
                         control.rect.left, control.rect.top, control.rect.width(), control.rect.height(), dialog,
                         static_cast<std::uint32_t>(control.id), instance, nullptr);
        if (control.kind == ControlKind::Static && (control.style & 0xFFu) == control::StaticIcon) {
            attachStaticIcon(window, instance, control.iconId);
        }
    }
}

bool isWithin(WindowHandle window, WindowHandle dialog) {
    return window != 0 && (window == dialog || parentOf(window) == dialog);
}

void runLoop(const DialogState& state) {
    Message message;
    while (!state.ended) {
        if (!getMessage(&message)) {
            // The program is ending: leave the dialog and let the outer loop see the quit too.
            postQuit(static_cast<std::int32_t>(message.first));
            return;
        }
        translateMessage(&message);
        dispatchMessage(&message);
    }
}

DialogLayout layoutFromTemplate(const DialogTemplate& dialogTemplate, WindowHandle owner) {
    Rect origin{0, kNavigationBarHeight, 0, 0};
    if (owner != 0) getWindowRect(owner, &origin);
    DialogLayout layout;
    layout.caption = dialogTemplate.caption;
    layout.extendedStyle = dialogTemplate.extendedStyle;
    const std::int32_t left = origin.left + dialogUnitsToPixelsX(dialogTemplate.x);
    const std::int32_t top = origin.top + dialogUnitsToPixelsY(dialogTemplate.y);
    layout.rect = {left, top, left + dialogUnitsToPixelsX(dialogTemplate.width),
                   top + dialogUnitsToPixelsY(dialogTemplate.height)};
    for (const DialogControl& control : dialogTemplate.controls) {
        const std::int32_t x = dialogUnitsToPixelsX(control.x);
        const std::int32_t y = dialogUnitsToPixelsY(control.y);
        layout.controls.push_back(
            {control.kind,
             control.id,
             control.style,
             control.extendedStyle,
             {x, y, x + dialogUnitsToPixelsX(control.width), y + dialogUnitsToPixelsY(control.height)},
             control.iconId,
             control.text});
    }
    return layout;
}

}  // namespace

std::int32_t dialogWindowProc(WindowHandle window, std::uint32_t event, std::uint32_t first, std::uint32_t second) {
    DialogState* state = stateOf(window);
    // A dialog destroyed from outside (with its owner, say) ends its modal loop.
    if (state != nullptr && event == event::Destroy) state->ended = true;
    if (state != nullptr && state->procedure != nullptr) {
        const std::int32_t handled = state->procedure(window, event, first, second);
        if (handled != 0) return handled;
    }
    return defaultDialogHandling(window, state, event, first, second);
}

bool forwardDialogKey(WindowHandle control, std::uint32_t key) {
    if (key != key::Tab && key != key::Return && key != key::Escape) return false;
    const WindowHandle parent = parentOf(control);
    return isOfClass(parent, kDialogClass) && dialogKey(parent, key);
}

void noteControlFocus(WindowHandle control) {
    if (DialogState* state = stateOf(parentOf(control))) state->lastFocus = control;
}

void notifyParent(WindowHandle control, std::uint16_t code) {
    const WindowHandle parent = parentOf(control);
    if (parent == 0) return;
    sendEvent(parent, event::Command, makeLong(lowWord(static_cast<std::uint32_t>(controlIdOf(control))), code),
              control);
}

std::int32_t runDialog(Instance instance, const DialogLayout& layout, WindowHandle owner, DialogProc procedure,
                       std::uint32_t param) {
    ensureDialogClasses();
    if (owner != 0 && !isWindow(owner)) owner = 0;
    const bool disableOwner = owner != 0 && isWindowEnabled(owner);
    if (disableOwner) enableWindow(owner, false);

    DialogState state;
    state.procedure = procedure;
    const WindowHandle dialog =
        createWindow(layout.extendedStyle, kDialogClass, layout.caption.c_str(), style::Popup, layout.rect.left,
                     layout.rect.top, layout.rect.width(), layout.rect.height(), owner, 0, instance, nullptr);
    if (dialog == 0) {
        if (disableOwner) enableWindow(owner, true);
        return -1;
    }
    setWindowData(dialog, reinterpret_cast<std::intptr_t>(&state));
    createControls(dialog, instance, layout);
    if ((layout.extendedStyle & exstyle::CaptionOk) != 0) setNavigationOk(dialog, true);

    // Shown (and so active, holding the focus itself) before the start event, so that the
    // procedure can place the focus on a control.
    showWindow(dialog, kShow);
    const std::vector<WindowHandle> stops = tabStops(dialog);
    sendEvent(dialog, event::DialogStart, stops.empty() ? 0 : stops.front(), param);
    state.started = true;
    if (!state.ended && isWindow(dialog)) {
        const WindowHandle focused = focusedWindow();
        if (!isWithin(focused, dialog) || focused == dialog) setFocus(stops.empty() ? dialog : stops.front());
        runLoop(state);
    }

    // The owner is enabled again and has the focus back before the dialog goes, so the
    // dialog's controls lose the focus while the dialog still exists.
    if (disableOwner && isWindow(owner)) enableWindow(owner, true);
    if (isWindow(dialog)) showWindow(dialog, kShowHide);
    if (owner != 0 && isWindow(owner)) setFocus(owner);
    if (isWindow(dialog)) destroyWindow(dialog);
    return state.result;
}

}  // namespace controls

std::int32_t runModalDialog(Instance instance, std::span<const std::uint8_t> templateBytes, WindowHandle owner,
                            DialogProc procedure, std::uint32_t param) {
    const std::optional<DialogTemplate> dialogTemplate = readDialogTemplate(templateBytes);
    if (!dialogTemplate) return -1;
    return controls::runDialog(instance, controls::layoutFromTemplate(*dialogTemplate, owner), owner, procedure, param);
}

WindowHandle findDialogControl(WindowHandle dialog, std::int32_t id) {
    if (dialog == 0 || !isWindow(dialog)) return 0;
    for (WindowHandle child = firstChild(dialog); child != 0; child = nextSibling(child)) {
        if (controlIdOf(child) == id) return child;
    }
    return 0;
}

bool setControlText(WindowHandle dialog, std::int32_t id, const char16_t* text) {
    const WindowHandle control = findDialogControl(dialog, id);
    if (control == 0 || !setWindowText(control, text != nullptr ? text : u"")) return false;
    controls::entryTextReplaced(control);
    controls::redraw(control);
    return true;
}

std::int32_t readControlText(WindowHandle dialog, std::int32_t id, char16_t* buffer, std::int32_t capacity) {
    if (buffer == nullptr || capacity <= 0) return 0;
    buffer[0] = u'\0';
    const WindowHandle control = findDialogControl(dialog, id);
    return control != 0 ? getWindowText(control, buffer, capacity) : 0;
}

bool endDialog(WindowHandle dialog, std::int32_t result) {
    controls::DialogState* state = controls::stateOf(dialog);
    if (state == nullptr) return false;
    state->ended = true;
    state->result = result;
    return true;
}

}  // namespace platform
