#include "economy/ShopPurchaseContainer.h"

void ShopPurchaseContainer::Reflect(engine::FieldVisitor& v) {
    v.RequiredField("button", button);
    v.Field("textCount", textCount);
    v.Field("textCost", textCost);
}

void ShopPurchaseContainer::Awake() {
    button->RemoveAllListeners();
    connections.Add(button->onClick.Add([this] { OnBtnClick(); }));
}

void ShopPurchaseContainer::Set(int count, int cost) {
    if (textCount) textCount->SetText(std::to_string(count));
    if (textCost) textCost->SetText(std::to_string(cost));
}
