#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/platform/Log.h"

namespace fs = std::filesystem;

namespace {

class PreferenceStoreTest : public ::testing::Test {
protected:
    PreferenceStoreTest() {
        folder =
            fs::temp_directory_path() / ("mappora-prefs-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = folder / "preferences.json";
    }
    ~PreferenceStoreTest() override { fs::remove_all(folder); }

    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    std::vector<fs::path> Backups(const std::string& tag = "unreadable") const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().rfind("preferences.json." + tag + "-", 0) == 0)
                out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path folder, file;
};

TEST_F(PreferenceStoreTest, SavedEntriesLoadBackExactly) {
    engine::PreferenceStore store(file);
    ASSERT_TRUE(store.Load());  // no file yet: empty
    EXPECT_TRUE(store.Entries().empty());
    store.SetString("ryyv9itCde67fc9vx/rUXDC/kQ47ku/TAZAFKdmZKFk=",
                    "xiJ+d0C35Ttct3hlJ46rByb2I2bZqrrZCJNhI6H8ivM=");
    store.SetString("empty", "");
    store.SetString("quote \" and \\ and\nnewline", "Größe ✓");
    EXPECT_TRUE(store.IsDirty());
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.IsDirty());
    EXPECT_FALSE(fs::exists(folder / "preferences.json.tmp"));

    engine::PreferenceStore again(file);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.Entries(), store.Entries());
    EXPECT_TRUE(again.HasKey("empty"));
    EXPECT_EQ(again.GetString("missing"), "");
    EXPECT_FALSE(again.HasKey("missing"));
}

TEST_F(PreferenceStoreTest, SaveIfDirtyWritesOnlyAfterAChange) {
    engine::PreferenceStore store(file);
    store.SetString("a", "1");
    store.SaveIfDirty();
    ASSERT_TRUE(fs::exists(file));
    fs::remove(file);
    store.SaveIfDirty();  // nothing changed
    EXPECT_FALSE(fs::exists(file));
    store.SetString("a", "1");  // same value: still nothing changed
    store.SaveIfDirty();
    EXPECT_FALSE(fs::exists(file));
    store.DeleteKey("a");
    store.SaveIfDirty();
    ASSERT_TRUE(fs::exists(file));
    engine::PreferenceStore again(file);
    ASSERT_TRUE(again.Load());
    EXPECT_TRUE(again.Entries().empty());
}

TEST_F(PreferenceStoreTest, UnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
    const std::pair<const char*, std::string> cases[] = {
        {"garbage", "\x01\x02 not json at all"},
        {"empty file", ""},
        {"wrong shape", R"(["a", "b"])"},
        {"other version", R"({"version": 2, "entries": {}})"},
        {"other version, damaged", R"({"version": 2, "entries": {"a": "b", )"},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        for (const auto& b : Backups()) fs::remove(b);
        Write(file, content);
        engine::PreferenceStore store(file);
        engine::LogCapture log;
        EXPECT_FALSE(store.Load());
        EXPECT_EQ(store.Result(), engine::PreferenceStore::LoadResult::Unreadable);
        EXPECT_TRUE(store.Entries().empty());
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_EQ(log.Lines().size(), 1u);
        const auto backups = Backups();
        ASSERT_EQ(backups.size(), 1u);
        EXPECT_EQ(Read(backups[0]), content);  // nothing lost
        EXPECT_FALSE(fs::exists(file));

        // The game goes on and saves a fresh store beside the backup.
        store.SetString("k", "v");
        ASSERT_TRUE(store.Save());
        engine::PreferenceStore again(file);
        EXPECT_TRUE(again.Load());
        EXPECT_EQ(again.GetString("k"), "v");
    }
}

