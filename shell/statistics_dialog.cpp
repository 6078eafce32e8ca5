// The Statistics dialog's texts and buttons.
#include "shell/statistics_dialog.h"

#include <algorithm>

#include "core/board.h"
#include "platform/windows/platform.h"
#include "resources/ids.h"
#include "shell/dialogs.h"
#include "shell/keeping.h"
#include "shell/number_text.h"

namespace shell {
namespace {

constexpr std::uint32_t kFlags =
    platform::kPrepareDoneButton | platform::kPrepareFullScreen | platform::kPrepareInputPanelDown;

constexpr char16_t kClearQuestion[] = u"Forget the statistics of every size? This cannot be undone.";

// The size shown, as a place in the statistics' list of sizes; kept while the dialog is open.
std::size_t& shownSize() {
    static std::size_t shown = 0;
    return shown;
}

std::u16string bestText(const std::optional<std::int64_t>& best, std::u16string (*text)(std::int64_t)) {
    return best ? text(*best) : u"-";
}

// Appended line by line rather than prefixed: GCC 12 warns falsely of overlapping copies on a
// literal added in front of a string.
std::u16string recordText(const SizeRecord& r) {
    std::u16string text = u"Games started: ";
    text += decimalText(r.started);
    text += u"\nWon without help: " + decimalText(r.wins);
    text += u"\nBest time: ";
    text += bestText(r.bestTimeMs, [](std::int64_t ms) { return clockText(static_cast<std::uint64_t>(ms)); });
    text += u"\nFewest moves: " + bestText(r.fewestMoves, decimalText);
    text += u"\nBest over par: ";
    text += bestText(r.bestOverPar, [](std::int64_t over) { return std::u16string(u"+").append(decimalText(over)); });
    text += u"\nCurrent run: " + decimalText(r.currentRun);
    text += u"\nLongest run: " + decimalText(r.longestRun);
    return text;
}

void show(platform::WindowHandle dialog) {
    const auto& sizes = statistics().sizes;
    if (sizes.empty()) {
        platform::setControlText(dialog, IDC_STATS_SIZE, u"No games yet.");
        platform::setControlText(dialog, IDC_STATS_TEXT, u"");
        return;
    }
    shownSize() = std::min(shownSize(), sizes.size() - 1);
    const SizeRecord& r = sizes[shownSize()];
    const std::u16string size = decimalText(r.side) + u" \u00D7 " + decimalText(r.side) + u", " +
                                decimalText(r.colors) + u" colors (" +
                                decimalText(static_cast<std::int64_t>(shownSize() + 1)) + u" of " +
                                decimalText(static_cast<std::int64_t>(sizes.size())) + u")";
    platform::setControlText(dialog, IDC_STATS_SIZE, size.c_str());
    platform::setControlText(dialog, IDC_STATS_TEXT, recordText(r).c_str());
}

// The size of the game on the board, else of the last game started: where the dialog opens.
std::size_t sizeToOpenAt() {
    const core::Board& board = core::theGame().board;
    const Preferences& kept = preferences();
    const std::int32_t side =
        core::theGame().state != core::GameState::Idle ? board.gridSide : kept.lastSide.value_or(0);
    const std::int32_t colors = core::theGame().state != core::GameState::Idle
                                    ? static_cast<std::int32_t>(board.palette.size())
                                    : kept.lastColors.value_or(0);
    const auto& sizes = statistics().sizes;
    const auto at = std::find_if(sizes.begin(), sizes.end(),
                                 [&](const SizeRecord& r) { return r.side == side && r.colors == colors; });
    return at == sizes.end() ? 0 : static_cast<std::size_t>(at - sizes.begin());
}

}  // namespace

void showStatistics(platform::WindowHandle window) {
    shownSize() = sizeToOpenAt();
    runDialog(window, IDD_STATISTICS, statisticsDialogProc);
}

std::int32_t statisticsDialogProc(platform::WindowHandle dialog, std::uint32_t event, std::uint32_t first,
                                  std::uint32_t) {
    if (event == platform::event::DialogStart) {
        platform::prepareDialog(dialog, kFlags);
        show(dialog);
        return 1;
    }
    if (event != platform::event::Command) return 0;
    switch (platform::lowWord(first)) {
        case IDOK: platform::endDialog(dialog, 1); return 1;
        case IDC_STATS_PREVIOUS:
            if (shownSize() > 0) --shownSize();
            show(dialog);
            return 1;
        case IDC_STATS_NEXT:
            ++shownSize();
            show(dialog);
            return 1;
        case IDC_STATS_CLEAR:
            if (!statistics().sizes.empty() && platform::askYesOrNo(dialog, kClearQuestion, u"Statistics")) {
                clearStatistics();
                show(dialog);
            }
            return 1;
        default: return 0;
    }
}

}  // namespace shell
