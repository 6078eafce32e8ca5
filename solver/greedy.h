// Quick arrangements without proof, for when the exact program cannot run to its end.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "solver/model.h"

namespace solver::detail {

// Each tile in row order takes the option that best meets the tiles above and to its left; past
// the deadline the tiles left stand as they are.
std::vector<std::uint8_t> greedyArrangement(const Model& model, std::chrono::steady_clock::time_point deadline);

// Turns single tiles while one lowers the arrangement's cost against its four neighbours, until
// none does or the deadline passes. Every change lowers the whole cost, so it ends. With
// `allowed`, a tile turns only to the options of its bit set allowed[t].
void improveLocally(const Model& model, std::vector<std::uint8_t>& choice,
                    std::chrono::steady_clock::time_point deadline, const std::vector<std::uint8_t>* allowed = nullptr);

// The mismatches of an arrangement, and its folded cost (mismatches, turned tiles, quarter turns).
std::int32_t mismatchesOf(const Model& model, const std::vector<std::uint8_t>& choice);
Cost costOf(const Model& model, const std::vector<std::uint8_t>& choice);

}  // namespace solver::detail
