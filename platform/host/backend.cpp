// The installed backend: the host's context, and its reset.
#include "platform/host/backend.h"

#include <cstdlib>

namespace platform {
namespace {

// What the host keeps for the run.
struct HostContext {
    Backend* backend = nullptr;
};

HostContext& hostContext() {
    static HostContext context;
    return context;
}

}  // namespace

void installBackend(Backend* backend) { hostContext().backend = backend; }

Backend& currentBackend() {
    Backend* installed = hostContext().backend;
    if (installed == nullptr) std::abort();  // a program must install its backend first
    return *installed;
}

void resetHost() { hostContext() = HostContext{}; }

}  // namespace platform
