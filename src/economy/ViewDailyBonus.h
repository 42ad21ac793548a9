// ViewDailyBonus: the daily bonus row, one item a calendar day (DailyBonus holds the rules).
// While an item waits to be collected there is no close button; closing returns to the menu
// in use. The row is evaluated again at every showing.
#pragma once

#include <vector>

#include "economy/DailyBonusItem.h"
#include "engine/ui/Button.h"
#include "ui/MonoView.h"

class ViewDailyBonus : public engine::ComponentT<ViewDailyBonus, MonoView<ViewDailyBonus>> {
public:
    static constexpr const char* kTypeName = "ViewDailyBonus";
    static constexpr int DailyResetDays = DailyBonus::DailyResetDays;

    engine::Button* btnClose = nullptr;
    std::vector<DailyBonusItem*> items;

    ViewDailyBonus() = default;

    bool IsNewAvailable() const { return isNewAvailable; }

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void Show() override;
    // The close button: hide, then back to the menu in use once past the first level.
    void Close();
    void OnBackButton() override { Hide(); }
    void UpdateDailyBonus();
    void CheckDaily() { UpdateDailyBonus(); }
    void OnClick(DailyBonusItem* item);

private:
    bool isNewAvailable = false;
    engine::Connections connections;
};
