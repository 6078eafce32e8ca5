// Measures what abuse of the single-instance endpoint costs the running program: the largest
// gap between its frames in real time, and how long a second start waits for its answer,
// while another process holds 50 silent connections and makes 1,000 garbage ones.
//   endpoint_load_measure [ROUNDS]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/host/instance_endpoint.h"
#include "tests/soak/abused_program.h"

namespace {

namespace instance = platform::instance;

double largestGapMs(const std::vector<std::int64_t>& times) {
    std::int64_t largest = 0;
    for (std::size_t i = 1; i < times.size(); ++i) largest = std::max(largest, times[i] - times[i - 1]);
    return static_cast<double>(largest) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    abuse::RunningProgram program = abuse::start();
    if (program.pid <= 0) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    const std::vector<std::int64_t> quiet = abuse::readFrames(program.frames, 50, 5000);
    std::printf("quiet: largest gap between frames %.1f ms over %zu frames\n", largestGapMs(quiet), quiet.size());
    std::mt19937 random(7);
    for (int round = 1; round <= rounds; ++round) {
        abuse::readFrames(program.frames, SIZE_MAX, 0);
        const std::int64_t start = abuse::nowNs();
        std::vector<int> silent;
        for (int i = 0; i < 50; ++i) silent.push_back(abuse::connectTo(program.socketPath));
        for (int i = 0; i < 1000; ++i) {
            const int fd = abuse::connectTo(program.socketPath);
            std::vector<std::uint8_t> junk(1 + random() % 64);
            for (auto& b : junk) b = static_cast<std::uint8_t>('A' + random() % 26);
            abuse::sendAll(fd, junk);
            close(fd);
        }
        const std::int64_t asked = abuse::nowNs();
        const instance::Answer answer = instance::ask(
            program.scope, instance::Request{instance::Action::FrontWithOwned, abuse::kClass, abuse::kTitle}, 5000);
        const std::int64_t answered = abuse::nowNs();
        std::vector<std::int64_t> frames = abuse::readFrames(program.frames, 10, 5000);  // and those after
        for (int fd : silent) close(fd);
        std::erase_if(frames, [&](std::int64_t t) { return t < start; });
        std::printf(
            "round %d: abuse took %.0f ms; second start answered %s in %.2f ms; largest gap between "
            "frames %.1f ms over %zu frames\n",
            round, static_cast<double>(asked - start) / 1e6, answer == instance::Answer::Yes ? "yes" : "NOT",
            static_cast<double>(answered - asked) / 1e6, largestGapMs(frames), frames.size());
    }
    return abuse::stop(program) ? 0 : 1;
}
