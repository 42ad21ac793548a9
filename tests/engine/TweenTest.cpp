#include <gtest/gtest.h>

#include "engine/platform/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using TweenTest = testing_support::EngineFixture;

TEST_F(TweenTest, EasingCurvesHitTheirEnds) {
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InOutCubic, Ease::OutBack, Ease::OutExpo, Ease::OutBounce}) {
        EXPECT_FLOAT_EQ(Evaluate(e, 0), 0);
        EXPECT_FLOAT_EQ(Evaluate(e, 1), 1);
    }
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);  // overshoots
}

TEST_F(TweenTest, FadeReadsStartWhenItRunsAndCompletesOnce) {
    auto* group = Canvas().CreateChild("G")->AddComponent<CanvasGroup>();
    int completions = 0;
    Tweens::Fade(*group, 0, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] { ++completions; });
    group->alpha = 0.8f;  // changed before the tween starts: the tween starts from here
    Seconds(1.0);
    EXPECT_NEAR(group->alpha, 0.4f, 0.03f);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(engine->GetTweens().Count(), 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToEndAndRunsCompletion) {
    auto* group = Canvas().CreateChild("G")->AddComponent<CanvasGroup>();
    group->alpha = 0;
    bool done = false;
    Tweens::Fade(*group, 1, 5).OnComplete([&] { done = true; });
    Frame();
    EXPECT_EQ(Tweens::Kill(group, true), 1);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_TRUE(done);
    group->alpha = 0.3f;
    Tweens::Fade(*group, 1, 5);
    EXPECT_EQ(Tweens::Kill(group), 1);
    Frame();
    EXPECT_FLOAT_EQ(group->alpha, 0.3f);  // plain kill leaves the value where it was
}

TEST_F(TweenTest, SequencePlacesTweensAndCallbacksWithItsOwnTimeScale) {
    GameObject* obj = Canvas().CreateChild("Obj");
    std::vector<std::string> calls;
    auto& seq = Tweens::NewSequence(*obj);
    seq.Append(Tweens::Move(*obj, {100, 0}, 1).SetEase(Ease::Linear));
    seq.AppendCallback([&] { calls.push_back("after-move"); });
    seq.Insert(0.5f, Tweens::Scale(*obj, {2, 2, 1}, 0.5f).SetEase(Ease::Linear));
    seq.AppendInterval(1);
    seq.OnComplete([&] { calls.push_back("done"); });
    seq.SetTimeScale(2);  // the whole timeline runs twice as fast
    Seconds(0.5);         // sequence time 1.0
    EXPECT_NEAR(obj->rect.anchoredPosition.x, 100, 0.5f);
    EXPECT_NEAR(obj->rect.localScale.x, 2, 0.05f);
    EXPECT_EQ(calls, std::vector<std::string>{"after-move"});
    Seconds(0.6);
    EXPECT_EQ(calls, (std::vector<std::string>{"after-move", "done"}));
}

TEST_F(TweenTest, DelayedCallsFollowTheClockTheyAskFor) {
    int real = 0, game = 0;
    Tweens::DelayedCall(Canvas(), 1, [&] { ++real; });
    Tweens::DelayedCall(
        Canvas(), 1, [&] { ++game; }, false);
    Time::SetTimeScale(0);
    Seconds(1.1);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(game, 0);
    Time::SetTimeScale(1);
    Seconds(1.1);
    EXPECT_EQ(game, 1);
}

TEST_F(TweenTest, NumberTweenStepsAndYoyoLoopsReturn) {
    std::vector<float> seen;
    Tweens::Number(Canvas(), 0, 10, 1, [&](float v) { seen.push_back(v); })
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo);
    Seconds(2.1);
    ASSERT_FALSE(seen.empty());
    EXPECT_FLOAT_EQ(seen.back(), 0);  // back where it started after an even number of yoyo loops
    EXPECT_GT(*std::max_element(seen.begin(), seen.end()), 9.5f);
}

}  // namespace
