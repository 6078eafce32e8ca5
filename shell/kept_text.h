// The text of every file the program keeps: a first line "kelvaro KIND VERSION", one line per
// field, "key value...", words separated by spaces, and a last line "end". Readers ignore fields they do
// not know, so a later version may add fields; it raises VERSION only when older readers
// would misread the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

struct KeptLine {
    std::string key;
    std::vector<std::string> words;  // the words after the key
};

// The fields of a kept text of `kind` in a version up to `version`; none, with *why set to a
// few words, for anything else: not text, another kind, a newer version.
std::optional<std::vector<KeptLine>> readKeptText(std::string_view bytes, std::string_view kind, std::int32_t version,
                                                  std::string* why);

// A whole number from min to max written in plain decimal digits; none for anything else.
std::optional<std::int64_t> keptNumber(std::string_view word, std::int64_t min, std::int64_t max);

// Builds a kept text: the first line, then fields.
class KeptTextWriter {
public:
    KeptTextWriter(std::string_view kind, std::int32_t version);
    KeptTextWriter& field(std::string_view key, const std::vector<std::string>& words);
    // The whole text, closed by the line "end" that tells a whole file from one cut short.
    std::string finish() const;

private:
    std::string text_;
};

}  // namespace shell
