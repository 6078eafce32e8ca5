// The single-instance lock and endpoint: copies of the program in one scope (one display of one
// user) meet at a lock file and a Unix-domain socket in a folder only this user can enter. The
// lock decides which copy runs; the socket lets another copy ask whether a top-level window of a
// class and title runs there, and bring it forward.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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
// How many bytes the request that starts with `bytes` has in all: 0 while the header is
// incomplete, and nothing once the bytes cannot begin a well-formed request.
std::optional<std::size_t> requestSizeFrom(std::span<const std::uint8_t> bytes);

// Where the copies of a scope meet, for a class: the lock file and the socket in a private
// folder, held open so that a folder swapped in by anyone else is never used.
struct MeetingPlace {
    MeetingPlace() = default;
    MeetingPlace(MeetingPlace&& other) noexcept;
    MeetingPlace& operator=(MeetingPlace&& other) noexcept;
    ~MeetingPlace();

    int folder = -1;  // -1 when there is none; `problem` says why
    std::string folderPath;
    std::string lockName;  // names within the folder
    std::string socketName;
    std::string socketAddress;  // a path for bind and connect, short whatever the folder's length
    std::string problem;
};
// The user's runtime folder (XDG_RUNTIME_DIR, used only when it is a folder of this user that
// nobody else may enter) holds it in "kelvaro"; without one, the user's cache folder does
// ($XDG_CACHE_HOME or ~/.cache, "kelvaro" in it, made 0700). Never a folder shared with others.
MeetingPlace meetingPlace(const std::string& scope, const std::u16string& className);

enum class Claim { Claimed, Held, Unavailable };

class Endpoint {
public:
    Endpoint();
    Endpoint(const Endpoint&) = delete;
    Endpoint& operator=(const Endpoint&) = delete;
    ~Endpoint();

    // Takes the lock of the scope and class. Claimed: this process is the running copy and
    // listens already (requests wait until served). Held: a live process holds the lock.
    // Unavailable: neither, and problem() says why in a few words ("" where copies cannot
    // meet at all).
    Claim claim(const std::string& scope, const std::u16string& className);
    // Works on the clients waiting now without ever blocking: accepts, reads what has arrived,
    // answers each whole request (`handler` says whether the window was found and, for the
    // front actions, brought forward), and drops malformed, over-long and overdue clients.
    void serve(const std::function<bool(const Request&)>& handler);
    // Gives up the lock and removes the socket.
    void close();
    // Readable exactly while serve() has work: a peer connecting or sending, or a client whose
    // time is up; quiet otherwise, so that the program can sleep on it. -1 while nothing is
    // claimed.
    int descriptor() const;
    const std::u16string& className() const;
    const std::string& problem() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

// Yes or No: the holder answered. Silent: a holder listens but gave no answer within timeoutMs
// (stopped, busy, or its queue is full). Unreachable: nothing listens at the endpoint.
enum class Answer { Yes, No, Silent, Unreachable };
Answer ask(const std::string& scope, const Request& request, int timeoutMs);

}  // namespace platform::instance
