// The dialog procedures: the information dialogs closed by Done (the Keys page among them), and New Game.
#include "shell/dialogs.h"

#include <string>

#include "core/board.h"
#include "core/decimal_entry.h"
#include "core/generator.h"
#include "platform/windows/platform.h"
#include "render/renderer.h"
#include "resources/ids.h"
#include "shell/app.h"
#include "shell/keeping.h"
#include "shell/key_list.h"
#include "shell/number_text.h"
#include "shell/moves.h"

namespace shell {

// Every game the dialog accepts can be built and drawn.
static_assert(kMaxGridSide <= render::kLargestDrawnSide);
static_assert(kMaxColors <= core::kEdgeColors);

namespace {

constexpr std::uint32_t kInformationFlags =
    platform::kPrepareDoneButton | platform::kPrepareFullScreen | platform::kPrepareInputPanelDown;
constexpr std::uint32_t kNewGameFlags = platform::kPrepareFullScreen | platform::kPrepareInputPanelDown;

constexpr char16_t kDefaultBoxes[] = u"2";
constexpr char16_t kDefaultColors[] = u"3";
constexpr std::int32_t kBoxesCapacity = 5;   // at most the first 4 characters
constexpr std::int32_t kColorsCapacity = 3;  // at most the first 2 characters

constexpr char16_t kRangeMessage[] = u"Please choose from 2 to 14 boxes and from 2 to 8 colors.";

constexpr std::int32_t kResultStart = 1;
constexpr std::int32_t kResultCancel = 2;

// The information dialogs behave alike: prepared with Done, closed only by command 1.
std::int32_t informationDialogProc(platform::WindowHandle dialog, std::uint32_t event, std::uint32_t first) {
    if (event == platform::event::DialogStart) {
        platform::prepareDialog(dialog, kInformationFlags);
        return 1;
    }
    if (event == platform::event::Command && platform::lowWord(first) == IDOK) {
        platform::endDialog(dialog, 1);
        return 1;
    }
    return 0;
}

std::int32_t readEntry(platform::WindowHandle dialog, std::int32_t id, std::int32_t capacity) {
    char16_t text[kBoxesCapacity] = {};
    platform::readControlText(dialog, id, text, capacity);
    return core::parseDecimalEntry(text);
}

// Entries outside the range would build a game that cannot be drawn or is already won: say
// so, keep the entries, and put the focus on the first offending field.
bool acceptEntries(platform::WindowHandle dialog, std::int32_t gridSide, std::int32_t colors) {
    const bool sideOk = gridSide >= kMinGridSide && gridSide <= kMaxGridSide;
    const bool colorsOk = colors >= kMinColors && colors <= kMaxColors;
    if (sideOk && colorsOk) return true;
    platform::showMessageBox(dialog, kRangeMessage, u"New Game");
    platform::setFocus(platform::findDialogControl(dialog, sideOk ? IDC_COLORS : IDC_BOXES));
    return false;
}

void startGame(platform::WindowHandle dialog) {
    platform::showInputPanel(platform::kInputPanelHide);
    const std::int32_t gridSide = readEntry(dialog, IDC_BOXES, kBoxesCapacity);
    const std::int32_t colors = readEntry(dialog, IDC_COLORS, kColorsCapacity);
    if (!acceptEntries(dialog, gridSide, colors)) return;
    gameReplacing();
    if (!core::newGame(gridSide, colors)) return;
    core::theGame().state = core::GameState::Playing;
    forgetMoves();
    gameDealt();
    platform::endDialog(dialog, kResultStart);
}

// The entries New Game opens with: the sizes of the last game started, in this run or one
// before; "2" and "3" until there is one.
void fillEntries(platform::WindowHandle dialog) {
    const Preferences& kept = preferences();
    if (kept.lastSide && kept.lastColors) {
        platform::setControlText(dialog, IDC_BOXES, decimalText(*kept.lastSide).c_str());
        platform::setControlText(dialog, IDC_COLORS, decimalText(*kept.lastColors).c_str());
        return;
    }
    platform::setControlText(dialog, IDC_BOXES, kDefaultBoxes);
    platform::setControlText(dialog, IDC_COLORS, kDefaultColors);
}

}  // namespace

void runDialog(platform::WindowHandle window, std::int32_t templateId, platform::DialogProc procedure,
               std::uint32_t parameter) {
    const auto bytes = platform::findResource(instanceHandle(), platform::ResourceType::Dialog, templateId);
    platform::runModalDialog(instanceHandle(), bytes, window, procedure, parameter);
}

std::int32_t aboutDialogProc(platform::WindowHandle dialog, std::uint32_t event, std::uint32_t first, std::uint32_t) {
    return informationDialogProc(dialog, event, first);
}

std::int32_t howToPlayDialogProc(platform::WindowHandle dialog, std::uint32_t event, std::uint32_t first,
                                 std::uint32_t) {
    return informationDialogProc(dialog, event, first);
}

std::int32_t gameOptionsDialogProc(platform::WindowHandle dialog, std::uint32_t event, std::uint32_t first,
                                   std::uint32_t) {
    return informationDialogProc(dialog, event, first);
}

std::u16string keysPageText() {
    std::u16string text;
    for (const KeyUse& use : kKeyUses) text += std::u16string(use.keys) + u": " + use.action + u"\n";
    text += u"\nMarks (with M, or from five colors on):";
    for (std::size_t i = 0; i < kColorMarks.size(); ++i) {
        text += std::u16string(i == 0 ? u" " : u", ") + kColorMarks[i].color + u" " + kColorMarks[i].mark;
    }
    return text + u".";
}

std::int32_t keysDialogProc(platform::WindowHandle dialog, std::uint32_t event, std::uint32_t first, std::uint32_t) {
    if (event == platform::event::DialogStart) platform::setControlText(dialog, IDC_KEYS_TEXT, keysPageText().c_str());
    return informationDialogProc(dialog, event, first);
}

std::int32_t newGameDialogProc(platform::WindowHandle dialog, std::uint32_t event, std::uint32_t first, std::uint32_t) {
    if (event == platform::event::DialogStart) {
        platform::prepareDialog(dialog, kNewGameFlags);
        fillEntries(dialog);
        return 1;
    }
    if (event != platform::event::Command) return 0;

    const std::uint16_t id = platform::lowWord(first);
    const std::uint16_t code = platform::highWord(first);
    switch (id) {
        case IDOK: startGame(dialog); return 1;
        case IDCANCEL:
            platform::showInputPanel(platform::kInputPanelHide);
            platform::endDialog(dialog, kResultCancel);
            return 1;
        case IDC_BOXES:
        case IDC_COLORS:
            if (code == platform::notify::FocusGained) platform::showInputPanel(platform::kInputPanelShow);
            if (code == platform::notify::FocusLost) platform::showInputPanel(platform::kInputPanelHide);
            return 0;
        default: return 0;
    }
}

}  // namespace shell
