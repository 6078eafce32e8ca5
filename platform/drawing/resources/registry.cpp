// The table of registered resource modules, lookup by type and number, and string loading.
#include <vector>

#include "platform/drawing/resources.h"

namespace platform {
namespace {
// Keeps a list of registered resource tables and finds entries in it by instance, type and number.
// The list is created on first use, so modules can register while other static objects are still
// being set up. Tables are viewed, not copied, so they must outlive every lookup.
std::vector<std::span<const ResourceEntry>>& modules() {
    static std::vector<std::span<const ResourceEntry>> all;
    return all;
}
}  // namespace

Instance registerModule(std::span<const ResourceEntry> entries) {
    modules().push_back(entries);
    // Instances count from 1, leaving 0 for none; nothing is removed, so a number keeps its
    // meaning.
    return static_cast<Instance>(modules().size());
}

std::span<const std::uint8_t> findResource(Instance instance, ResourceType type, std::int32_t id) {
    if (instance == 0 || instance > modules().size()) return {};
    for (const ResourceEntry& entry : modules()[instance - 1]) {
        // With duplicates, the first entry wins.
        if (entry.type == type && entry.id == id) return {entry.data, entry.size};
    }
    return {};
}

std::int32_t loadString(Instance instance, std::int32_t id, char16_t* buffer, std::int32_t capacity) {
    if (buffer == nullptr || capacity <= 0) return 0;
    const std::span<const std::uint8_t> bytes = findResource(instance, ResourceType::String, id);
    const auto units = static_cast<std::int32_t>(bytes.size() / 2);
    // One unit is kept for the terminator: a capacity of 4 takes at most 3 units. A string that is
    // not found has no bytes and gives an empty one.
    const std::int32_t count = units < capacity - 1 ? units : capacity - 1;
    for (std::int32_t i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i) * 2;
        buffer[i] = static_cast<char16_t>(bytes[at] | (bytes[at + 1] << 8));
    }
    buffer[count] = u'\0';
    return count;
}

}  // namespace platform
