// ViewAllNews: the fact list opened from the menu's news button. It lists every fact the
// timetable has released so far (none before a start date is fixed), extended each time it
// is shown so facts released while the game runs can be opened; entries newer than the newest
// fact opened carry a "new" marker. Tapping one opens its full text in a panel with sharing.
// Its random-fact button opens the fact card over the list, so a player has a fact to read
// even before the first one is released.
#pragma once

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "facts/AllNewsItem.h"
#include "ui/MonoView.h"

class ViewAllNews : public MonoView<ViewAllNews> {
public:
    static constexpr const char* kTypeName = "ViewAllNews";

    int MaxSymbols = 50;
    AllNewsItem* itemDefault = nullptr;
    engine::Button* btnBack = nullptr;
    engine::GameObject* viewNewInfo = nullptr;
    engine::Text* textInfo = nullptr;
    engine::Button* btnShare = nullptr;
    engine::GameObject* goEmpty = nullptr;    // shown while nothing is released yet
    engine::Button* btnClose = nullptr;       // closes the list
    engine::Button* btnRandomFact = nullptr;  // opens the fact card
    int lastActiveNewId = 0;

    ViewAllNews() = default;
    const char* TypeName() const override { return kTypeName; }
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<ViewAllNews>(); }

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnBackButton() override;

    // Adds entries up to the facts released now.
    void ExtendList();
    void OnItemClicked(int keyId);
    void CloseInfo();
    const std::vector<AllNewsItem*>& Items() const { return _allNewsItems; }

private:
    std::vector<AllNewsItem*> _allNewsItems;
    std::vector<engine::Connection> itemClicks;  // one for each entry of _allNewsItems
    engine::Connections connections;
};
