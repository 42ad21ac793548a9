// HeroPurchaseContainer: one hero in the shop, with its figure (whose object name is the
// hero's name), its price, and either a buy button, a select button or the active mark.
#pragma once

#include <string>

#include "economy/ShopPurchaseContainer.h"

class HeroPurchaseContainer : public engine::ComponentT<HeroPurchaseContainer, ShopPurchaseContainer> {
public:
    static constexpr const char* kTypeName = "HeroPurchaseContainer";

    engine::GameObject* heroAnimator = nullptr;  // the figure template
    engine::Button* buttonSelect = nullptr;
    engine::GameObject* goHeroIsActive = nullptr;
    engine::GameObject* goNoCoins = nullptr;
    engine::Text* txtNotForSale = nullptr;  // shown instead of the buy button for a gift-only hero

    HeroPurchaseContainer() = default;

    std::string HeroName() const { return heroAnimator->name; }

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void UpdateState();
    void Set(int count, int cost) override;
    void OnSelectClick();

protected:
    void OnBtnClick() override;

private:
    engine::Connections connections;
};
