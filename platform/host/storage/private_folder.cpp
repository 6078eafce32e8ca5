// The user's own folders, made and checked before anything is kept in them.
#include "platform/host/storage/private_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform::posix {

std::string xdgBase(const char* variable, const char* underHome) {
    const char* set = std::getenv(variable);
    if (set != nullptr && set[0] == '/') return set;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const passwd* entry = getpwuid(getuid());
        home = entry != nullptr ? entry->pw_dir : nullptr;
    }
    return home != nullptr && home[0] == '/' ? std::string(home) + "/" + underHome : std::string();
}

int openPrivateFolder(const std::string& path, std::string* problem) {
    if (path.empty() || path[0] != '/') {
        *problem = "there is no home folder to keep it in";
        return -1;
    }
    // Parents first: each one missing is made 0700, as the XDG folders are.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string parent = path.substr(0, slash);
        if (mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST) {
            *problem = "cannot make " + parent + ": " + std::strerror(errno);
            return -1;
        }
    }
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        *problem = "cannot make " + path + ": " + std::strerror(errno);
        return -1;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) {
        *problem = path + " is not a folder of this user (or is a link)";
        if (fd >= 0) close(fd);
        return -1;
    }
    if ((info.st_mode & 077) != 0 && fchmod(fd, 0700) != 0) {
        *problem = path + " is open to others and cannot be closed to them: " + std::strerror(errno);
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace platform::posix
