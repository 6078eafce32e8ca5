// Reading and writing the kept files' lines.
#include "shell/kept_text.h"

#include <charconv>

namespace shell {
namespace {

std::vector<std::string> wordsOf(std::string_view line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (end > at) words.emplace_back(line.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

}  // namespace

std::optional<std::int64_t> keptNumber(std::string_view word, std::int64_t min, std::int64_t max) {
    if (word.empty() || word.size() > 18) return std::nullopt;
    for (const char c : word)
        if (c < '0' || c > '9') return std::nullopt;
    std::int64_t value = 0;
    std::from_chars(word.data(), word.data() + word.size(), value);
    if (value < min || value > max) return std::nullopt;
    return value;
}

std::optional<std::vector<KeptLine>> readKeptText(std::string_view bytes, std::string_view kind, std::int32_t version,
                                                  std::string* why) {
    for (const char c : bytes) {
        if ((c < ' ' || c > '~') && c != '\n') {
            *why = "not text";
            return std::nullopt;
        }
    }
    std::vector<KeptLine> lines;
    bool first = true;
    std::size_t at = 0;
    if (bytes.empty()) {
        *why = "empty";
        return std::nullopt;
    }
    while (at < bytes.size()) {
        const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
        std::vector<std::string> words = wordsOf(bytes.substr(at, end - at));
        at = end + 1;
        if (first) {
            first = false;
            const auto number = words.size() == 3 ? keptNumber(words[2], 1, 1'000'000) : std::nullopt;
            if (words.size() != 3 || words[0] != "kelvaro" || words[1] != kind || !number) {
                *why = "not a kept " + std::string(kind);
                return std::nullopt;
            }
            if (*number > version) {
                *why = "a newer version, " + words[2];
                return std::nullopt;
            }
            continue;
        }
        if (words.empty()) continue;
        KeptLine line;
        line.key = std::move(words.front());
        line.words.assign(std::make_move_iterator(words.begin() + 1), std::make_move_iterator(words.end()));
        lines.push_back(std::move(line));
    }
    // The last line is "end" and its newline: a file cut short anywhere is refused.
    if (lines.empty() || lines.back().key != "end" || !lines.back().words.empty() || bytes.back() != '\n') {
        *why = "cut short";
        return std::nullopt;
    }
    lines.pop_back();
    return lines;
}

KeptTextWriter::KeptTextWriter(std::string_view kind, std::int32_t version) {
    text_ = "kelvaro " + std::string(kind) + " " + std::to_string(version) + "\n";
}

std::string KeptTextWriter::finish() const { return text_ + "end\n"; }

KeptTextWriter& KeptTextWriter::field(std::string_view key, const std::vector<std::string>& words) {
    text_ += key;
    for (const std::string& w : words) text_ += " " + w;
    text_ += "\n";
    return *this;
}

}  // namespace shell
