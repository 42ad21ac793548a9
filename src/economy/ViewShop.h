// ViewShop: the shop: the permanent extra life, coins and energy for rewarded videos, and the
// heroes. The video items are checked every real second while the shop is open (the coin
// videos have a limit, see Shop). UpdateAllHeroes refreshes every hero item, shown or not,
// and puts the active hero's figure on the quiz screen and the menu.
#pragma once

#include "economy/HeroPurchaseContainer.h"
#include "economy/ShopPurchaseContainer.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/MonoView.h"

class ViewShop : public engine::ComponentT<ViewShop, MonoView<ViewShop>> {
public:
    static constexpr const char* kTypeName = "ViewShop";

    engine::GameObject* GoNoCoins = nullptr;
    ShopPurchaseContainer* pVideoEnergy = nullptr;
    ShopPurchaseContainer* pLives = nullptr;
    ShopPurchaseContainer* pVideo = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Button* btnClose = nullptr;

    ViewShop() = default;

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void Show() override;
    void OnBackButton() override { Hide(); }

    static void UpdateAllHeroes();
    // Shows one "Not enough coins" bubble and hides any other, so bubbles never pile up.
    static void ShowNoCoins(engine::GameObject* bubble);
    void BuyLife();
    void CoinVideoCheck();
    void EnergyVideoCheck();
    void CoinVideoClick();
    void EnergyVideoClick();

private:
    engine::Routine VideoChecks();
    engine::Connections connections;
};
