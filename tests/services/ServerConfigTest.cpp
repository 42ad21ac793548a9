#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ServicesFixture.h"
#include "engine/platform/DataFolder.h"
#include "services/ServerConfig.h"
#include "services/ServerConfigData.h"

namespace {

class ServerConfigTest : public ServicesFixture {
protected:
    std::filesystem::path folder;
    void SetUp() override {
        ServicesFixture::SetUp();
        folder = std::filesystem::temp_directory_path() / ("mappora-config-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::DataFolder::SetOverride(folder);
        ServerConfig::Reset();
    }
    void TearDown() override {
        ServerConfig::Reset();
        engine::DataFolder::SetOverride({});
        std::filesystem::remove_all(folder);
        ServicesFixture::TearDown();
    }
    void WriteLocal(const std::string& text) {
        std::ofstream(folder / "config.json", std::ios::binary) << text;
    }
};

TEST_F(ServerConfigTest, LocalFileWinsAndAbsentKeysKeepDefaults) {
    WriteLocal(R"({"VideoAds": true})");
    const auto& d = ServerConfig::Data();
    EXPECT_TRUE(ServerConfig::HasData());
    EXPECT_TRUE(d.VideoAds);
    EXPECT_FALSE(d.BannerAds);
    EXPECT_FALSE(d.InterstitialAds);
    EXPECT_EQ(d.VideoCoins, 25);
    EXPECT_EQ(d.CoinsRewardForLevel, 5);
    EXPECT_DOUBLE_EQ(d.AdInterMins, 2.2);
    // Loaded once: a new file takes effect at the next start only.
    WriteLocal(R"({"VideoAds": false})");
    EXPECT_TRUE(ServerConfig::Data().VideoAds);
}

TEST_F(ServerConfigTest, KeysMatchWithoutRegardToCase) {
    auto d = ServerConfigData::Parse(
        R"({"coinsrewardforlevel": 7, "XPWIN": 9, "adInterMins": 0.5, "bannerads": true, "Unknown": [1],
            "crossPromoGames": [{"Active": true, "NAME": "Atlas", "urlRedirect": null}]})");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->CoinsRewardForLevel, 7);
    EXPECT_EQ(d->XpWin, 9);
    EXPECT_DOUBLE_EQ(d->AdInterMins * 60, 30);
    EXPECT_TRUE(d->BannerAds);
    ASSERT_EQ(d->CrossPromoGames.size(), 1u);
    EXPECT_TRUE(d->CrossPromoGames[0].active);
    EXPECT_EQ(d->CrossPromoGames[0].name, "Atlas");
}

// Unusable local documents fall back to the built-in one with one warning.
TEST_F(ServerConfigTest, UnusableLocalFileFallsBackToTheBuiltInOne) {
    const char* bad[] = {"",
                         "  \n",
                         "null",
                         "{ \"VideoAds\": tru",
                         "[1, 2]",
                         "42",
                         R"({"VideoCoins": "many"})",
                         R"({"XpWin": 2.5})",
                         R"({"XpWin": 3000000000})",
                         R"({"XpWin": 1e300})",  // far outside 32 bits: refused before converting
                         R"({"CoinsRewardForLevel": -1e300})",
                         R"({"AdInterMins": 1e999})",  // reads as infinity
                         R"({"VideoAds": 1})",
                         R"({"AdInterMins": "2"})",
                         R"({"CrossPromoGames": {}})",
                         R"({"CrossPromoGames": [{"active": "yes"}]})",
                         R"({"XpWin": -1})",  // numbers the game cannot use
                         R"({"CoinsRewardForLevel": -1})",
                         R"({"AdInterMins": -1})"};
    for (const char* text : bad) {
        ServerConfig::Reset();
        WriteLocal(text);
        engine::LogCapture log;
        const auto& d = ServerConfig::Data();
        EXPECT_TRUE(ServerConfig::HasData()) << text;
        EXPECT_TRUE(d.VideoAds) << text;  // the built-in document turns videos on
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << text;
        EXPECT_TRUE(log.Contains("config.json")) << text;
    }
    EXPECT_EQ(ServerConfigData::Parse(R"({"XpWin": 4.0})")->XpWin, 4);  // a whole number written as 4.0
}

// Each number is read up to the ends of its range and refused one step past either, with the
// reason naming the key and the range.
TEST(ServerConfigRanges, EachNumberIsReadWithinItsRangeOnly) {
    for (const auto& r : ServerConfigData::kRanges) {
        const auto text = [&](double v) { return nlohmann::json{{r.key, static_cast<long long>(v)}}.dump(); };
        for (double v : {r.min, r.max}) EXPECT_TRUE(ServerConfigData::Parse(text(v))) << text(v);
        for (double v : {r.min - 1, r.max + 1}) {
            std::string why;
            EXPECT_FALSE(ServerConfigData::Parse(text(v), &why)) << text(v);
            EXPECT_NE(why.find(std::string("\"") + r.key + "\" runs from "), std::string::npos) << why;
        }
    }
}

TEST_F(ServerConfigTest, NoDocumentAtAllGivesDefaultsWithAdvertisingOff) {
    WriteLocal("null");
    // A store without the built-in document: only the lang folder of the sources.
    automation.reset();
    engine.reset();
    auto empty = folder / "data";
    std::filesystem::create_directories(empty);
    engine = std::make_unique<engine::Engine>(backend, std::vector<std::filesystem::path>{empty}, &prefs);
    engine::LogCapture log;
    const auto& d = ServerConfig::Data();
    EXPECT_FALSE(ServerConfig::HasData());
    EXPECT_FALSE(d.VideoAds || d.BannerAds || d.InterstitialAds);
    EXPECT_EQ(d.CoinsRewardForLevel, 5);
    EXPECT_EQ(d.XpLoseDaily, 3);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);  // the local file, then the built-in one
    engine.reset();
}

TEST_F(ServerConfigTest, TheShippedDocumentIsARecord) {
    const auto& d = ServerConfig::Data();
    ASSERT_TRUE(ServerConfig::HasData());
    EXPECT_EQ(d.CoinsRewardForLevel, 5);
    EXPECT_EQ(d.VideoCoins, 25);
    EXPECT_TRUE(d.CrossPromoGames.empty());
}

}  // namespace
