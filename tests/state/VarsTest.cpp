#include "state/Vars.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "state/StateTestSupport.h"

namespace {

// Every saved variable in declaration order: key, type, default as stored text.
struct Expected {
    const char* key;
    const char* type;
    const char* value;
};
const Expected SavedVariables[] = {
    {"Language", "string", ""},
    {"KnownCountries", "string", ""},
    {"SeenNews", "string", ""},
    {"AgePlayer", "int", "-1"},
    {"ShopRewardedLastDate", "string", ""},
    {"ShopRewardedCount", "int", "0"},
    {"LivesAdditional", "int", "0"},
    {"Hint50_50", "int", "-1"},
    {"HintSkip", "int", "-1"},
    {"Coins", "int", "0"},
    {"Rated", "int", "0"},
    {"NotificationsScheduled", "bool", "False"},
    {"NotificationsAllowedByUser", "bool", "True"},
    {"Category_Title", "int", "1"},
    {"Title_Logo", "int", "1"},
    {"Logo_Title", "int", "1"},
    {"Logo_Country", "int", "1"},
    {"Birth_2Correct", "int", "1"},
    {"Logo_Letters", "int", "1"},
    {"IsMusic", "bool", "True"},
    {"IsSound", "bool", "True"},
    {"IsVibration", "bool", "True"},
    {"ActiveTask", "int", "0"},
    {"XpLevel", "int", "0"},
    {"XpCollected", "int", "0"},
    {"DailyTasksData", "string", ""},
    {"DailyTasksAvailableShowed", "bool", "False"},
    {"PurchasedPacks", "string", ""},
    {"ActiveHero", "string", ""},
    {"PurchasedHeroes", "string", ""},
    {"NotifyStartDate", "string", ""},
    {"NotifyLastSeenNewId", "int", "0"},
    {"PPAccepted", "bool", "False"},
    {"DailyBonusIndex", "int", "-1"},
    {"DailyBonusLastCollectdDay", "string", ""},
    {"DailyBonusNextWeek", "bool", "False"},
    {"DailyBonusKeptDay", "string", ""},
    {"energy", "int", "30"},
    {"TimeForEnergy", "string", ""},
    {"AnsweredCountries", "string", ""},
};

std::map<std::string, std::string> DesignDefaults() {
    std::map<std::string, std::string> out;
    for (const auto& e : SavedVariables) out[e.key] = e.value;
    return out;
}

class VarsTest : public ::testing::Test {
protected:
    engine::Connections connections;
    VarsTest() { Vars::Reload(); }
    ScopedStore s;
};

TEST_F(VarsTest, RegistryHasEveryKeyTypeAndDefaultInOrder) {
    const auto table = Vars::Table();
    ASSERT_EQ(table.size(), std::size(SavedVariables));
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(SavedVariables[i].key);
        EXPECT_STREQ(table[i].key, SavedVariables[i].key);
        EXPECT_STREQ(table[i].type, SavedVariables[i].type);
        EXPECT_EQ(table[i].defaultText, SavedVariables[i].value);
        EXPECT_EQ(table[i].valueText(), SavedVariables[i].value);
    }
    // Typed access reads like the rest of the game will use it.
    EXPECT_EQ(Vars::energy.Value(), 30);
    EXPECT_EQ(Vars::Hint50_50.Value(), -1);
    EXPECT_TRUE(Vars::NotificationsAllowedByUser.Value());
    EXPECT_EQ(Vars::DailyBonusLastCollectdDay.Value(), "");
}

TEST_F(VarsTest, FirstRunSeedsEveryDefaultIntoTheStore) {
    EXPECT_TRUE(Vars::IsInitialized());
    EXPECT_EQ(Decrypted(s.store), DesignDefaults());
}

TEST_F(VarsTest, RestartReturnsAssignedValuesAndReadsOnlyTheCache) {
    Vars::Coins.SetValue(250);
    Vars::AgePlayer.SetValue(-3);
    Vars::IsMusic.SetValue(false);
    Vars::KnownCountries.SetValue(R"(["France","Peru"])");
    // A restart: empty caches, registry built from the same store.
    Vars::Reload();
    EXPECT_EQ(Vars::Coins.Value(), 250);
    EXPECT_EQ(Vars::AgePlayer.Value(), -3);
    EXPECT_FALSE(Vars::IsMusic.Value());
    EXPECT_EQ(Vars::KnownCountries.Value(), R"(["France","Peru"])");
    EXPECT_EQ(Vars::XpLevel.Value(), 0);

    // After the build, reads never go back to the store.
    s.store.DeleteAll();
    EXPECT_EQ(Vars::Coins.Value(), 250);
}

TEST_F(VarsTest, EveryAssignmentWritesAndNotifiesEvenWhenUnchanged) {
    std::vector<int> seen;
    connections.Add(Vars::Coins.OnUpdate.Add([&](int v) { seen.push_back(v); }));
    Vars::Coins.SetValue(5);
    s.store.DeleteKey(AES::Encrypt("Coins"));
    Vars::Coins.SetValue(5);
    EXPECT_EQ(seen, (std::vector<int>{5, 5}));
    EXPECT_EQ(Decrypted(s.store)["Coins"], "5");
    Vars::Coins.OnUpdate.Clear();
}

