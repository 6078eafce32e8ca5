// The one installed backend of the process.
#include "platform/backend.h"

#include <cstdlib>

namespace platform {
namespace {
Backend* installed = nullptr;
}

void installBackend(Backend* backend) { installed = backend; }

Backend& currentBackend() {
    if (installed == nullptr) std::abort();  // a program must install its backend first
    return *installed;
}

}  // namespace platform
