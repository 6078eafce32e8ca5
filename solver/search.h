// Constraint propagation on the tiles' option sets, and the search for a perfect arrangement.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "solver/model.h"

namespace solver::detail {

// All tiles' option sets, every option at first.
std::vector<std::uint8_t> fullDomains(const Model& model);

// Arc consistency: keeps only options whose edges can meet some remaining option of every
// neighbour. Every perfect arrangement keeps to what is left. False when some tile is left
// without options, which proves there is no perfect arrangement.
bool propagateAll(const Model& model, std::vector<std::uint8_t>& domains);

enum class PerfectStatus { Found, NoneExists, GaveUp };

// Depth-first search, propagating after every decision, for a perfect arrangement of `cells`,
// a group of touching undecided tiles whose other neighbours are decided. With Found, the
// group's option sets are left holding one option each.
PerfectStatus searchGroup(const Model& model, std::vector<std::uint8_t>& domains,
                          const std::vector<std::int32_t>& cells, std::int64_t maxNodes,
                          std::chrono::steady_clock::time_point deadline);

}  // namespace solver::detail
