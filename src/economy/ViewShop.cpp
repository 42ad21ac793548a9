#include "economy/ViewShop.h"

#include "content/QuizValues.h"
#include "economy/Shop.h"
#include "engine/tweens/Tweens.h"
#include "services/AdsManager.h"
#include "services/ServerConfig.h"
#include "state/Vars.h"

namespace {
int PriceOfLife() {
    const QuizValues* v = QuizValues::Instance();
    return v ? v->PriceAdditionalLive : QuizValues{}.PriceAdditionalLive;
}
int EnergyPerVideo() {
    const QuizValues* v = QuizValues::Instance();
    return v ? v->countEnergyIsBuyFromVideo : QuizValues{}.countEnergyIsBuyFromVideo;
}
}  // namespace

void ViewShop::Reflect(engine::FieldVisitor& v) {
    MonoView::Reflect(v);
    v.RequiredField("GoNoCoins", GoNoCoins);
    v.RequiredField("pVideoEnergy", pVideoEnergy);
    v.RequiredField("pLives", pLives);
    v.RequiredField("pVideo", pVideo);
    v.RequiredField("canvasGroup", canvasGroup);
    v.RequiredField("btnClose", btnClose);
}

void ViewShop::Awake() {
    MonoView::Awake();
    connections.Add(pLives->OnClick.Add([this] { BuyLife(); }));
    connections.Add(pVideo->OnClick.Add([this] { CoinVideoClick(); }));
    connections.Add(pVideoEnergy->OnClick.Add([this] { EnergyVideoClick(); }));
    btnClose->RemoveAllListeners();
    connections.Add(btnClose->onClick.Add([this] { Hide(); }));
}

void ViewShop::OnEnable() {
    pLives->Set(Vars::LivesAdditional.Value(), PriceOfLife());
    pLives->gameObject().SetActive(Shop::LifeForSale());
    GoNoCoins->SetActive(false);
    CoinVideoCheck();
    EnergyVideoCheck();
    StartCoroutine(VideoChecks());
}

void ViewShop::Show() {
    FadingShow(*canvasGroup);
}

engine::Routine ViewShop::VideoChecks() {
    // Stops by itself when the shop is switched off.
    while (true) {
        co_await engine::WaitRealSeconds(1);
        CoinVideoCheck();
        EnergyVideoCheck();
    }
}

void ViewShop::UpdateAllHeroes() {
    ViewShop* view = Instance();
    if (!view) return;
    engine::GameObject* shop = &view->gameObject();
    std::vector<HeroPurchaseContainer*> heroes;
    shop->GetComponentsInChildren(heroes, true);
    std::vector<std::string> names;
    for (auto* h : heroes) names.push_back(h->HeroName());
    // An active hero the shop no longer lists falls back to the default one.
    Shop::RepairHeroes(names);
    for (auto* h : heroes) h->UpdateState();
}

void ViewShop::ShowNoCoins(engine::GameObject* bubble) {
    if (ViewShop* view = Instance()) {
        std::vector<HeroPurchaseContainer*> heroes;
        view->gameObject().GetComponentsInChildren(heroes, true);
        for (auto* h : heroes)
            if (h->goNoCoins && h->goNoCoins != bubble) h->goNoCoins->SetActive(false);
        if (view->GoNoCoins && view->GoNoCoins != bubble) view->GoNoCoins->SetActive(false);
    }
    if (!bubble) return;
    bubble->SetActive(false);  // shown again: its time starts again
    bubble->SetActive(true);
}

void ViewShop::BuyLife() {
    if (Shop::BuyLife()) {
        pLives->Set(Vars::LivesAdditional.Value(), PriceOfLife());
        pLives->gameObject().SetActive(Shop::LifeForSale());
    } else if (Shop::LifeForSale()) {
        ShowNoCoins(GoNoCoins);
    }
}

void ViewShop::CoinVideoCheck() {
    const bool allowed = Shop::CoinVideoAllowed();
    pVideo->Set(ServerConfig::Data().VideoCoins, 0);
    pVideo->gameObject().SetActive(allowed && AdsManager::IsRewardedVideoAvailable());
}

void ViewShop::EnergyVideoCheck() {
    pVideoEnergy->Set(EnergyPerVideo(), 0);
    pVideoEnergy->gameObject().SetActive(AdsManager::IsRewardedVideoAvailable());
}

void ViewShop::CoinVideoClick() {
    if (!Shop::CoinVideoAllowed()) return;
    AdsManager::ShowRewardedVideoImpl({}, {}, [this] {
        Shop::RewardCoinVideo();
        CoinVideoCheck();
    });
}

void ViewShop::EnergyVideoClick() {
    AdsManager::ShowRewardedVideoImpl({}, {}, [this] {
        Shop::RewardEnergyVideo();
        EnergyVideoCheck();
    });
}
