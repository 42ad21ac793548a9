#include "quiz/QuestionContainer.h"

#include <charconv>

#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/tweens/Tweens.h"
#include "quiz/FlagFrame.h"
#include "quiz/QuizModes.h"
#include "services/Localization.h"
#include "services/LocalizedText.h"
#include "state/Vars.h"

namespace {
std::string Translate(const std::string& key) {
    return key.empty() ? std::string() : Localization::LocalizeAsKey(key);
}
// A whole decimal number or nothing, as the catalogue writes years.
bool ParseYear(const std::string& text, int& out) {
    out = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    if (ec != std::errc() || ptr != end || text.empty()) {
        out = 0;
        return false;
    }
    return true;
}
// An active country other than `asked`, drawn uniformly; nullptr when there is none.
const Geography::Container* OtherCountry(const Geography::Container* asked) {
    Geography* geo = Geography::Instance();
    if (!geo) return nullptr;
    const auto& active = geo->ActiveCountries();
    int others = 0;
    for (const auto& c : active) others += c.get() != asked ? 1 : 0;
    if (others == 0) return nullptr;
    int k = engine::Random::Range(0, others);
    for (const auto& c : active)
        if (c.get() != asked && k-- == 0) return c.get();
    return nullptr;
}
}  // namespace

void QuestionContainer::Reflect(engine::FieldVisitor& v) {
    v.Field("LevelTypes", LevelTypes);
    v.Field("image", image);
    v.Field("txtHeader", txtHeader);
    v.Field("txt", txt);
    v.Field("sprite", sprite);
    v.Field("maskParentTransform", maskParentTransform);
    v.Field("animation", animation);
    v.Field("canvasGroup", canvasGroup);
    v.Field("txtNote", txtNote);
}

void QuestionContainer::Awake() {
    if (!animation) animation = GetComponent<engine::AnimationPlayer>();
}

void QuestionContainer::OnEnable() {
    // Beginners see the panel come in; later players see it in place.
    if (animation && Vars::XpLevel.Value() > 2) {
        animation->Stop();
        animation->JumpToEnd();
    }
}

bool QuestionContainer::Serves(LevelType levelType) const {
    return QuizModes::Contains(LevelTypes, levelType);
}

void QuestionContainer::SetQuestion(const ::Question& value) {
    question = value;
    const LevelType mode = value.LevelType();
    const Geography::Record& country = value.Country();
    if (sprite) {
        sprite->gameObject().SetActive(QuizModes::Of(mode).pictureQuestion);
        sprite->sprite = country ? country->Flag : nullptr;
        FlagFrame::Apply(*sprite, flagFrame);
        if ((mode == LevelType::Logo_Letters || mode == LevelType::Logo_Title) && maskParentTransform) {
            ClearMasks();
            if (country && country->TextMaskGo) {
                engine::GameObject* mask =
                    engine::GameObject::Instantiate(*country->TextMaskGo, maskParentTransform);
                mask->rect.Stretch();
                // Drawn exactly over the flag: same rect, same aspect rule.
                if (auto* image = mask->GetComponent<engine::Image>())
                    image->preserveAspect = sprite->preserveAspect;
            }
        }
    }
    ShowNote({});
    UpdateTexts();
}

void QuestionContainer::ShowNote(const std::string& note) {
    if (!txtNote) return;
    txtNote->SetText(note);
    txtNote->gameObject().SetActive(!note.empty());
}

int QuestionContainer::TrueYear() const {
    int year = 0;
    if (question && question->Country()) ParseYear(question->Country()->Birth, year);
    return year;
}

void QuestionContainer::ClearMasks() {
    if (!maskParentTransform) return;
    for (const auto& child : maskParentTransform->Children()) child->Destroy();
}

engine::Tween& QuestionContainer::DoFade(float alpha, float time) {
    if (txt) engine::Tweens::Fade(*txt, alpha, time);
    if (txtHeader) engine::Tweens::Fade(*txtHeader, alpha, time);
    if (canvasGroup) return engine::Tweens::Fade(*canvasGroup, alpha, time);
    if (image) return engine::Tweens::Fade(*image, alpha, time);
    return engine::Tweens::DelayedCall(
        *this, time, [] {}, false);
}

void QuestionContainer::UpdateTexts() {
    if (!question) return;
    const Geography::Record& country = question->Country();
    std::string main, header;
    switch (question->LevelType()) {
        case LevelType::Title_Logo:
            main = country ? Translate(country->Country) : std::string();
            header = Translate("Country (question)");
            break;
        case LevelType::Category_Title:
            main = country ? Translate(Geography::ContinentOf(country->Continent)) : std::string();
            break;
        case LevelType::Logo_Country:
        case LevelType::Logo_Letters:
            main = country ? Translate(Geography::ContinentOf(country->Continent)) : std::string();
            header = Translate("Continent");
            break;
        case LevelType::Logo_Title:
            header = Translate("Country (question)");
            break;
        case LevelType::Birth_2Correct: {
            int trueYear = 0;
            const bool known = country && ParseYear(country->Birth, trueYear);
            int year = trueYear;
            // 49 draws in 100 state the first fake's year instead. A country without
            // look-alikes borrows the year of another active country, or its question would
            // always be true; only a catalogue of one states the true year every time.
            int r = engine::Random::Range(0, 100);
            if (r > 50) {
                const Geography::Container* other = nullptr;
                if (!question->Fakes().empty())
                    other = question->Fakes().front().get();
                else
                    other = OtherCountry(country.get());
                if (other)
                    ParseYear(other->Birth, year);
                else if (!question->Fakes().empty())
                    year = 0;
            }
            // Judged by the year it shows: a fake that shares the country's year makes a true
            // statement, and YES is its right answer.
            isCorrectQuestion = known && year == trueYear;
            main = LocalizedText::Format("Independence of * from + year",
                                         country ? TextArg::Name(country->Country) : TextArg(),
                                         std::to_string(year));
            header = Translate("Is it correct?");
            break;
        }
        default:
            engine::Log::Error("QuestionContainer: mode " +
                               std::to_string(static_cast<int>(question->LevelType())) + " is out of range");
            return;
    }
    if (txt) txt->SetText(std::move(main));
    if (txtHeader) txtHeader->SetText(std::move(header));
}
