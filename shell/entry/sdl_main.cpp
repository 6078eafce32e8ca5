// The real-window program: its two informational options, then the SDL backend with the
// window's class and icons, the user's folders to keep the game in, the embedded resources,
// and the program itself.
#include <getopt.h>

#include <cstdio>
#include <string>

#include "build_info.h"
#include "platform/host/sdl/sdl_backend.h"
#include "platform/host/storage/folder_storage.h"
#include "platform/windows/window.h"
#include "resources/embedded.h"
#include "shell/app.h"
#include "shell/entry/window_icons.h"

namespace {

constexpr char kUsage[] =
    "usage: kelvaro [--help | --version]\n"
    "Kelvaro, a tile-rotation puzzle: turn the tiles until every half-sphere meets its match.\n"
    "With no arguments it opens the game's window, one per display.\n"
    "\n"
    "  -h, --help     print this text and exit\n"
    "  -V, --version  print the version and exit\n";

// -1 to go on and open the game; otherwise the exit status, after printing what was asked or
// one line saying what is wrong. Neither option needs the display, so none is opened for them.
int answerCommandLine(int argc, char** argv) {
    const option options[] = {{"help", no_argument, nullptr, 'h'}, {"version", no_argument, nullptr, 'V'}, {}};
    opterr = 0;
    const int got = getopt_long(argc, argv, "hV", options, nullptr);
    if (got == 'h') {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (got == 'V') {
        std::printf("kelvaro %s\n", build_info::kVersion);
        return 0;
    }
    if (got == '?') {
        const std::string word = argv[optind - 1];
        const std::string option =
            optopt != 0 && !word.starts_with("--") ? std::string("-") + static_cast<char>(optopt) : word;
        std::fprintf(stderr, "kelvaro: unknown option %s (kelvaro --help lists the options)\n", option.c_str());
        return 2;
    }
    if (optind < argc) {
        std::fprintf(stderr, "kelvaro: takes no arguments, was given %s (kelvaro --help)\n", argv[optind]);
        return 2;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (const int status = answerCommandLine(argc, argv); status >= 0) return status;
    platform::SdlBackend backend(platform::WindowIdentity{build_info::kAppId, shell::windowIconPngs()});
    if (!backend.ok()) {
        std::fprintf(stderr, "kelvaro: %s\n", backend.error().c_str());
        return 1;
    }
    platform::FolderStorage storage = platform::FolderStorage::forUser();
    backend.setStorage(&storage);
    platform::installBackend(&backend);
    return shell::programMain(kelvaroResources(), 0, u"", platform::kShow);
}
