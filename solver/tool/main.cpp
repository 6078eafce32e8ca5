// kelvaro-solve: solves a board given as text and prints the turns of every tile.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "build_info.h"
#include "solver/solver.h"
#include "solver/tool/board_text.h"
#include "solver/tool/command_line.h"

namespace {

// The answer's text: the summary line, then one line of turns per row.
std::string answerText(const solver::SolveResult& result) {
    std::string text = "mismatches " + std::to_string(result.mismatches);
    if (result.lowerBound < result.mismatches) text += " at least " + std::to_string(result.lowerBound);
    text += " turned " + std::to_string(result.turnedTiles) + (result.proven ? "" : " unproven") + "\n";
    const std::size_t n = result.turns.size();
    text.reserve(text.size() + 2 * n * n);
    for (const auto& row : result.turns) {
        for (const std::int32_t t : row) {
            text.push_back(static_cast<char>('0' + t));
            text.push_back(' ');
        }
        text.back() = '\n';
    }
    return text;
}

// What the tool holds beside the solve: the program with its libraries, stack and the
// allocator's own, the board as read, and the answer's text.
std::int64_t toolBytes(std::int64_t side) {
    constexpr std::int64_t kProgram = std::int64_t{24} << 20;
    return kProgram + side * side * static_cast<std::int64_t>(sizeof(core::Tile) + 2) + side * 64;
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    const solve_tool::CommandLine command = solve_tool::parseCommandLine(argc, argv);
    switch (command.action) {
        case solve_tool::CommandLine::Action::showHelp: std::cout << solve_tool::usageText(); return 0;
        case solve_tool::CommandLine::Action::showVersion:
            std::cout << "kelvaro-solve " << build_info::kVersion << "\n";
            return 0;
        case solve_tool::CommandLine::Action::refuse:
            std::cerr << "kelvaro-solve: " << command.error << " (kelvaro-solve --help lists the options)\n";
            return 2;
        case solve_tool::CommandLine::Action::solve: break;
    }
    const solve_tool::ToolOptions& options = command.options;
    const bool fromStdin = options.path.empty() || options.path == "-";
    const std::string source = fromStdin ? std::string("stdin") : options.path;

    std::FILE* in = stdin;
    if (!fromStdin) {
        in = std::fopen(options.path.c_str(), "rb");
        if (in == nullptr) {
            std::cerr << "kelvaro-solve: cannot open " << options.path << ": " << std::strerror(errno) << "\n";
            return 1;
        }
    }
    solve_tool::ParsedBoard parsed;
    {  // the text is let go before the solve
        const solve_tool::InputText input = solve_tool::readBoardInput(in);
        if (in != stdin) std::fclose(in);
        if (!input.ok) {
            std::cerr << "kelvaro-solve: " << source << ": " << input.error << "\n";
            return 1;
        }
        parsed = solve_tool::parseBoardText(input.text);
    }
    if (!parsed.ok) {
        std::cerr << "kelvaro-solve: " << source << ": " << parsed.error << "\n";
        return 1;
    }

    // Room for the search to run until it is proven, or until the time limit when one is
    // given, within the memory limit less what the tool itself holds.
    solver::SolveLimits limits;
    limits.maxFrontierStates = std::int64_t{1} << 22;
    limits.maxTotalStates = std::int64_t{1} << 26;
    limits.maxBytes = 0;
    if (options.memoryLimitMiB) {
        const std::int32_t n = parsed.board.gridSide;
        const std::int64_t cap = *options.memoryLimitMiB << 20;
        const std::int64_t least = toolBytes(n) + solver::leastSolveBytes(n);
        if (cap < least) {
            std::cerr << "kelvaro-solve: " << source << ": a board of side " << n << " needs at least "
                      << (least + (1 << 20) - 1) / (1 << 20) << " MiB, more than the limit of "
                      << *options.memoryLimitMiB << " MiB\n";
            return 1;
        }
        limits.maxBytes = cap - toolBytes(n);
    }
    if (options.timeLimitSeconds)
        limits.deadline = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(*options.timeLimitSeconds));
    const auto solveStart = std::chrono::steady_clock::now();
    const solver::SolveResult result = solver::solveBoard(parsed.board, limits);
    const auto solving = std::chrono::steady_clock::now() - solveStart;

    const std::string answer = answerText(result);
    errno = 0;
    const bool written =
        std::fwrite(answer.data(), 1, answer.size(), stdout) == answer.size() && std::fflush(stdout) == 0;
    if (!written) {
        std::cerr << "kelvaro-solve: cannot write the answer: " << (errno != 0 ? std::strerror(errno) : "write failed")
                  << "\n";
        return 1;
    }
    if (options.showTime)
        std::cerr << std::chrono::duration_cast<std::chrono::microseconds>(solving).count() << " us\n";
    return 0;
}
