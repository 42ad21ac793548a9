/*
 * Judges answers, runs the clock and prices hints for one level, and returns each result as a
 * value for the caller to draw. Begin resets the attempt and NewQuestions fills the generator;
 * NextQuestion and ComposeAnswers then take turns for as long as questions are left. Answers
 * arrive through Choose or Spelled, hints through UseHint and frame time through Tick. They share
 * the flag ended: once a loss, win or timeout has set it, answers, hints and ticks have no effect
 * until Revive or Begin clears it. Card lists are snapshots, so the caller has to take a new one
 * after changing a card.
 */
#include "quiz/QuizSession.h"

#include <algorithm>
#include <climits>

#include "engine/platform/Random.h"
#include "services/Localization.h"

// The instance is looked up on every call, so an asset loaded later takes over from the defaults.
// The fallback is a static, which keeps the returned reference valid.
const QuizValues& QuizSession::Values() {
    static const QuizValues defaults;
    const QuizValues* v = QuizValues::Instance();
    return v ? *v : defaults;
}

// The first level's count replaces the whole sum, bought lives included. The cap comes later, in
// SetLivesCount: 9 lives on a screen with 5 icons become 5.
int QuizSession::StartingLives(int levelCounter, int extraLives) const {
    if (Mode().tutorial && levelCounter == 1) return kFirstLevelLives;
    return Values().DefaultLives + extraLives;
}

void QuizSession::Begin(int levelCounter, int extraLives, int slots) {
    ended = false;
    answersOpen = false;
    wordSkipped = false;
    // A new attempt; a revive goes on with the same one and keeps the list.
    missedQuestions.clear();
    missedCurrent = false;
    pauseTimer = true;
    isTutorial = false;
    levelTime = static_cast<float>(DefaultTime());
    // Must be stored before SetLivesCount, which clamps to it. With the initial value of 0 the
    // attempt would start without lives.
    lifeSlots = std::max(slots, 0);
    SetLivesCount(StartingLives(levelCounter, extraLives));
}

// The generator takes its settings from fields, so they are refreshed before each generation. It
// gets a pointer into dailyTask and not a copy: the list has to stay in place while the generator
// uses it.
void QuizSession::NewQuestions(int buttonCount) {
    generator.levelType = levelType;
    generator.buttonCount = buttonCount;
    generator.dailyTaskCountryNames = dailyTask ? &*dailyTask : nullptr;
    generator.GenerateQuestionCustom();
}

const Question* QuizSession::NextQuestion() {
    const Question* q = generator.CreateNextQuestion();
    // Allows RecordMiss to list the new question. At the end of the list the mark stays as it was.
    if (q) missedCurrent = false;
    return q;
}

const QuestionGenerator::AnswearSet& QuizSession::ComposeAnswers() {
    const auto& set = generator.CreateAnswears();
    // Starting the clock here does not make it run during the intro, because ClockRuns also waits
    // for answersOpen.
    StartClock();
    return set;
}

// A card that lacks the value its mode compares is wrong, as is any card when nothing is asked. In
// the yes/no mode a NO card on a false statement is right, since false equals false.
bool QuizSession::Judge(const Card& card, bool statementTrue) const {
    const Question* q = generator.CurrentQuestion();
    if (!q || !q->Country()) return false;
    const Geography::Container& asked = *q->Country();
    switch (Mode().judge) {
        case QuizModes::Judge::SameContinent:
            return card.country && Geography::SameContinent(card.country->Continent, asked.Continent);
        case QuizModes::Judge::YesNo:
            return card.yesNo.has_value() && *card.yesNo == statementTrue;
        case QuizModes::Judge::SameCountry:
            // A made-up look-alike carries the first record's name but is never that country.
            return card.country && card.country->Country == asked.Country &&
                   !QuestionGenerator::IsFabricated(card.country);
    }
    return false;
}

bool QuizSession::LogicalCorrect(const Card& card, bool statementTrue) const {
    return generator.SetLogicalCorrect(card.country, card.yesNo, statementTrue);
}

// ---- the clock ----

void QuizSession::StartClock() {
    pauseTimer = false;
    levelTime = static_cast<float>(DefaultTime());
}

