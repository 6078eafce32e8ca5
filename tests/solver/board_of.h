// A board of side n from its tiles in row-major order, for the solver's tests.
#pragma once

#include <cstdint>
#include <vector>

#include "core/board.h"

inline core::Board boardOf(std::int32_t n, const std::vector<core::Tile>& tiles) {
    core::Board b;
    b.gridSide = n;
    b.rows.assign(static_cast<std::size_t>(n), std::vector<core::Tile>(static_cast<std::size_t>(n)));
    for (std::int32_t i = 0; i < n * n; ++i) b.at(i % n, i / n) = tiles[static_cast<std::size_t>(i)];
    return b;
}
