// AllNewsItem: one entry of the fact list: a preview of the fact's text and a "new" marker
// shown while the player has not opened this fact or a later one. Tapping it raises
// OnClicked with the fact's number. The preview follows language changes.
#pragma once

#include "engine/platform/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class AllNewsItem : public engine::ComponentT<AllNewsItem> {
public:
    static constexpr const char* kTypeName = "AllNewsItem";
    engine::Event<int> OnClicked;

    engine::Button* button = nullptr;
    engine::Text* text = nullptr;
    engine::GameObject* goNewAvailable = nullptr;

    AllNewsItem() = default;

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    void Init(int keyId, int maxSymbols);
    void CheckIsNew();
    void UpdateText();
    int KeyId() const { return keyId; }

private:
    int keyId = 0;
    int maxSymbols = 50;
    engine::Connection click, languageSub;
};
