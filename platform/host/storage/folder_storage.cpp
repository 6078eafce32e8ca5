// Files in the user's private folders: each write goes to a temporary file in the same folder,
// is flushed to disk and renamed over the old one; unreadable files are renamed aside.
#include "platform/host/storage/folder_storage.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/host/storage/private_folder.h"

namespace platform {
namespace {

// Keeps named blobs in two folders, one for state and one for configuration, working relative to a
// folder descriptor that is opened on first use. A write becomes visible under its real name only
// by a rename, so a reader meets the old content or the new, not a half-written mix. A blob that
// cannot be read can be renamed aside; if even that fails, its area and name go into a shared set
// that makes later writes and removals refuse it.
std::string key(StoreArea area, const std::string& name) {
    return (area == StoreArea::State ? "state/" : "config/") + name;
}

// A write may take only part of the bytes, so the view shrinks by what was accepted until nothing
// is left; an interrupted call is simply repeated.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

// "game.unreadable-20260119-054512": when it was set aside, to the second.
std::string asideName(const std::string& name) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return name + ".unreadable-" + stamp;
}

// ".NAME.PID.N.tmp": the temporary file of a write by process PID.
bool isTemporaryOf(const std::string& file, pid_t* pid) {
    if (file.size() < 6 || file[0] != '.' || !file.ends_with(".tmp")) return false;
    // Searches backwards from just before ".tmp". In ".game.123.4.tmp" this finds the dot before
    // 4, the next search finds the dot before 123, and the text between them is the process
    // number. Dots inside the name itself therefore do no harm.
    const std::size_t counter = file.rfind('.', file.size() - 5);
    const std::size_t before =
        counter == std::string::npos || counter == 0 ? std::string::npos : file.rfind('.', counter - 1);
    if (before == std::string::npos || before == 0) return false;
    const std::string digits = file.substr(before + 1, counter - before - 1);
    // At most nine digits, so the conversion below cannot overflow a 32-bit number.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
        return false;
    *pid = static_cast<pid_t>(std::stol(digits));
    return true;
}

// Temporary files left by writes of processes that were killed meanwhile; a live process's
// (another copy on another display) are its own.
void removeLeftTemporaries(int folder) {
    // closedir also closes the descriptor given to fdopendir, so the listing gets a duplicate and
    // the caller's folder stays open.
    const int listing = dup(folder);
    DIR* dir = listing >= 0 ? fdopendir(listing) : nullptr;
    if (dir == nullptr) {
        if (listing >= 0) close(listing);
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        pid_t pid = 0;
        // Signal 0 delivers nothing and only tests whether the process exists. ESRCH alone proves
        // it is gone; EPERM would mean it runs under another user. Zero is excluded because kill
        // would take it as the caller's own process group.
        if (isTemporaryOf(entry->d_name, &pid) && pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH)
            unlinkat(folder, entry->d_name, 0);
    }
    closedir(dir);
}

}  // namespace

FolderStorage::FolderStorage(std::string stateFolder, std::string configFolder) {
    state_.path = std::move(stateFolder);
    config_.path = std::move(configFolder);
}

FolderStorage::~FolderStorage() {
    for (Folder* f : {&state_, &config_})
        if (f->fd >= 0) close(f->fd);
}

FolderStorage FolderStorage::forUser() {
    const std::string state = posix::xdgBase("XDG_STATE_HOME", ".local/state");
    const std::string config = posix::xdgBase("XDG_CONFIG_HOME", ".config");
    // An empty base stays empty instead of becoming a folder directly under the root.
    return FolderStorage(state.empty() ? "" : state + "/kelvaro", config.empty() ? "" : config + "/kelvaro");
}

int FolderStorage::folderOf(StoreArea area) {
    Folder& f = folder(area);
    // One attempt per folder: after a failure, later calls return the negative descriptor without
    // trying or printing again.
    if (f.fd >= 0 || f.tried) return f.fd;
    f.tried = true;
    std::string problem;
    f.fd = posix::openPrivateFolder(f.path, &problem);
    if (f.fd < 0)
        std::fprintf(stderr, "kelvaro: nothing is kept: %s\n", problem.c_str());
    else
        removeLeftTemporaries(f.fd);
    return f.fd;
}