TEST_F(VarsTest, ResetAllRestoresDefaultsWipesTheStoreAndDropsHandlers) {
    int raised = 0;
    connections.Add(Vars::Coins.OnUpdate.Add([&](int) { ++raised; }));
    Vars::Coins.SetValue(900);
    Vars::energy.SetValue(1);
    Vars::Hint50_50.SetValue(3);
    Vars::ActiveHero.SetValue("Postman_default");
    Vars::IsSound.SetValue(false);
    s.store.SetString("foreign", "entry");
    ASSERT_EQ(raised, 1);

    Vars::ResetAll();
    EXPECT_TRUE(Vars::IsInitialized());
    EXPECT_EQ(Vars::Coins.Value(), 0);
    EXPECT_EQ(Vars::energy.Value(), 30);
    EXPECT_EQ(Vars::Hint50_50.Value(), -1);
    EXPECT_EQ(Vars::ActiveHero.Value(), "");
    EXPECT_TRUE(Vars::IsSound.Value());
    EXPECT_EQ(Decrypted(s.store), DesignDefaults());
    Vars::Coins.SetValue(1);
    EXPECT_EQ(raised, 1);
}

TEST_F(VarsTest, ResetFlushesTheEmptiedStoreToDisk) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("mappora-vars-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    engine::PreferenceStore file(folder / "preferences.json");
    engine::PreferenceStore::SetCurrent(&file);
    Vars::Reload();
    Vars::Coins.SetValue(77);
    ASSERT_TRUE(file.Save());

    Var<std::string>::Reset();
    EXPECT_FALSE(file.IsDirty());
    engine::PreferenceStore again(folder / "preferences.json");
    ASSERT_TRUE(again.Load());
    EXPECT_TRUE(again.Entries().empty());
    EXPECT_EQ(Vars::Language.Value(), "");  // string cache cleared: default
    engine::PreferenceStore::SetCurrent(&s.store);
    std::filesystem::remove_all(folder);
}

TEST_F(VarsTest, DamagedStoredValueIsReseededWithTheDefault) {
    Vars::Coins.SetValue(40);
    s.store.SetString(AES::Encrypt("Coins"), "not cipher text");
    s.store.SetString(AES::Encrypt("energy"), AES::Encrypt("12"));
    Vars::Reload();
    EXPECT_EQ(Vars::Coins.Value(), 0);
    EXPECT_EQ(Decrypted(s.store)["Coins"], "0");
    EXPECT_EQ(Vars::energy.Value(), 12);
}

// Counters from the save are held to what the game can work with: more extra lives than an
// int holds beside the base lives, energy that overflows on the next grant, negative coins.
TEST_F(VarsTest, CountersReadFromTheSaveAreClampedToTheirRange) {
    struct Case {
        const char* key;
        const char* stored;
        int expected;
    };
    const Case cases[] = {
        {"LivesAdditional", "2147483647", 1'000'000},
        {"LivesAdditional", "-5", 0},
        {"energy", "2147483600", 1'000'000},
        {"energy", "-2147483648", 0},
        {"Coins", "-7", 0},
        {"Coins", "2147483647", 2147483647},
        {"Title_Logo", "0", 1},
        {"Logo_Letters", "-2147483648", 1},
        {"Hint50_50", "-9", -1},
        {"HintSkip", "2000000000", 1'000'000},
        {"XpLevel", "-1", 0},
        {"XpCollected", "2147483647", 1'000'000'000},
        {"ShopRewardedCount", "-1", 0},
        {"ActiveTask", "9", 5},
        {"DailyBonusIndex", "-8", -1},
        {"NotifyLastSeenNewId", "-3", 0},
        {"Category_Title", "1000001", 1'000'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
        s.store.SetString(AES::Encrypt(c.key), AES::Encrypt(c.stored));
        engine::LogCapture log;
        Vars::Reload();
        int value = 0;
        for (const auto& info : Vars::Table())
            if (info.key == std::string(c.key)) value = std::stoi(info.valueText());
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(Decrypted(s.store)[c.key], std::to_string(c.expected));
        const bool clamped = std::to_string(c.expected) != c.stored;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), clamped ? 1 : 0);
        if (clamped) {
            EXPECT_TRUE(log.Contains(c.key));
        }
    }
}

TEST_F(VarsTest, CacheKeepsValuesScrambled) {
    Vars::Coins.SetValue(123456789);
    Vars::ActiveHero.SetValue("Postman_default");
    const auto coins = Var<int>::Cache().RawBytes("Coins");
    const auto hero = Var<std::string>::Cache().RawBytes("ActiveHero");
    ASSERT_TRUE(coins && hero);
    const int plain = 123456789;
    EXPECT_NE(*coins, std::string(reinterpret_cast<const char*>(&plain), sizeof plain));
    EXPECT_EQ(hero->find("Postman"), std::string::npos);
    EXPECT_EQ(Var<int>::Cache().Name(), "gameVars");
}

TEST(Var, StandaloneVariableLoadsOrSeedsItself) {
    ScopedStore s;
    {
        Var<float> volume("TestVolume", 0.75f);
        EXPECT_EQ(volume.Value(), 0.75f);
        volume.SetValue(0.25f);
    }
    EXPECT_EQ(Decrypted(s.store)["TestVolume"], "0.25");
    Var<float>::Cache().Clear();
    Var<float> again("TestVolume", 0.75f);
    EXPECT_EQ(again.Value(), 0.25f);
}

TEST(Var, UnsupportedTypeLogsAndReadsItsDefault) {
    ScopedStore s;
    engine::LogCapture log;
    Var<double> odd("Odd", 2.5);
    int raised = 0;
    auto connection = odd.OnUpdate.Add([&](double) { ++raised; });
    odd.SetValue(9.0);
    EXPECT_EQ(odd.Value(), 2.5);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(log.Contains("Not supported type!"));
    EXPECT_TRUE(s.store.Entries().empty());
}

}  // namespace
