#include "services/Haptics.h"

#include "state/Vars.h"

namespace {

class NoHaptics : public Haptics {
public:
    bool Available() const override { return false; }
    void Vibrate(std::span<const int>) override {}
};

Haptics* current = nullptr;

// A short buzz for a miss; a longer double one for a win, felt apart from it.
constexpr int kWrong[] = {70};
constexpr int kWon[] = {60, 80, 140};

}  // namespace

Haptics& Haptics::Current() {
    static NoHaptics none;
    return current ? *current : none;
}

void Haptics::SetCurrent(Haptics* service) {
    current = service;
}

std::span<const int> Haptics::Pattern(Cue cue) {
    return cue == Cue::LevelWon ? std::span<const int>(kWon) : std::span<const int>(kWrong);
}

void Haptics::Play(Cue cue) {
    Haptics& h = Current();
    if (h.Available() && Vars::IsVibration.Value()) h.Vibrate(Pattern(cue));
}
