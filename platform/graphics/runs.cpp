// Finding the runs of a row's pixels that are not the key.
#include "platform/graphics/runs.h"

namespace platform {

void appendRuns(std::vector<Run>& runs, const Color* row, std::int32_t width, Color key) {
    std::int32_t x = 0;
    while (x < width) {
        while (x < width && (row[x] & kRgbMask) == key) ++x;
        const std::int32_t start = x;
        while (x < width && (row[x] & kRgbMask) != key) ++x;
        if (x > start) runs.push_back({start, x});
    }
}

}  // namespace platform
