#include <gtest/gtest.h>

#include "engine/platform/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Runner : public ComponentT<Runner> {
public:
    static constexpr const char* kTypeName = "Runner";
    std::vector<std::string> steps;
    bool flag = false;

    Routine Inner() {
        steps.push_back("inner-start");
        co_await WaitFrame();
        steps.push_back("inner-end");
    }
    Routine Script() {
        steps.push_back("start");
        co_await WaitFrame();
        steps.push_back("frame");
        co_await WaitSeconds(0.5);
        steps.push_back("game-seconds");
        co_await WaitRealSeconds(0.5);
        steps.push_back("real-seconds");
        co_await WaitUntil([this] { return flag; });
        steps.push_back("until");
        co_await Inner();
        steps.push_back("after-inner");
        co_await WaitEndOfFrame();
        steps.push_back("end-of-frame");
    }
};

using RoutineTest = testing_support::EngineFixture;

TEST_F(RoutineTest, WaitsResumeInTheirPhases) {
    auto* r = Canvas().CreateChild("R")->AddComponent<Runner>();
    r->StartCoroutine(r->Script());
    EXPECT_EQ(r->steps, std::vector<std::string>{"start"});  // runs at once to its first wait
    Frame();
    EXPECT_EQ(r->steps.back(), "frame");
    Time::SetTimeScale(0);  // game time stands still; the real-time wait must not
    Seconds(1);
    EXPECT_EQ(r->steps.back(), "frame");
    Time::SetTimeScale(1);
    Seconds(0.55);
    EXPECT_EQ(r->steps.back(), "game-seconds");
    Seconds(0.55);
    EXPECT_EQ(r->steps.back(), "real-seconds");
    Frames(3);
    EXPECT_EQ(r->steps.back(), "real-seconds");
    r->flag = true;
    Frame();
    EXPECT_EQ(r->steps.back(), "inner-start");
    Frame();
    EXPECT_EQ(r->steps.back(), "end-of-frame");
    EXPECT_EQ(engine->Routines().Count(), 0);
}

TEST_F(RoutineTest, DeactivationAndStopEndRoutines) {
    GameObject* obj = Canvas().CreateChild("R");
    auto* r = obj->AddComponent<Runner>();
    r->StartCoroutine(r->Script());
    obj->SetActive(false);
    Frames(3);
    EXPECT_EQ(r->steps, std::vector<std::string>{"start"});
    obj->SetActive(true);
    auto handle = r->StartCoroutine(r->Script());
    EXPECT_TRUE(handle);
    r->StopCoroutine(handle);
    Frames(3);
    EXPECT_EQ(r->steps.size(), 2u);
    obj->SetActive(false);
    EXPECT_FALSE(r->StartCoroutine(r->Script()));  // refused on an inactive object
}

}  // namespace
