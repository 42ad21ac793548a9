#include "economy/HeroPurchaseContainer.h"

#include "content/Extensions.h"
#include "economy/Shop.h"
#include "economy/ViewShop.h"
#include "state/Vars.h"

void HeroPurchaseContainer::Reflect(engine::FieldVisitor& v) {
    ShopPurchaseContainer::Reflect(v);
    v.RequiredField("heroAnimator", heroAnimator);
    v.RequiredField("buttonSelect", buttonSelect);
    v.RequiredField("goHeroIsActive", goHeroIsActive);
    v.RequiredField("goNoCoins", goNoCoins);
    v.Field("txtNotForSale", txtNotForSale);
}

void HeroPurchaseContainer::Awake() {
    ShopPurchaseContainer::Awake();
    buttonSelect->RemoveAllListeners();
    connections.Add(buttonSelect->onClick.Add([this] { OnSelectClick(); }));
}

void HeroPurchaseContainer::OnEnable() {
    goNoCoins->SetActive(false);
    UpdateState();
}

void HeroPurchaseContainer::UpdateState() {
    const std::string name = HeroName();
    Set(1, Shop::HeroPrice(name));
    if (Vars::ActiveHero.Value() == name) Extensions::ReplaceToHero(*heroAnimator);
}

void HeroPurchaseContainer::Set(int count, int cost) {
    ShopPurchaseContainer::Set(count, cost < 0 ? 0 : cost);
    const std::string name = HeroName();
    const bool owned = Shop::IsOwned(name);
    const bool active = owned && Vars::ActiveHero.Value() == name;
    goHeroIsActive->SetActive(active);
    buttonSelect->gameObject().SetActive(owned && !active);
    if (button) button->gameObject().SetActive(!owned && cost >= 0);
    if (txtNotForSale) txtNotForSale->gameObject().SetActive(!owned && cost < 0);
}

void HeroPurchaseContainer::OnBtnClick() {
    switch (Shop::BuyHero(HeroName())) {
        case Shop::BuyResult::NoCoins:
            ViewShop::ShowNoCoins(goNoCoins);
            break;
        case Shop::BuyResult::Bought:
            ViewShop::UpdateAllHeroes();
            break;
        default:
            break;
    }
}

void HeroPurchaseContainer::OnSelectClick() {
    if (Shop::SelectHero(HeroName())) ViewShop::UpdateAllHeroes();
}
