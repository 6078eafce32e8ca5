// Options a tile never needs: another of its options does at least as well whatever its
// neighbours show, so some best arrangement does without them.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "solver/model.h"

namespace solver::detail {

// Drops from allowed[t] (a bit set of tile t's options, for every tile) each option that another
// option still allowed beats or equals against every option its neighbours still allow: at most
// as many mismatches on the four sides together in the worst case for it, with no dearer turns
// when that is a tie. Swapping the one for the other in any arrangement loses nothing, so an
// arrangement ranked best among those within the sets (also among those within a limit on the
// mismatches) keeps to what is left. Drops repeat until none is left to drop, as narrower
// neighbours let more options go; past the deadline it stops with the drops made so far.
// Returns how many options it dropped.
std::int64_t dropDominated(
    const Model& model, std::vector<std::uint8_t>& allowed,
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max());

}  // namespace solver::detail
