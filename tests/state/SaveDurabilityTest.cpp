// A game killed at any moment must leave a save that loads and holds what the last finished
// frame wrote. The child plays "frames" of assignments with the engine's end-of-frame save
// and reports each saved frame through a pipe; the parent kills it at a random moment.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "state/EncryptedPrefs.h"
#include "state/Vars.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void PlayFrames(const fs::path& file, int reportFd) {
    engine::PreferenceStore store(file);
    store.Load();
    engine::PreferenceStore::SetCurrent(&store);
    Vars::Reload();
    for (int frame = 1;; ++frame) {
        Vars::Coins.SetValue(frame);
        Vars::XpCollected.SetValue(frame * 3);
        // Bigger values make a longer write, so kills land inside it too.
        Vars::KnownCountries.SetValue(std::string(200 + frame % 500, 'a' + frame % 26));
        store.SaveIfDirty();
        if (store.IsDirty()) ::_exit(3);
        if (::write(reportFd, &frame, sizeof frame) != static_cast<ssize_t>(sizeof frame)) ::_exit(4);
    }
}

TEST(SaveDurability, KilledAtAnyMomentTheSaveLoadsWithTheLastSavedFrame) {
    const fs::path folder = fs::temp_directory_path() / ("mappora-kill-" + std::to_string(::getpid()));
    std::random_device device;
    const unsigned seed = device();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path file = folder / "preferences.json";
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            PlayFrames(file, fds[1]);
        }
        ::close(fds[1]);
        // Some rounds die during start-up, the others some frames in.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 12000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;

        int lastSaved = 0, frame = 0;
        while (::read(fds[0], &frame, sizeof frame) == static_cast<ssize_t>(sizeof frame)) lastSaved = frame;
        ::close(fds[0]);

        engine::PreferenceStore store(file);
        engine::LogCapture log;
        ASSERT_TRUE(store.Load()) << "the save does not load after a kill at frame " << lastSaved;
        engine::PreferenceStore::SetCurrent(&store);
        if (lastSaved > 0) {
            // The frame after the last report may have been saved before the kill, no later one.
            const int coins = EncryptedPrefs::GetInt("Coins");
            EXPECT_GE(coins, lastSaved);
            EXPECT_LE(coins, lastSaved + 1);
            EXPECT_EQ(EncryptedPrefs::GetInt("XpCollected"), coins * 3);
        }
        engine::PreferenceStore::SetCurrent(nullptr);
    }
    fs::remove_all(folder);
}

}  // namespace
