// The sets of drawing objects that are alive, which every drawing call asks before it reads
// through a handle.
#pragma once

#include <cstddef>
#include <unordered_set>

namespace platform {

// The objects of one kind that are alive. Only pointers are compared, so a deleted handle is
// never read through. The drawing layer is used from one thread, as the sets require.
class LiveSet {
public:
    void insert(const void* object) { members_.insert(object); }
    void erase(const void* object) { members_.erase(object); }
    bool contains(const void* object) const { return object != nullptr && members_.contains(object); }
    std::size_t size() const { return members_.size(); }

private:
    std::unordered_set<const void*> members_;
};

struct Registry {
    LiveSet surfaces;
    LiveSet bitmaps;
    LiveSet pens;
    LiveSet brushes;
};

// The run's registry is in drawing's context (platform/drawing/drawing_context.h).

}  // namespace platform
