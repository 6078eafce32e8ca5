// The private folder where copies of the program meet, and the names within it. Everything is
// opened relative to the folder's descriptor, and the socket is reached through
// /proc/self/fd/N, which keeps its address short whatever the folder's path.
#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/host/instance_endpoint.h"

namespace platform::instance {
namespace {

constexpr char kFolderName[] = "kelvaro";

std::string hex64(std::uint64_t v) {
    static const char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) text[static_cast<std::size_t>(i)] = digits[v & 0xFu];
    return text;
}

// FNV-1a over the scope and the class name.
std::string nameOf(const std::string& scope, const std::u16string& className) {
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&](std::uint32_t unit) {
        hash ^= unit;
        hash *= 1099511628211ull;
    };
    for (char c : scope) mix(static_cast<unsigned char>(c));
    mix(0x10000u);
    for (char16_t c : className) mix(c);
    return hex64(hash);
}

bool ownedAndClosed(const struct stat& info) { return info.st_uid == getuid() && (info.st_mode & 077) == 0; }

// The user's runtime folder, when it is one: only looked at, never changed.
bool isPrivateRuntimeFolder(const char* path) {
    struct stat info {};
    return path != nullptr && path[0] == '/' && lstat(path, &info) == 0 && S_ISDIR(info.st_mode) &&
           ownedAndClosed(info);
}

std::string cacheBase() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') return cache;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const passwd* entry = getpwuid(getuid());
        home = entry != nullptr ? entry->pw_dir : nullptr;
    }
    return home != nullptr && home[0] == '/' ? std::string(home) + "/.cache" : std::string();
}

// Opens base/kelvaro, making it 0700 when missing; it must be a folder of this user, not a link.
// A folder of ours that others may enter is closed to them again.
int openOwnFolder(const std::string& base, std::string* problem) {
    const std::string path = base + "/" + kFolderName;
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        *problem = "cannot make " + path + ": " + std::strerror(errno);
        return -1;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || info.st_uid != getuid() ||
        ((info.st_mode & 077) != 0 && fchmod(fd, 0700) != 0)) {
        *problem = path + " is not a folder of this user (or is a link)";
        if (fd >= 0) close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

MeetingPlace::MeetingPlace(MeetingPlace&& other) noexcept { *this = std::move(other); }

MeetingPlace& MeetingPlace::operator=(MeetingPlace&& other) noexcept {
    if (this == &other) return *this;
    if (folder >= 0) close(folder);
    folder = std::exchange(other.folder, -1);
    folderPath = std::move(other.folderPath);
    lockName = std::move(other.lockName);
    socketName = std::move(other.socketName);
    socketAddress = std::move(other.socketAddress);
    problem = std::move(other.problem);
    return *this;
}

MeetingPlace::~MeetingPlace() {
    if (folder >= 0) close(folder);
}

MeetingPlace meetingPlace(const std::string& scope, const std::u16string& className) {
    MeetingPlace place;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string base;
    std::string why = runtime == nullptr ? "XDG_RUNTIME_DIR is not set"
                                         : "XDG_RUNTIME_DIR is not a folder of this user closed to others";
    if (isPrivateRuntimeFolder(runtime)) {
        // A runtime folder that cannot take the lock and the socket (read-only, or its kelvaro
        // folder not ours) gives way to the cache folder, as a missing one does.
        std::string problem;
        const int folder = openOwnFolder(runtime, &problem);
        if (folder >= 0 && faccessat(folder, ".", W_OK, AT_EACCESS) == 0) {
            base = runtime;
            place.folder = folder;
        } else {
            if (folder >= 0) close(folder);
            why = folder >= 0 ? "XDG_RUNTIME_DIR/kelvaro cannot be written" : problem;
        }
    }
    if (place.folder < 0) {
        base = cacheBase();
        if (base.empty()) {
            place.problem = "no private folder: " + why + ", and there is no home folder";
            return place;
        }
        if (mkdir(base.c_str(), 0700) != 0 && errno != EEXIST) {
            place.problem = "no private folder: " + why + ", and " + base + " cannot be made: " + std::strerror(errno);
            return place;
        }
        place.folder = openOwnFolder(base, &place.problem);
        if (place.folder < 0) return place;
    }
    place.folderPath = base + "/" + kFolderName;
    const std::string name = nameOf(scope, className);
    place.lockName = name + ".lock";
    place.socketName = name + ".sock";
    const std::string viaDescriptor = "/proc/self/fd/" + std::to_string(place.folder);
    struct stat info {};
    place.socketAddress = stat(viaDescriptor.c_str(), &info) == 0 ? viaDescriptor + "/" + place.socketName
                                                                  : place.folderPath + "/" + place.socketName;
    if (place.socketAddress.size() >= sizeof(sockaddr_un::sun_path)) {
        place.problem = "the path of " + place.folderPath + " is too long for a socket";
        close(std::exchange(place.folder, -1));
    }
    return place;
}

}  // namespace platform::instance
