/*
 * Checks that a folder lock has one holder, is freed when its holder ends, and names its lock file
 * when it cannot be taken. Locks compete first inside one process, then between the test and a
 * forked child that reports over a pipe.
 */
#include "engine/platform/FolderLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;
using engine::FolderLock;

namespace {

fs::path Folder(const char* name) {
    // The process id keeps test runs going on at the same time out of each other's folders.
    auto folder = fs::temp_directory_path() / ("mappora-lock-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// One holder at a time, whether the other is this process or another one; the lock goes with
// its holder, also when the holder is killed.
TEST(FolderLockTest, OneHolderAtATimeAndReleasedWithIt) {
    const auto folder = Folder("holders");
    {
        FolderLock first(folder);
        ASSERT_EQ(first.State(), FolderLock::Result::Held) << first.Error();
        EXPECT_EQ(FolderLock(folder).State(), FolderLock::Result::Busy);
    }
    EXPECT_EQ(FolderLock(folder).State(), FolderLock::Result::Held);

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FolderLock held(folder);
        const char c = held.State() == FolderLock::Result::Held ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    // Blocks until the child has tried the lock, so the check for Busy cannot run too early.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    EXPECT_EQ(FolderLock(folder).State(), FolderLock::Result::Busy);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // A killed child runs no destructors, and waitpid has seen it end, so the lock must go with
    // the process itself.
    EXPECT_EQ(FolderLock(folder).State(), FolderLock::Result::Held);
    ::close(ready[0]);
    ::close(ready[1]);
    fs::remove_all(folder);
}

TEST(FolderLockTest, NoFolderIsAFailureNamed) {
    const FolderLock lock(fs::temp_directory_path() / "mappora-lock-no-such-folder" / "deeper");
    EXPECT_EQ(lock.State(), FolderLock::Result::Failed);
    EXPECT_NE(lock.Error().find("preferences.lock"), std::string::npos) << lock.Error();
}

}  // namespace
