// Plays scripted sessions headless and saves the README's screenshots into a folder:
//   kelvaro-screenshots OUTPUT_DIR
#include <cstdio>
#include <string>

#include "platform/headless/headless_backend.h"
#include "tools/headless-run/headless_run.h"

namespace {

using headless_run::MenuItem;
using headless_run::Script;

void shoot(Script& script, const std::string& path) {
    script.push_back(platform::HeadlessBackend::call([path] {
        if (!platform::saveScreenshot(path)) std::fprintf(stderr, "cannot write %s\n", path.c_str());
        else std::printf("wrote %s\n", path.c_str());
    }));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    Script script;
    headless_run::wait(script, 200);
    shoot(script, dir + "/title.png");

    headless_run::tap(script, {20, 307});
    shoot(script, dir + "/menu.png");
    headless_run::tap(script, {40, 282});
    headless_run::tap(script, headless_run::boxesField());
    shoot(script, dir + "/new-game.png");
    headless_run::tap(script, headless_run::cancelButton());

    headless_run::startNewGame(script, u"5", u"4");
    headless_run::wait(script, 100);
    headless_run::tap(script, headless_run::tileCentre(5, 2, 2));
    shoot(script, dir + "/playing.png");

    headless_run::chooseMenuItem(script, MenuItem::SolvePuzzle);
    headless_run::wait(script, 100);
    shoot(script, dir + "/won.png");

    const headless_run::RunResult result = headless_run::runProgram(script);
    return result.exitCode;
}
