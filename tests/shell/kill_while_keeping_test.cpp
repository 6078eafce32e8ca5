// Writing the kept game while the process is killed at random moments: the file read
// afterwards is always a whole game, the old one or the new one. And the folders it is kept
// in: made private, and refused when they are links; what killed writers left is cleared.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "core/generator.h"
#include "core/history.h"
#include "core/random_source.h"
#include "platform/host/storage/folder_storage.h"
#include "shell/kept_game.h"

namespace {

namespace fs = std::filesystem;

class Scratch : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kelvaro-kill-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

// A 14 x 14 game with `moves` moves: a file of a few kilobytes, longer with every move.
std::string gameText(std::int32_t moves) {
    shell::KeptGame game;
    core::SeededRandomSource source(11);
    EXPECT_TRUE(core::newGame(game.board, source, 14, 8));
    game.board.origin = core::gridOriginFor(14);
    for (std::int32_t m = 0; m < moves; ++m)
        core::turnTileAsMove(game.board, game.history, m % 14, m / 14 % 14, 1 + m % 3);
    game.play.elapsedMs = static_cast<std::uint64_t>(moves) * 1000;
    return shell::formatKeptGame(game);
}

TEST_F(Scratch, AGameKeptWhileKilledAtRandomMomentsIsAlwaysWholeOldOrNew) {
    const std::vector<std::string> texts = {gameText(0), gameText(40), gameText(200), gameText(600)};
    std::mt19937 rng(2500);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    std::int32_t readBack = 0;
    for (int kill = 0; kill < 300; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::FolderStorage storage(root_ / "state", root_ / "config");
            for (std::size_t i = 0;; ++i) storage.write(platform::StoreArea::State, "game", texts[i % texts.size()]);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        platform::FolderStorage storage(root_ / "state", root_ / "config");
        const platform::StoredBlob blob = storage.read(platform::StoreArea::State, "game");
        if (blob.status == platform::StoredBlob::Status::Missing) continue;  // killed before the first rename
        ASSERT_EQ(blob.status, platform::StoredBlob::Status::Present) << blob.why;
        ASSERT_NE(std::find(texts.begin(), texts.end(), blob.bytes), texts.end()) << "after kill " << kill;
        std::string why;
        ASSERT_TRUE(shell::readKeptGame(blob.bytes, &why).has_value()) << why;
        ++readBack;
    }
    EXPECT_GT(readBack, 200) << "most kills came after a first write";
    // The temporary files the killed writers left are cleared by the next run.
    platform::FolderStorage next(root_ / "state", root_ / "config");
    ASSERT_TRUE(next.write(platform::StoreArea::State, "game", texts[0]));
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "state"), fs::directory_iterator()), 1);
}

TEST_F(Scratch, FoldersAreMadePrivateAndALinkInTheirPlaceIsRefused) {
    platform::FolderStorage storage(root_ / "deep" / "state", root_ / "config");
    ASSERT_TRUE(storage.write(platform::StoreArea::State, "game", "x"));
    for (const fs::path& made : {root_ / "deep", root_ / "deep" / "state"})
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    EXPECT_EQ(fs::status(root_ / "deep" / "state" / "game").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    fs::create_directories(root_ / "elsewhere");
    fs::create_directory_symlink(root_ / "elsewhere", root_ / "config");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(storage.write(platform::StoreArea::Config, "preferences", "y"));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("is not a folder of this user (or is a link)"), std::string::npos) << said;
    EXPECT_TRUE(fs::is_empty(root_ / "elsewhere"));
}

}  // namespace
