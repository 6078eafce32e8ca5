// The single-instance rule across processes: the request codec, a running copy found by class
// and title, bringing it forward, malformed requests ignored, and stale endpoints.
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/posix/instance_endpoint.h"
#include "window_fixture.h"

namespace platform::testing {
namespace {

using instance::Action;
using instance::Request;

std::vector<std::uint8_t> bytesOf(const Request& r) { return instance::encodeRequest(r); }

TEST(InstanceRequest, DecodesOnlyWholeWellFormedRequests) {
    const Request good{Action::FrontWithOwned, u"KELVARO", u"Kelvaro"};
    EXPECT_EQ(instance::decodeRequest(bytesOf(good)), good);
    EXPECT_EQ(instance::decodeRequest(bytesOf(Request{Action::Query, u"K", u""})), (Request{Action::Query, u"K", u""}));

    auto edited = [&](auto change) {
        std::vector<std::uint8_t> b = bytesOf(good);
        change(b);
        return b;
    };
    const std::u16string longName(instance::kMaxNameUnits + 1, u'x');
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Case> malformed = {
        {"empty", {}},
        {"header only, cut", {'K', 'L', 'V', 'I', 1, 0, 1}},
        {"wrong magic", edited([](auto& b) { b[0] = 'X'; })},
        {"wrong version", edited([](auto& b) { b[4] = 2; })},
        {"unknown action", edited([](auto& b) { b[5] = 3; })},
        {"cut short", edited([](auto& b) { b.pop_back(); })},
        {"trailing byte", edited([](auto& b) { b.push_back(0); })},
        {"lengths beyond the bytes", edited([](auto& b) { b[6] = 0xFF; })},
        {"no class", bytesOf(Request{Action::Query, u"", u"Kelvaro"})},
        {"over-long class", bytesOf(Request{Action::Query, longName, u"Kelvaro"})},
        {"over-long title", bytesOf(Request{Action::Query, u"KELVARO", longName})},
    };
    for (const Case& c : malformed) EXPECT_FALSE(instance::decodeRequest(c.bytes).has_value()) << c.name;
}

TEST(InstanceEndpointPath, LivesInADirectoryOnlyThisUserCanEnter) {
    const char* given = std::getenv("XDG_RUNTIME_DIR");
    const std::string original = given != nullptr ? given : "";
    const std::string runtime = ::testing::TempDir() + "kelvaro-runtime-" + std::to_string(getpid());
    std::filesystem::create_directories(runtime);
    struct Case {
        mode_t runtimeMode;
        bool usesRuntime;
    };
    for (const Case& c : {Case{0700, true}, Case{0755, false}}) {
        chmod(runtime.c_str(), c.runtimeMode);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        const std::string path = instance::endpointPath("", u"KELVARO");
        unsetenv("XDG_RUNTIME_DIR");
        EXPECT_EQ(path.rfind(runtime + "/kelvaro/", 0) == 0, c.usesRuntime) << path;
        struct stat info {};
        ASSERT_EQ(stat(runtime.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, c.runtimeMode) << "the user's runtime directory is left as it is";
        const std::string dir = std::filesystem::path(path).parent_path();
        ASSERT_EQ(lstat(dir.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_uid, getuid());
        EXPECT_EQ(info.st_mode & 077, 0u) << dir;
    }
    // Our own directory, loosened by someone, is tightened again.
    chmod(runtime.c_str(), 0700);
    chmod((runtime + "/kelvaro").c_str(), 0777);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    EXPECT_EQ(instance::endpointPath("", u"KELVARO").rfind(runtime + "/kelvaro/", 0), 0u);
    unsetenv("XDG_RUNTIME_DIR");
    struct stat info {};
    ASSERT_EQ(stat((runtime + "/kelvaro").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_NE(instance::endpointPath("", u"KELVARO"), instance::endpointPath("other", u"KELVARO"))
        << "scopes keep copies apart";
    std::filesystem::remove_all(runtime);
    if (!original.empty()) setenv("XDG_RUNTIME_DIR", original.c_str(), 1);
}

// A second copy of the program: a child process running a main window and a dialog it owns,
// serving requests for a while.
class SingleInstance : public WindowFixture {
protected:
    void SetUp() override {
        runtimeDir = ::testing::TempDir() + "kelvaro-instance-" + std::to_string(getpid());
        std::filesystem::create_directories(runtimeDir);
        chmod(runtimeDir.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
        WindowFixture::SetUp();
        backend.setInstanceScope("instance-test");
    }
    void TearDown() override {
        stopCopy();
        WindowFixture::TearDown();
        std::filesystem::remove_all(runtimeDir);
    }

    // Forks a copy whose main window is "probe"/"Running"; it reports on a pipe each time its
    // dialog is activated, and ends after a few seconds at the latest.
    void startCopy() {
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        copy = fork();
        ASSERT_GE(copy, 0);
        if (copy == 0) {
            close(report[0]);
            HeadlessBackend childBackend({HeadlessBackend::pause(5000)});
            childBackend.setInstanceScope("instance-test");
            installBackend(&childBackend);
            mainWindow = 0;
            const WindowHandle main = makeTopLevel(u"Running");
            const WindowHandle dialog = makeTopLevel(u"Dialog", 0, main);
            makeTopLevel(u"Elsewhere");  // on top, so bringing the copy forward has work to do
            handler = [&](WindowHandle w, std::uint32_t e, std::uint32_t f, std::uint32_t s) {
                if (e == event::Activate && f == 1 && w == dialog) {
                    const char note = 'A';
                    if (write(report[1], &note, 1) != 1) _exit(3);
                }
                return defaultEventProc(w, e, f, s);
            };
            runLoop();
            _exit(0);
        }
        close(report[1]);
        reports = report[0];
        // Wait for the copy's endpoint.
        for (int i = 0; i < 200 && findWindow(kProbeClass, u"Running") == 0; ++i) usleep(10'000);
    }

    void stopCopy(int signal = SIGTERM) {
        if (copy <= 0) return;
        kill(copy, signal);
        waitpid(copy, nullptr, 0);
        copy = 0;
        close(reports);
    }

    bool copyReported(int withinMs = 2000) {
        pollfd p{reports, POLLIN, 0};
        char note = 0;
        return poll(&p, 1, withinMs) == 1 && read(reports, &note, 1) == 1 && note == 'A';
    }

    std::string endpoint() const { return instance::endpointPath("instance-test", kProbeClass); }

    std::string runtimeDir;
    pid_t copy = 0;
    int reports = -1;
};

TEST_F(SingleInstance, ARunningCopyIsFoundByClassAndTitleAndComesForwardWithItsDialog) {
    startCopy();
    const WindowHandle found = findWindow(kProbeClass, u"Running");
    ASSERT_NE(found, 0u);
    EXPECT_FALSE(isWindow(found)) << "it is not one of ours";
    EXPECT_EQ(findWindow(kProbeClass, u"Runnin"), 0u);
    EXPECT_EQ(findWindow(u"other", u"Running"), 0u);
    ASSERT_TRUE(bringToFront(found | 1u));
    EXPECT_TRUE(copyReported()) << "the copy's dialog was activated";

    struct stat info {};
    ASSERT_EQ(stat(endpoint().c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 077, 0u) << "owner only";
    ASSERT_EQ(stat((runtimeDir + "/kelvaro").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(SingleInstance, MalformedRequestsGetNoAnswerAndChangeNothing) {
    startCopy();
    ASSERT_NE(findWindow(kProbeClass, u"Running"), 0u);
    auto sendRaw = [&](const std::vector<std::uint8_t>& bytes) {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, endpoint().c_str(), sizeof(address.sun_path) - 1);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) return std::string("no connection");
        send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        pollfd p{fd, POLLIN, 0};
        char reply[4] = {};
        const ssize_t got = poll(&p, 1, 2000) == 1 ? recv(fd, reply, sizeof(reply), 0) : -2;
        close(fd);
        return got == -2 ? std::string("timeout") : got <= 0 ? std::string("closed") : std::string(reply, 1);
    };
    std::vector<std::uint8_t> frontRequest = bytesOf(Request{Action::FrontWithOwned, kProbeClass, u"Running"});
    std::vector<std::uint8_t> withTrailing = frontRequest;
    withTrailing.push_back(0);
    std::vector<std::uint8_t> huge(4096, 'K');
    EXPECT_EQ(sendRaw(withTrailing), "closed");
    EXPECT_EQ(sendRaw(huge), "closed");
    EXPECT_EQ(sendRaw({'G', 'E', 'T', ' ', '/'}), "closed");
    EXPECT_EQ(sendRaw(bytesOf(Request{Action::Query, kProbeClass, u"Running"})), "Y") << "still serving";
    EXPECT_FALSE(copyReported(300)) << "none of the bad ones brought the dialog forward";
    EXPECT_EQ(sendRaw(frontRequest), "Y");
    EXPECT_TRUE(copyReported());
}

TEST_F(SingleInstance, TheStaleEndpointOfAKilledCopyBlocksNothing) {
    startCopy();
    ASSERT_NE(findWindow(kProbeClass, u"Running"), 0u);
    stopCopy(SIGKILL);
    ASSERT_TRUE(std::filesystem::exists(endpoint())) << "the killed copy left its socket";
    EXPECT_EQ(findWindow(kProbeClass, u"Running"), 0u);

    // A new start takes the endpoint over, and a further copy finds it.
    const WindowHandle main = makeTopLevel(u"Running");
    ASSERT_NE(main, 0u);
    const pid_t asker = fork();
    ASSERT_GE(asker, 0);
    if (asker == 0) {
        const Request query{Action::Query, kProbeClass, u"Running"};
        _exit(instance::ask(instance::endpointPath("instance-test", kProbeClass), query, 3000) ==
                      instance::Answer::Yes
                  ? 0
                  : 1);
    }
    backend.add(HeadlessBackend::pause(300));
    backend.add(HeadlessBackend::pause(300));
    runLoop();
    int status = 0;
    waitpid(asker, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the new start answered";
    EXPECT_FALSE(std::filesystem::exists(endpoint())) << "an ended program takes its endpoint away";
}

}  // namespace
}  // namespace platform::testing
