// The shell's one context.
#include "shell/context.h"

#include "core/context.h"
#include "platform/windows/window.h"
#include "render/context.h"

namespace shell {

ShellContext& shellContext() {
    static ShellContext context;
    return context;
}

void resetShell() { shellContext() = ShellContext{}; }

render::FrameView& frameView() { return shellContext().view; }

void resetEveryLayer() {
    platform::resetPlatform();
    core::resetCore();
    render::resetRender();
    resetShell();
}

}  // namespace shell
