// The least cost of a board's arrangements that keep every tile within a set of its options,
// found by trying them all: for the tests of the solver's reductions on small boards.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "solver/greedy.h"
#include "solver/model.h"

// allowed[t]: a bit set of tile t's options, none empty. 4^9 arrangements at most are tried.
inline solver::detail::Cost bestWithin(const solver::detail::Model& model, const std::vector<std::uint8_t>& allowed) {
    std::vector<std::uint8_t> choice(allowed.size());
    for (std::size_t t = 0; t < choice.size(); ++t) choice[t] = static_cast<std::uint8_t>(std::countr_zero(allowed[t]));
    const auto next = [&] {  // the next arrangement within the sets, false after the last
        for (std::size_t t = 0; t < choice.size(); ++t) {
            do ++choice[t];
            while (choice[t] < 4 && !((allowed[t] >> choice[t]) & 1u));
            if (choice[t] < 4) return true;
            choice[t] = static_cast<std::uint8_t>(std::countr_zero(allowed[t]));
        }
        return false;
    };
    solver::detail::Cost best = std::numeric_limits<solver::detail::Cost>::max();
    do best = std::min(best, solver::detail::costOf(model, choice));
    while (next());
    return best;
}
