// Every text of the program's dialogs fits its control in the built-in font.
#include <gtest/gtest.h>

#include "platform/drawing/resources.h"
#include "platform/drawing/text.h"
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
            // The control's own rectangle as the dialog lays it out: its position and its size
            // each converted from dialog units, which is not the same as converting its far edge.
            const std::int32_t left = dialogUnitsToPixelsX(control.x), top = dialogUnitsToPixelsY(control.y);
            const Rect box{left, top, left + dialogUnitsToPixelsX(control.width),
                           top + dialogUnitsToPixelsY(control.height)};
            EXPECT_LE(box.right, 240) << id << " control " << control.id;
            if (control.kind != ControlKind::Static || control.text.empty()) continue;
            // Drawn as the static control draws its text: wrapped, left-aligned, into its client area.
            testing::Canvas canvas(240, 320);
            const std::uint32_t noPrefix = (control.style & 0x0080u) != 0 ? kTextNoPrefix : 0u;
            const std::int32_t used =
                drawText(canvas.surface(), box, control.text.c_str(), rgb(0, 0, 0), kTextLeft | kTextWrap | noPrefix);
            EXPECT_LE(used, box.height()) << id << ": \"" << std::string(control.text.begin(), control.text.end())
                                          << "\" needs " << used << " of " << box.height() << " pixels";
        }
    }
}

}  // namespace
}  // namespace platform
#endif
