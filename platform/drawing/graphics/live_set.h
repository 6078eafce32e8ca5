// The sets of drawing objects that are alive, which every drawing call asks before it reads
// through a handle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// The objects of one kind that are alive. Only pointers are compared, so a deleted handle is
// never read through. Every drawing call asks it once or more, so it is an open-addressed
// table of pointers: one multiplication and, mostly, one slot looked at. Used from one
// thread, as the drawing layer is.
class LiveSet {
public:
    void insert(const void* object) {
        if (object == nullptr || contains(object)) return;
        if (2 * (count_ + 1) > slots_.size()) grow();
        std::size_t at = slotOf(object);
        while (slots_[at] != nullptr) at = (at + 1) & mask();
        slots_[at] = object;
        ++count_;
    }

    void erase(const void* object) {
        if (object == nullptr || slots_.empty()) return;
        std::size_t hole = slotOf(object);
        while (slots_[hole] != object) {
            if (slots_[hole] == nullptr) return;
            hole = (hole + 1) & mask();
        }
        // Moves back each later member of the run whose home slot does not lie after the hole
        // (cyclically), so that every member stays reachable from its home slot.
        for (std::size_t next = (hole + 1) & mask(); slots_[next] != nullptr; next = (next + 1) & mask()) {
            const std::size_t home = slotOf(slots_[next]);
            const bool homeAfterHole = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
            if (homeAfterHole) continue;
            slots_[hole] = slots_[next];
            hole = next;
        }
        slots_[hole] = nullptr;
        --count_;
    }

    bool contains(const void* object) const {
        if (object == nullptr || slots_.empty()) return false;
        for (std::size_t at = slotOf(object);; at = (at + 1) & mask()) {
            if (slots_[at] == object) return true;
            if (slots_[at] == nullptr) return false;
        }
    }

    std::size_t size() const { return count_; }

private:
    std::size_t mask() const { return slots_.size() - 1; }
    // The high bits of the address times 2^64 / phi: addresses a few bytes apart spread out.
    std::size_t slotOf(const void* object) const {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(object) * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    void grow() {
        const std::vector<const void*> old = std::move(slots_);
        slots_.assign(old.empty() ? 16 : 2 * old.size(), nullptr);
        shift_ = 64;
        for (std::size_t n = slots_.size(); n > 1; n >>= 1) --shift_;
        count_ = 0;
        for (const void* object : old)
            if (object != nullptr) insert(object);
    }

    std::vector<const void*> slots_;  // null: empty; a power of two long, at most half full
    std::size_t count_ = 0;
    unsigned shift_ = 64;
};

struct Registry {
    LiveSet surfaces;
    LiveSet bitmaps;
    LiveSet pens;
    LiveSet brushes;
};

// The run's registry is in drawing's context (platform/drawing/drawing_context.h).

}  // namespace platform
