// kelvaro-solve's command line: its options, read with getopt_long from one table that also
// writes the usage text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace solve_tool {

// Time limits above this many seconds (about 32 years) cannot matter and mean no limit; it
// also keeps the deadline inside the clock's range.
inline constexpr double kLongestTimeLimit = 1e9;

struct ToolOptions {
    bool showTime = false;
    std::optional<double> timeLimitSeconds;  // none: search until the answer is proven
    std::string path;                        // empty or "-": standard input
};

struct CommandLine {
    enum class Action { solve, showHelp, showVersion, refuse };
    Action action = Action::solve;
    ToolOptions options;
    std::string error;  // when refused: what is wrong, in one line
};

// Reads argv; getopt's own messages are off, so a refusal comes back as `error`.
CommandLine parseCommandLine(int argc, char* argv[]);

// A --time-limit value: seconds, std::nullopt for no limit, or an error message.
struct TimeLimit {
    std::optional<double> seconds;
    std::string error;
};
TimeLimit parseTimeLimit(std::string_view text);

std::string usageText();

}  // namespace solve_tool
