// The single-instance lock (flock on a file: the kernel drops it when its holder ends, so no
// stale lock survives a crash) and the endpoint, served without ever blocking: every client's
// bytes are kept across turns until its request is whole, and overdue clients are dropped. One
// descriptor, readable only when there is work (a peer connecting or sending, or a client
// overdue), lets the program sleep while nobody asks.
#include "platform/host/instance_endpoint.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace platform::instance {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kClientDeadline = std::chrono::seconds(2);  // a client's time to send its request
constexpr std::size_t kMaxClients = 128;                   // beyond this the oldest is dropped
constexpr int kAcceptsPerServe = 128;
constexpr int kConnectRetryMs = 5;
constexpr int kBacklog = 128;
constexpr char kYes = 'Y';
constexpr char kNo = 'N';

struct Client {
    int fd = -1;
    std::vector<std::uint8_t> bytes;
    Clock::time_point deadline;
};

bool fillAddress(const std::string& path, sockaddr_un* address) {
    std::memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address->sun_path)) return false;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool peerIsThisUser(int fd) {
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == getuid();
}

int remainingMs(Clock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

enum class Progress { Waiting, Whole, Drop };

// Reads what the client has sent so far, without waiting.
Progress readFrom(Client& client) {
    for (;;) {
        std::uint8_t chunk[512];
        const ssize_t got = recv(client.fd, chunk, sizeof(chunk), MSG_DONTWAIT);
        if (got < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? Progress::Waiting : Progress::Drop;
        if (got == 0) return Progress::Drop;  // ended before its request was whole
        client.bytes.insert(client.bytes.end(), chunk, chunk + got);
        const std::optional<std::size_t> size = requestSizeFrom(client.bytes);
        if (!size || (*size != 0 && client.bytes.size() > *size)) return Progress::Drop;
        if (*size != 0 && client.bytes.size() == *size) return Progress::Whole;
    }
}

}  // namespace

struct Endpoint::State {
    MeetingPlace place;
    int lock = -1;
    int listener = -1;
    int poller = -1;
    int overdue = -1;  // a timer that expires when the oldest client's time is up
    pid_t owner = 0;   // a forked child closing its copy leaves the parent's socket alone
    std::u16string className;
    std::string problem;
    std::vector<Client> clients;

    void drop(std::size_t at) {
        epoll_ctl(poller, EPOLL_CTL_DEL, clients[at].fd, nullptr);
        ::close(clients[at].fd);
        clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(at));
    }

    void acceptWaiting() {
        for (int i = 0; i < kAcceptsPerServe; ++i) {
            const int fd = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) return;
            if (!peerIsThisUser(fd)) {
                ::close(fd);
                continue;
            }
            if (clients.size() >= kMaxClients) drop(0);
            epoll_event interest{};
            interest.events = EPOLLIN;
            interest.data.fd = fd;
            epoll_ctl(poller, EPOLL_CTL_ADD, fd, &interest);
            clients.push_back(Client{fd, {}, Clock::now() + kClientDeadline});
        }
    }

    bool listen() {
        // A socket left by a copy that is gone; an empty folder in the way goes too, nothing more.
        if (unlinkat(place.folder, place.socketName.c_str(), 0) != 0 && errno == EISDIR) {
            unlinkat(place.folder, place.socketName.c_str(), AT_REMOVEDIR);
        }
        sockaddr_un address{};
        if (!fillAddress(place.socketAddress, &address)) return false;
        listener = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (listener < 0) return false;
        const mode_t previous = umask(0177);
        const int bound = bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        umask(previous);
        if (bound != 0 || ::listen(listener, kBacklog) != 0) return false;
        poller = epoll_create1(EPOLL_CLOEXEC);
        overdue = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (poller < 0 || overdue < 0) return false;
        for (const int fd : {listener, overdue}) {
            epoll_event interest{};
            interest.events = EPOLLIN;
            interest.data.fd = fd;
            if (epoll_ctl(poller, EPOLL_CTL_ADD, fd, &interest) != 0) return false;
        }
        return true;
    }

    // The timer set for the oldest client's deadline (they arrive in order), or stopped.
    void armForOldest() {
        std::uint64_t expirations = 0;
        (void)!read(overdue, &expirations, sizeof(expirations));  // a timer that fired stops being readable
        itimerspec due{};
        if (!clients.empty()) {
            // steady_clock is CLOCK_MONOTONIC; a zero time would stop the timer, not fire it.
            const auto ns =
                std::chrono::duration_cast<std::chrono::nanoseconds>(clients.front().deadline.time_since_epoch())
                    .count();
            due.it_value.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
            due.it_value.tv_nsec = static_cast<long>(ns % 1'000'000'000);
            if (ns <= 0) due.it_value.tv_nsec = 1;
        }
        timerfd_settime(overdue, TFD_TIMER_ABSTIME, &due, nullptr);
    }

    void release() {
        for (const Client& c : clients) ::close(c.fd);
        clients.clear();
        if (listener >= 0 && owner == getpid()) unlinkat(place.folder, place.socketName.c_str(), 0);
        for (int* fd : {&listener, &poller, &overdue, &lock}) {
            if (*fd >= 0) ::close(*fd);
            *fd = -1;
        }
        place = MeetingPlace{};
        className.clear();
    }
};

