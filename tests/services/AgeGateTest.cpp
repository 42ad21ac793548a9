#include <gtest/gtest.h>

#include <cmath>

#include "FakeAdNetwork.h"
#include "ServicesFixture.h"
#include "engine/ui/Layout.h"
#include "services/AdMediationWrapper.h"
#include "services/AdsManager.h"
#include "services/AgeController.h"
#include "state/Vars.h"

namespace {

class AgeGateTest : public ServicesFixture {
protected:
    engine::LogCapture log;  // keeps the gate's own log lines out of the output
    AgeController* gate = nullptr;

    void SetUp() override {
        ServicesFixture::SetUp();
        engine::GameObject* root = engine::Layouts::Load("services/AgeGate", &Canvas());
        ASSERT_NE(root, nullptr);
        gate = root->GetComponent<AgeController>();
        ASSERT_NE(gate, nullptr);
    }
    void Run() {
        gate->StartCoroutine(gate->Init());
        Frames(3);  // the wheel settles over two frames
    }
    engine::GameObject& Content() { return *gate->scroll->content; }
    float Offset() { return Content().rect.anchoredPosition.y; }
    engine::Vector2 WheelCentre() {
        engine::GameObject& w = gate->scroll->gameObject();
        engine->RunLayout();
        return w.WorldMatrix().Apply(w.LocalRect().Center());
    }
    void Push(engine::InputEvent::Type t, engine::Vector2 at) { backend.Push(engine::InputEvent{t, at}); }
    // Presses on the wheel and moves `dy` canvas pixels up (positive) or down, in steps, still held.
    void PressAndMove(float dy) {
        const engine::Vector2 at = WheelCentre();
        Push(engine::InputEvent::Type::PointerMove, at);
        Push(engine::InputEvent::Type::PointerDown, at);
        Frame();
        for (int i = 1; i <= 6; ++i) {
            Push(engine::InputEvent::Type::PointerMove, {at.x, at.y - dy * static_cast<float>(i) / 6});
            Frame();
        }
        last = {at.x, at.y - dy};
    }
    void Release() {
        Push(engine::InputEvent::Type::PointerUp, last);
        Frame();
    }
    engine::Vector2 last;
};

TEST_F(AgeGateTest, ShownWithoutAStoredAgeAndSkippedWithOne) {
    struct Case {
        int stored;
        bool shown;
    };
    for (Case c : {Case{-1, true}, Case{0, true}, Case{1, false}, Case{37, false}}) {
        Vars::AgePlayer.SetValue(c.stored);
        Run();
        EXPECT_EQ(gate->ageWindow->ActiveSelf(), c.shown) << c.stored;
        EXPECT_EQ(gate->Finished(), !c.shown) << c.stored;
        EXPECT_EQ(gate->RowCount(), c.shown ? 99 : 0) << c.stored;
    }
}

TEST_F(AgeGateTest, RowsRunFrom99DownTo1AndTheWheelStartsOn50WithOkDisabled) {
    Run();
    ASSERT_EQ(gate->RowCount(), 99);
    EXPECT_EQ(gate->Rows().front().Digit->txtNumber->text, "99");
    EXPECT_EQ(gate->Rows().back().Digit->txtNumber->text, "1");
    // The list reads blank, 99 ... 1, blank, blank.
    std::vector<engine::GameObject*> shown;
    for (const auto& c : Content().Children())
        if (c->ActiveSelf() && !c->IsDestroyed()) shown.push_back(c.get());
    ASSERT_EQ(shown.size(), 102u);
    EXPECT_EQ(shown[0]->GetComponent<AgeDigit>(), nullptr);
    EXPECT_EQ(shown[1]->GetComponent<AgeDigit>()->Number(), 99);
    EXPECT_EQ(shown[99]->GetComponent<AgeDigit>()->Number(), 1);
    EXPECT_EQ(shown[101]->GetComponent<AgeDigit>(), nullptr);

    const float step = gate->ageDigitOff->rect.sizeDelta.y;
    EXPECT_FLOAT_EQ(Offset(), step * 49);
    EXPECT_FALSE(gate->btnOk->IsInteractable());
    gate->btnOk->onClick.Raise();  // even a forced press stores nothing
    EXPECT_EQ(Vars::AgePlayer.Value(), -1);
    EXPECT_FALSE(gate->Finished());
}

TEST_F(AgeGateTest, ReleasingADragSnapsToTheNearestRowAfterNineTenthsOfASecond) {
    Run();
    const float step = gate->ageDigitOff->rect.sizeDelta.y;
    PressAndMove(step * 3.3f);  // three rows and a bit towards the younger ages
    Release();
    gate->scroll->StopMovement();  // no glide: the row under the band is known
    Seconds(0.8);
    EXPECT_EQ(gate->CurrentAge(), 0) << "not before 0.9 s";
    Seconds(0.2);
    EXPECT_EQ(gate->CurrentAge(), 47);
    EXPECT_FLOAT_EQ(Offset(), step * 52);
    EXPECT_TRUE(gate->btnOk->IsInteractable());
    EXPECT_TRUE(Tap("AgeGate/Window/Card/Ok"));
    EXPECT_EQ(Vars::AgePlayer.Value(), 47);
    // The wheel's own lines are diagnostics, not errors.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_TRUE(log.Contains("current Age 47"));
    EXPECT_TRUE(gate->Finished());
    EXPECT_FALSE(gate->ageWindow->ActiveSelf());
}

TEST_F(AgeGateTest, TheContentHoldsEveryRowSoTheYoungestAgesCanBeReached) {
    Run();
    const float step = gate->ageDigitOff->rect.sizeDelta.y;
    EXPECT_FLOAT_EQ(Content().rect.sizeDelta.y, 102 * step);
    gate->scroll->SetVerticalNormalizedPosition(0);  // the very bottom of the list
    gate->EndDrag();
    Seconds(1);
    EXPECT_EQ(gate->CurrentAge(), 1);
    EXPECT_FLOAT_EQ(Offset(), step * 98);
}

TEST_F(AgeGateTest, ANewDragCancelsTheSnapStillWaiting) {
    Run();
    const float step = gate->ageDigitOff->rect.sizeDelta.y;
    PressAndMove(step * 2);
    Release();
    gate->scroll->StopMovement();
    Seconds(0.3);
    ASSERT_TRUE(gate->SnapPending());
    PressAndMove(-step * 5);  // held past the first snap's time
    Seconds(1.2);
    EXPECT_EQ(gate->CurrentAge(), 0) << "the first snap must not select during the new drag";
    EXPECT_FALSE(gate->SnapPending());
    Release();
    gate->scroll->StopMovement();
    const int under = 99 - static_cast<int>(std::lround(Offset() / step));
    EXPECT_GT(under, 50);  // the second drag went back past the start row
    Seconds(1);
    EXPECT_EQ(gate->CurrentAge(), under);
}

TEST_F(AgeGateTest, ASecondRunAfterAResetBuildsTheSameWheel) {
    Run();
    gate->Rows()[99 - 30].Digit->btnNumber->Click();
    gate->btnOk->Click();
    ASSERT_EQ(Vars::AgePlayer.Value(), 30);
    Vars::AgePlayer.SetValue(-1);
    Run();
    Frame();  // the old rows are removed at the end of a frame
    int shown = 0;
    for (const auto& c : Content().Children()) shown += c->ActiveSelf() && !c->IsDestroyed();
    EXPECT_EQ(shown, 102);
    gate->EndDrag();  // no movement: the start row is chosen
    Seconds(1);
    EXPECT_EQ(gate->CurrentAge(), 50);
}

// A desktop player without a touch screen: the mouse wheel and the keys turn the wheel one row
// (Page Up/Down ten) and select at once; Enter confirms once something is selected.
TEST_F(AgeGateTest, TheMouseWheelAndTheKeysTurnTheWheelAndSelectEnterConfirms) {
    Run();
    const float step = gate->ageDigitOff->rect.sizeDelta.y;
    auto key = [this](engine::Key k) {
        engine::InputEvent down{engine::InputEvent::Type::KeyDown};
        down.key = static_cast<int>(k);
        backend.Push(down);
        Frame();
        engine::InputEvent up{engine::InputEvent::Type::KeyUp};
        up.key = static_cast<int>(k);
        backend.Push(up);
        Frame();
    };
    key(engine::Key::Enter);
    EXPECT_FALSE(gate->Finished()) << "nothing selected yet";

    engine::InputEvent wheel{engine::InputEvent::Type::Wheel, WheelCentre()};
    wheel.wheel = 1;  // one notch away from the user: the row above, one year older
    backend.Push(wheel);
    Frame();
    EXPECT_EQ(gate->CurrentAge(), 51);
    EXPECT_TRUE(gate->btnOk->IsInteractable());
    Seconds(1);
    EXPECT_EQ(gate->CurrentAge(), 51);
    EXPECT_FLOAT_EQ(Offset(), step * 48);

    struct Case {
        engine::Key key;
        int age;
    };
    for (Case c : {Case{engine::Key::Down, 50}, Case{engine::Key::Down, 49}, Case{engine::Key::PageDown, 39},
                   Case{engine::Key::Up, 40}, Case{engine::Key::PageUp, 50}}) {
        key(c.key);
        EXPECT_EQ(gate->CurrentAge(), c.age);
        EXPECT_FLOAT_EQ(Offset(), step * static_cast<float>(99 - c.age));
    }
    for (int i = 0; i < 6; ++i) key(engine::Key::PageUp);
    EXPECT_EQ(gate->CurrentAge(), 99) << "the top row holds";
    EXPECT_FLOAT_EQ(Offset(), 0);
    for (int i = 0; i < 12; ++i) key(engine::Key::PageDown);
    EXPECT_EQ(gate->CurrentAge(), 1) << "the bottom row holds";

    key(engine::Key::Up);
    key(engine::Key::Enter);
    EXPECT_EQ(Vars::AgePlayer.Value(), 2);
    EXPECT_TRUE(gate->Finished());
    EXPECT_FALSE(gate->ageWindow->ActiveSelf());
}

TEST_F(AgeGateTest, AHintSaysWhatToDo) {
    Run();
    EXPECT_TRUE(ActiveAt("AgeGate/Window/Card/Hint"));
    EXPECT_EQ(TextAt("AgeGate/Window/Card/Hint"), "Turn the wheel to your age, then press OK");
}

TEST_F(AgeGateTest, ChildFlagsFollowTheAgeGivenAfterAResetWhileAdvertsRun) {
    FakeAdNetwork net;
    AdMediationNetwork::SetCurrent(&net);
    struct Case {
        int before, after;
        const char* flag;
    };
    for (Case c : {Case{40, 15, "true"}, Case{12, 16, "false"}}) {
        Vars::AgePlayer.SetValue(c.before);
        auto* w = AdMediationWrapper::InitWrapperInstance();
        Frame();
        ASSERT_EQ(net.metadata.size(), 3u);
        net.metadata.clear();
        Vars::AgePlayer.SetValue(-1);  // a reset asks again
        Run();
        gate->Rows()[static_cast<std::size_t>(99 - c.after)].Digit->btnNumber->Click();
        gate->btnOk->Click();
        EXPECT_EQ(net.metadata, (std::vector<std::pair<std::string, std::string>>{
                                    {"is_deviceid_optout", c.flag},
                                    {"is_child_directed", c.flag},
                                    {"Google_Family_Self_Certified_SDKS", c.flag}}))
            << c.after;
        net.metadata.clear();
        w->gameObject().Destroy();
        Frame();
    }
    engine->Canvas().SetActive(true);
    AdMediationNetwork::SetCurrent(nullptr);
}

}  // namespace
