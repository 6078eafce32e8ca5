// Constraint propagation on the tiles' option sets, and the search for a perfect arrangement.
#pragma once

#include <cstdint>
#include <vector>

#include "core/solver_model.h"

namespace core::solver_detail {

enum class PerfectStatus { Found, NoneExists, GaveUp };

struct PerfectOutcome {
    PerfectStatus status = PerfectStatus::GaveUp;
    // Options still possible after propagation alone, before any decision: every perfect
    // arrangement keeps to them. Empty when propagation alone proves there is none.
    std::vector<std::uint8_t> rootDomains;
    std::vector<std::uint8_t> choice;  // option index per tile, when Found
};

// Looks for an arrangement without mismatches, with at most maxNodes branching decisions.
PerfectOutcome searchPerfect(const Model& model, std::int64_t maxNodes);

}  // namespace core::solver_detail
