// The program's single-instance endpoint under hostile use by another process: connections that
// send nothing, garbage, over-long requests and many connections at once. The running program
// must close every such connection unanswered, answer each valid request, and afterwards still
// start and solve a game and exit cleanly.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/host/instance_endpoint.h"
#include "tests/soak/abused_program.h"

namespace {

namespace instance = platform::instance;
using abuse::connectTo;
using abuse::kClass;
using abuse::kTitle;
using abuse::sendAll;

// What a connection got back before the listener closed it.
struct Reply {
    bool closed = false;  // the listener closed the connection
    std::string bytes;    // what it sent before closing
};

// Reads until the listener closes the connection or `timeoutMs` passes, then closes it.
Reply collect(int fd, int timeoutMs = 5000) {
    Reply reply;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) != 1) break;
        char chunk[64];
        const ssize_t n = recv(fd, chunk, sizeof(chunk), 0);
        if (n <= 0) {
            reply.closed = true;
            break;
        }
        reply.bytes.append(chunk, static_cast<std::size_t>(n));
    }
    close(fd);
    return reply;
}

std::vector<std::uint8_t> request(instance::Action action, std::u16string className, std::u16string title) {
    return instance::encodeRequest(instance::Request{action, std::move(className), std::move(title)});
}

std::vector<std::uint8_t> validQuery() { return request(instance::Action::Query, kClass, kTitle); }

class EndpointAbuseTest : public ::testing::Test {
protected:
    void SetUp() override {
        program_ = abuse::start();
        ASSERT_GT(program_.pid, 0) << "the program did not start";
        path_ = program_.socketPath;
        scope_ = program_.scope;
    }

    void TearDown() override {
        if (program_.pid > 0) {
            EXPECT_TRUE(abuse::stop(program_)) << "the program did not keep working and end cleanly";
        }
    }

    // Sends bytes on a new connection and collects what comes back.
    Reply exchange(const std::vector<std::uint8_t>& bytes) {
        const int fd = connectTo(path_);
        if (fd < 0) return Reply{};
        sendAll(fd, bytes);
        return collect(fd);
    }

    // The copy still answers: a valid query gets exactly "Y", as another copy would ask it.
    void expectStillAnswers() {
        EXPECT_EQ(instance::ask(scope_, instance::Request{instance::Action::Query, kClass, kTitle}, 3000),
                  instance::Answer::Yes);
    }

    abuse::RunningProgram program_;
    std::string scope_;
    std::string path_;
};

TEST_F(EndpointAbuseTest, AnswersValidRequestsExactly) {
    const Reply yes = exchange(validQuery());
    EXPECT_TRUE(yes.closed);
    EXPECT_EQ(yes.bytes, "Y");
    const Reply no = exchange(request(instance::Action::Query, kClass, u"Another title"));
    EXPECT_TRUE(no.closed);
    EXPECT_EQ(no.bytes, "N");
}

TEST_F(EndpointAbuseTest, SilentConnectionsAreDroppedUnanswered) {
    std::vector<int> silent;
    for (int i = 0; i < 3; ++i) silent.push_back(connectTo(path_));
    const int halfClosed = connectTo(path_);
    shutdown(halfClosed, SHUT_WR);  // connects, sends nothing, says so
    expectStillAnswers();
    for (int fd : silent) {
        const Reply reply = collect(fd);
        EXPECT_TRUE(reply.closed);
        EXPECT_EQ(reply.bytes, "");
    }
    const Reply reply = collect(halfClosed);
    EXPECT_TRUE(reply.closed);
    EXPECT_EQ(reply.bytes, "");
}

