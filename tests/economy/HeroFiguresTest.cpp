#include <gtest/gtest.h>

#include <map>
#include <set>

#include "../services/ServicesFixture.h"
#include "content/Extensions.h"
#include "content/QuizValues.h"
#include "engine/platform/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "quiz/ViewQuizMain.h"

namespace {

class HeroFiguresTest : public ServicesFixture {};

// Every hero the shop sells has a figure of its own that answers every cue of the quiz and
// the menu, with its own pictures.
TEST_F(HeroFiguresTest, EveryShopHeroHasItsOwnFigureAndEveryCue) {
    const QuizValues* values = QuizValues::Instance();
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(values->heroPrices.size(), 5u);
    std::map<std::string, std::string> pictureOwner;  // body, head and hat pictures to their hero
    for (const auto& price : values->heroPrices) {
        const std::string& name = price.heroName;
        SCOPED_TRACE(name);
        engine::LogCapture log;
        std::vector<std::string> errors;
        engine::GameObject* hero = engine::Layouts::Load("quiz/hero/" + name, &Canvas(), &errors);
        ASSERT_NE(hero, nullptr);
        EXPECT_TRUE(errors.empty()) << errors.front();
        EXPECT_EQ(hero->name, name);  // the shop and the saved records name a hero by it
        auto* animator = hero->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(animator->controller, nullptr);
        for (const char* part : {"Body", "Head", "HandL", "HandR"}) {
            auto* img = hero->Find(part) ? hero->Find(part)->GetComponent<engine::Image>() : nullptr;
            ASSERT_TRUE(img && img->sprite) << part;
            if (std::string(part) == "Body" || std::string(part) == "Head") {
                auto [it, fresh] = pictureOwner.emplace(img->sprite->name, name);
                EXPECT_TRUE(fresh) << part << " picture " << img->sprite->name << " is also " << it->second
                                   << "'s";
            }
        }
        engine::GameObject* smile = hero->Find("Head/Smile");
        engine::GameObject* frown = hero->Find("Head/Frown");
        ASSERT_TRUE(smile && frown);
        struct Cue {
            const char* trigger;
            const char* state;
            bool frowns;
        } cues[] = {
            {"right", "right", false},
            {"wrong", "wrong", true},
            {"hint_5050", "hint_5050", false},
            {"hint_shake", "hint_shake", false},
            {"hint_no", "mc_nohits_passive", true},
            {"hint_no_close", "idle", false},
            {"win", "win", false},
            {"lose", "lose", true},
        };
        Frame();
        EXPECT_EQ(animator->CurrentStateName(), "idle");
        for (const auto& c : cues) {
            animator->SetTrigger(c.trigger);
            Frames(3);
            EXPECT_EQ(animator->CurrentStateName(), c.state) << c.trigger;
            EXPECT_EQ(frown->ActiveSelf(), c.frowns) << c.trigger;
            EXPECT_EQ(smile->ActiveSelf(), !c.frowns) << c.trigger;
        }
        // Short cues go back to idle by themselves.
        animator->SetTrigger("right");
        Seconds(1.2);
        EXPECT_EQ(animator->CurrentStateName(), "idle");
        EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0)
            << (log.Lines().empty() ? "" : log.Lines().front().text);
        hero->Destroy();
        Frame();
    }
}

TEST_F(HeroFiguresTest, ReplaceToHeroPutsTheFigureOnTheQuizScreenOnce) {
    ASSERT_NE(engine::Layouts::Load("quiz/ViewQuizMain", &Canvas()), nullptr);
    ViewQuizMain* quiz = ViewQuizMain::Instance();
    ASSERT_NE(quiz, nullptr);
    engine::GameObject* place = quiz->postmanAnimator->gameObject().Parent();
    const int index = quiz->postmanAnimator->gameObject().SiblingIndex();
    engine::GameObject* templates = Canvas().CreateChild("Templates");
    templates->SetActive(false);
    engine::GameObject* sailor = engine::Layouts::Load("quiz/hero/Sailor", templates);
    ASSERT_NE(sailor, nullptr);
    Extensions::ReplaceToHero(*sailor);
    Frame();
    engine::GameObject* shown = &quiz->postmanAnimator->gameObject();
    EXPECT_EQ(shown->name, "Sailor");
    EXPECT_NE(shown, sailor);  // a copy: the template stays with the shop
    EXPECT_EQ(shown->Parent(), place);
    EXPECT_EQ(shown->SiblingIndex(), index);
    EXPECT_EQ(place->Find("Postman_default"), nullptr);
    Extensions::ReplaceToHero(*sailor);  // the same hero again keeps the figure
    EXPECT_EQ(&quiz->postmanAnimator->gameObject(), shown);
    // The cues reach the new figure.
    quiz->postmanAnimator->SetTrigger("wrong");
    Frames(2);
    EXPECT_EQ(quiz->postmanAnimator->CurrentStateName(), "wrong");
}

}  // namespace
