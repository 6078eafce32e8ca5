// Every text of the program's dialogs fits its control in the built-in font.
#include <gtest/gtest.h>

#include "platform/resources.h"
#include "platform/text.h"
#include "tests/platform/graphics/pixels.h"

#if __has_include("resources/embedded.h")
#include "resources/embedded.h"
#include "resources/ids.h"

namespace platform {
namespace {

TEST(DialogTexts, FitTheirControlsAndTheDialogsFitTheScreen) {
    for (std::int32_t id : {IDD_ABOUTBOX, IDD_NEWGAME, IDD_HOWTOPLAY, IDD_GAMEOPTIONS}) {
        const auto dialog = readDialogTemplate(findResource(kelvaroResources(), ResourceType::Dialog, id));
        ASSERT_TRUE(dialog) << id;
        EXPECT_LE(dialogUnitsToPixelsX(dialog->x + dialog->width), 240) << id;
        for (const DialogControl& control : dialog->controls) {
            if (control.kind != ControlKind::Static || control.text.empty()) continue;
            const Rect box{dialogUnitsToPixelsX(control.x), dialogUnitsToPixelsY(control.y),
                           dialogUnitsToPixelsX(control.x + control.width), dialogUnitsToPixelsY(control.y + control.height)};
            EXPECT_LE(box.right, 240) << id;
            testing::Canvas canvas(240, 320);
            const std::uint32_t noPrefix = (control.style & 0x0080u) != 0 ? kTextNoPrefix : 0u;
            const std::int32_t used = drawText(canvas.surface(), box, control.text.c_str(), rgb(0, 0, 0), kTextWrap | noPrefix);
            EXPECT_LE(used, box.height()) << id << ": \"" << std::string(control.text.begin(), control.text.end())
                                          << "\" needs " << used << " of " << box.height() << " pixels";
        }
    }
}

}  // namespace
}  // namespace platform
#endif
