#include <gtest/gtest.h>

#include <limits>

#include "../services/ServicesFixture.h"
#include "economy/CoinsMapper.h"
#include "economy/EnergyController.h"
#include "economy/EnergyView.h"
#include "economy/ViewEnergyPanel.h"
#include "engine/ui/Layout.h"

using namespace std::chrono;

namespace {

class EnergyTest : public ServicesFixture {
protected:
    EnergyController* ec = nullptr;
    void Start() {
        ec = EnergyController::Instance();
        ASSERT_NE(ec, nullptr);
        ec->Init();
    }
    std::string Stored() { return Vars::TimeForEnergy.Value(); }
    std::string NowText() { return EnergyController::FormatTime(floor<seconds>(clock.UtcNow())); }
};

TEST_F(EnergyTest, TimeTextRoundTripsAndRejectsEverythingElse) {
    EXPECT_EQ(EnergyController::FormatTime(EnergyController::MinDate()), "01/01/0001 00:00:00");
    const auto t = sys_days{2024y / March / 7} + hours{14} + minutes{5} + seconds{9};
    EXPECT_EQ(EnergyController::FormatTime(t), "03/07/2024 14:05:09");
    EXPECT_EQ(EnergyController::ParseTime("03/07/2024 14:05:09"), t);
    for (const char* bad :
         {"", "3/7/2024 14:05:09", "03/07/2024 2:05:09 PM", "13/01/2024 00:00:00", "02/30/2024 00:00:00",
          "03/07/2024 24:00:00", "03-07-2024 14:05:09", "03/07/2024 14:05:09 ", "2024-03-07T14:05:09"})
        EXPECT_FALSE(EnergyController::ParseTime(bad)) << bad;
}

TEST_F(EnergyTest, FirstLaunchIsIdleAndASpendStartsAPeriodNow) {
    Start();
    EXPECT_EQ(Stored(), "01/01/0001 00:00:00");
    clock.Advance(milliseconds(400));  // the stored time is whole seconds
    ASSERT_TRUE(ec->RemoveEnergy(5));
    EXPECT_EQ(Vars::energy.Value(), 25);
    EXPECT_EQ(Stored(), "03/02/2026 10:00:00");
    Frame();
    EXPECT_EQ(ec->TimeSpanToRestoreOneEnergy(), seconds(599));  // 600 - 0.4 s, truncated
    clock.Advance(seconds(600));
    Frame();
    EXPECT_EQ(Vars::energy.Value(), 26);
    EXPECT_EQ(Stored(), "03/02/2026 10:10:00");
}

TEST_F(EnergyTest, ExactlyEnoughEnergyStartsAndOneLessOpensThePanel) {
    Vars::energy.SetValue(5);
    Start();
    auto* panel = engine::Layouts::Load("economy/ViewEnergyPanel", &Canvas());
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(ViewEnergyPanel::Instance(), nullptr);
    EXPECT_TRUE(ec->RemoveEnergy(5));
    EXPECT_EQ(Vars::energy.Value(), 0);
    EXPECT_FALSE(ViewEnergyPanel::Instance()->IsActive());
    Vars::energy.SetValue(4);
    EXPECT_FALSE(ec->RemoveEnergy(5));
    EXPECT_EQ(Vars::energy.Value(), 4);
    EXPECT_TRUE(ViewEnergyPanel::Instance()->IsActive());
    EXPECT_EQ(TextAt("ViewEnergyPanel/Card/Video/Label"), "Get 5");
    EXPECT_EQ(TextAt("ViewEnergyPanel/Card/Title"), "Not enough energy");
    // Opened from the energy bar with enough to play, it is an offer, not a warning.
    ViewEnergyPanel::Instance()->Hide();
    Vars::energy.SetValue(5);
    ViewEnergyPanel::Instance()->Show();
    EXPECT_EQ(TextAt("ViewEnergyPanel/Card/Title"), "Energy");
    // The number sits where each language puts it.
    const struct {
        const char *language, *label;
    } languages[] = {{"German", "5 abholen"}, {"Russian", "Получить 5"}};
    for (auto [language, label] : languages) {
        ViewEnergyPanel::Instance()->Hide();
        Localization::ChangeLanguage(language);
        ViewEnergyPanel::Instance()->Show();
        EXPECT_EQ(TextAt("ViewEnergyPanel/Card/Video/Label"), label) << language;
    }
}

TEST_F(EnergyTest, ThreeHoursAwayCatchUpOneUnitPerFrameWithTheRemainder) {
    Vars::energy.SetValue(10);
    const auto start = floor<seconds>(clock.UtcNow());
    Vars::TimeForEnergy.SetValue(EnergyController::FormatTime(start));
    clock.Advance(hours(3) + seconds(25));
    Start();
    for (int i = 1; i <= 18; ++i) {
        Frame();
        ASSERT_EQ(Vars::energy.Value(), 10 + i) << "frame " << i;
    }
    Frames(3);
    EXPECT_EQ(Vars::energy.Value(), 28);
    EXPECT_EQ(Stored(), EnergyController::FormatTime(start + hours(3)));
    EXPECT_EQ(ec->TimeSpanToRestoreOneEnergy(), seconds(575));  // the 25 s carried over
}

TEST_F(EnergyTest, ReopeningAfterTwentyFiveMinutes) {
    Vars::energy.SetValue(25);
    Vars::TimeForEnergy.SetValue(EnergyController::FormatTime(floor<seconds>(clock.UtcNow()) - minutes(25)));
    Start();
    Frames(2);
    EXPECT_EQ(Vars::energy.Value(), 27);
    Frame();
    EXPECT_EQ(ec->TimeSpanToRestoreOneEnergy(), seconds(300));
}

TEST_F(EnergyTest, ClockChangesMoveTheNextUnit) {
    Vars::energy.SetValue(20);
    Start();
    ASSERT_TRUE(ec->RemoveEnergy(0));  // a spend from idle starts the period
    const std::string ref = Stored();
    // Set back by less than a period: nothing comes until the clock passes ref + 600 s again,
    // and the countdown never claims more than one period.
    clock.Advance(-minutes(5));
    Frames(5);
    EXPECT_EQ(Vars::energy.Value(), 20);
    EXPECT_EQ(Stored(), ref);
    EXPECT_LE(ec->TimeSpanToRestoreOneEnergy(), seconds(600));
    clock.Advance(minutes(5) + seconds(599));
    Frame();
    EXPECT_EQ(Vars::energy.Value(), 20);
    clock.Advance(seconds(1));
    Frame();
    EXPECT_EQ(Vars::energy.Value(), 21);
    clock.Advance(hours(24));  // set forward: due at once, one a frame, up to the cap
    Frames(20);
    EXPECT_EQ(Vars::energy.Value(), 30);
    EXPECT_EQ(Stored(), "01/01/0001 00:00:00");
}

// A reference time more than one period ahead means the clock was wrong when it was stored
// (or the save is damaged): a fresh period starts now instead of a wait of years.
TEST_F(EnergyTest, ReferenceTimeFarAheadStartsAFreshPeriodWithOneWarning) {
    // Seconds ahead of the clock; 0 for the last date the format can hold.
    for (const long long ahead : {7200LL, 601LL, 0LL}) {
        const auto now = floor<seconds>(clock.UtcNow());
        const std::string stored =
            ahead ? EnergyController::FormatTime(now + seconds(ahead)) : std::string("12/31/9999 23:59:59");
        SCOPED_TRACE(stored);
        Vars::energy.SetValue(20);
        Vars::TimeForEnergy.SetValue(stored);
        engine::LogCapture log;
        Start();
        Frames(3);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
        const auto ref = EnergyController::ParseTime(Stored());
        ASSERT_TRUE(ref);
        EXPECT_LE(*ref, floor<seconds>(clock.UtcNow()));
        EXPECT_GE(*ref, floor<seconds>(clock.UtcNow()) - seconds(1));
        EXPECT_GE(ec->TimeSpanToRestoreOneEnergy(), seconds(599));
        EXPECT_LE(ec->TimeSpanToRestoreOneEnergy(), seconds(600));
        clock.Advance(seconds(600));
        Frame();
        EXPECT_EQ(Vars::energy.Value(), 21);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    }
}

TEST_F(EnergyTest, ClockCorrectedAfterASpendInTheFarFutureRestartsThePeriod) {
    Vars::energy.SetValue(30);
    Start();
    const auto real = clock.UtcNow();
    clock.Set(engine::DeviceClock::TimePoint{sys_days{2100y / January / 1}.time_since_epoch()});
    ASSERT_TRUE(ec->RemoveEnergy(5));
    EXPECT_EQ(Stored(), "01/01/2100 00:00:00");
    clock.Set(real);
    engine::LogCapture log;
    Frames(2);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_EQ(Stored(), NowText());
    clock.Advance(seconds(600));
    Frames(2);
    EXPECT_EQ(Vars::energy.Value(), 26);
}

TEST_F(EnergyTest, GrantsAreNotCappedAndRegenerationStaysIdleAboveTheCap) {
    Start();
    ec->AddEnergy(10);  // a level-up at full energy
    Frames(3);
    EXPECT_EQ(Vars::energy.Value(), 40);
    EXPECT_EQ(Stored(), "01/01/0001 00:00:00");
    ec->AddEnergy(-15);
    EXPECT_EQ(Vars::energy.Value(), 25);
    EXPECT_EQ(Stored(), NowText());
    ec->AddEnergyMax();
    EXPECT_EQ(Vars::energy.Value(), 30);
    Frame();
    EXPECT_EQ(Stored(), "01/01/0001 00:00:00");
}

TEST_F(EnergyTest, ADamagedReferenceTimeRestartsRegenerationWithOneWarning) {
    for (int energy : {12, 30}) {
        Vars::energy.SetValue(energy);
        Vars::TimeForEnergy.SetValue("7 March, teatime");
        engine::LogCapture log;
        Start();
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
        EXPECT_EQ(Stored(), energy < 30 ? NowText() : std::string("01/01/0001 00:00:00"));
        Frames(2);
        EXPECT_EQ(Vars::energy.Value(), energy);  // no burst of units
        if (energy < 30) {
            clock.Advance(seconds(600));
            Frame();
            EXPECT_EQ(Vars::energy.Value(), energy + 1);
        }
    }
}

TEST_F(EnergyTest, TheBarShowsStockFillAndCountdown) {
    auto* bar = engine::Layouts::Load("economy/EnergyView", &Canvas());
    ASSERT_NE(bar, nullptr);
    Vars::energy.SetValue(30);
    Start();
    ec->AddEnergy(10);
    EXPECT_EQ(TextAt("EnergyView/Progress"), "40 / 30");
    EXPECT_FLOAT_EQ(bar->Find("Bar/Fill")->GetComponent<engine::Image>()->fillAmount, 40.f / 30.f);
    Frame();
    EXPECT_FALSE(ActiveAt("EnergyView/Timer"));
    ec->RemoveEnergy(15);
    clock.Advance(seconds(55) + milliseconds(500));
    Frames(2);  // the bar may stand before the controller in the frame order
    EXPECT_EQ(TextAt("EnergyView/Progress"), "25 / 30");
    EXPECT_TRUE(ActiveAt("EnergyView/Timer"));
    EXPECT_EQ(TextAt("EnergyView/Timer"), "09:04");
}

// Catching up after a long absence, the elapsed time is many periods: the countdown shows
// 00:00 then, never a negative time.
TEST_F(EnergyTest, CatchUpCountdownIsNeverNegative) {
    auto* bar = engine::Layouts::Load("economy/EnergyView", &Canvas());
    ASSERT_NE(bar, nullptr);
    Vars::energy.SetValue(10);
    Vars::TimeForEnergy.SetValue(EnergyController::FormatTime(floor<seconds>(clock.UtcNow()) - hours(3)));
    Start();
    for (int frame = 0; frame < 22; ++frame) {
        Frame();
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_GE(ec->TimeSpanToRestoreOneEnergy(), seconds(0));
        EXPECT_LE(ec->TimeSpanToRestoreOneEnergy(), seconds(600));
        const std::string shown = TextAt("EnergyView/Timer");
        EXPECT_EQ(shown.find('-'), std::string::npos) << shown;
        EXPECT_EQ(shown.size(), 5u) << shown;
    }
    EXPECT_EQ(Vars::energy.Value(), 28);
}

// Energy near the 32-bit limit, and counts from outside, never wrap around.
TEST_F(EnergyTest, HugeGrantsAndSpendsSaturateInsteadOfOverflowing) {
    Start();
    Vars::energy.SetValue(999'999);
    ec->AddEnergy(std::numeric_limits<int>::max());
    EXPECT_EQ(Vars::energy.Value(), 1'000'000);
    ec->AddEnergy(1);
    EXPECT_EQ(Vars::energy.Value(), 1'000'000);
    Vars::energy.SetValue(30);
    EXPECT_FALSE(ec->RemoveEnergy(std::numeric_limits<int>::max()));
    ec->AddEnergy(std::numeric_limits<int>::min());  // a spend of 2^31: refused
    EXPECT_EQ(Vars::energy.Value(), 30);
    EXPECT_TRUE(ec->RemoveEnergy(std::numeric_limits<int>::min()));  // a negative spend grants
    EXPECT_EQ(Vars::energy.Value(), 1'000'000);
}

TEST_F(EnergyTest, CoinsRefuseToGoBelowZeroAndTheCounterAnimates) {
    auto* counter = engine::Layouts::Load("economy/CoinsCounter", &Canvas());
    ASSERT_NE(counter, nullptr);
    int raised = 0;
    auto id = CoinsMapper::OnCoinsUpdated.Add([&](int) { ++raised; });
    EXPECT_TRUE(CoinsMapper::ChangeByValue(100));
    EXPECT_TRUE(CoinsMapper::ChangeByValue(-100));  // to exactly zero
    EXPECT_FALSE(CoinsMapper::ChangeByValue(-1));
    EXPECT_EQ(Vars::Coins.Value(), 0);
    EXPECT_EQ(raised, 2);
    id.Reset();

    Seconds(1);
    EXPECT_EQ(TextAt("CoinsCounter/Value"), "0");
    CoinsMapper::ChangeByValue(50);
    Seconds(0.1);
    CoinsMapper::ChangeByValue(50);  // the first animation jumps to 50, then 50 → 100
    Frame();
    const int shown = std::stoi(TextAt("CoinsCounter/Value"));
    EXPECT_GE(shown, 50);
    EXPECT_LT(shown, 100);
    Seconds(0.6);
    EXPECT_EQ(TextAt("CoinsCounter/Value"), "100");
}

}  // namespace
