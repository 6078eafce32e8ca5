// Arc consistency on option sets with an undo trail, and a depth-first search that decides one
// tile at a time and propagates after every decision.
#include "core/solver_search.h"

#include <bit>

namespace core::solver_detail {

namespace {

class Propagator {
public:
    explicit Propagator(const Model& model)
        : domain(model.tiles.size()), model_(model), queued_(model.tiles.size(), 0) {
        for (std::size_t t = 0; t < domain.size(); ++t) domain[t] = allOptions(model.tiles[t]);
    }

    bool propagateAll() {
        for (std::size_t t = 0; t < domain.size(); ++t) enqueue(static_cast<std::int32_t>(t));
        return run();
    }

    // Narrows tile t to the options in `options` (a subset of its domain) and propagates.
    bool restrict(std::int32_t t, std::uint8_t options) {
        set(t, options);
        return run();
    }

    std::size_t mark() const { return trail_.size(); }
    void undo(std::size_t mark) {
        while (trail_.size() > mark) {
            domain[trail_.back().tile] = trail_.back().domain;
            trail_.pop_back();
        }
    }

    std::vector<std::uint8_t> domain;

private:
    struct Saved {
        std::int32_t tile;
        std::uint8_t domain;
    };

    void enqueue(std::int32_t t) {
        if (queued_[t]) return;
        queued_[t] = 1;
        queue_.push_back(t);
    }

    void set(std::int32_t t, std::uint8_t d) {
        trail_.push_back({t, domain[t]});
        domain[t] = d;
        enqueue(t);
    }

    // Keeps the options of y whose edge on side s can meet some option of its neighbour x.
    bool revise(std::int32_t y, Side s, std::int32_t x) {
        const std::uint8_t colours = coloursOn(model_.tiles[x], domain[x], opposite(s));
        const auto narrowed = static_cast<std::uint8_t>(domain[y] & optionsShowing(model_.tiles[y], s, colours));
        if (narrowed == domain[y]) return true;
        if (narrowed == 0) return false;
        set(y, narrowed);
        return true;
    }

    bool run() {
        bool ok = true;
        for (std::size_t head = 0; head < queue_.size(); ++head) {
            const std::int32_t x = queue_[head];
            queued_[x] = 0;
            for (std::uint8_t s = 0; ok && s < 4; ++s) {
                const std::int32_t y = model_.neighbour(x, static_cast<Side>(s));
                if (y >= 0) ok = revise(y, opposite(static_cast<Side>(s)), x);
            }
            if (!ok) {
                for (std::size_t rest = head + 1; rest < queue_.size(); ++rest) queued_[queue_[rest]] = 0;
                break;
            }
        }
        queue_.clear();
        return ok;
    }

    const Model& model_;
    std::vector<std::uint8_t> queued_;
    std::vector<std::int32_t> queue_;
    std::vector<Saved> trail_;
};

}  // namespace

PerfectOutcome searchPerfect(const Model& model, std::int64_t maxNodes) {
    PerfectOutcome out;
    Propagator p(model);
    if (!p.propagateAll()) {
        out.status = PerfectStatus::NoneExists;
        return out;
    }
    out.rootDomains = p.domain;

    struct Frame {
        std::int32_t tile;
        std::uint8_t untried;
        std::size_t mark;
    };
    std::vector<Frame> stack;
    const auto tiles = static_cast<std::int32_t>(p.domain.size());
    std::int32_t scan = 0;
    std::int64_t nodes = 0;
    while (true) {
        while (scan < tiles && std::popcount(p.domain[scan]) == 1) ++scan;
        if (scan == tiles) break;
        stack.push_back({scan, p.domain[scan], p.mark()});
        bool placed = false;
        while (!stack.empty() && !placed) {
            Frame& f = stack.back();
            p.undo(f.mark);
            if (f.untried == 0) {
                stack.pop_back();
                continue;
            }
            const auto option = static_cast<std::uint8_t>(f.untried & -f.untried);
            f.untried = static_cast<std::uint8_t>(f.untried ^ option);
            if (++nodes > maxNodes) return out;
            placed = p.restrict(f.tile, option);
            scan = f.tile;
        }
        if (!placed) {
            out.status = PerfectStatus::NoneExists;
            return out;
        }
    }
    out.status = PerfectStatus::Found;
    out.choice.resize(p.domain.size());
    for (std::size_t t = 0; t < p.domain.size(); ++t)
        out.choice[t] = static_cast<std::uint8_t>(std::countr_zero(p.domain[t]));
    return out;
}

}  // namespace core::solver_detail
