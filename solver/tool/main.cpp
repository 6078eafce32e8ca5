// kelvaro-solve: solves a board given as text and prints the turns of every tile.
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "solver/solver.h"
#include "solver/tool/board_text.h"

namespace {

int usage() {
    std::cerr << "usage: kelvaro-solve [--time] [--time-limit SECONDS] [FILE]\n"
                 "  reads \"N C\" then N*N lines \"top bottom left right\" from FILE or standard input\n"
                 "  --time-limit: stop the search after SECONDS and print the best arrangement found,\n"
                 "  marked \"unproven\" unless it was proven in time\n";
    return 2;
}

// A positive number of seconds, or a negative value when the text is not one.
double parseSeconds(const std::string& text) {
    double seconds = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    return ec == std::errc{} && end == text.data() + text.size() && seconds > 0 ? seconds : -1;
}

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

}  // namespace

int main(int argc, char** argv) {
    bool showTime = false;
    double timeLimit = 0;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--time") showTime = true;
        else if (arg == "--time-limit" && i + 1 < argc) {
            timeLimit = parseSeconds(argv[++i]);
            if (timeLimit <= 0) return usage();
        } else if (arg == "-h" || arg == "--help") return usage();
        else if (arg.size() > 1 && arg[0] == '-') return usage();
        else if (!path.empty()) return usage();
        else path = arg;
    }
    const auto start = std::chrono::steady_clock::now();
    const std::string source = path.empty() || path == "-" ? std::string("stdin") : path;

    std::FILE* in = stdin;
    if (source != "stdin") {
        in = std::fopen(path.c_str(), "rb");
        if (in == nullptr) {
            std::cerr << "kelvaro-solve: cannot open " << path << ": " << std::strerror(errno) << "\n";
            return 1;
        }
    }
    const solve_tool::InputText input = solve_tool::readBoardInput(in);
    if (in != stdin) std::fclose(in);
    if (!input.ok) {
        std::cerr << "kelvaro-solve: " << source << ": " << input.error << "\n";
        return 1;
    }
    const solve_tool::ParsedBoard parsed = solve_tool::parseBoardText(input.text);
    if (!parsed.ok) {
        std::cerr << "kelvaro-solve: " << source << ": " << parsed.error << "\n";
        return 1;
    }

    // Room for the search to run until it is proven (about 340 MB at most), or until the time
    // limit when one is given.
    solver::SolveLimits limits;
    limits.maxFrontierStates = std::int64_t{1} << 22;
    limits.maxTotalStates = std::int64_t{1} << 26;
    if (timeLimit > 0)
        limits.deadline = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(timeLimit));
    const auto solveStart = std::chrono::steady_clock::now();
    const solver::SolveResult result = solver::solveBoard(parsed.board, limits);
    const auto solving = std::chrono::steady_clock::now() - solveStart;

    const std::string answer = answerText(result);
    errno = 0;
    const bool written = std::fwrite(answer.data(), 1, answer.size(), stdout) == answer.size() && std::fflush(stdout) == 0;
    if (!written) {
        std::cerr << "kelvaro-solve: cannot write the answer: " << (errno != 0 ? std::strerror(errno) : "write failed")
                  << "\n";
        return 1;
    }
    if (showTime)
        std::cerr << std::chrono::duration_cast<std::chrono::microseconds>(solving).count() << " us\n";
    return 0;
}
