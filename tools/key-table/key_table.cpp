// The README's key table, made from the game's key list:
//   kelvaro-key-table                 prints the table
//   kelvaro-key-table --check README  fails when the README's table is not that table
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "shell/key_list.h"

namespace {

// The list holds ASCII text only.
std::string narrow(const char16_t* text) {
    std::string out;
    for (; *text != u'\0'; ++text) out += static_cast<char>(*text);
    return out;
}

std::string table() {
    std::string out = "| keys and buttons | what they do |\n|---|---|\n";
    for (const shell::KeyUse& use : shell::kKeyUses)
        out += "| " + narrow(use.keys) + " | " + narrow(use.action) + " |\n";
    return out;
}

// The README's table: the lines from its header row to the first line that is not a row.
std::string tableIn(const std::string& readme) {
    const std::size_t start = readme.find("| keys and buttons |");
    if (start == std::string::npos) return {};
    std::istringstream lines(readme.substr(start));
    std::string out, line;
    while (std::getline(lines, line) && line.starts_with("|")) out += line + "\n";
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 1) {
        std::fputs(table().c_str(), stdout);
        return 0;
    }
    if (argc != 3 || std::string(argv[1]) != "--check") {
        std::fprintf(stderr, "usage: kelvaro-key-table [--check README]\n");
        return 2;
    }
    std::ifstream file(argv[2]);
    std::stringstream readme;
    readme << file.rdbuf();
    if (tableIn(readme.str()) == table()) {
        std::puts("PASS: the README's key table is the game's key list");
        return 0;
    }
    std::fprintf(stderr, "FAIL: the README's key table differs from the game's key list; it should read:\n%s",
                 table().c_str());
    return 1;
}