// A store with damaged bytes keeps every entry that still reads; the damaged file is kept
// as a copy beside it, and the live file is rewritten by the next save.
TEST_F(PreferenceStoreTest, DamagedStoreKeepsEveryEntryThatReads) {
    {
        engine::PreferenceStore store(file);
        for (const char* k : {"alpha", "bravo", "charlie", "delta"})
            store.SetString(k, std::string(k) + "-value");
        ASSERT_TRUE(store.Save());
    }
    const std::string good = Read(file);
    auto replace = [&](const std::string& what, const std::string& with) {
        std::string text = good;
        const auto at = text.find(what);
        EXPECT_NE(at, std::string::npos) << what;
        return at == std::string::npos ? text : text.replace(at, what.size(), with);
    };
    auto values = [](std::initializer_list<const char*> keys) {
        std::map<std::string, std::string> out;
        for (const char* k : keys) out[k] = std::string(k) + "-value";
        return out;
    };
    struct Case {
        const char* name;
        std::string content;
        std::map<std::string, std::string> kept;
    };
    const Case cases[] = {
        {"a quote lost", replace("\"bravo\":", "\"bravo:"), values({"alpha", "charlie", "delta"})},
        {"a byte overwritten", replace("-value\",\n\t\t\"charlie", "-value\"\x07\n\t\t\"charlie"),
         values({"alpha", "bravo", "charlie", "delta"})},
        {"cut short", good.substr(0, good.find("\"charlie\"") + 5), values({"alpha", "bravo"})},
        {"header damaged", replace("\"version\"", "\"vers\x01on\""),
         values({"alpha", "bravo", "charlie", "delta"})},
        {"an entry not text",
         R"({"version": 1, "entries": {"a": "x", "b": 5, "c": "z"}})",
         {{"a", "x"}, {"c", "z"}}},
        {"one line", R"({"version": 1, "entries": {"a": "b", )", {{"a", "b"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& b : Backups("damaged")) fs::remove(b);
        Write(file, c.content);
        engine::PreferenceStore store(file);
        engine::LogCapture log;
        EXPECT_FALSE(store.Load());
        EXPECT_EQ(store.Result(), engine::PreferenceStore::LoadResult::Salvaged);
        EXPECT_EQ(store.Entries(), c.kept);
        EXPECT_EQ(Read(file), c.content);  // left in place until the next save
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        EXPECT_TRUE(store.KeepBackup());
        EXPECT_TRUE(store.KeepBackup());  // once per load
        const auto backups = Backups("damaged");
        ASSERT_EQ(backups.size(), 1u);
        EXPECT_EQ(Read(backups[0]), c.content);
        EXPECT_EQ(store.BackupFile(), backups[0]);
        ASSERT_TRUE(store.Save());
        engine::PreferenceStore again(file);
        EXPECT_TRUE(again.Load());
        EXPECT_EQ(again.Entries(), store.Entries());
    }
}

// The support tool never writes: a damaged store loads what reads and refuses to save.
TEST_F(PreferenceStoreTest, KeepModeReadsADamagedStoreButNeverRewritesIt) {
    const std::string damaged = R"({"version": 1, "entries": {"a": "x", "b": 5}})";
    Write(file, damaged);
    engine::PreferenceStore store(file);
    EXPECT_FALSE(store.Load(engine::PreferenceStore::UnreadableFile::Keep));
    EXPECT_EQ(store.Result(), engine::PreferenceStore::LoadResult::Salvaged);
    EXPECT_EQ(store.GetString("a"), "x");
    engine::LogCapture log;
    EXPECT_FALSE(store.KeepBackup());
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(Read(file), damaged);
    EXPECT_TRUE(Backups("damaged").empty());
}

// A FIFO or a folder where the store should be is never opened for reading (a FIFO would
// block for ever), moved or replaced.
TEST_F(PreferenceStoreTest, NonRegularFileIsRefusedAndLeftAlone) {
    for (const char* kind : {"fifo", "folder"}) {
        SCOPED_TRACE(kind);
        fs::remove_all(file);
        if (kind == std::string("fifo"))
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        else
            fs::create_directory(file);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(5);
            engine::PreferenceStore store(file);
            engine::LogCapture log;
            const bool loaded = store.Load();
            store.SetString("k", "v");
            const bool saved = store.Save();
            const bool ok = !loaded && store.Result() == engine::PreferenceStore::LoadResult::Refused &&
                            !saved && log.Contains("not a regular file") &&
                            store.LastError().find("not a regular file") != std::string::npos;
            ::_exit(ok ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(fs::status(file).type(),
                  kind == std::string("fifo") ? fs::file_type::fifo : fs::file_type::directory);
        EXPECT_TRUE(Backups("unreadable").empty());
    }
    fs::remove_all(file);
}

// A FIFO left at the temporary file's name must not block saving.
TEST_F(PreferenceStoreTest, SpecialFileAtTheTempNameDoesNotBlockSaving) {
    ASSERT_EQ(::mkfifo((folder / "preferences.json.tmp").c_str(), 0644), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(5);
        engine::PreferenceStore store(file);
        store.SetString("k", "v");
        ::_exit(store.Save() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    engine::PreferenceStore again(file);
    EXPECT_TRUE(again.Load());
    EXPECT_EQ(again.GetString("k"), "v");
}

TEST_F(PreferenceStoreTest, SecondBackupOnTheSameSecondDoesNotOverwriteTheFirst) {
    Write(file, "first");
    engine::PreferenceStore(file).Load();
    Write(file, "second");
    engine::PreferenceStore(file).Load();
    const auto backups = Backups();
    ASSERT_EQ(backups.size(), 2u);
    EXPECT_NE(Read(backups[0]), Read(backups[1]));
}

// Damage found launch after launch: the same content is kept once, and no more than five
// copies stay, the oldest dropped first.
TEST_F(PreferenceStoreTest, DamagedCopiesAreKeptOnceAndAtMostFive) {
    const std::string damaged = R"({"version": 1, "entries": {"a": "b", )";
    for (int launch = 0; launch < 3; ++launch) {
        Write(file, damaged);
        engine::PreferenceStore store(file);
        store.Load();
        EXPECT_TRUE(store.KeepBackup());
        ASSERT_EQ(Backups("damaged").size(), 1u) << launch;
        EXPECT_EQ(store.BackupFile(), Backups("damaged")[0]);
    }
    for (int launch = 0; launch < 8; ++launch) {
        Write(file, damaged + std::to_string(launch));
        engine::PreferenceStore store(file);
        store.Load();
        EXPECT_TRUE(store.KeepBackup());
    }
    const auto kept = Backups("damaged");
    ASSERT_EQ(kept.size(), 5u);
    std::vector<std::string> contents;
    for (const auto& b : kept) contents.push_back(Read(b));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents.front(), damaged + "3");  // the three oldest and the first damage went
    EXPECT_EQ(contents.back(), damaged + "7");
}

TEST_F(PreferenceStoreTest, KeepModeLeavesAnUnreadableFileAloneAndRefusesToSave) {
    Write(file, "{broken");
    engine::PreferenceStore store(file);
    engine::LogCapture log;
    EXPECT_FALSE(store.Load(engine::PreferenceStore::UnreadableFile::Keep));
    store.SetString("k", "v");
    EXPECT_FALSE(store.Save());
    store.SaveIfDirty();
    EXPECT_EQ(Read(file), "{broken");
    EXPECT_TRUE(Backups().empty());
    EXPECT_TRUE(store.IsDirty());
}

TEST_F(PreferenceStoreTest, FailedSaveIsReportedOncePerStreakAndRetried) {
    Write(folder / "blocker", "a file where the folder should be");
    engine::PreferenceStore store(folder / "blocker" / "preferences.json");
    store.SetString("k", "v");
    engine::LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(store.IsDirty());
    for (int frame = 0; frame < 5; ++frame) store.SaveIfDirty();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);  // not once a frame

    fs::remove(folder / "blocker");
    store.SaveIfDirty();
    EXPECT_FALSE(store.IsDirty());
    EXPECT_TRUE(fs::exists(folder / "blocker" / "preferences.json"));
}

TEST_F(PreferenceStoreTest, LeftoverTempFileFromACrashIsHarmless) {
    {
        engine::PreferenceStore store(file);
        store.SetString("k", "saved");
        ASSERT_TRUE(store.Save());
    }
    Write(folder / "preferences.json.tmp", "{half a wri");
    engine::PreferenceStore store(file);
    ASSERT_TRUE(store.Load());
    EXPECT_EQ(store.GetString("k"), "saved");
    store.SetString("k", "again");
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(fs::exists(folder / "preferences.json.tmp"));
}

TEST(PreferenceStoreCurrent, FallsBackToAnInMemoryStore) {
    engine::PreferenceStore::SetCurrent(nullptr);
    engine::PreferenceStore& fallback = engine::PreferenceStore::Current();
    EXPECT_TRUE(fallback.File().empty());
    EXPECT_TRUE(fallback.Save());
    engine::PreferenceStore mine;
    engine::PreferenceStore::SetCurrent(&mine);
    EXPECT_EQ(&engine::PreferenceStore::Current(), &mine);
    engine::PreferenceStore::SetCurrent(nullptr);
    EXPECT_EQ(&engine::PreferenceStore::Current(), &fallback);
}

}  // namespace
