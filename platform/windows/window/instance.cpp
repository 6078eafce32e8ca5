// The window system's side of the single-instance rule. Looking for another copy's window first
// claims the lock of the scope and class: the copy that holds it is the running one, and this
// process keeps its claim for the main window it goes on to make. A copy that finds the lock
// held asks the holder; one that can neither claim nor reach it says so in one line and runs.
#include <errno.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/host/instance_endpoint.h"
#include "platform/windows/window/window_state.h"
#include "platform/windows/windows_context.h"

namespace platform::detail {
namespace {

// A window of another copy: the only handle of this kind, naming the last one found.
inline constexpr WindowHandle kRemoteProxy = 0xFFFFFFFEu;
inline constexpr int kAskTimeoutMs = 1000;
// How long a held lock may stay unreachable: its holder binds its socket right after locking,
// and one that ends releases it.
inline constexpr auto kReachWithin = std::chrono::milliseconds(1500);
inline constexpr int kRetryMs = 20;

void tell(const std::string& line) {
    bool& told = windowsContext().instanceLockTold;
    if (told) return;
    told = true;
    // Written whole with fputs: formatted printing would be the only user of printf's machinery
    // in the browser page's module.
    std::fputs((std::string(program_invocation_short_name) + ": " + line + "\n").c_str(), stderr);
}

bool answerRequest(const instance::Request& request) {
    for (WindowHandle h : state().zOrder) {
        const WindowRecord* w = find(h);
        if (w->destroying || w->windowClass->name != request.className || w->title != request.title) continue;
        if (request.action != instance::Action::Query) {
            bringToFront(h | (request.action == instance::Action::FrontWithOwned ? 1u : 0u));
            currentBackend().raiseHostWindow();
        }
        return true;
    }
    return false;
}

bool holdsClaimFor(const std::u16string& className) {
    const auto& endpoint = windowsContext().instanceEndpoint;
    return endpoint != nullptr && endpoint->descriptor() >= 0 && endpoint->className() == className;
}

// Claims the lock for the class and keeps it when had; one that cannot be had is said in a line.
instance::Claim claimFor(const std::u16string& className) {
    auto claimed = std::make_unique<instance::Endpoint>();
    const instance::Claim result = claimed->claim(currentBackend().instanceScope(), className);
    if (result == instance::Claim::Claimed) windowsContext().instanceEndpoint = std::move(claimed);
    if (result == instance::Claim::Unavailable && !claimed->problem().empty()) {
        tell("no one-copy lock (" + claimed->problem() + "); running without it");
    }
    return result;
}

}  // namespace

void publishInstanceEndpoint(const std::u16string& className) {
    if (!holdsClaimFor(className) && claimFor(className) == instance::Claim::Held) {
        tell("another copy holds the one-copy lock but did not answer for its window; running without the lock");
    }
    if (holdsClaimFor(className)) currentBackend().watchDescriptor(windowsContext().instanceEndpoint->descriptor());
}

void serveInstanceRequests() {
    if (windowsContext().instanceEndpoint != nullptr) windowsContext().instanceEndpoint->serve(answerRequest);
}

void closeInstanceEndpoint() {
    windowsContext().instanceEndpoint.reset();
    windowsContext().instanceLockTold = false;
}

WindowHandle findRemoteWindow(const std::u16string& className, const std::u16string& title) {
    if (className.empty() || className.size() > instance::kMaxNameUnits || title.size() > instance::kMaxNameUnits) {
        return 0;
    }
    if (holdsClaimFor(className)) return 0;  // this process is the running copy
    const std::string scope = currentBackend().instanceScope();
    const auto giveUpAt = std::chrono::steady_clock::now() + kReachWithin;
    for (;;) {
        if (claimFor(className) != instance::Claim::Held) return 0;
        const instance::Request query{instance::Action::Query, className, title};
        const instance::Answer answer = instance::ask(scope, query, kAskTimeoutMs);
        if (answer == instance::Answer::Yes || answer == instance::Answer::Silent) {
            windowsContext().lastRemoteWindow =
                RemoteWindow{scope, className, title, answer == instance::Answer::Silent};
            return kRemoteProxy;
        }
        if (answer == instance::Answer::No) return 0;  // a running copy without that window
        if (std::chrono::steady_clock::now() >= giveUpAt) {
            tell("another copy holds the one-copy lock but cannot be reached; running without the lock");
            return 0;
        }
        poll(nullptr, 0, kRetryMs);  // its holder is between taking the lock and listening
    }
}

bool bringRemoteToFront(WindowHandle /*proxy*/, bool withOwned) {
    const RemoteWindow& found = windowsContext().lastRemoteWindow;
    if (found.className.empty()) return false;
    const auto action = withOwned ? instance::Action::FrontWithOwned : instance::Action::Front;
    const bool answered =
        !found.silent && instance::ask(found.scope, instance::Request{action, found.className, found.title},
                                       kAskTimeoutMs) == instance::Answer::Yes;
    if (!answered) tell("a copy is already running here but is not answering; it was not brought forward");
    return answered;
}

bool isRemoteProxy(WindowHandle window) { return window == kRemoteProxy; }

}  // namespace platform::detail