TEST_F(EndpointAbuseTest, MalformedAndOverLongRequestsGetNoAnswer) {
    std::vector<std::uint8_t> valid = validQuery();
    std::vector<std::uint8_t> trailing = valid;
    trailing.push_back(0);
    std::vector<std::uint8_t> cut(valid.begin(), valid.end() - 1);
    std::vector<std::uint8_t> badVersion = valid;
    badVersion[4] = 2;
    std::vector<std::uint8_t> badAction = valid;
    badAction[5] = 7;
    const std::u16string tooLong(instance::kMaxNameUnits + 1, u'x');
    std::mt19937 random(12345);
    std::vector<std::uint8_t> noise(4096);
    for (auto& b : noise) b = static_cast<std::uint8_t>(random());
    std::vector<std::uint8_t> flood(valid.begin(), valid.begin() + 6);  // a header announcing the largest names
    flood.insert(flood.end(), {0xFF, 0xFF, 0xFF, 0xFF});
    flood.resize(200'000, 'A');

    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"one byte", {0x4B}},
        {"random noise", noise},
        {"valid request with a byte after it", trailing},
        {"valid request cut one byte short", cut},
        {"unknown version", badVersion},
        {"unknown action", badAction},
        {"empty class name", request(instance::Action::Query, u"", kTitle)},
        {"class name over the limit", request(instance::Action::Query, tooLong, kTitle)},
        {"title over the limit", request(instance::Action::Front, kClass, tooLong)},
        {"header announcing 256 KiB, then a flood", flood},
    };
    for (const auto& c : cases) {
        const Reply reply = exchange(c.bytes);
        EXPECT_TRUE(reply.closed) << c.what;
        EXPECT_EQ(reply.bytes, "") << c.what;
    }
    expectStillAnswers();
}

TEST_F(EndpointAbuseTest, ManyConnectionsAtOnceOnlyTheValidOneIsAnswered) {
    constexpr int kConnections = 40;
    constexpr int kValidAt = 23;
    std::vector<int> open;
    for (int i = 0; i < kConnections; ++i) {
        const int fd = connectTo(path_);
        ASSERT_GE(fd, 0) << "connection " << i;
        std::vector<std::uint8_t> bytes = validQuery();
        if (i != kValidAt) bytes[static_cast<std::size_t>(i) % 10] ^= 0x5A;  // one header byte off
        sendAll(fd, bytes);
        open.push_back(fd);
    }
    for (int i = 0; i < kConnections; ++i) {
        const Reply reply = collect(open[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(reply.closed) << "connection " << i;
        EXPECT_EQ(reply.bytes, i == kValidAt ? "Y" : "") << "connection " << i;
    }
    expectStillAnswers();
}

}  // namespace

namespace {

// Another process holds 50 connections open that send nothing and makes 1,000 that send
// garbage; while the silent ones are still open, a second start is answered and the game goes
// on drawing (frames counted as they arrive, not timed).
TEST_F(EndpointAbuseTest, HeldAndGarbageConnectionsStopNeitherTheGameNorASecondStart) {
    std::vector<int> silent;
    for (int i = 0; i < 50; ++i) {
        silent.push_back(connectTo(path_));
        ASSERT_GE(silent.back(), 0) << "silent connection " << i;
    }
    std::mt19937 random(2024);
    for (int i = 0; i < 1000; ++i) {
        const int fd = connectTo(path_);
        ASSERT_GE(fd, 0) << "garbage connection " << i;
        std::vector<std::uint8_t> junk(1 + random() % 64);
        for (auto& b : junk) b = static_cast<std::uint8_t>('A' + random() % 26);  // never the magic's 'K'
        sendAll(fd, junk);
        close(fd);
    }
    abuse::readFrames(program_.frames, SIZE_MAX, 0);  // those drawn so far
    EXPECT_EQ(instance::ask(scope_, instance::Request{instance::Action::FrontWithOwned, kClass, kTitle}, 3000),
              instance::Answer::Yes)
        << "a second start while 50 connections are held";
    EXPECT_EQ(abuse::readFrames(program_.frames, 20, 10'000).size(), 20u) << "the game stopped drawing";
    for (int fd : silent) close(fd);
}

}  // namespace
