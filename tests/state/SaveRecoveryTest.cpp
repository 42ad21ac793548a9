// A save file that was damaged, or written by a build with another key, loads as much as
// can be read: damaged values alone start from their defaults, and a copy of the file as
// it was is kept beside it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "state/AES.h"
#include "state/StateTestSupport.h"
#include "state/Vars.h"

namespace fs = std::filesystem;

namespace {

class SaveRecoveryTest : public ::testing::Test {
protected:
    SaveRecoveryTest() {
        folder =
            fs::temp_directory_path() / ("mappora-recovery-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = folder / "preferences.json";
    }
    ~SaveRecoveryTest() override {
        engine::PreferenceStore::SetCurrent(nullptr);
        Vars::Reload();  // leave no value of this test's save in the caches
        fs::remove_all(folder);
    }

    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    std::vector<fs::path> Backups(const std::string& tag) const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().rfind("preferences.json." + tag + "-", 0) == 0)
                out.push_back(e.path());
        return out;
    }

    // A played game's save: every variable, a few of them away from their defaults.
    void WritePlayedSave() {
        engine::PreferenceStore store(file);
        engine::PreferenceStore::SetCurrent(&store);
        Vars::Reload();
        Vars::Coins.SetValue(250);
        Vars::energy.SetValue(12);
        Vars::XpLevel.SetValue(7);
        Vars::AgePlayer.SetValue(30);
        Vars::Language.SetValue("Deutsch");
        Vars::KnownCountries.SetValue(R"(["France","Peru"])");
        Vars::IsMusic.SetValue(false);
        Vars::Logo_Title.SetValue(14);
        ASSERT_TRUE(store.Save());
        engine::PreferenceStore::SetCurrent(nullptr);
    }

    // Loads the file as the game does and builds the registry from it.
    void StartGame() {
        store = std::make_unique<engine::PreferenceStore>(file);
        store->Load();
        engine::PreferenceStore::SetCurrent(store.get());
        Vars::Reload();
    }

    fs::path folder, file;
    std::unique_ptr<engine::PreferenceStore> store;
};

std::string Replace(std::string text, const std::string& what, const std::string& with) {
    const auto at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

// One Base64 letter changed: still cipher text, but it no longer deciphers to the same text.
std::string Flipped(std::string base64) {
    base64[3] = base64[3] == 'A' ? 'B' : 'A';
    return base64;
}

TEST_F(SaveRecoveryTest, DamagedEntriesAloneStartFromTheirDefaults) {
    WritePlayedSave();
    std::string text = Read(file);
    const std::string coinsValue = AES::Encrypt("250");
    text = Replace(text, "\"" + coinsValue + "\"", "\"not cipher text\"");          // Coins
    text = Replace(text, AES::Encrypt("energy"), Flipped(AES::Encrypt("energy")));  // a key
    text = Replace(text, AES::Encrypt("7"), Flipped(AES::Encrypt("7")));            // XpLevel's value
    text = Replace(text, "\"" + AES::Encrypt("Language") + "\":", AES::Encrypt("Language") + "\":");  // JSON
    text = Replace(text, AES::Encrypt("30"), AES::Encrypt("thirty"));  // AgePlayer: not a number
    Write(file, text);

    engine::LogCapture log;
    StartGame();
    EXPECT_EQ(Vars::Coins.Value(), 0);
    EXPECT_EQ(Vars::energy.Value(), 30);
    EXPECT_EQ(Vars::XpLevel.Value(), 0);
    EXPECT_EQ(Vars::Language.Value(), "");
    EXPECT_EQ(Vars::AgePlayer.Value(), -1);  // its default, not the 0 of a failed parse
    // Everything else as it was.
    EXPECT_EQ(Vars::KnownCountries.Value(), R"(["France","Peru"])");
    EXPECT_FALSE(Vars::IsMusic.Value());
    EXPECT_EQ(Vars::Logo_Title.Value(), 14);

    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
    const std::string& line = log.Lines()[0].text;
    for (const char* name : {"Coins", "energy", "XpLevel", "Language", "AgePlayer"})
        EXPECT_NE(line.find(name), std::string::npos) << name << " not named in: " << line;
    for (const char* name : {"IsMusic", "KnownCountries", "Logo_Title"})
        EXPECT_EQ(line.find(name), std::string::npos) << name << " named in: " << line;
    const auto backups = Backups("damaged");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(Read(backups[0]), text);
    EXPECT_NE(line.find(backups[0].filename().string()), std::string::npos) << line;

    // The repaired save holds the registry only, every entry readable.
    ASSERT_TRUE(store->Save());
    engine::PreferenceStore again(file);
    EXPECT_TRUE(again.Load());
    const auto plain = Decrypted(again);
    EXPECT_EQ(plain.size(), Vars::Table().size());
    EXPECT_EQ(plain.count("<bad>"), 0u);
    EXPECT_EQ(plain.at("Logo_Title"), "14");

    // Reported once: a reset from the settings rebuilds every value without a word.
    log.Clear();
    Vars::ResetAll();
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveRecoveryTest, SaveWrittenWithAnotherKeyIsKeptAsideAndNotMixed) {
    AES::Key other{};
    const std::string otherText = "zyxwvutsrqponmlkjihgfedcba987654";
    std::copy(otherText.begin(), otherText.end(), other.begin());
    auto encrypt = [&](const std::string& t) {
        return AES::Encrypt(other, {reinterpret_cast<const std::uint8_t*>(t.data()), t.size()});
    };
    {
        engine::PreferenceStore written(file);
        for (const auto& info : Vars::Table())
            written.SetString(encrypt(info.key), encrypt(info.defaultText));
        written.SetString(encrypt("Coins"), encrypt("900"));
        ASSERT_TRUE(written.Save());
    }
    const std::string original = Read(file);

    engine::LogCapture log;
    StartGame();
    int said = 0;
    for (const auto& l : log.Lines())
        if (l.text.find("the save was written with another key") != std::string::npos) ++said;
    EXPECT_EQ(said, 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(Vars::Coins.Value(), 0);
    const auto backups = Backups("other-key");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(Read(backups[0]), original);

    // The live save holds this build's entries only.
    ASSERT_TRUE(store->Save());
    engine::PreferenceStore again(file);
    EXPECT_TRUE(again.Load());
    const auto plain = Decrypted(again);
    EXPECT_EQ(plain.size(), Vars::Table().size());
    EXPECT_EQ(plain.count("<bad>"), 0u);

    // Said once: the next start finds a save of its own.
    log.Clear();
    StartGame();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Backups("other-key").size(), 1u);
}

}  // namespace
