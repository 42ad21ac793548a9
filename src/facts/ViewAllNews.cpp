#include "facts/ViewAllNews.h"

#include <algorithm>
#include <chrono>

#include "facts/FactShare.h"
#include "facts/FactTexts.h"
#include "facts/NotificationManager.h"
#include "facts/ReleasedFacts.h"
#include "facts/ViewInterestShare.h"
#include "services/Localization.h"
#include "services/LocalizedText.h"
#include "state/Vars.h"

void ViewAllNews::Reflect(engine::FieldVisitor& v) {
    MonoView::Reflect(v);
    v.Field("MaxSymbols", MaxSymbols);
    v.RequiredField("itemDefault", itemDefault);
    v.RequiredField("btnBack", btnBack);
    v.RequiredField("viewNewInfo", viewNewInfo);
    v.RequiredField("textInfo", textInfo);
    v.RequiredField("btnShare", btnShare);
    v.RequiredField("goEmpty", goEmpty);
    v.RequiredField("btnClose", btnClose);
    v.RequiredField("btnRandomFact", btnRandomFact);
}

void ViewAllNews::Awake() {
    MonoView::Awake();
    itemDefault->gameObject().SetActive(false);
    btnShare->RemoveAllListeners();
    connections.Add(btnShare->onClick.Add([this] {
        StartCoroutine(FactShare::Run(btnBack ? &btnBack->gameObject() : nullptr,
                                      btnShare ? &btnShare->gameObject() : nullptr, nullptr,
                                      textInfo ? textInfo->text : std::string(),
                                      textInfo ? textInfo->gameObject().Parent() : nullptr));
    }));
    btnBack->RemoveAllListeners();
    connections.Add(btnBack->onClick.Add([this] { CloseInfo(); }));
    btnClose->RemoveAllListeners();
    connections.Add(btnClose->onClick.Add([this] { Hide(); }));
    btnRandomFact->RemoveAllListeners();
    connections.Add(btnRandomFact->onClick.Add([] {
        if (ViewInterestShare* card = ViewInterestShare::Instance()) card->Show();
    }));
    viewNewInfo->SetActive(false);
}

void ViewAllNews::OnEnable() {
    if (gameObject().ActiveInHierarchy()) ExtendList();
}

void ViewAllNews::OnDestroy() {
    itemClicks.clear();
}

void ViewAllNews::OnBackButton() {
    // The card over the list takes the back key itself (it may be holding it back).
    if (ViewInterestShare* card = ViewInterestShare::Instance(); card && card->IsActive()) return;
    if (viewNewInfo->ActiveSelf())
        CloseInfo();
    else
        Hide();
}

void ViewAllNews::ExtendList() {
    const int released = NotificationManager::ReleasedNow();
    // The clock set back (after an excursion into the future) releases fewer: the list follows.
    while (static_cast<int>(_allNewsItems.size()) > std::max(0, released)) {
        _allNewsItems.back()->gameObject().Destroy();
        _allNewsItems.pop_back();
        itemClicks.pop_back();
    }
    engine::GameObject& tmpl = itemDefault->gameObject();
    for (int i = static_cast<int>(_allNewsItems.size()) + 1; i <= released; ++i) {
        engine::GameObject* copy = engine::GameObject::Instantiate(tmpl, tmpl.Parent());
        copy->name = "Item" + std::to_string(i);
        copy->SetActive(true);
        auto* item = copy->GetComponent<AllNewsItem>();
        item->Init(i, MaxSymbols);
        _allNewsItems.push_back(item);
        itemClicks.push_back(item->OnClicked.Add([this](int id) { OnItemClicked(id); }));
    }
    for (AllNewsItem* item : _allNewsItems) item->CheckIsNew();
    goEmpty->SetActive(_allNewsItems.empty());
    // A timetable started after the morning release time begins the next day.
    const auto start = NotificationManager::StoredStartDate();
    const bool tomorrow = start && std::chrono::floor<std::chrono::days>(*start) >
                                       std::chrono::floor<std::chrono::days>(ReleasedFacts::Now());
    if (auto* text = goEmpty->GetComponentInChildren<LocalizedText>(true))
        text->SetKey(tomorrow ? "No facts yet: tomorrow" : "No facts yet");
}

void ViewAllNews::OnItemClicked(int keyId) {
    Vars::NotifyLastSeenNewId.SetValue(std::max(Vars::NotifyLastSeenNewId.Value(), keyId));
    for (AllNewsItem* item : _allNewsItems) item->CheckIsNew();
    viewNewInfo->SetActive(true);
    textInfo->SetText(Localization::LocalizeAsKey(FactTexts::NewsKey(keyId)));
    btnBack->gameObject().SetActive(true);
    btnShare->gameObject().SetActive(true);
    lastActiveNewId = keyId;
}

void ViewAllNews::CloseInfo() {
    viewNewInfo->SetActive(false);
    btnBack->gameObject().SetActive(false);
}
