// Plays scripted sessions headless and saves the README's screenshots into a folder:
//   kelvaro-screenshots OUTPUT_DIR
#include <cstdio>
#include <string>

#include "platform/host/headless/headless_backend.h"
#include "platform/windows/window.h"
#include "shell/entry/headless_run.h"

namespace {

using headless_run::MenuItem;
using headless_run::Script;

// Adds a step that saves the screen to path; a file not written sets `failed`.
void shoot(Script& script, const std::string& path, bool& failed) {
    script.push_back(platform::HeadlessBackend::call([path, &failed] {
        if (platform::saveScreenshot(path)) {
            std::printf("wrote %s\n", path.c_str());
            return;
        }
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        failed = true;
    }));
}

// Adds a step that saves the menu bar alone, the bottom rows of the screen.
void shootBar(Script& script, const std::string& path, bool& failed) {
    script.push_back(platform::HeadlessBackend::call([path, &failed] {
        const platform::PixelView screen = platform::screenPixels();
        const std::int32_t top = screen.height - platform::MENU_BAR_HEIGHT;
        const platform::PixelView bar{&screen.at(0, top), screen.width, platform::MENU_BAR_HEIGHT, screen.stride};
        if (platform::writePng(path, bar)) {
            std::printf("wrote %s\n", path.c_str());
            return;
        }
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        failed = true;
    }));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    bool failed = false;
    Script script;
    headless_run::wait(script, 200);
    shoot(script, dir + "/title.png", failed);

    headless_run::tap(script, {20, 307});
    shoot(script, dir + "/menu.png", failed);
    headless_run::tap(script, {40, 282});
    headless_run::tap(script, headless_run::boxesField());
    shoot(script, dir + "/new-game.png", failed);
    headless_run::tap(script, headless_run::cancelButton());
    headless_run::chooseMenuItem(script, MenuItem::Keys);
    shoot(script, dir + "/keys.png", failed);
    headless_run::press(script, platform::key::Escape);

    headless_run::startNewGame(script, u"5", u"4");
    headless_run::wait(script, 100);
    headless_run::tap(script, headless_run::tileCentre(5, 2, 2));
    shoot(script, dir + "/playing.png", failed);

    headless_run::chooseMenuItem(script, MenuItem::SolvePuzzle);
    headless_run::wait(script, 100);
    shoot(script, dir + "/won.png", failed);

    headless_run::startNewGame(script, u"14", u"8");
    headless_run::wait(script, 100);
    shoot(script, dir + "/large.png", failed);

    headless_run::startNewGame(script, u"14", u"4");
    headless_run::wait(script, 100);
    shoot(script, dir + "/large-four.png", failed);

    headless_run::startNewGame(script, u"7", u"4");
    headless_run::press(script, 'M');
    headless_run::wait(script, 100);
    shoot(script, dir + "/marks.png", failed);
    // A move made, so that Undo and Start over are lit, Redo greyed and Marks pressed in.
    headless_run::tap(script, headless_run::tileCentre(7, 3, 3));
    shootBar(script, dir + "/bar.png", failed);

    const headless_run::RunResult result = headless_run::runProgram(script);
    if (result.stepsNotTaken != 0) {
        std::fprintf(stderr, "screenshots: the program ended with %zu steps of the script not taken\n",
                     result.stepsNotTaken);
        return 1;
    }
    return failed ? 1 : result.exitCode;
}