// With a full time of 20 seconds, 15 plus 10 ends at 20.
void QuizSession::AddTime(float seconds) {
    levelTime = std::clamp(levelTime + seconds, 0.f, static_cast<float>(DefaultTime()));
}

// Each of these conditions stops the clock by itself. Tick then leaves levelTime alone, so the
// countdown resumes where it stood.
bool QuizSession::ClockRuns(bool screenOpen) const {
    return levelTime > 0 && !pauseTimer && answersOpen && screenOpen && !isTutorial;
}

QuizSession::Ending QuizSession::Tick(float dt, bool screenOpen) {
    if (!ClockRuns(screenOpen)) return Ending::None;
    levelTime -= dt;
    // Time is up slightly before zero: 0.36 less a frame of 0.02 leaves 0.34, which is under the
    // limit. The pause set next makes later ticks stop at ClockRuns, so the timeout is reported
    // once.
    if (levelTime >= kTimeUpBelow) return Ending::None;
    pauseTimer = true;
    if (ended) return Ending::None;
    ended = true;
    return Ending::TimedOut;
}

// A second call changes nothing; otherwise it would refill a clock that is already running.
bool QuizSession::OpenAnswers() {
    if (answersOpen || ended) return false;
    answersOpen = true;
    StartClock();
    return true;
}

// ---- lives and answers ----

void QuizSession::SetLivesCount(int n) {
    lives = std::clamp(n, 0, lifeSlots);
}

// Applies one tap on an answer card. A tap before the cards open comes back as held and not
// counted, so the caller can repeat it later. A card without a country is ignored, which also
// covers empty slots.
QuizSession::Outcome QuizSession::Choose(std::span<const Card> cards, std::size_t picked,
                                         bool statementTrue) {
    Outcome out;
    // An ending is already on its way (a timeout, the last answer): nothing more counts.
    if (picked >= cards.size() || lives <= 0 || ended) return out;
    if (!answersOpen) {
        out.held = true;
        return out;
    }
    const Question* q = generator.CurrentQuestion();
    const Card& card = cards[picked];
    if (!q || !q->Country() || !card.country) return out;
    const Geography::Container& asked = *q->Country();
    const auto& mode = Mode();
    out.counted = true;
    out.right = Judge(card, statementTrue);

    if (!out.right) {
        RecordMiss(cards);
        SetLivesCount(lives - 1);
    } else {
        // The country the player got right: the one picked on a continent, else the one asked.
        out.answeredCountry =
            mode.judge == QuizModes::Judge::SameContinent ? card.country->Country : asked.Country;
        // A continent question ends when no other open card lies on the continent. The picked card
        // is skipped because the snapshot still shows it as open. With three matching cards, the
        // first two picks return from the loop and the third goes on to the removal below.
        if (mode.judge == QuizModes::Judge::SameContinent) {
            for (std::size_t i = 0; i < cards.size(); ++i) {
                const Card& c = cards[i];
                if (i != picked && c.shown && c.open && c.country &&
                    Geography::SameContinent(c.country->Continent, asked.Continent)) {
                    levelTime += kContinentPickBonus;
                    out.moreToFind = true;
                    return out;
                }
            }
        }
        // The references q and asked lead into the question removed here, so they must not be used
        // after this line. That is why answeredCountry is filled earlier.
        generator.RemoveCurrentQuestion();
        out.questionDone = true;
    }

    // Lives are tested before the list: a missed question is still in it, so the next branch would
    // take the loss of the last life for an ordinary wrong pick.
    if (lives <= 0) {
        pauseTimer = true;
        ended = true;
        out.ending = Ending::Lost;
        out.after = kLostAfter;
        // The count includes a question removed just above: with 10 in total and 9 left it is 1,
        // and no revive is offered; with 8 left it is 2, and one may be.
        out.ignoreRevive = Answered() < 2;
    } else if (!generator.questions.empty()) {
        // After a right answer the next ComposeAnswers refills the clock. A wrong one keeps the
        // question and gives it the full time again.
        if (out.right)
            out.after = mode.nextAfter;
        else
            levelTime = static_cast<float>(DefaultTime());
    } else {
        pauseTimer = true;
        ended = true;
        out.ending = Ending::Won;
        out.after = mode.wonAfter;
        out.ignoreRevive = Answered() < 2;
    }
    return out;
}

