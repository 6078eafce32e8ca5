// Per-user single-instance endpoint over a Unix-domain socket, with peer-credential checks.
#include "platform/posix/instance_endpoint.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace platform::instance {
namespace {

constexpr std::uint8_t kMagic[4] = {'K', 'L', 'V', 'I'};
constexpr std::uint8_t kVersion = 1;
constexpr std::size_t kHeaderSize = 10;
constexpr std::size_t kMaxRequestSize = kHeaderSize + 4 * kMaxNameUnits;
constexpr int kReadTimeoutMs = 200;
constexpr int kMaxClientsPerServe = 8;
constexpr char kYes = 'Y';
constexpr char kNo = 'N';

void putU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFFu));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFFu));
}

std::uint16_t getU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::u16string unitsAt(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t count) {
    std::u16string text;
    for (std::size_t i = 0; i < count; ++i) text.push_back(static_cast<char16_t>(getU16(bytes, at + 2 * i)));
    return text;
}

// A directory that exists, is no link, belongs to this user and admits nobody else. Our own
// directory may be tightened to that; the user's runtime directory is only looked at.
bool isPrivateDirectory(const std::string& dir, bool mayTighten) {
    struct stat info {};
    if (lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) return false;
    return (info.st_mode & 077) == 0 || (mayTighten && chmod(dir.c_str(), 0700) == 0);
}

std::string privateDirectoryIn(const std::string& base, const std::string& name) {
    const std::string dir = base + "/" + name;
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
    return isPrivateDirectory(dir, true) ? dir : std::string();
}

std::string endpointDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && isPrivateDirectory(runtime, false)) {
        std::string dir = privateDirectoryIn(runtime, "kelvaro");
        if (!dir.empty()) return dir;
    }
    return privateDirectoryIn("/tmp", "kelvaro-" + std::to_string(getuid()));
}

std::string hex64(std::uint64_t v) {
    static const char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) text[static_cast<std::size_t>(i)] = digits[v & 0xFu];
    return text;
}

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

// Connects to path; -1 when nothing listens there.
int connectTo(const std::string& path) {
    sockaddr_un address{};
    if (!fillAddress(path, &address)) return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool waitReadable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, timeoutMs) == 1 && (p.revents & (POLLIN | POLLHUP)) != 0;
}

int remainingMs(std::chrono::steady_clock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Reads one request: stops at its announced length, at the end of the stream, at the size
// limit, or when the client stalls.
std::vector<std::uint8_t> readRequest(int fd) {
    std::vector<std::uint8_t> bytes;
    std::size_t wanted = kHeaderSize;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadTimeoutMs);
    while (bytes.size() < wanted) {
        if (!waitReadable(fd, remainingMs(end))) return {};
        std::uint8_t chunk[512];
        const ssize_t got = recv(fd, chunk, sizeof(chunk), 0);
        if (got <= 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (bytes.size() > kMaxRequestSize) return {};
        if (bytes.size() >= kHeaderSize) {
            wanted = kHeaderSize + 2 * (std::size_t{getU16(bytes, 6)} + getU16(bytes, 8));
        }
    }
    return bytes;
}

}  // namespace

std::vector<std::uint8_t> encodeRequest(const Request& request) {
    std::vector<std::uint8_t> out(std::begin(kMagic), std::end(kMagic));
    out.push_back(kVersion);
    out.push_back(static_cast<std::uint8_t>(request.action));
    putU16(out, static_cast<std::uint32_t>(request.className.size()));
    putU16(out, static_cast<std::uint32_t>(request.title.size()));
    for (char16_t c : request.className) putU16(out, c);
    for (char16_t c : request.title) putU16(out, c);
    return out;
}

std::optional<Request> decodeRequest(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kHeaderSize || !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin())) return {};
    if (bytes[4] != kVersion || bytes[5] > static_cast<std::uint8_t>(Action::FrontWithOwned)) return {};
    const std::size_t classUnits = getU16(bytes, 6);
    const std::size_t titleUnits = getU16(bytes, 8);
    if (classUnits == 0 || classUnits > kMaxNameUnits || titleUnits > kMaxNameUnits) return {};
    if (bytes.size() != kHeaderSize + 2 * (classUnits + titleUnits)) return {};
    return Request{static_cast<Action>(bytes[5]), unitsAt(bytes, kHeaderSize, classUnits),
                   unitsAt(bytes, kHeaderSize + 2 * classUnits, titleUnits)};
}

std::string endpointPath(const std::string& scope, const std::u16string& className) {
    const std::string dir = endpointDirectory();
    if (dir.empty()) return {};
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over the scope and the class name
    auto mix = [&](std::uint32_t unit) {
        hash ^= unit;
        hash *= 1099511628211ull;
    };
    for (char c : scope) mix(static_cast<unsigned char>(c));
    mix(0x10000u);
    for (char16_t c : className) mix(c);
    return dir + "/" + hex64(hash) + ".sock";
}

Endpoint::~Endpoint() { close(); }

bool Endpoint::open(const std::string& path) {
    close();
    sockaddr_un address{};
    if (!fillAddress(path, &address)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    auto bindOwnerOnly = [&] {
        const mode_t previous = umask(0177);
        const int result = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        umask(previous);
        return result == 0;
    };
    bool bound = bindOwnerOnly();
    if (!bound && errno == EADDRINUSE) {
        const int live = connectTo(path);
        if (live >= 0) {
            ::close(live);
            ::close(fd);
            return false;
        }
        unlink(path.c_str());  // the socket of a copy that is gone
        bound = bindOwnerOnly();
    }
    struct stat info {};
    if (!bound || listen(fd, 8) != 0 || stat(path.c_str(), &info) != 0) {
        ::close(fd);
        return false;
    }
    listener_ = fd;
    path_ = path;
    inode_ = info.st_ino;
    ownerProcess_ = getpid();
    return true;
}

void Endpoint::serve(const std::function<bool(const Request&)>& handler) {
    if (listener_ < 0) return;
    for (int i = 0; i < kMaxClientsPerServe; ++i) {
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) return;
        if (peerIsThisUser(client)) {
            const std::vector<std::uint8_t> bytes = readRequest(client);
            if (auto request = decodeRequest(bytes)) {
                const char answer = handler(*request) ? kYes : kNo;
                send(client, &answer, 1, MSG_NOSIGNAL);
            }
        }
        ::close(client);
    }
}

void Endpoint::close() {
    if (listener_ < 0) return;
    ::close(listener_);
    listener_ = -1;
    struct stat info {};
    // Only the socket this endpoint made: a newer copy may have replaced it.
    if (ownerProcess_ == getpid() && stat(path_.c_str(), &info) == 0 && info.st_ino == inode_) {
        unlink(path_.c_str());
    }
    path_.clear();
}

Answer ask(const std::string& path, const Request& request, int timeoutMs) {
    const int fd = connectTo(path);
    if (fd < 0) return Answer::Unreachable;
    Answer answer = Answer::Unreachable;
    const std::vector<std::uint8_t> bytes = encodeRequest(request);
    char reply = 0;
    if (peerIsThisUser(fd) && send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size()) &&
        waitReadable(fd, timeoutMs) && recv(fd, &reply, 1, 0) == 1) {
        answer = reply == kYes ? Answer::Yes : reply == kNo ? Answer::No : Answer::Unreachable;
    }
    ::close(fd);
    return answer;
}

}  // namespace platform::instance
