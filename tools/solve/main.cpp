// kelvaro-solve: solves a board given as text and prints the turns of every tile.
#include <chrono>
#include <fstream>
#include <iostream>
#include <string>

#include "core/solver.h"
#include "tools/solve/board_text.h"

namespace {

int usage() {
    std::cerr << "usage: kelvaro-solve [--time] [FILE]\n"
                 "  reads \"N C\" then N*N lines \"top bottom left right\" from FILE or standard input\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool showTime = false;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--time") showTime = true;
        else if (arg == "-h" || arg == "--help") return usage();
        else if (arg.size() > 1 && arg[0] == '-') return usage();
        else if (!path.empty()) return usage();
        else path = arg;
    }

    std::ifstream file;
    if (!path.empty() && path != "-") {
        file.open(path);
        if (!file) {
            std::cerr << "kelvaro-solve: cannot open " << path << "\n";
            return 1;
        }
    }
    std::istream& in = file.is_open() ? static_cast<std::istream&>(file) : std::cin;
    const solve_tool::ParsedBoard parsed = solve_tool::parseBoardText(in);
    if (!parsed.ok) {
        std::cerr << "kelvaro-solve: " << (path.empty() ? std::string("stdin") : path) << ": " << parsed.error << "\n";
        return 1;
    }

    const auto start = std::chrono::steady_clock::now();
    const core::SolveResult result = core::solveBoard(parsed.board);
    const auto elapsed = std::chrono::steady_clock::now() - start;

    std::cout << "mismatches " << result.mismatches << " turned " << result.turnedTiles
              << (result.proven ? "" : " unproven") << "\n";
    for (const auto& row : result.turns) {
        for (std::size_t c = 0; c < row.size(); ++c) std::cout << (c ? " " : "") << row[c];
        std::cout << "\n";
    }
    if (showTime)
        std::cerr << std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() << " us\n";
    return std::cout.good() ? 0 : 1;
}
