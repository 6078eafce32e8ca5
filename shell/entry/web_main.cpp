// The browser page's program: the web backend with the page's storage to keep the game in, the
// embedded resources, then the program itself.
#include "platform/host/web/web_backend.h"
#include "platform/host/web/web_storage.h"
#include "platform/windows/window.h"
#include "resources/embedded.h"
#include "shell/app.h"

int main() {
    platform::WebBackend backend;
    platform::WebStorage storage;
    backend.setStorage(&storage);
    platform::installBackend(&backend);
    return shell::programMain(kelvaroResources(), 0, u"", platform::kShow);
}
