// ShopPurchaseContainer: one item of the shop: an amount, a price and a buy button that
// raises OnClick for the shop to answer. HeroPurchaseContainer builds on it.
#pragma once

#include "engine/platform/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class ShopPurchaseContainer : public engine::ComponentT<ShopPurchaseContainer> {
public:
    static constexpr const char* kTypeName = "ShopPurchaseContainer";

    engine::Event<> OnClick;
    engine::Button* button = nullptr;
    engine::Text* textCount = nullptr;
    engine::Text* textCost = nullptr;

    ShopPurchaseContainer() = default;

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    // Shows the amount and the price, each where the item has a text for it.
    virtual void Set(int count, int cost);

protected:
    virtual void OnBtnClick() { OnClick.Raise(); }

private:
    engine::Connections connections;
};
