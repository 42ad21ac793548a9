#include "economy/ViewDailyBonus.h"

#include <algorithm>

#include "economy/ViewShop.h"
#include "state/Vars.h"
#include "ui/Navigator.h"

void ViewDailyBonus::Reflect(engine::FieldVisitor& v) {
    MonoView::Reflect(v);
    v.RequiredField("btnClose", btnClose);
    v.Field("items", items);
}

void ViewDailyBonus::Awake() {
    MonoView::Awake();
    btnClose->RemoveAllListeners();
    connections.Add(btnClose->onClick.Add([this] { Close(); }));
    for (DailyBonusItem* item : items)
        if (item && item->button) connections.Add(item->button->onClick.Add([this, item] { OnClick(item); }));
    UpdateDailyBonus();
}

void ViewDailyBonus::Show() {
    MonoView::Show();
    UpdateDailyBonus();
}

void ViewDailyBonus::Close() {
    Hide();
    if (Vars::XpLevel.Value() > 1)
        if (Navigator* navigator = NavigatorOf(*this)) navigator->BackToMenu();
}

void ViewDailyBonus::UpdateDailyBonus() {
    const DailyBonus::Evaluation e = DailyBonus::Evaluate(static_cast<int>(items.size()));
    isNewAvailable = e.IsNewAvailable;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i]) {
            items[i]->SetState(e.states[i]);
            items[i]->SetDay(static_cast<int>(i) + 1);
        }
    btnClose->gameObject().SetActive(!isNewAvailable);
}

void ViewDailyBonus::OnClick(DailyBonusItem* item) {
    auto it = std::find(items.begin(), items.end(), item);
    if (it == items.end()) return;
    std::vector<DailyBonus::Item> rewards;
    for (DailyBonusItem* i : items)
        rewards.push_back(i ? DailyBonus::Item{i->coinsCount, i->heroName} : DailyBonus::Item{});
    const std::size_t position = static_cast<std::size_t>(it - items.begin());
    // A hero gift becomes the active hero: every figure of it (menu, quiz) changes now, not when
    // the shop is next opened.
    if (DailyBonus::Collect(static_cast<int>(position), rewards) && !rewards[position].heroName.empty())
        ViewShop::UpdateAllHeroes();
    UpdateDailyBonus();
}
