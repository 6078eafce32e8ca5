// Reads kelvaro-solve's options with getopt_long from one table of options.
#include "solver/tool/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace solve_tool {

namespace {

// One option: its long name, its value's name (none for a switch), its help, and what it does
// to the options; `apply` returns an error message, empty when the value is good.
struct OptionSpec {
    const char* name;
    char shortName;  // 0: long name only
    const char* valueName;
    const char* help;
    std::string (*apply)(ToolOptions& options, const char* value);
};

constexpr int kHelp = 'h';
constexpr int kVersion = 'V';

const std::array kOptions{
    OptionSpec{"time", 0, nullptr, "also print the search's time in microseconds on standard error",
               [](ToolOptions& o, const char*) {
                   o.showTime = true;
                   return std::string();
               }},
    OptionSpec{"time-limit", 0, "SECONDS",
               "stop the search after SECONDS and print the best arrangement found, marked\n"
               "\"unproven\" unless it was proven in time",
               [](ToolOptions& o, const char* value) {
                   TimeLimit limit = parseTimeLimit(value);
                   o.timeLimitSeconds = limit.seconds;
                   return limit.error;
               }},
    OptionSpec{"memory-limit", 0, "MIB",
               "take at most MIB mebibytes (default 1024): the search keeps to it and stops,\n"
               "unproven, where it would need more; a board too big for it is refused",
               [](ToolOptions& o, const char* value) {
                   MemoryLimit limit = parseMemoryLimit(value);
                   o.memoryLimitMiB = limit.mebibytes;
                   return limit.error;
               }},
    OptionSpec{"help", 'h', nullptr, "print this text and exit", nullptr},
    OptionSpec{"version", 'V', nullptr, "print the version and exit", nullptr},
};

// getopt_long's value for the option at `index`: its short letter, or a number past any letter.
int optionValue(std::size_t index) {
    return kOptions[index].shortName != 0 ? kOptions[index].shortName : 256 + static_cast<int>(index);
}

// What is wrong with the option getopt_long stopped at ('?' or ':'), `seen` being the word it
// was read from (for a bad letter in a group like -tx, the group).
std::string faultOf(std::string_view seen, int got) {
    const std::string name(seen.substr(0, seen.find('=')));
    if (got == ':') return name + " needs a value";
    if (optopt == 0) return "unknown option " + name;                    // a long name not known
    if (seen.starts_with("--")) return name + " takes no value";         // --switch=VALUE
    return std::string("unknown option -") + static_cast<char>(optopt);  // a letter not known
}

CommandLine refusal(std::string error) {
    CommandLine line;
    line.action = CommandLine::Action::refuse;
    line.error = std::move(error);
    return line;
}

}  // namespace

TimeLimit parseTimeLimit(std::string_view text) {
    const std::string value(text);
    const std::string refused = "--time-limit: \"" + value + "\" is not a number of seconds above 0";
    // strtod skips leading space and reads hexadecimal; a time limit is written plainly.
    if (value.empty() || value.find_first_of(" \t\n\rxX") != std::string::npos) return {std::nullopt, refused};
    char* end = nullptr;
    errno = 0;
    const double seconds = std::strtod(value.c_str(), &end);
    if (end != value.c_str() + value.size() || std::isnan(seconds) || !(seconds > 0)) return {std::nullopt, refused};
    // An overflow reads as infinity, which is no limit either.
    if (seconds > kLongestTimeLimit) return {std::nullopt, {}};
    return {seconds, {}};
}

MemoryLimit parseMemoryLimit(std::string_view text) {
    const std::string refused = "--memory-limit: \"" + std::string(text) + "\" is not a whole number of MiB above 0";
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return {std::nullopt, refused};
    const std::size_t digits = text.size() - std::min(text.find_first_not_of('0'), text.size());
    if (digits > 13) return {std::nullopt, {}};  // past 2^40 whatever the digits: no cap
    std::int64_t mebibytes = 0;
    for (const char c : text) mebibytes = 10 * mebibytes + (c - '0');
    if (mebibytes == 0) return {std::nullopt, refused};
    if (mebibytes > kLargestMemoryLimitMiB) return {std::nullopt, {}};
    return {mebibytes, {}};
}

CommandLine parseCommandLine(int argc, char* argv[]) {
    std::array<option, kOptions.size() + 1> longOptions{};
    std::string shortOptions = ":";  // ':' first: a missing value comes back as ':'
    for (std::size_t i = 0; i < kOptions.size(); ++i) {
        const OptionSpec& spec = kOptions[i];
        longOptions[i] =
            option{spec.name, spec.valueName != nullptr ? required_argument : no_argument, nullptr, optionValue(i)};
        if (spec.shortName != 0) {
            shortOptions += spec.shortName;
            if (spec.valueName != nullptr) shortOptions += ':';
        }
    }
    CommandLine line;
    opterr = 0;
    optind = 0;  // a fresh scan, also when called again
    while (true) {
        const int got = getopt_long(argc, argv, shortOptions.c_str(), longOptions.data(), nullptr);
        if (got == -1) break;
        if (got == ':' || got == '?') return refusal(faultOf(argv[optind - 1], got));
        if (got == kHelp) {
            line.action = CommandLine::Action::showHelp;
            return line;
        }
        if (got == kVersion) {
            line.action = CommandLine::Action::showVersion;
            return line;
        }
        for (std::size_t i = 0; i < kOptions.size(); ++i) {
            if (optionValue(i) != got) continue;
            const std::string error = kOptions[i].apply(line.options, optarg);
            if (!error.empty()) return refusal(error);
        }
    }
    if (argc - optind > 1) return refusal("more than one FILE: " + std::string(argv[optind + 1]));
    if (optind < argc) line.options.path = argv[optind];
    return line;
}

std::string usageText() {
    std::string text =
        "usage: kelvaro-solve [OPTION]... [FILE]\n"
        "Reads a board, \"N C\" then N*N lines \"top bottom left right\", from FILE or, when FILE\n"
        "is missing or -, from standard input, and prints the fewest mismatches it can be turned\n"
        "to and the quarter turns of every tile.\n\n";
    for (const OptionSpec& spec : kOptions) {
        std::string head = "  ";
        if (spec.shortName != 0) head += std::string("-") + spec.shortName + ", ";
        head += std::string("--") + spec.name;
        if (spec.valueName != nullptr) head += std::string(" ") + spec.valueName;
        text += head + "\n";
        std::string_view help = spec.help;
        while (!help.empty()) {
            const std::size_t end = help.find('\n');
            text += "      " + std::string(help.substr(0, end)) + "\n";
            help = end == std::string_view::npos ? std::string_view{} : help.substr(end + 1);
        }
    }
    return text;
}

}  // namespace solve_tool
