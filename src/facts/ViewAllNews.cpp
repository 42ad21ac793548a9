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

ViewAllNews::~ViewAllNews() {
    Unsubscribe();
}

void ViewAllNews::Reflect(engine::FieldVisitor& v) {
    MonoView::Reflect(v);
    v.Field("MaxSymbols", MaxSymbols);
    v.Field("itemDefault", itemDefault);
    v.Field("btnBack", btnBack);
    v.Field("viewNewInfo", viewNewInfo);
    v.Field("textInfo", textInfo);
    v.Field("btnShare", btnShare);
    v.Field("goEmpty", goEmpty);
    v.Field("btnClose", btnClose);
    v.Field("btnRandomFact", btnRandomFact);
}

void ViewAllNews::Awake() {
    MonoView::Awake();
    if (itemDefault) itemDefault->gameObject().SetActive(false);
    if (btnShare) {
        btnShare->RemoveAllListeners();
        btnShare->AddListener([this] {
            StartCoroutine(FactShare::Run(btnBack ? &btnBack->gameObject() : nullptr,
                                          btnShare ? &btnShare->gameObject() : nullptr, nullptr,
                                          textInfo ? textInfo->text : std::string(),
                                          textInfo ? textInfo->gameObject().Parent() : nullptr));
        });
    }
    if (btnBack) {
        btnBack->RemoveAllListeners();
        btnBack->AddListener([this] { CloseInfo(); });
    }
    if (btnClose) {
        btnClose->RemoveAllListeners();
        btnClose->AddListener([this] { Hide(); });
    }
    if (btnRandomFact) {
        btnRandomFact->RemoveAllListeners();
        btnRandomFact->AddListener([] {
            if (ViewInterestShare* card = ViewInterestShare::Instance()) card->Show();
        });
    }
    if (viewNewInfo) viewNewInfo->SetActive(false);
    if (!clickSub) clickSub = AllNewsItem::OnClicked.Add([this](int id) { OnItemClicked(id); });
}

void ViewAllNews::OnEnable() {
    if (gameObject().ActiveInHierarchy()) ExtendList();
}

void ViewAllNews::OnDestroy() {
    Unsubscribe();
}

void ViewAllNews::Unsubscribe() {
    if (clickSub) AllNewsItem::OnClicked.Remove(clickSub);
    clickSub = 0;
}

void ViewAllNews::OnBackButton() {
    if (viewNewInfo && viewNewInfo->ActiveSelf())
        CloseInfo();
    else
        Hide();
}

void ViewAllNews::ExtendList() {
    if (!itemDefault) return;
    const int released = NotificationManager::ReleasedNow();
    // The clock set back (after an excursion into the future) releases fewer: the list follows.
    while (static_cast<int>(_allNewsItems.size()) > std::max(0, released)) {
        _allNewsItems.back()->gameObject().Destroy();
        _allNewsItems.pop_back();
    }
    engine::GameObject& tmpl = itemDefault->gameObject();
    for (int i = static_cast<int>(_allNewsItems.size()) + 1; i <= released; ++i) {
        engine::GameObject* copy = engine::GameObject::Instantiate(tmpl, tmpl.Parent());
        copy->name = "Item" + std::to_string(i);
        copy->SetActive(true);
        auto* item = copy->GetComponent<AllNewsItem>();
        item->Init(i, MaxSymbols);
        _allNewsItems.push_back(item);
    }
    for (AllNewsItem* item : _allNewsItems) item->CheckIsNew();
    if (goEmpty) {
        goEmpty->SetActive(_allNewsItems.empty());
        // A timetable started after the morning release time begins the next day.
        const auto start = NotificationManager::StoredStartDate();
        const bool tomorrow = start && std::chrono::floor<std::chrono::days>(*start) >
                                           std::chrono::floor<std::chrono::days>(ReleasedFacts::Now());
        if (auto* text = goEmpty->GetComponentInChildren<LocalizedText>(true))
            text->SetKey(tomorrow ? "No facts yet: tomorrow" : "No facts yet");
    }
}

void ViewAllNews::OnItemClicked(int keyId) {
    Vars::NotifyLastSeenNewId.SetValue(std::max(Vars::NotifyLastSeenNewId.Value(), keyId));
    for (AllNewsItem* item : _allNewsItems) item->CheckIsNew();
    if (viewNewInfo) viewNewInfo->SetActive(true);
    if (textInfo) textInfo->SetText(Localization::LocalizeAsKey(FactTexts::NewsKey(keyId)));
    if (btnBack) btnBack->gameObject().SetActive(true);
    if (btnShare) btnShare->gameObject().SetActive(true);
    lastActiveNewId = keyId;
}

void ViewAllNews::CloseInfo() {
    if (viewNewInfo) viewNewInfo->SetActive(false);
    if (btnBack) btnBack->gameObject().SetActive(false);
}
