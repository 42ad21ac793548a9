#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "engine/ui/Layout.h"
#include "services/AppUpdater.h"
#include "services/StoreUpdateService.h"
#include "services/ViewUpdateOffer.h"

namespace {

class AppUpdaterTest : public ServicesFixture {
protected:
    engine::LogCapture log;
    SimulatedStore store;
    SimulatedGameService gameService;
    int cancels = 0;
    void SetUp() override {
        ServicesFixture::SetUp();
        StoreUpdateService::SetCurrent(&store);
        GameServicePlatform::SetCurrent(&gameService);
    }
    void TearDown() override {
        ServicesFixture::TearDown();
        StoreUpdateService::SetCurrent(nullptr);
        GameServicePlatform::SetCurrent(nullptr);
    }
    std::vector<std::string> Tagged() const {
        std::vector<std::string> out;
        for (const auto& l : log.Lines())
            if (l.text.rfind(AppUpdater::kTag, 0) == 0)
                out.push_back((l.level == engine::LogLevel::Error ? "E " : "I ") + l.text.substr(14));
        return out;
    }
};

TEST_F(AppUpdaterTest, EachStoreAnswerGivesItsLogLinesAndEndsWithTheCallback) {
    struct Case {
        const char* mode;
        std::vector<std::string> lines;
        int cancels;
    };
    const std::vector<Case> cases = {
        {"none", {"I Check available update..."}, 1},
        {"fail", {"I Check available update...", "E Update check is fail!"}, 1},
        {"null", {"I Check available update...", "E Update data is null!"}, 1},
        {"silent", {"I Check available update..."}, 0},
    };
    for (const Case& c : cases) {
        log.Clear();
        cancels = 0;
        ASSERT_TRUE(store.SetMode(c.mode));
        AppUpdater::CheckForUpdate([this] { ++cancels; });
        Seconds(2);
        EXPECT_EQ(Tagged(), c.lines) << c.mode;
        EXPECT_EQ(cancels, c.cancels) << c.mode;
    }
    EXPECT_FALSE(store.SetMode("maybe"));
}

TEST_F(AppUpdaterTest, AnOfferWaitsForThePlayerAndLogsHowTheUpdateEnded) {
    engine::Layouts::Load("services/ViewUpdateOffer", &Canvas());
    Frame();
    ASSERT_NE(ViewUpdateOffer::Instance(), nullptr);
    store.SetMode("offer");
    AppUpdater::CheckForUpdate([this] { ++cancels; });
    Seconds(1);
    ASSERT_TRUE(ActiveAt("ViewUpdateOffer"));
    EXPECT_EQ(TextAt("ViewUpdateOffer/Card/Title"), "Update available");
    EXPECT_EQ(cancels, 0) << "the check waits for the player";
    EXPECT_TRUE(Tap("ViewUpdateOffer/Card/Later"));
    Frame();
    EXPECT_FALSE(ActiveAt("ViewUpdateOffer"));
    EXPECT_EQ(Tagged(), (std::vector<std::string>{"I Check available update...",
                                                  "I Update available. Waiting for user confirmation...",
                                                  "E Update canceled. Status: Canceled"}));
    EXPECT_EQ(cancels, 1);
}

TEST_F(AppUpdaterTest, SignInLogsTheResultAndLoadsAchievementsOnlyWhenSignedIn) {
    for (bool fail : {false, true}) {
        log.Clear();
        gameService.fail = fail;
        GameServices::achievementsLoaded = false;
        AppUpdater* host = AppUpdater::Instance();
        host->StartCoroutine(GameServices::WaitTimeAndActivation(*host));
        Seconds(0.9);
        EXPECT_FALSE(log.Contains("User is connected")) << "not before 1 s";
        Seconds(1);
        EXPECT_TRUE(log.Contains(fail ? "User is connected:False" : "User is connected:True"));
        EXPECT_EQ(log.Contains("Achievements is loaded"), !fail);
        EXPECT_EQ(GameServices::achievementsLoaded, !fail);
    }
}

}  // namespace
