// kelvaro-solve's command line: options in both spellings, the file, help and version, every
// refusal in words, and time and memory limits from the plain to the absurd.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "solver/tool/command_line.h"

namespace {

using solve_tool::CommandLine;

// Runs the command-line parser on word lists shaped like main's arguments and checks the action it
// settles on: solve with its options, help, version, or refuse with a message. The two limit
// parsers are also called directly. Their results have three forms: a value, no value with an
// empty error for "no limit", and no value with an error for refused text, so the tests look at
// both fields.
CommandLine parse(std::initializer_list<const char*> words) {
    std::vector<std::string> storage{"kelvaro-solve"};
    storage.insert(storage.end(), words.begin(), words.end());
    std::vector<char*> argv;
    // Pointers are taken only once storage is complete: growing the vector could move the strings
    // and leave earlier pointers dangling.
    for (std::string& w : storage) argv.push_back(w.data());
    // As in main, a null ends the array but is not counted in argc, which comes from storage.
    argv.push_back(nullptr);
    return solve_tool::parseCommandLine(static_cast<int>(storage.size()), argv.data());
}

TEST(SolveCommandLine, ReadsOptionsInEitherSpellingAndTheFile) {
    // The file stands last in one list and first in the other, so its place among the options must
    // not matter.
    for (const CommandLine& line :
         {parse({"--time-limit", "1.5", "--time", "board.txt"}), parse({"board.txt", "--time-limit=1.5", "--time"})}) {
        ASSERT_EQ(line.action, CommandLine::Action::solve) << line.error;
        EXPECT_TRUE(line.options.showTime);
        EXPECT_EQ(line.options.timeLimitSeconds, 1.5);
        EXPECT_EQ(line.options.path, "board.txt");
    }
    const CommandLine plain = parse({});
    EXPECT_EQ(plain.action, CommandLine::Action::solve);
    EXPECT_FALSE(plain.options.showTime);
    EXPECT_FALSE(plain.options.timeLimitSeconds);
    EXPECT_EQ(plain.options.path, "");
    EXPECT_EQ(parse({"-"}).options.path, "-");
    // After "--" a word is the file even if it looks like an option.
    EXPECT_EQ(parse({"--", "--time"}).options.path, "--time");
}

TEST(SolveCommandLine, HelpAndVersionWinOverTheRest) {
    EXPECT_EQ(parse({"--help"}).action, CommandLine::Action::showHelp);
    // The unknown option would be refused on its own; here help comes before it and wins.
    EXPECT_EQ(parse({"-h", "--bogus"}).action, CommandLine::Action::showHelp);
    EXPECT_EQ(parse({"--time", "--version"}).action, CommandLine::Action::showVersion);
    EXPECT_EQ(parse({"-V"}).action, CommandLine::Action::showVersion);
    const std::string usage = solve_tool::usageText();
    // The newline makes each option end its usage line, so "--time-limit SECONDS" cannot pass for
    // "--time".
    for (const char* option : {"--time\n", "--time-limit SECONDS\n", "-h, --help\n", "-V, --version\n"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

TEST(SolveCommandLine, RefusesABadCommandLineInOneLine) {
    struct Case {
        std::initializer_list<const char*> words;
        const char* error;
    };
    // An unknown option is named without its "=1". For two files, the message names the second.
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--bogus=1"}, "unknown option --bogus"},
        {{"-x"}, "unknown option -x"},
        {{"--time-limit"}, "--time-limit needs a value"},
        {{"--time=1"}, "--time takes no value"},
        {{"--time-limit=abc"}, "--time-limit: \"abc\" is not a number of seconds above 0"},
        {{"--memory-limit", "1.5"}, "--memory-limit: \"1.5\" is not a whole number of MiB above 0"},
        {{"a.txt", "b.txt"}, "more than one FILE: b.txt"},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse(c.words);
        EXPECT_EQ(line.action, CommandLine::Action::refuse) << *c.words.begin();
        EXPECT_EQ(line.error, c.error);
        EXPECT_EQ(line.error.find('\n'), std::string::npos);
    }
}

TEST(SolveTimeLimit, ReadsSecondsAndTakesTheAbsurdAsNoLimit) {
    struct Case {
        const char* text;
        // 0 is free to mark "no limit" because the parser refuses it as input.
        double seconds;  // 0: no limit
    };
    // The cutoff lies between 1e9, kept as a value, and 9.3e9, taken as no limit. 1e400 is beyond
    // a double's range and counts as no limit too, not as an error.
    const Case accepted[] = {{"1", 1},     {"0.25", 0.25}, {"1e3", 1000}, {"1e9", 1e9},   {"9.3e9", 0},
                             {"1e300", 0}, {"1e400", 0},   {"inf", 0},    {"INFINITY", 0}};
    for (const Case& c : accepted) {
        const solve_tool::TimeLimit limit = solve_tool::parseTimeLimit(c.text);
        EXPECT_EQ(limit.error, "") << c.text;
        if (c.seconds == 0)
            EXPECT_FALSE(limit.seconds) << c.text;
        else
            EXPECT_EQ(limit.seconds, c.seconds) << c.text;
    }
    // "1e-400" is too small for a double and is refused like zero. strtod alone would accept " 1",
    // "nan" and "0x10", so the parser has to be stricter than that.
    for (const char* refused : {"0", "-1", "-0", "0.0", "1e-400", "-inf", "nan", "", " 1", "1 ", "1s", "abc", "0x10"}) {
        const solve_tool::TimeLimit limit = solve_tool::parseTimeLimit(refused);
        EXPECT_FALSE(limit.seconds) << refused;
        EXPECT_NE(limit.error, "") << '"' << refused << '"';
    }
}

TEST(SolveMemoryLimit, ReadsWholeMebibytesAndTakesTheAbsurdAsNoCap) {
    EXPECT_EQ(parse({}).options.memoryLimitMiB, solve_tool::kDefaultMemoryLimitMiB);
    EXPECT_EQ(parse({"--memory-limit=300"}).options.memoryLimitMiB, 300);
    struct Case {
        const char* text;
        std::int64_t mebibytes;  // 0: no cap
    };
    // 2^40 is the largest cap kept; one more means no cap, as does a number too big for 64 bits.
    // Leading zeros change nothing: "0300" is 300, not octal 192, and a long row of zeros before a
    // 1 is still 1, so length alone must not decide what is absurd.
    const Case accepted[] = {{"1", 1},
                             {"0300", 300},
                             {"1099511627776", std::int64_t{1} << 40},
                             {"1099511627777", 0},
                             {"99999999999999999999999", 0},
                             {"000000000000000000000001", 1}};
    for (const Case& c : accepted) {
        const solve_tool::MemoryLimit limit = solve_tool::parseMemoryLimit(c.text);
        EXPECT_EQ(limit.error, "") << c.text;
        if (c.mebibytes == 0)
            EXPECT_FALSE(limit.mebibytes) << c.text;
        else
            EXPECT_EQ(limit.mebibytes, c.mebibytes) << c.text;
    }
    // Only digits are accepted, so "1e3" and "inf", which a time limit may be, are refused here.
    for (const char* refused : {"0", "000", "-1", "+1", "", " 1", "1 ", "1.5", "1e3", "1M", "inf", "0x10"}) {
        const solve_tool::MemoryLimit limit = solve_tool::parseMemoryLimit(refused);
        EXPECT_FALSE(limit.mebibytes) << refused;
        EXPECT_NE(limit.error, "") << '"' << refused << '"';
    }
}

}  // namespace
