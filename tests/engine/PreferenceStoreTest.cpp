#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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
    std::vector<fs::path> Backups() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().rfind("preferences.json.unreadable-", 0) == 0)
                out.push_back(e.path());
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
        {"truncated", R"({"version": 1, "entries": {"a": "b", )"},
        {"empty file", ""},
        {"wrong shape", R"(["a", "b"])"},
        {"other version", R"({"version": 2, "entries": {}})"},
        {"entry not text", R"({"version": 1, "entries": {"a": 5}})"},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        for (const auto& b : Backups()) fs::remove(b);
        Write(file, content);
        engine::PreferenceStore store(file);
        engine::LogCapture log;
        EXPECT_FALSE(store.Load());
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

TEST_F(PreferenceStoreTest, SecondBackupOnTheSameSecondDoesNotOverwriteTheFirst) {
    Write(file, "first");
    engine::PreferenceStore(file).Load();
    Write(file, "second");
    engine::PreferenceStore(file).Load();
    const auto backups = Backups();
    ASSERT_EQ(backups.size(), 2u);
    EXPECT_NE(Read(backups[0]), Read(backups[1]));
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
