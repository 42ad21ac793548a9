#include "economy/DailyBonusItem.h"

#include "services/LocalizedText.h"

void DailyBonusItem::Reflect(engine::FieldVisitor& v) {
    v.Field("button", button);
    v.Field("goUnavailable", goUnavailable);
    v.Field("goAvailable", goAvailable);
    v.Field("goCollected", goCollected);
    v.Field("txtCoins", txtCoins);
    v.Field("txtDay", txtDay);
    v.Field("coinsCount", coinsCount);
    v.Field("heroName", heroName);
}

void DailyBonusItem::Awake() {
    if (button) connections.Add(button->onClick.Add([this] { Clicked.Raise(this); }));
    if (txtCoins && coinsCount > 0) txtCoins->SetText(std::to_string(coinsCount));
}

void DailyBonusItem::SetState(State value) {
    state = value;
    if (goUnavailable) goUnavailable->SetActive(state == State::NotAvailable);
    if (goAvailable) goAvailable->SetActive(state == State::Available);
    if (goCollected) goCollected->SetActive(state == State::Collected);
}

void DailyBonusItem::SetDay(int day) {
    if (!txtDay) return;
    txtDay->SetText(LocalizedText::Format("Day *", std::to_string(day)));
}