// Applies a finished word. A wrong word is noted as missed but its question stays current, so the
// player can try again; in this mode a loss comes from the clock, not from lives.
QuizSession::Outcome QuizSession::Spelled(bool correct) {
    Outcome out;
    if (ended) return out;
    out.counted = true;
    out.right = correct;
    if (!correct) {
        // No life is lost and the clock runs on.
        RecordMiss({});
        return out;
    }
    pauseTimer = true;
    // A word spelled by the skip hint was not the player's answer.
    if (const Question* q = generator.CurrentQuestion(); q && q->Country() && !wordSkipped)
        out.answeredCountry = q->Country()->Country;
    // Cleared once it has been read, so that the next word counts as the player's own.
    wordSkipped = false;
    generator.RemoveCurrentQuestion();
    out.questionDone = true;
    if (!generator.questions.empty()) {
        out.after = Mode().nextAfter;
    } else {
        ended = true;
        out.ending = Ending::Won;
        out.after = Mode().wonAfter;
        out.ignoreRevive = Answered() < 2;
    }
    return out;
}

// The question list, the missed questions and answersOpen are kept, so play resumes on the
// question that was lost. The new lives are still capped by lifeSlots.
void QuizSession::Revive() {
    ended = false;
    pauseTimer = false;
    levelTime = static_cast<float>(DefaultTime());
    SetLivesCount(kReviveLives);
}

// ---- hints ----

int QuizSession::ListedPrice(HintType type) const {
    const QuizHints::Hint* hint = QuizHints::Of(type);
    // A type without a table row gets a price out of reach, not a free hint.
    return hint ? Values().*(hint->price) : INT_MAX;
}

int QuizSession::HintPrice(HintType type) const {
    return TutorialLevel() ? 0 : ListedPrice(type);
}

bool QuizSession::HintOffered(HintType type) const {
    const QuizHints::Hint* hint = QuizHints::Of(type);
    return hint && Mode().*(hint->offeredIn);
}

QuizSession::HintOutcome QuizSession::UseHint(HintType type, int coins, std::span<const Card> cards) {
    HintOutcome out;
    if (lives <= 0 || ended) return out;
    out.price = HintPrice(type);
    // In the tutorial a tap on a hint releases the clock, whatever the outcome. The price is 0
    // there, so the coin test below does not stop it.
    if (TutorialLevel()) isTutorial = false;
    if (coins < out.price) {
        out.kind = HintOutcome::NoCoins;
        return out;
    }
    out.kind = HintOutcome::NotHere;
    // A letter hint outside the letters, a fifty-fifty on the letters: nothing, nothing charged.
    if (!HintOffered(type) && type != HintType::FiftyFifty) return out;
    if (type == HintType::FiftyFifty) {
        // One fifty-fifty per question: once a card is gone it is not charged again.
        for (const Card& c : cards)
            if (!c.shown) return out;
        const Question* q = generator.CurrentQuestion();
        if (!q || !q->Country()) return out;
        out.hide = PickFiftyFifty(cards);
    }
    // Set before the caller carries out the skip, because the finished word comes back through
    // Spelled, which reads this mark.
    if (type == HintType::Skip) wordSkipped = true;
    // The time is only reported here; the caller adds it to the clock and also takes the coins.
    if (QuizHints::Of(type)->addsTime) out.addTime = static_cast<float>(Values().DefaultHintRestoreTime);
    out.kind = HintOutcome::Used;
    return out;
}

