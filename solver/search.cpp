// Arc consistency on option sets with an undo trail, and a depth-first search that decides one
// tile at a time and propagates after every decision.
#include "solver/search.h"

#include <bit>
#include <array>

namespace solver::detail {

namespace {

// Narrows option sets in the caller's vector until neighbours agree. Each narrowed tile enters a
// queue, and run() takes tiles off it and revises their neighbours, which may queue more. While
// recording is on, set() first saves the old option set on a trail, so a caller can take a mark,
// restrict a tile, and undo back to that mark whether or not the propagation succeeded.
class Propagator {
public:
    Propagator(const Model& model, std::vector<std::uint8_t>& domains)
        : domain(domains), model_(model), queued_(model.tiles.size(), 0) {}

    // Propagation from every tile at once; nothing is recorded, as it is never undone.
    bool propagateAll() {
        for (std::size_t t = 0; t < domain.size(); ++t) enqueue(static_cast<std::int32_t>(t));
        recording_ = false;
        const bool ok = run();
        recording_ = true;
        return ok;
    }

    // Narrows tile t to the options in `options` (a subset of its domain) and propagates.
    bool restrict(std::int32_t t, std::uint8_t options) {
        set(t, options);
        // On false the sets narrowed so far stay narrowed; the caller has to undo to an earlier
        // mark.
        return run();
    }

    std::size_t mark() const { return trail_.size(); }
    void undo(std::size_t mark) {
        // Newest first, so a tile saved several times since the mark ends with its oldest set.
        while (trail_.size() > mark) {
            domain[trail_.back().tile] = trail_.back().domain;
            trail_.pop_back();
        }
    }

    std::vector<std::uint8_t>& domain;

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
        if (recording_) trail_.push_back({t, domain[t]});
        domain[t] = d;
        enqueue(t);
    }

    // Keeps the options of y whose edge on side s can meet some option of its neighbour x.
    bool revise(std::int32_t y, Side s, std::int32_t x) {
        const std::uint8_t colors = colorsOn(model_.tiles[x], domain[x], opposite(s));
        const auto narrowed = static_cast<std::uint8_t>(domain[y] & optionsShowing(model_.tiles[y], s, colors));
        if (narrowed == domain[y]) return true;
        // The contradiction is reported without storing the empty set, so y keeps its last
        // non-empty one.
        if (narrowed == 0) return false;
        set(y, narrowed);
        return true;
    }

    bool run() {
        bool ok = true;
        // By index, because revise() can append to the queue during the loop.
        for (std::size_t head = 0; head < queue_.size(); ++head) {
            const std::int32_t x = queue_[head];
            // Cleared before the neighbours are revised, so x can be queued again if its set
            // shrinks later.
            queued_[x] = 0;
            for (std::uint8_t s = 0; ok && s < 4; ++s) {
                const std::int32_t y = model_.neighbour(x, static_cast<Side>(s));
                if (y >= 0) ok = revise(y, opposite(static_cast<Side>(s)), x);
            }
            if (!ok) {
                // Tiles left in the queue must lose their marks, or enqueue() would skip them in
                // every later run.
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
    bool recording_ = true;
};

}  // namespace

std::vector<std::uint8_t> fullDomains(const Model& model) {
    std::vector<std::uint8_t> domains(model.tiles.size());
    for (std::size_t t = 0; t < domains.size(); ++t) domains[t] = allOptions(model.tiles[t]);
    return domains;
}

bool propagateAll(const Model& model, std::vector<std::uint8_t>& domains) {
    return Propagator(model, domains).propagateAll();
}

PerfectStatus searchGroup(const Model& model, std::vector<std::uint8_t>& domains,
                          const std::vector<std::int32_t>& cells, std::int64_t maxNodes,
                          std::chrono::steady_clock::time_point deadline) {
    Propagator p(model, domains);
    struct Frame {
        // Index into `cells`, not a tile number.
        std::size_t cell;
        std::uint8_t untried;
        std::size_t mark;
    };
    std::vector<Frame> stack;
    std::size_t scan = 0;
    std::int64_t nodes = 0;
    while (true) {
        while (scan < cells.size() && !undecided(domains[cells[scan]])) ++scan;
        if (scan == cells.size()) return PerfectStatus::Found;
        stack.push_back({scan, domains[cells[scan]], p.mark()});
        bool placed = false;
        while (!stack.empty() && !placed) {
            Frame& f = stack.back();
            // Takes back the option tried before in this frame with all it propagated; on a new
            // frame there is nothing to undo.
            p.undo(f.mark);
            if (f.untried == 0) {
                stack.pop_back();
                continue;
            }
            if (++nodes > maxNodes || (nodes % 1024 == 0 && std::chrono::steady_clock::now() > deadline)) {
                // The oldest mark precedes every decision, so giving up leaves the sets as they
                // were passed in.
                p.undo(stack.front().mark);
                return PerfectStatus::GaveUp;
            }
            // Lowest set bit: untried 0b0110 gives 0b0010 and leaves 0b0100.
            const auto option = static_cast<std::uint8_t>(f.untried & -f.untried);  // cheapest first
            f.untried = static_cast<std::uint8_t>(f.untried ^ option);
            placed = p.restrict(cells[f.cell], option);
            // Cells before this one were decided when the frame was pushed and still are; later
            // ones may have been reopened by the undo, so the scan resumes here.
            scan = f.cell;
        }
        // The stack ran empty: every option of the first undecided cell failed, and its sets are
        // restored.
        if (!placed) return PerfectStatus::NoneExists;
    }
}

}  // namespace solver::detail
