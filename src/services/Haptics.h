// Haptics: the phone's vibration, felt on a wrong answer and on a won level. The player's
// switch in the settings (Vars::IsVibration) is honoured here, so the quiz only says what
// happened. The desktop has no vibration: the default service says it has none, and the
// settings leave the switch out; the browser build sets one over navigator.vibrate.
#pragma once

#include <span>

class Haptics {
public:
    enum class Cue { WrongAnswer, LevelWon };

    virtual ~Haptics() = default;
    // Whether this device can vibrate at all.
    virtual bool Available() const = 0;
    // Milliseconds of vibration and of pause, alternating, starting with vibration.
    virtual void Vibrate(std::span<const int> pattern) = 0;

    static Haptics& Current();
    static void SetCurrent(Haptics* service);  // nullptr: none (no vibration)

    // Plays the cue's pattern where the device vibrates and the player has it switched on.
    static void Play(Cue cue);
    static std::span<const int> Pattern(Cue cue);
};
