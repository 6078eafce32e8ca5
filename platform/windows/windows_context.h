// What the window system keeps for the run: its records of windows, timers and queues, the
// loaded accelerator tables, the single-instance endpoint and the input panel. Held in one place
// so that a new run (a test, the headless runner) starts from it afresh with resetPlatform().
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/drawing/resources.h"
#include "platform/host/instance_endpoint.h"
#include "platform/windows/window/window_state.h"

namespace platform {

struct AcceleratorTable {
    std::vector<AcceleratorEntry> entries;
};

// A window of another copy of the program, the last one findWindow found.
struct RemoteWindow {
    std::string scope;
    std::u16string className;
    std::u16string title;
    bool silent = false;  // its holder took the question and gave no answer
};

struct WindowsContext {
    detail::State windows;
    std::vector<std::unique_ptr<AcceleratorTable>> acceleratorTables;  // until the run ends
    std::unique_ptr<instance::Endpoint> instanceEndpoint;              // the one-copy lock, claimed by this process
    RemoteWindow lastRemoteWindow;
    bool instanceLockTold = false;  // the one line about the lock has been said
    WindowHandle inputPanel = 0;
};

inline WindowsContext& windowsContext() {
    static WindowsContext context;
    return context;
}

}  // namespace platform