std::vector<int> QuizSession::PickFiftyFifty(std::span<const Card> cards) const {
    std::vector<int> hidden;
    const Question* q = generator.CurrentQuestion();
    if (!q || !q->Country()) return hidden;
    const Geography::Container& asked = *q->Country();
    const int n = static_cast<int>(cards.size());
    auto card = [&](int i) -> const Card& { return cards[static_cast<std::size_t>(i)]; };
    auto onContinent = [&](int i) {
        return card(i).shown && card(i).country &&
               Geography::SameContinent(card(i).country->Continent, asked.Continent);
    };
    std::vector<char> hideable(static_cast<std::size_t>(n), 0);
    if (Mode().fiftyFiftyKeepsContinent) {
        // Draws until one on the asked continent stays; the rest may all go.
        int keep = -1;
        bool any = false;
        for (int i = 0; i < n; ++i) any = any || onContinent(i);
        // The check for any match comes first, since without one these draws would never end.
        while (any) {
            const int r = engine::Random::Range(0, n);
            if (onContinent(r)) {
                keep = r;
                break;
            }
        }
        for (int i = 0; i < n; ++i) hideable[static_cast<std::size_t>(i)] = card(i).shown && i != keep;
    } else {
        // The asked country's card is never taken away.
        for (int i = 0; i < n; ++i)
            hideable[static_cast<std::size_t>(i)] =
                card(i).shown && card(i).country && card(i).country->Country != asked.Country;
    }
    // The candidates limit the draws: four cards with three hideable lose min(4 / 2, 3) = 2, and
    // with one hideable just 1. A higher target would keep the loop below running forever.
    int candidates = 0;
    for (char h : hideable) candidates += h ? 1 : 0;
    // Draws stop once enough are hidden; never more than can be hidden.
    int toHide = std::min(n / 2, candidates);
    while (toHide > 0) {
        const int r = engine::Random::Range(0, n);
        if (!hideable[static_cast<std::size_t>(r)]) continue;
        // A drawn card leaves the pool, so no index is returned twice.
        hideable[static_cast<std::size_t>(r)] = 0;
        hidden.push_back(r);
        --toHide;
    }
    return hidden;
}

int QuizSession::LeftToFind(std::span<const Card> cards) const {
    int n = 0;
    for (const Card& c : cards)
        if (c.shown && c.logicalCorrect && !c.pickedRight) ++n;
    return n;
}

// ---- the truth after a miss ----

std::string QuizSession::RightAnswerLine(const Question& q, std::span<const Card> cards) const {
    const Geography::Record& c = q.Country();
    if (!c) return {};
    const std::string name = Localization::LocalizeAsKey(c->Country);
    switch (Mode().missLine) {
        case QuizModes::MissLine::ContinentAndPicks: {
            // The continent and the answers on it that were offered.
            std::string line = Localization::LocalizeAsKey(Geography::ContinentOf(c->Continent));
            std::string names;
            // Whether a card is still shown is not asked, so answers taken away by a fifty-fifty
            // are named too.
            for (const Card& card : cards)
                if (card.logicalCorrect && card.country) {
                    names += names.empty() ? "" : ", ";
                    names += Localization::LocalizeAsKey(card.country->Country);
                }
            return names.empty() ? line : line + " — " + names;
        }
        case QuizModes::MissLine::CapitalAndName:
            return Localization::LocalizeAsKey(c->Capital) + " — " + name;
        case QuizModes::MissLine::NameAndYear:
            return name + " — " + c->Birth;
        case QuizModes::MissLine::Name:
            return name;
    }
    return name;
}

std::string QuizSession::AskedLine(std::span<const Card> cards, bool statementTrue) const {
    const Question* q = generator.CurrentQuestion();
    // Countries appear under their catalogue names, not translated, so the line does not depend on
    // the player's language.
    std::string line = "quiz: " + std::string(LevelTypeName(levelType)) + " level " +
                       std::to_string(levelId) + ", asked " +
                       (q && q->Country() ? q->Country()->Country : std::string("?"));
    if (Mode().judge == QuizModes::Judge::YesNo)
        line += statementTrue ? ", statement true" : ", statement false";
    if (!Mode().letters) {
        line += ", answers";
        for (const Card& c : cards)
            if (c.country)
                line += QuestionGenerator::IsFabricated(c.country) ? std::string(" [fake]")
                                                                   : " [" + c.country->Country + "]";
    }
    return line;
}

// The mark keeps a second wrong pick, or a timeout after one, from listing the question again. The
// text is built now because it can depend on the cards on offer.
void QuizSession::RecordMiss(std::span<const Card> cards) {
    if (missedCurrent) return;
    const Question* q = generator.CurrentQuestion();
    if (!q || !q->Country()) return;
    missedCurrent = true;
    missedQuestions.push_back({q->Country()->Country, RightAnswerLine(*q, cards)});
}