Endpoint::Endpoint() : state_(std::make_unique<State>()) {}
Endpoint::~Endpoint() { close(); }

Claim Endpoint::claim(const std::string& scope, const std::u16string& className) {
    close();
    State& s = *state_;
    s.place = meetingPlace(scope, className);
    if (s.place.folder < 0) {
        s.problem = s.place.problem;
        return Claim::Unavailable;
    }
    const std::string lockPath = s.place.folderPath + "/" + s.place.lockName;
    s.lock = openat(s.place.folder, s.place.lockName.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    struct stat info {};
    if (s.lock < 0 || fstat(s.lock, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid()) {
        s.problem =
            "cannot open the lock file " + lockPath + (s.lock < 0 ? std::string(": ") + std::strerror(errno) : "");
        s.release();
        return Claim::Unavailable;
    }
    if (flock(s.lock, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        s.problem = held ? "" : "cannot lock " + lockPath + ": " + std::strerror(errno);
        s.release();
        return held ? Claim::Held : Claim::Unavailable;
    }
    s.owner = getpid();
    if (!s.listen()) {
        s.problem = "cannot listen at " + s.place.folderPath + "/" + s.place.socketName + ": " + std::strerror(errno) +
                    "; remove what is in the way";
        s.release();
        return Claim::Unavailable;
    }
    s.className = className;
    s.problem.clear();
    return Claim::Claimed;
}

void Endpoint::serve(const std::function<bool(const Request&)>& handler) {
    State& s = *state_;
    if (s.listener < 0) return;
    epoll_event ready[16];
    epoll_wait(s.poller, ready, 16, 0);  // readiness is level-triggered: the work below clears it
    s.acceptWaiting();
    // Whole requests leave the list before any is handled: a handler may close this endpoint.
    std::vector<std::pair<int, Request>> whole;
    const Clock::time_point now = Clock::now();
    for (std::size_t i = 0; i < s.clients.size();) {
        Client& client = s.clients[i];
        const Progress progress = readFrom(client);
        if (progress == Progress::Whole) {
            if (auto request = decodeRequest(client.bytes)) {
                epoll_ctl(s.poller, EPOLL_CTL_DEL, client.fd, nullptr);
                whole.emplace_back(client.fd, std::move(*request));
                s.clients.erase(s.clients.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
        }
        if (progress != Progress::Waiting || now >= client.deadline) {
            s.drop(i);
            continue;
        }
        ++i;
    }
    s.armForOldest();
    for (auto& [fd, request] : whole) {
        const char answer = handler(request) ? kYes : kNo;
        send(fd, &answer, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        ::close(fd);
    }
}

void Endpoint::close() { state_->release(); }

int Endpoint::descriptor() const { return state_->poller; }
const std::u16string& Endpoint::className() const { return state_->className; }
const std::string& Endpoint::problem() const { return state_->problem; }

Answer ask(const std::string& scope, const Request& request, int timeoutMs) {
    const MeetingPlace place = meetingPlace(scope, request.className);
    sockaddr_un address{};
    if (place.folder < 0 || !fillAddress(place.socketAddress, &address)) return Answer::Unreachable;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return Answer::Unreachable;
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    Answer answer = Answer::Silent;
    // A full queue means a holder that listens and has not caught up yet: try again until the
    // time is up, and call it silent then.
    int connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    while (connected != 0 && errno == EAGAIN && remainingMs(end) > 0) {
        poll(nullptr, 0, kConnectRetryMs);
        connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    }
    if (connected != 0) {
        answer = errno == EAGAIN ? Answer::Silent : Answer::Unreachable;
    } else if (!peerIsThisUser(fd)) {
        answer = Answer::Unreachable;
    } else {
        const std::vector<std::uint8_t> bytes = encodeRequest(request);
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
                continue;
            }
            pollfd writable{fd, POLLOUT, 0};
            if (n < 0 && errno != EAGAIN) break;
            if (poll(&writable, 1, remainingMs(end)) != 1) break;
        }
        pollfd readable{fd, POLLIN, 0};
        char reply = 0;
        if (sent == bytes.size() && poll(&readable, 1, remainingMs(end)) == 1 && recv(fd, &reply, 1, 0) == 1) {
            answer = reply == kYes ? Answer::Yes : reply == kNo ? Answer::No : Answer::Silent;
        }
    }
    ::close(fd);
    return answer;
}

}  // namespace platform::instance
