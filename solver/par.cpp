// The par, from the exact solver ranking by turns either way.
#include "solver/par.h"

namespace solver {

std::optional<std::int32_t> parOf(const Board& board, SolveLimits limits) {
    limits.turnsEitherWay = true;
    const SolveResult best = solveBoard(board, limits);
    if (best.mismatches != 0 || !best.proven) return std::nullopt;
    std::int32_t par = 0;
    for (const auto& row : best.turns)
        for (const std::int32_t turns : row) par += turns <= 2 ? turns : 4 - turns;
    return par;
}

}  // namespace solver
