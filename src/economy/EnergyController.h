// EnergyController: the energy stock (Vars::energy) and its regeneration clock. Starting a
// level spends energy; grants have no upper limit; below the cap one unit comes back per
// period, at most one per frame, with the reference time (Vars::TimeForEnergy, UTC,
// "MM/dd/yyyy HH:mm:ss", see TimeText) moving on by exactly one period per unit so the remainder carries
// over. The minimum date (01/01/0001 00:00:00) means idle. Only the device's UTC clock is used;
// a reference time more than one period ahead of it (a clock that was wrong) starts a fresh
// period. The stock never wraps around: sums stop at the counters' bound.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "state/TimeText.h"

class EnergyController : public engine::ComponentT<EnergyController> {
public:
    static constexpr const char* kTypeName = "EnergyController";
    using Seconds = std::chrono::sys_seconds;

    static constexpr const char* kMinDateText = "01/01/0001 00:00:00";

    EnergyController() = default;
    ~EnergyController() override;

    // The one controller, made on first use on an object named "_EnergyController".
    static EnergyController* Instance();
    static bool Exists() { return _instance != nullptr; }

    // Reads the cap, the period and the stored reference time; the per-frame step waits for it.
    void Init();
    // Spends `count`; false (and the energy panel opens) when the stock is short.
    bool RemoveEnergy(int count);
    // Grants `count` (no cap); a negative count spends.
    void AddEnergy(int count);
    // Sets the stock to exactly the cap.
    void AddEnergyMax();
    // Time left until the next unit, in whole seconds: 0 while overdue, at most one period.
    std::chrono::seconds TimeSpanToRestoreOneEnergy() const;
    void Update() override;
    double NextUpdateDue() const override;

    bool IsInited() const { return _isInited; }
    Seconds ReferenceTime() const { return _dateTime; }

    // The stored text of a time, and back; nothing when the text is not exactly in the form.
    static std::string FormatTime(Seconds t) { return TimeText::Format(t); }
    static std::optional<Seconds> ParseTime(const std::string& text) { return TimeText::Parse(text); }
    static Seconds MinDate();

private:
    static Seconds NowUtc();
    void Store(Seconds t);
    void Refresh() const;

    static inline EnergyController* _instance = nullptr;
    int _maxEnergy = 30;
    std::chrono::duration<double> _timeToAddEnergy{0};
    int _secondToRestoreOneEnergy = 600;
    Seconds _dateTime = MinDate();
    bool _isInited = false;
    bool storedIdle = false;  // the store already holds the minimum date: no write every frame
};
