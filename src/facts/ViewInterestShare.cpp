#include "facts/ViewInterestShare.h"

#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Random.h"
#include "facts/FactShare.h"
#include "facts/FactTexts.h"
#include "services/Localization.h"
#include "state/Vars.h"

void ViewInterestShare::Reflect(engine::FieldVisitor& v) {
    MonoView::Reflect(v);
    v.RequiredField("text", text);
    v.RequiredField("btnClose", btnClose);
    v.RequiredField("btnShare", btnShare);
    v.RequiredField("goShareHelp", goShareHelp);
}

void ViewInterestShare::Awake() {
    MonoView::Awake();
    registered = true;
    btnClose->RemoveAllListeners();
    connections.Add(btnClose->onClick.Add([this] {
        if (!blockBack) Hide();
    }));
    btnShare->RemoveAllListeners();
    connections.Add(btnShare->onClick.Add([this] {
        // The picture is the card with the fact, not the dimmed screen around it.
        StartCoroutine(FactShare::Run(btnClose ? &btnClose->gameObject() : nullptr,
                                      btnShare ? &btnShare->gameObject() : nullptr, goShareHelp,
                                      text ? text->text : std::string(),
                                      text ? text->gameObject().Parent() : nullptr));
    }));
}

void ViewInterestShare::OnEnable() {
    // The registration step switches the view on and straight off: no card was shown then.
    if (!registered || !gameObject().ActiveInHierarchy()) return;
    SetRandomText();
}

void ViewInterestShare::Show() {
    if (IsActive() && gameObject().ActiveInHierarchy()) {
        SetRandomText();  // shown again while showing: a new card
        return;
    }
    MonoView::Show();  // the pick runs once, as the view becomes active
}

void ViewInterestShare::OnBackButton() {
    if (!blockBack) Hide();
}

void ViewInterestShare::RestoreButtons() {
    // A share stopped half-way (the view was hidden) must not leave the buttons hidden.
    btnShare->gameObject().SetActive(true);
    btnClose->gameObject().SetActive(!blockBack);
}

void ViewInterestShare::SetRandomText() {
    goShareHelp->SetActive(false);
    std::vector<int> seen = FactTexts::ReadSeenList(Vars::SeenNews.Value()).value_or(std::vector<int>{});
    std::vector<int> candidates;
    for (int i = 1; i <= FactTexts::kCardFacts; ++i)
        if (std::find(seen.begin(), seen.end(), i) == seen.end()) candidates.push_back(i);
    if (candidates.empty()) {  // a list of distinct numbers is never full; a damaged one may be
        seen.clear();
        for (int i = 1; i <= FactTexts::kCardFacts; ++i) candidates.push_back(i);
    }
    shownFact =
        candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
    seen.push_back(shownFact);
    Vars::SeenNews.SetValue(FactTexts::WriteSeenList(seen));
    engine::PreferenceStore::Current().Save();
    text->SetText(Localization::LocalizeAsKey(FactTexts::NewsKey(shownFact)));
    blockBack = seen.size() == 1;
    RestoreButtons();
    if (blockBack) StartCoroutine(Hold());
}

engine::Routine ViewInterestShare::Hold() {
    co_await engine::WaitRealSeconds(kHoldSeconds);
    blockBack = false;
    btnClose->gameObject().SetActive(true);
}
