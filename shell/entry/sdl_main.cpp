// The real-window program: the SDL backend, the embedded resources, then the program itself.
#include <cstdio>

#include "platform/sdl/sdl_backend.h"
#include "platform/window.h"
#include "resources/embedded.h"
#include "shell/app.h"

int main() {
    platform::SdlBackend backend;
    if (!backend.ok()) {
        std::fprintf(stderr, "kelvaro: %s\n", backend.error().c_str());
        return 1;
    }
    platform::installBackend(&backend);
    return shell::programMain(kelvaroResources(), 0, u"", platform::kShow);
}
