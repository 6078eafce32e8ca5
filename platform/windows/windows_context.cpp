// The reset of the whole platform: the window system's context, then drawing's and the host's.
#include "platform/windows/windows_context.h"

#include "platform/drawing/graphics.h"
#include "platform/host/backend.h"
#include "platform/windows/window.h"

namespace platform {

void resetPlatform() {
    windowsContext().instanceEndpoint.reset();  // closes it while the rest is still there
    windowsContext() = WindowsContext{};
    resetDrawing();
    resetHost();
}

}  // namespace platform