StoredBlob FolderStorage::read(StoreArea area, const std::string& name) {
    StoredBlob blob;
    const int dir = folderOf(area);
    if (dir < 0) return blob;
    // O_NOFOLLOW makes a symbolic link fail with ELOOP, and O_NONBLOCK keeps the open from hanging
    // on a named pipe before the file type is checked.
    const int fd = openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // A missing file is no error: the blob goes back with its initial status.
        if (errno == ENOENT) return blob;
        blob.status = StoredBlob::Status::Unreadable;
        blob.why = errno == ELOOP ? "a link" : std::strerror(errno);
        return blob;
    }
    struct stat info {};
    blob.status = StoredBlob::Status::Unreadable;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        blob.why = "not a file";
    } else if (static_cast<std::uint64_t>(info.st_size) > kMaxStoredBlob) {
        blob.why = "too large";
    } else {
        // One byte more than the limit, so a file that grows after fstat is still caught as too
        // large.
        std::string bytes(kMaxStoredBlob + 1, '\0');
        std::size_t got = 0;
        for (;;) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (n < 0) blob.why = std::strerror(errno);
                break;
            }
            got += static_cast<std::size_t>(n);
            if (got == bytes.size()) break;
        }
        if (blob.why.empty() && got > kMaxStoredBlob) blob.why = "too large";
        if (blob.why.empty()) {
            bytes.resize(got);
            blob.bytes = std::move(bytes);
            blob.status = StoredBlob::Status::Present;
        }
    }
    close(fd);
    return blob;
}

bool FolderStorage::write(StoreArea area, const std::string& name, std::string_view bytes) {
    const int dir = folderOf(area);
    // Refused before anything is created, and without a message.
    if (dir < 0 || untouchable_.count(key(area, name)) != 0 || bytes.size() > kMaxStoredBlob) return false;
    // The process number and a rising counter keep temporaries of different writes apart, and let
    // removeLeftTemporaries tell whose they are.
    const std::string temporary =
        "." + name + "." + std::to_string(getpid()) + "." + std::to_string(++written_) + ".tmp";
    auto failed = [&] {
        // Said once for each folder: a full disk would otherwise say it every second.
        if (!folder(area).toldOfFailure)
            std::fprintf(stderr, "kelvaro: cannot keep %s/%s: %s\n", folder(area).path.c_str(), name.c_str(),
                         std::strerror(errno));
        folder(area).toldOfFailure = true;
        return false;
    };
    const int fd = openat(dir, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return failed();
    // The data must be on disk before the rename; otherwise a crash could leave the real name
    // pointing at incomplete content.
    const bool whole = writeAll(fd, bytes) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!whole || !closed || renameat(dir, temporary.c_str(), dir, name.c_str()) != 0) {
        // unlinkat may overwrite errno, which failed() still has to print.
        const int why = errno;
        unlinkat(dir, temporary.c_str(), 0);
        errno = why;
        return failed();
    }
    fsync(dir);  // the rename itself reaches the disk
    return true;
}

bool FolderStorage::remove(StoreArea area, const std::string& name) {
    const int dir = folderOf(area);
    if (dir < 0 || untouchable_.count(key(area, name)) != 0) return false;
    // A file that is already absent counts as removed.
    if (unlinkat(dir, name.c_str(), 0) != 0 && errno != ENOENT) return false;
    fsync(dir);
    return true;
}

void FolderStorage::setAside(StoreArea area, const std::string& name, const std::string& why) {
    const int dir = folderOf(area);
    if (dir < 0) return;
    const std::string path = folder(area).path + "/" + name;
    std::string aside = asideName(name);
    struct stat info {};
    // renameat would replace an existing file, so a taken name gets "-2", then "-3" and so on
    // until one is free.
    for (int n = 2; fstatat(dir, aside.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0; ++n)
        aside = asideName(name) + "-" + std::to_string(n);
    if (renameat(dir, name.c_str(), dir, aside.c_str()) == 0) {
        fsync(dir);
        std::fprintf(stderr, "kelvaro: %s cannot be read (%s); set aside as %s\n", path.c_str(), why.c_str(),
                     aside.c_str());
        return;
    }
    // From here write and remove refuse this name, so the content that could not be read is not
    // overwritten.
    untouchable_.insert(key(area, name));
    folder(area).toldOfFailure = true;  // a folder that cannot take a rename takes no writes either
    std::fprintf(stderr, "kelvaro: %s cannot be read (%s) nor set aside (%s); it is left as it is\n", path.c_str(),
                 why.c_str(), std::strerror(errno));
}

}  // namespace platform
