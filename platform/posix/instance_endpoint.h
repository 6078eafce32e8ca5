// The single-instance endpoint: a per-user Unix-domain socket through which another copy of the
// program asks whether a top-level window of a class and title runs here, and brings it forward.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::instance {

enum class Action : std::uint8_t { Query = 0, Front = 1, FrontWithOwned = 2 };

struct Request {
    Action action = Action::Query;
    std::u16string className;
    std::u16string title;
    friend bool operator==(const Request&, const Request&) = default;
};

// Longest class name or title carried, in UTF-16 units.
inline constexpr std::size_t kMaxNameUnits = 256;

// Wire layout, little-endian: "KLVI", u8 version 1, u8 action, u16 class length, u16 title
// length, then the class and title units. Nothing before or after.
std::vector<std::uint8_t> encodeRequest(const Request& request);
// Nothing for anything but one whole, well-formed request.
std::optional<Request> decodeRequest(std::span<const std::uint8_t> bytes);

// The endpoint's path for a class within a scope (a group of copies that can find each other;
// empty for the user's session), in a directory only this user can enter. Empty when no such
// directory can be had.
std::string endpointPath(const std::string& scope, const std::u16string& className);

class Endpoint {
public:
    Endpoint() = default;
    Endpoint(const Endpoint&) = delete;
    Endpoint& operator=(const Endpoint&) = delete;
    ~Endpoint();

    // Listens at path (owner-only), replacing the stale socket of a copy that ended without removing it.
    // False when a live copy listens there already or the socket cannot be made.
    bool open(const std::string& path);
    // Answers the requests waiting now without blocking; `handler` says whether the window was
    // found (and, for the front actions, brought forward). Malformed requests get no answer.
    void serve(const std::function<bool(const Request&)>& handler);
    void close();
    int descriptor() const { return listener_; }
    const std::string& path() const { return path_; }

private:
    int listener_ = -1;
    std::string path_;
    std::uint64_t inode_ = 0;
    int ownerProcess_ = 0;  // a forked child closing its copy leaves the parent's socket alone
};

enum class Answer { Yes, No, Unreachable };
// Asks the copy listening at path; Unreachable when none answers within timeoutMs, when the
// endpoint is stale, or when it belongs to another user.
Answer ask(const std::string& path, const Request& request, int timeoutMs);

}  // namespace platform::instance
