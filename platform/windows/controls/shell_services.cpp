// Shell services for dialogs and settings: full-screen dialogs with the "ok" control, and
// the setting-change answer.
#include "platform/drawing/graphics.h"
#include "platform/windows/shell.h"
#include "platform/windows/window.h"

namespace platform {

bool prepareDialog(WindowHandle dialog, std::uint32_t flags) {
    if (dialog == 0 || !isWindow(dialog)) return false;
    if ((flags & kPrepareFullScreen) != 0) {
        moveWindow(dialog, 0, kNavigationBarHeight, kScreenWidth, kScreenHeight - kNavigationBarHeight, true);
    }
    if ((flags & kPrepareDoneButton) != 0) setNavigationOk(dialog, true);
    if ((flags & kPrepareInputPanelDown) != 0) showInputPanel(kInputPanelHide);
    return true;
}

std::int32_t handleSettingChange(WindowHandle, std::uint32_t, std::uint32_t, ActivationInfo*) { return 0; }

}  // namespace platform
