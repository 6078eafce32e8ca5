// Median-cut color reduction with a fixed table size and fixed places for the key color.
#include "quantize.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace images {
namespace {

struct Weighted {
    Rgb8 color;
    long count;
};

int channel(const Rgb8& c, int k) { return k == 0 ? c.r : k == 1 ? c.g : c.b; }

long distance2(const Rgb8& a, const Rgb8& b) {
    const long dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr * 3 + dg * dg * 4 + db * db * 2;
}

struct Box {
    std::vector<Weighted> members;
    double error() const {
        double n = 0, sum[3] = {0, 0, 0}, sq[3] = {0, 0, 0};
        for (const auto& m : members) {
            n += static_cast<double>(m.count);
            for (int k = 0; k < 3; ++k) {
                const double v = channel(m.color, k);
                sum[k] += v * static_cast<double>(m.count);
                sq[k] += v * v * static_cast<double>(m.count);
            }
        }
        double e = 0;
        for (int k = 0; k < 3; ++k) e += sq[k] - sum[k] * sum[k] / n;
        return e;
    }
    int widestChannel() const {
        int best = 0, bestRange = -1;
        for (int k = 0; k < 3; ++k) {
            int lo = 255, hi = 0;
            for (const auto& m : members) {
                lo = std::min(lo, channel(m.color, k));
                hi = std::max(hi, channel(m.color, k));
            }
            if (hi - lo > bestRange) {
                bestRange = hi - lo;
                best = k;
            }
        }
        return best;
    }
};

Rgb8 weightedMean(const std::vector<Weighted>& members) {
    double n = 0, r = 0, g = 0, b = 0;
    for (const auto& m : members) {
        const auto w = static_cast<double>(m.count);
        n += w;
        r += m.color.r * w;
        g += m.color.g * w;
        b += m.color.b * w;
    }
    return toRgb8({r / n, g / n, b / n});
}

int nearestOf(const std::vector<Rgb8>& table, const Rgb8& c) {
    int best = 0;
    long bestD = distance2(table[0], c);
    for (int i = 1; i < static_cast<int>(table.size()); ++i) {
        const long d = distance2(table[i], c);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

std::vector<Rgb8> medianCut(const std::vector<Weighted>& histogram, int count) {
    std::vector<Box> boxes{Box{histogram}};
    while (static_cast<int>(boxes.size()) < count) {
        int pick = -1;
        double worst = 0;
        for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
            if (boxes[i].members.size() < 2) continue;
            const double e = boxes[i].error();
            if (pick < 0 || e > worst) {
                worst = e;
                pick = i;
            }
        }
        if (pick < 0) break;
        Box& box = boxes[pick];
        const int k = box.widestChannel();
        std::stable_sort(box.members.begin(), box.members.end(), [k](const Weighted& a, const Weighted& b) {
            return channel(a.color, k) < channel(b.color, k);
        });
        long total = 0;
        for (const auto& m : box.members) total += m.count;
        long running = 0;
        std::size_t cut = 1;
        for (std::size_t i = 0; i + 1 < box.members.size(); ++i) {
            running += box.members[i].count;
            cut = i + 1;
            if (running * 2 >= total) break;
        }
        Box upper{std::vector<Weighted>(box.members.begin() + static_cast<long>(cut), box.members.end())};
        box.members.resize(cut);
        boxes.push_back(std::move(upper));
    }
    std::vector<Rgb8> centres;
    for (const auto& box : boxes) centres.push_back(weightedMean(box.members));

    // Nearest-centroid refinement; an emptied cluster keeps its centre.
    for (int round = 0; round < 8; ++round) {
        std::vector<std::vector<Weighted>> clusters(centres.size());
        for (const auto& h : histogram) clusters[nearestOf(centres, h.color)].push_back(h);
        for (std::size_t i = 0; i < centres.size(); ++i)
            if (!clusters[i].empty()) centres[i] = weightedMean(clusters[i]);
    }
    std::stable_sort(centres.begin(), centres.end(),
                     [](const Rgb8& a, const Rgb8& b) { return a.r * 3 + a.g * 6 + a.b < b.r * 3 + b.g * 6 + b.b; });
    while (static_cast<int>(centres.size()) < count) centres.push_back(centres.back());
    return centres;
}

}  // namespace

IndexedImage quantize(const PinnedPicture& source, const TableLayout& layout) {
    const Picture& pic = source.picture;
    std::map<Rgb8, long> counts;
    for (std::size_t i = 0; i < pic.rgb.size(); ++i)
        if (!pic.key[i] && source.pin[i] < 0) ++counts[toRgb8(pic.rgb[i])];
    std::vector<Weighted> histogram;
    for (const auto& [color, n] : counts) histogram.push_back({color, n});

    const int pinnedCount = static_cast<int>(layout.pinned.size());
    const int drawnCount = layout.entries - 1 - pinnedCount;
    std::vector<Rgb8> drawn = medianCut(histogram, drawnCount);
    // A drawn entry must not repeat the key or a pinned color: nudge it by one step of blue.
    for (auto& c : drawn) {
        while (c == KEY_COLOR || std::find(layout.pinned.begin(), layout.pinned.end(), c) != layout.pinned.end())
            c.b = static_cast<std::uint8_t>(c.b == 255 ? 254 : c.b + 1);
    }

    // Non-key entries in order: pinned, then drawn; the key goes in at its index.
    std::vector<Rgb8> others = layout.pinned;
    others.insert(others.end(), drawn.begin(), drawn.end());
    auto tableIndex = [&](int other) { return other < layout.keyIndex ? other : other + 1; };

    IndexedImage out;
    out.width = pic.width;
    out.height = pic.height;
    out.table = others;
    out.table.insert(out.table.begin() + layout.keyIndex, KEY_COLOR);
    out.indices.resize(pic.rgb.size());
    std::map<Rgb8, int> nearestDrawn;  // each distinct color is matched once
    for (std::size_t i = 0; i < pic.rgb.size(); ++i) {
        int index;
        if (pic.key[i]) {
            index = layout.keyIndex;
        } else if (source.pin[i] >= 0) {
            index = tableIndex(source.pin[i]);
        } else {
            const Rgb8 color = toRgb8(pic.rgb[i]);
            auto found = nearestDrawn.find(color);
            if (found == nearestDrawn.end()) found = nearestDrawn.emplace(color, nearestOf(drawn, color)).first;
            index = tableIndex(pinnedCount + found->second);
        }
        out.indices[i] = static_cast<std::uint8_t>(index);
    }
    return out;
}

}  // namespace images
