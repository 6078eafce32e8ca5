// kelvaro-solve's command line: its options, read with getopt_long from one table that also
// writes the usage text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace solve_tool {

// Time limits above this many seconds (about 32 years) cannot matter and mean no limit; it
// also keeps the deadline inside the clock's range.
inline constexpr double kLongestTimeLimit = 1e9;

// The memory the tool takes at most unless told otherwise, and the cap past which a value
// cannot matter and means no cap (a million terabytes).
inline constexpr std::int64_t kDefaultMemoryLimitMiB = 1024;
inline constexpr std::int64_t kLargestMemoryLimitMiB = std::int64_t{1} << 40;

struct ToolOptions {
    bool showTime = false;
    std::optional<double> timeLimitSeconds;                               // none: search until the answer is proven
    std::optional<std::int64_t> memoryLimitMiB = kDefaultMemoryLimitMiB;  // none: no cap
    std::string path;                                                     // empty or "-": standard input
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

// A --memory-limit value: whole MiB, std::nullopt for no cap, or an error message.
struct MemoryLimit {
    std::optional<std::int64_t> mebibytes;
    std::string error;
};
MemoryLimit parseMemoryLimit(std::string_view text);

std::string usageText();

}  // namespace solve_tool
