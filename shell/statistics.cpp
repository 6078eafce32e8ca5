// Counting games, and the statistics' text: one "size SIDE COLORS" line per size with its
// counts as key=value words; a word without a value ("best-time-ms=") is a best not yet set.
#include "shell/statistics.h"

#include <algorithm>

#include "shell/dialogs.h"
#include "shell/kept_text.h"

namespace shell {
namespace {

constexpr std::string_view kKind = "statistics";
constexpr std::int32_t kVersion = 1;
constexpr std::int64_t kLargestCount = 1'000'000'000'000'000;

void keepLeast(std::optional<std::int64_t>& best, std::int64_t value) {
    if (!best || value < *best) best = value;
}

struct CountField {
    const char* key;
    std::int64_t SizeRecord::*count;
};
constexpr CountField kCounts[] = {{"started", &SizeRecord::started},
                                  {"wins", &SizeRecord::wins},
                                  {"current-run", &SizeRecord::currentRun},
                                  {"longest-run", &SizeRecord::longestRun}};

struct BestField {
    const char* key;
    std::optional<std::int64_t> SizeRecord::*best;
};
constexpr BestField kBests[] = {{"best-time-ms", &SizeRecord::bestTimeMs},
                                {"fewest-moves", &SizeRecord::fewestMoves},
                                {"best-over-par", &SizeRecord::bestOverPar}};

}  // namespace

SizeRecord& recordFor(Statistics& statistics, std::int32_t side, std::int32_t colors) {
    auto& sizes = statistics.sizes;
    auto at =
        std::lower_bound(sizes.begin(), sizes.end(), std::pair{side, colors}, [](const SizeRecord& r, const auto& key) {
            return std::pair{r.side, r.colors} < key;
        });
    if (at == sizes.end() || at->side != side || at->colors != colors) {
        SizeRecord fresh;
        fresh.side = side;
        fresh.colors = colors;
        at = sizes.insert(at, fresh);
    }
    return *at;
}

void countStarted(Statistics& statistics, std::int32_t side, std::int32_t colors) {
    ++recordFor(statistics, side, colors).started;
}

void countWon(Statistics& statistics, std::int32_t side, std::int32_t colors, bool helped, std::int64_t timeMs,
              std::int64_t moves, std::optional<std::int32_t> par) {
    SizeRecord& r = recordFor(statistics, side, colors);
    if (helped) {
        r.currentRun = 0;
        return;
    }
    ++r.wins;
    keepLeast(r.bestTimeMs, timeMs);
    keepLeast(r.fewestMoves, moves);
    if (par) keepLeast(r.bestOverPar, std::max<std::int64_t>(0, moves - *par));
    r.longestRun = std::max(r.longestRun, ++r.currentRun);
}

void countAbandoned(Statistics& statistics, std::int32_t side, std::int32_t colors) {
    recordFor(statistics, side, colors).currentRun = 0;
}

std::string formatStatistics(const Statistics& statistics) {
    KeptTextWriter out(kKind, kVersion);
    for (const SizeRecord& r : statistics.sizes) {
        std::vector<std::string> words{std::to_string(r.side), std::to_string(r.colors)};
        for (const CountField& f : kCounts) words.push_back(std::string(f.key) + "=" + std::to_string(r.*f.count));
        for (const BestField& f : kBests)
            words.push_back(std::string(f.key) + "=" + ((r.*f.best) ? std::to_string(*(r.*f.best)) : std::string()));
        out.field("size", words);
    }
    return out.finish();
}

std::optional<Statistics> readStatistics(std::string_view text, std::string* why) {
    const auto lines = readKeptText(text, kKind, kVersion, why);
    if (!lines) return std::nullopt;
    Statistics statistics;
    for (const KeptLine& line : *lines) {
        if (line.key != "size") continue;
        const auto side = line.words.size() >= 2 ? keptNumber(line.words[0], kMinGridSide, kMaxGridSide) : std::nullopt;
        const auto colors = line.words.size() >= 2 ? keptNumber(line.words[1], kMinColors, kMaxColors) : std::nullopt;
        if (!side || !colors) {
            *why = "a size unreadable";
            return std::nullopt;
        }
        SizeRecord r;
        r.side = static_cast<std::int32_t>(*side);
        r.colors = static_cast<std::int32_t>(*colors);
        for (std::size_t i = 2; i < line.words.size(); ++i) {
            const std::string& word = line.words[i];
            const std::size_t equals = word.find('=');
            if (equals == std::string::npos) continue;
            const std::string_view key = std::string_view(word).substr(0, equals);
            const std::string_view value = std::string_view(word).substr(equals + 1);
            const auto number = keptNumber(value, 0, kLargestCount);
            for (const CountField& f : kCounts)
                if (key == f.key && number) r.*f.count = *number;
            for (const BestField& f : kBests)
                if (key == f.key && number) r.*f.best = *number;
        }
        if (r.wins > r.started || r.currentRun > r.longestRun || r.longestRun > r.wins) {
            *why = "counts that disagree";
            return std::nullopt;
        }
        const SizeRecord before = recordFor(statistics, r.side, r.colors);
        if (before.started != 0 || before.wins != 0) {
            *why = "a size given twice";
            return std::nullopt;
        }
        recordFor(statistics, r.side, r.colors) = r;
    }
    return statistics;
}

}  // namespace shell
