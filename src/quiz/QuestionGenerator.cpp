#include "quiz/QuestionGenerator.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "content/Extensions.h"
#include "content/Groups.h"
#include "content/Levels.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "quiz/QuizModes.h"
#include "state/Vars.h"

namespace {

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool Contains(const std::vector<Geography::Record>& list, const Geography::Container* record) {
    for (const auto& r : list)
        if (r.get() == record) return true;
    return false;
}

// Appends the positions from..to-1 (nothing when the range is empty), at most up to `limit`
// positions in the list when a limit is given.
void AppendRange(std::vector<int>& list, int from, int to, std::size_t limit = static_cast<std::size_t>(-1)) {
    for (int p = from; p < to && list.size() < limit; ++p) list.push_back(p);
}

void TrimFront(std::vector<int>& list, std::size_t keep) {
    if (list.size() > keep)
        list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() - keep));
}

// Tops the list up to `target` distinct positions drawn from 0..bound-1. A list too short to
// give that many stops at what it can give instead of drawing for ever.
void TopUp(std::vector<int>& list, std::size_t target, int bound) {
    std::size_t reachable = list.size();
    for (int p = 0; p < bound; ++p)
        if (!Contains(list, p)) ++reachable;
    target = std::min(target, reachable);
    while (list.size() < target) {
        int r = engine::Random::Range(0, bound);
        if (!Contains(list, r)) list.push_back(r);
    }
}

}  // namespace

bool QuestionGenerator::IsFabricated(const Geography::Container* record) {
    Geography* geo = Geography::Instance();
    if (!record || !geo) return false;
    for (const auto& c : geo->Countries)
        if (c.get() == record) return false;
    return true;
}

int QuestionGenerator::LevelCounter(::LevelType lt) {
    const int i = static_cast<int>(lt);
    if (i < 0 || i >= kLevelTypeCount) return 1;
    return QuizModes::Of(lt).counter->Value();
}

void QuestionGenerator::GenerateQuestionCustom() {
    questions.clear();
    auto add = [this](const std::string& name) {
        if (auto q = CreateQuestion(name)) questions.push_back(std::move(*q));
    };
    if (dailyTaskCountryNames) {
        for (const auto& name : *dailyTaskCountryNames) add(name);
    } else if (Levels* levels = Levels::Instance()) {
        const Levels::List& list = levels->GetList(levelType);
        const int count = static_cast<int>(list.size());
        // A counter below 1 would ask negative positions.
        const int level = std::max(1, LevelCounter(levelType));
        for (int p : GetQuestionIndexes(level, count - 1)) add(list[static_cast<std::size_t>(p)].Country);
    }
    totalQuestions = static_cast<int>(questions.size());
    if (totalQuestions == 0) engine::Log::Warning("QuestionGenerator: the level has no questions");
}

bool QuestionGenerator::HasQuestions() {
    const engine::Random::Keep keep;
    QuestionGenerator trial;
    trial.levelType = levelType;
    trial.dailyTaskCountryNames = dailyTaskCountryNames;
    trial.buttonCount = buttonCount;
    trial.GenerateQuestionCustom();
    return !trial.questions.empty();
}

std::vector<int> QuestionGenerator::GetQuestionIndexes(int min, int max) {
    const Levels* levels = Levels::Instance();
    // The file is held to this range when it loads; a fixture or a later writer could still
    // put a value whose double (2·I) or squares overflow.
    const int I = std::clamp(levels ? levels->itemsInLevel : 5, 1, Levels::kMaxItemsInLevel);
    // Counters below 1 and lists of one entry would give negative positions.
    min = std::max(1, min);
    const int m = std::max(1, std::min(min, max));
    const bool review = min % 5 == 0;
    const std::size_t two = static_cast<std::size_t>(2 * I);
    std::vector<int> C;
    C.reserve(two + 1);

    if (m < I) {
        AppendRange(C, I * (m - 1) + 1, std::min(I * m + 1, max));
    } else if (m == I) {
        AppendRange(C, 1, std::min((I - 1) * (I - 1) + 1, max));
        Extensions::Randomize(C);
        TrimFront(C, two);
    } else {
        const int q = m / I;
        const int b = I - 1;
        if (review) {
            AppendRange(C, b * (m - q) + b - b * b + 1, std::min(b * (m - q) + I, max));
            Extensions::Randomize(C);
            TrimFront(C, two);
        } else {
            const int s = I * (m - q - 1) + 1;
            AppendRange(C, s, std::min(s + I, max), static_cast<std::size_t>(I));
        }
    }

    // Random positions index the level list, so they stay inside it even when the list is
    // shorter than the number of active countries.
    Geography* geo = Geography::Instance();
    const int active = geo ? static_cast<int>(geo->ActiveCountries().size()) : 0;
    const int bound = std::min(active, max + 1);
    TopUp(C, static_cast<std::size_t>(std::max(I, 0)), bound);
    if (review) TopUp(C, two, bound);

    Extensions::Randomize(C);
    return C;
}

