#include "economy/DailyBonusItem.h"

#include "services/LocalizedText.h"

void DailyBonusItem::Reflect(engine::FieldVisitor& v) {
    v.RequiredField("button", button);
    v.RequiredField("goUnavailable", goUnavailable);
    v.RequiredField("goAvailable", goAvailable);
    v.RequiredField("goCollected", goCollected);
    v.Field("txtCoins", txtCoins);
    v.RequiredField("txtDay", txtDay);
    v.Field("coinsCount", coinsCount);
    v.Field("heroName", heroName);
}

void DailyBonusItem::Awake() {
    connections.Add(button->onClick.Add([this] { Clicked.Raise(this); }));
    if (txtCoins && coinsCount > 0) txtCoins->SetText(std::to_string(coinsCount));
}

void DailyBonusItem::SetState(State value) {
    state = value;
    goUnavailable->SetActive(state == State::NotAvailable);
    goAvailable->SetActive(state == State::Available);
    goCollected->SetActive(state == State::Collected);
}

void DailyBonusItem::SetDay(int day) {
    txtDay->SetText(LocalizedText::Format("Day *", std::to_string(day)));
}
