// CoinsMapper: the coin balance's only way to change (ChangeByValue), and the animated coin
// counter that stands on every screen showing the balance. A change that would take the
// balance below zero is refused and changes nothing; callers read false as "not enough coins".
#pragma once

#include <cstdint>

#include "engine/platform/Event.h"
#include "engine/ui/Text.h"

class CoinsMapper : public engine::ComponentT<CoinsMapper> {
public:
    static constexpr const char* kTypeName = "CoinsMapper";
    static constexpr float kAnimationSeconds = 0.5f;

    // Raised with the new balance after every successful change.
    static inline engine::Event<int> OnCoinsUpdated;

    engine::Text* textCoins = nullptr;
    int tweenValue = 0;
    std::uint64_t tweener = 0;  // the running counter animation, 0 when none

    CoinsMapper() = default;
    ~CoinsMapper() override;

    // Adds `value` (negative to spend); false and nothing changed when the sum would be below zero.
    static bool ChangeByValue(int value);
    // A reward the player collects: adds `value` and sounds the coin cue. The coins a won level
    // pays go through ChangeByValue: the win fanfare already marks that moment.
    static bool Pay(int value);

    void Reflect(engine::FieldVisitor& v) override { v.RequiredField("textCoins", textCoins); }
    void Awake() override;

private:
    void OnUpdated(int coins);
    engine::Connection subscription;
};
