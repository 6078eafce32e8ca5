// The Keys page: reached from the Help menu, it shows the key list and the marks, all of it
// within its one screen, and Esc closes it.
#include <gtest/gtest.h>

#include <string>

#include "platform/windows/platform.h"
#include "program_probe.h"
#include "resources/ids.h"
#include "shell/dialogs.h"
#include "shell/entry/headless_run.h"
#include "shell/key_list.h"

namespace {

using headless_run::MenuItem;
using headless_run::Script;
using namespace shell_testing;

TEST(KeysPage, ShowsEveryKeyAndEveryMarkWithinItsScreenAndEscapeClosesIt) {
    Script script;
    headless_run::chooseMenuItem(script, MenuItem::Keys);
    check(script, [] {
        ASSERT_NE(activeDialog(), mainWindow());
        const platform::WindowHandle control = platform::findDialogControl(activeDialog(), IDC_KEYS_TEXT);
        std::u16string text(static_cast<std::size_t>(platform::getWindowTextLength(control)) + 1, u'\0');
        text.resize(static_cast<std::size_t>(
            platform::getWindowText(control, text.data(), static_cast<std::int32_t>(text.size()))));
        EXPECT_EQ(text, shell::keysPageText());
        for (const shell::KeyUse& use : shell::kKeyUses) {
            EXPECT_NE(text.find(std::u16string(use.keys) + u": " + use.action), std::u16string::npos);
        }
        for (const shell::ColorMark& mark : shell::kColorMarks) {
            EXPECT_NE(text.find(std::u16string(mark.color) + u" " + mark.mark), std::u16string::npos);
        }
        // Drawn as the static control draws it: wrapped into its client area, all of it shown.
        platform::Rect client;
        platform::getClientRect(control, &client);
        platform::Surface* surface = platform::getSurface(control);
        const std::int32_t used = platform::drawText(surface, client, text.c_str(), platform::rgb(0, 0, 0),
                                                     platform::kTextWrap | platform::kTextNoPrefix);
        platform::releaseSurface(control, surface);
        EXPECT_LE(used, client.height());
        platform::Rect page;
        platform::getWindowRect(control, &page);
        EXPECT_LE(page.bottom, platform::kScreenHeight) << "the page on the screen";
    });
    headless_run::press(script, platform::key::Escape);
    check(script, [] { EXPECT_EQ(activeDialog(), mainWindow()); });
    EXPECT_EQ(runScript(script).exitCode, 0);
}

}  // namespace