std::optional<Question> QuestionGenerator::CreateQuestion(const std::string& countyName) {
    Geography* geo = Geography::Instance();
    if (!geo) return std::nullopt;
    Geography::Record asked;
    for (const auto& c : geo->Countries)
        if (c && c->Country == countyName) {
            asked = c;
            break;
        }
    if (!asked) {
        engine::Log::Warning("QuestionGenerator: \"" + countyName + "\" is not in " + Geography::FileLabel() +
                             "; the question is left out");
        return std::nullopt;
    }

    std::vector<Geography::Record> list{asked};
    const auto& active = geo->ActiveCountries();
    Groups* groups = Groups::Instance();
    const bool nameGroups = QuizModes::Of(levelType).nameLookAlikes;

    if (groups && !nameGroups && asked->Flag) {
        for (const auto& g : groups->images) {
            if (std::find(g.sprites.begin(), g.sprites.end(), asked->Flag) == g.sprites.end()) continue;
            for (const engine::Sprite* sprite : g.sprites) {
                if (sprite == asked->Flag) continue;
                if (g.duplicatesNeeded) {
                    auto fake = std::make_shared<Geography::Container>(*geo->Countries.front());
                    fake->Flag = sprite;
                    list.push_back(std::move(fake));
                } else {
                    for (const auto& c : active)
                        if (c->Flag == sprite) {
                            if (!Contains(list, c.get())) list.push_back(c);
                            break;
                        }
                }
            }
            break;
        }
    } else if (groups && nameGroups) {
        for (const auto& g : groups->texts) {
            if (std::find(g.values.begin(), g.values.end(), asked->Country) == g.values.end()) continue;
            for (const auto& name : g.values) {
                if (name == asked->Country) continue;
                for (const auto& c : active)
                    if (c->Country == name) {
                        if (!Contains(list, c.get())) list.push_back(c);
                        break;
                    }
            }
            break;
        }
    }

    if (QuizModes::Of(levelType).fakesFromCatalogue) {
        list.resize(1);
        for (auto& c : geo->GetRandomCountriesExcept(*asked, buttonCount)) list.push_back(std::move(c));
    }
    return Question(levelType, std::move(list));
}

const Question* QuestionGenerator::CreateNextQuestion() {
    if (questions.empty()) return nullptr;
    std::rotate(questions.begin(), questions.begin() + 1, questions.end());
    return &questions.front();
}

const Question* QuestionGenerator::CurrentQuestion() const {
    return questions.empty() ? nullptr : &questions.front();
}

void QuestionGenerator::RemoveCurrentQuestion() {
    if (!questions.empty()) questions.erase(questions.begin());
}

const QuestionGenerator::AnswearSet& QuestionGenerator::CreateAnswears() {
    answears.buttons.clear();
    answears.word.clear();
    if (questions.empty() || !questions.front().Country()) return answears;
    Question& q = questions.front();

    if (QuizModes::Of(levelType).letters) {
        answears.word = q.Country()->Country;
        return answears;
    }

    q.RandomizeFakes();
    const std::size_t B = static_cast<std::size_t>(std::max(buttonCount, 0));
    if (B == 0) return answears;
    auto& out = answears.buttons;
    out.push_back({q.Country(), std::nullopt});
    for (const auto& f : q.Fakes()) {
        if (out.size() >= B) break;
        out.push_back({f, std::nullopt});
    }

    auto nameTaken = [&out](const std::string& name) {
        for (const auto& a : out)
            if (a.country->Country == name) return true;
        return false;
    };
    Geography* geo = Geography::Instance();
    if (geo && out.size() < B && !geo->ActiveCountries().empty()) {
        const auto& active = geo->ActiveCountries();
        const int N = static_cast<int>(active.size());
        // Plain draws almost always finish at once; only after many misses check whether a
        // tiny catalogue has enough other names at all, which would otherwise loop for ever.
        int misses = 0;
        while (out.size() < B && misses < 64 * static_cast<int>(B)) {
            const auto& c = active[static_cast<std::size_t>(engine::Random::Range(0, N))];
            if (nameTaken(c->Country))
                ++misses;
            else
                out.push_back({c, std::nullopt});
        }
        if (out.size() < B) {
            std::vector<Geography::Record> others;
            for (const auto& c : active) {
                bool seen = nameTaken(c->Country);
                for (const auto& o : others) seen = seen || o->Country == c->Country;
                if (!seen) others.push_back(c);
            }
            if (out.size() + others.size() < B)
                engine::Log::Warning("QuestionGenerator: too few countries for " + std::to_string(B) +
                                     " answers");
            while (out.size() < B && !others.empty()) {
                const auto k =
                    static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(others.size())));
                out.push_back({others[k], std::nullopt});
                others.erase(others.begin() + static_cast<std::ptrdiff_t>(k));
            }
        }
    }

    const int n = static_cast<int>(out.size());
    if (n >= 2)
        for (int k = 0; k < 2 * static_cast<int>(B); ++k) {
            int a = engine::Random::Range(1, n);
            std::swap(out[0], out[static_cast<std::size_t>(a)]);
        }

    if (QuizModes::Of(levelType).judge == QuizModes::Judge::YesNo)
        for (std::size_t k = 0; k < out.size(); ++k) out[k].yesNo = k == 0;
    return answears;
}

bool QuestionGenerator::SetLogicalCorrect(const Geography::Container* answerCountry,
                                          std::optional<bool> yesNo, bool isCorrectQuestion) const {
    const Question* q = CurrentQuestion();
    if (!q || !q->Country()) return false;
    switch (QuizModes::Of(levelType).judge) {
        case QuizModes::Judge::SameContinent:
            return answerCountry &&
                   Geography::SameContinent(answerCountry->Continent, q->Country()->Continent);
        case QuizModes::Judge::YesNo:
            return yesNo.has_value() && *yesNo == isCorrectQuestion;
        case QuizModes::Judge::SameCountry:
            break;
    }
    return answerCountry == q->Country().get();
}
