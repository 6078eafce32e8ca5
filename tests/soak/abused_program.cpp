// The abused program: a ProgramSession in a forked child, reporting its frames on a pipe.
#include "tests/soak/abused_program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>

#include "core/board.h"
#include "platform/host/instance_endpoint.h"
#include "resources/ids.h"
#include "tests/fuzz/program_session.h"

namespace abuse {
namespace {

// Serves the endpoint in real time until the parent closes `done`, then starts and solves a
// game and exits; the exit status says whether all of that worked.
[[noreturn]] void runProgram(const std::string& scope, int ready, int frames, int done) {
    bool started = false, ending = false;
    session::ProgramSession run([&](session::ProgramSession& s) {
        if (!started) {
            const char byte = 'r';
            if (write(ready, &byte, 1) != 1) _exit(4);
            started = true;
        } else {
            const std::int64_t at = nowNs();
            (void)!write(frames, &at, sizeof(at));  // non-blocking: a parent not reading loses them
        }
        if (ending) return false;
        pollfd parent{done, POLLIN, 0};
        if (poll(&parent, 1, 0) == 1) {
            ending = true;
            s.menuCommand(IDM_MAIN_NEWGAME);
            s.dialogButton(IDOK);
            s.tick(50);
            s.menuCommand(IDM_MAIN_SOLVE);
            s.tick(100);
            s.between([] {
                if (core::theGame().state != core::GameState::Solved) _exit(6);
            });
            return true;
        }
        s.pause(20);
        s.tick(50);  // one frame of the render timer
        return true;
    });
    run.setInstanceScope(scope);
    const session::RunReport report = run.run();
    _exit(report.exitCode == 0 && report.framesPresented > 2 ? 0 : 5);
}

}  // namespace

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

RunningProgram start() {
    RunningProgram program;
    program.scope = "abuse-" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}());
    int ready[2], frames[2], done[2];
    if (pipe(ready) != 0 || pipe(frames) != 0 || pipe(done) != 0) return program;
    fcntl(frames[1], F_SETFL, O_NONBLOCK);
    program.pid = fork();
    if (program.pid == 0) {
        close(ready[0]);
        close(frames[0]);
        close(done[1]);
        runProgram(program.scope, ready[1], frames[1], done[0]);
    }
    close(ready[1]);
    close(frames[1]);
    close(done[0]);
    program.frames = frames[0];
    program.done = done[1];
    pollfd p{ready[0], POLLIN, 0};
    char byte = 0;
    const bool started = poll(&p, 1, 10'000) == 1 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    const platform::instance::MeetingPlace place = platform::instance::meetingPlace(program.scope, kClass);
    if (!started || place.folder < 0) {
        stop(program);
        program.pid = -1;
        return program;
    }
    program.socketPath = place.folderPath + "/" + place.socketName;
    return program;
}

bool stop(RunningProgram& program) {
    if (program.pid <= 0) return false;
    close(program.done);
    int status = 0;
    const bool waited = waitpid(program.pid, &status, 0) == program.pid;
    close(program.frames);
    program.pid = -1;
    return waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::int64_t> readFrames(int frames, std::size_t count, int timeoutMs) {
    std::vector<std::int64_t> times;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (times.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd p{frames, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) != 1) break;
        std::int64_t at = 0;
        if (read(frames, &at, sizeof(at)) != static_cast<ssize_t>(sizeof(at))) break;
        times.push_back(at);
    }
    return times;
}

int connectTo(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) return -1;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) return fd;
    if (fd >= 0) close(fd);
    return -1;
}

void sendAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;  // the listener gave up on us: what we got back tells the rest
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace abuse
