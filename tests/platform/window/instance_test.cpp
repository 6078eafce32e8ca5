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
#include <optional>

#include "platform/host/instance_endpoint.h"
#include "window_fixture.h"

namespace platform::testing {
namespace {

using instance::Action;
using instance::Request;

// Exercises the single-instance rule from its parts up to whole processes: the request bytes, the
// folder and socket where copies meet, the claim that one holder keeps, the descriptor a program
// sleeps on, and last a forked copy that serves requests. A scope and a class name together select
// the socket; its folder is found through XDG_RUNTIME_DIR or XDG_CACHE_HOME, so tests point these
// at temporary folders before claiming anything. Children made by fork leave through _exit or a
// signal, so they never run on into the parent's tests.
std::vector<std::uint8_t> bytesOf(const Request& r) { return instance::encodeRequest(r); }

TEST(InstanceRequest, DecodesOnlyWholeWellFormedRequests) {
    const Request good{Action::FrontWithOwned, u"KELVARO", u"Kelvaro"};
    EXPECT_EQ(instance::decodeRequest(bytesOf(good)), good);
    EXPECT_EQ(instance::decodeRequest(bytesOf(Request{Action::Query, u"K", u""})), (Request{Action::Query, u"K", u""}));

    // Starts from a fresh valid encoding for each case, so a refusal can only come from the one
    // change. Bytes 0 to 3 are the magic, 4 the version, 5 the action, and byte 6 belongs to the
    // lengths.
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

// Sets an environment variable for the life of a scope, and restores it after.
class ScopedEnvironment {
public:
    // A null value unsets the variable for the scope. The old value is copied into a string first,
    // because setenv may invalidate the pointer that getenv returned. The name is kept as a bare
    // pointer, so it has to outlive the object, as string literals do.
    ScopedEnvironment(const char* name, const std::string* value) : name_(name) {
        const char* before = std::getenv(name);
        if (before != nullptr) before_ = before;
        if (value != nullptr)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // An empty optional records that the variable did not exist, so it is removed again, not left
    // as an empty string. Nested objects unwind correctly because they are destroyed in reverse
    // order.
    ~ScopedEnvironment() {
        if (before_)
            setenv(name_, before_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> before_;
};

// Gives the socket's full path for looking at the file system, as opposed to the place's
// socketAddress, whose length is bounded. The result is empty if no folder could be used.
std::string socketPathOf(const std::string& scope, const std::u16string& className) {
    const instance::MeetingPlace place = instance::meetingPlace(scope, className);
    return place.folder < 0 ? std::string() : place.folderPath + "/" + place.socketName;
}

// The folder is the user's runtime folder when it is private, else the user's own cache folder,
// never a shared one; what it holds is named by the scope, with a short address however long
// the folder's path.
TEST(InstanceMeetingPlace, IsAFolderOnlyThisUserCanEnter) {
    const std::string root = ::testing::TempDir() + "kelvaro-place-" + std::to_string(getpid());
    const std::string runtime = root + "/run";
    const std::string cache = root + "/cache";
    // With 150 characters in one name, the path cannot fit in sun_path, which holds 108 bytes on
    // Linux. The socket address has to stay short all the same.
    const std::string longRuntime = root + "/" + std::string(150, 'r');
    for (const std::string& dir : {runtime, cache, longRuntime}) std::filesystem::create_directories(dir);
    chmod(longRuntime.c_str(), 0700);
    const ScopedEnvironment cacheHome("XDG_CACHE_HOME", &cache);
    struct Case {
        const char* what;
        std::optional<std::string> runtimeDir;
        mode_t runtimeMode;
        std::string expectedFolder;  // "" for none
    };
    const std::vector<Case> cases = {
        {"a private runtime folder", runtime, 0700, runtime + "/kelvaro"},
        {"a runtime folder others may enter", runtime, 0755, cache + "/kelvaro"},
        {"no runtime folder", std::nullopt, 0700, cache + "/kelvaro"},
        {"a relative runtime folder", std::string("run"), 0700, cache + "/kelvaro"},
        {"a runtime folder with a long path", longRuntime, 0700, longRuntime + "/kelvaro"},
    };
    for (const Case& c : cases) {
        chmod(runtime.c_str(), c.runtimeMode);
        const ScopedEnvironment runtimeEnv("XDG_RUNTIME_DIR", c.runtimeDir ? &*c.runtimeDir : nullptr);
        const instance::MeetingPlace place = instance::meetingPlace("", u"KELVARO");
        EXPECT_EQ(place.folder >= 0 ? place.folderPath : "", c.expectedFolder) << c.what << ": " << place.problem;
        EXPECT_LT(place.socketAddress.size(), sizeof(sockaddr_un::sun_path)) << c.what;
        struct stat info {};
        ASSERT_EQ(stat(runtime.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, c.runtimeMode) << c.what << ": the user's runtime folder is left as it is";
        ASSERT_EQ(lstat(c.expectedFolder.c_str(), &info), 0) << c.what;
        EXPECT_TRUE(S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0) << c.what;
        // Destroyed at the end of each pass. Three cases meet in the cache folder under the same
        // scope and class, so their claims succeed only if the one before has been given up.
        instance::Endpoint endpoint;
        EXPECT_EQ(endpoint.claim("", u"KELVARO"), instance::Claim::Claimed) << c.what << ": " << endpoint.problem();
    }

    const ScopedEnvironment noRuntime("XDG_RUNTIME_DIR", nullptr);
    chmod((cache + "/kelvaro").c_str(), 0777);
    EXPECT_EQ(instance::meetingPlace("", u"KELVARO").folderPath, cache + "/kelvaro");
    struct stat info {};
    ASSERT_EQ(stat((cache + "/kelvaro").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "our own folder, loosened by someone, is closed again";
    EXPECT_NE(socketPathOf("", u"KELVARO"), socketPathOf("other", u"KELVARO")) << "scopes keep copies apart";

    // Our folder replaced by a link to another folder: not used, and the claim says why.
    std::filesystem::remove_all(cache + "/kelvaro");
    // The link points to a folder this user owns and that the last case left at 0700, so the link
    // itself is the only ground for refusal.
    std::filesystem::create_directory_symlink(runtime, cache + "/kelvaro");
    instance::Endpoint endpoint;
    EXPECT_EQ(endpoint.claim("", u"KELVARO"), instance::Claim::Unavailable);
    EXPECT_THAT(endpoint.problem(), ::testing::HasSubstr(cache + "/kelvaro"));
    std::filesystem::remove_all(root);
}

// One claim per scope and class at a time; a claim given up, or held by a process that ended,
// can be taken again.
TEST(InstanceLock, OnlyOneClaimHoldsAndItEndsWithItsHolder) {
    const std::string runtime = ::testing::TempDir() + "kelvaro-lock-" + std::to_string(getpid());
    std::filesystem::create_directories(runtime);
    chmod(runtime.c_str(), 0700);
    const ScopedEnvironment runtimeEnv("XDG_RUNTIME_DIR", &runtime);
    {
        // Endpoints in one process exclude each other too, so second is Held until first closes.
        // The block ends before the fork, so the child inherits no claim and finds the name free.
        instance::Endpoint first, second, otherScope;
        EXPECT_EQ(first.claim("lock-test", u"KELVARO"), instance::Claim::Claimed);
        EXPECT_EQ(second.claim("lock-test", u"KELVARO"), instance::Claim::Held);
        EXPECT_EQ(otherScope.claim("lock-test-2", u"KELVARO"), instance::Claim::Claimed);
        first.close();
        EXPECT_EQ(second.claim("lock-test", u"KELVARO"), instance::Claim::Claimed);
    }
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        instance::Endpoint endpoint;
        if (endpoint.claim("lock-test", u"KELVARO") != instance::Claim::Claimed) _exit(1);
        // SIGKILL cannot be caught, so no destructor runs and the socket file remains. A child
        // that failed to claim exits with 1 instead, which WIFSIGNALED below tells apart.
        kill(getpid(), SIGKILL);  // ends without giving anything up
    }
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the holder did not claim";
    ASSERT_TRUE(std::filesystem::exists(socketPathOf("lock-test", u"KELVARO"))) << "its socket stays behind";
    instance::Endpoint next;
    EXPECT_EQ(next.claim("lock-test", u"KELVARO"), instance::Claim::Claimed);
    next.close();
    EXPECT_FALSE(std::filesystem::exists(socketPathOf("lock-test", u"KELVARO")));
    std::filesystem::remove_all(runtime);
}

// The program sleeps on the endpoint's descriptor, so it must be readable exactly while there is
// work: quiet while nobody asks, readable when a peer connects, and, for a peer that connects
// and says nothing, readable again once its time is up, quiet after it has been dropped.
TEST(InstanceEndpoint, ItsDescriptorIsReadableOnlyWhileThereIsWork) {
    const std::string runtime = ::testing::TempDir() + "kelvaro-ready-" + std::to_string(getpid());
    std::filesystem::create_directories(runtime);
    chmod(runtime.c_str(), 0700);
    const ScopedEnvironment runtimeEnv("XDG_RUNTIME_DIR", &runtime);
    instance::Endpoint endpoint;
    ASSERT_EQ(endpoint.claim("ready-test", u"KELVARO"), instance::Claim::Claimed);
    auto readableWithin = [&](int ms) {
        pollfd p{endpoint.descriptor(), POLLIN, 0};
        return poll(&p, 1, ms) == 1;
    };
    int served = 0;
    // Counts the requests handed to the callback and answers yes. The count has to stay 0, since
    // the silent peer never sends one.
    auto serve = [&] { endpoint.serve([&](const Request&) { return ++served, true; }); };
    EXPECT_FALSE(readableWithin(50)) << "nobody asked";

    const int silent = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socketPathOf("ready-test", u"KELVARO");
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(connect(silent, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    EXPECT_TRUE(readableWithin(1000)) << "a peer connected";
    serve();
    EXPECT_FALSE(readableWithin(50)) << "accepted; it has sent nothing yet";
    // The peer still sends nothing, so it is the deadline that makes the descriptor readable here.
    // Without that, a sleeping program would not wake to drop a silent connection.
    EXPECT_TRUE(readableWithin(5000)) << "its time ran out";
    serve();
    EXPECT_FALSE(readableWithin(50)) << "dropped";
    pollfd closed{silent, POLLIN, 0};
    char byte = 0;
    // Readable with 0 bytes to receive means that the other end closed. Waiting 0 ms is enough,
    // because serve has already returned.
    EXPECT_TRUE(poll(&closed, 1, 0) == 1 && recv(silent, &byte, 1, 0) == 0) << "the endpoint closed it unanswered";
    close(silent);
    EXPECT_EQ(served, 0);
    endpoint.close();
    std::filesystem::remove_all(runtime);
}

// A second copy of the program: a child process running a main window and a dialog it owns,
// serving requests for a while.
class SingleInstance : public WindowFixture {
protected:
    // The variable is set before any fork, so the copies inherit it and resolve to the same folder
    // as the parent. The process id in the name keeps parallel test runs apart.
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
            // Installed only after the windows exist, so that the dialog's activation on creation
            // is not reported. A note then means that a later request brought the dialog forward.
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
        // Once the parent drops its write end, the copy's death ends the pipe, and copyReported
        // sees 0 bytes read instead of waiting out its time.
        close(report[1]);
        reports = report[0];
        // Wait for the copy to answer, asking without claiming (findWindow would take the free lock).
        const Request query{Action::Query, kProbeClass, u"Running"};
        // Up to 200 tries with 10 ms of sleep between them. Giving up is silent, so each test
        // checks with findWindow that the copy answers.
        for (int i = 0; i < 200 && instance::ask("instance-test", query, 100) != instance::Answer::Yes; ++i) {
            usleep(10'000);
        }
    }

    void stopCopy(int signal = SIGTERM) {
        // Lets TearDown call this again after a test has stopped the copy. It also keeps 0 and -1
        // away from kill, where they would signal the process group or every process permitted.
        if (copy <= 0) return;
        kill(copy, signal);
        waitpid(copy, nullptr, 0);
        copy = 0;
        close(reports);
    }

    // Takes one note per call, so a report left unread would satisfy a later call. A closed pipe
    // also wakes poll, but read then returns 0 and the result is false.
    bool copyReported(int withinMs = 2000) {
        pollfd p{reports, POLLIN, 0};
        char note = 0;
        return poll(&p, 1, withinMs) == 1 && read(reports, &note, 1) == 1 && note == 'A';
    }

    std::string endpoint() const { return socketPathOf("instance-test", kProbeClass); }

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
    // The low bit has to reach the other process along with the request: there the window named
    // Elsewhere is on top, and only the flag brings the owned dialog forward.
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
    // Sends the bytes as given, without the encoder. Returns the first reply byte or a word for
    // the outcome: -2 marks a timeout, apart from recv's 0 for a close and -1 for an error, which
    // both count as closed.
    auto sendRaw = [&](const std::vector<std::uint8_t>& bytes) {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, endpoint().c_str(), sizeof(address.sun_path) - 1);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
            return std::string("no connection");
        // MSG_NOSIGNAL because the copy may have closed the connection already, and SIGPIPE would
        // end the test program.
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
    // Also covers the query just before, which has to answer without activating anything. The
    // valid request afterwards shows that the copy can still report, so the silence here means
    // something.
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
    // The asking is done in a child, because ask waits for its answer while this process has to
    // run its loop to give one. The exit status carries the result.
    const pid_t asker = fork();
    ASSERT_GE(asker, 0);
    if (asker == 0) {
        const Request query{Action::Query, kProbeClass, u"Running"};
        _exit(instance::ask("instance-test", query, 3000) == instance::Answer::Yes ? 0 : 1);
    }
    backend.add(HeadlessBackend::pause(300));
    backend.add(HeadlessBackend::pause(300));
    runLoop();
    int status = 0;
    waitpid(asker, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the new start answered";
    // Checked before TearDown removes the folder, so the socket has to have gone by the end of the
    // loop.
    EXPECT_FALSE(std::filesystem::exists(endpoint())) << "an ended program takes its endpoint away";
}

}  // namespace
}  // namespace platform::testing
