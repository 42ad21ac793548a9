#include "economy/EnergyController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/QuizValues.h"
#include "economy/EnergyView.h"
#include "economy/ViewEnergyPanel.h"
#include "engine/Engine.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "state/TimeText.h"
#include "state/Vars.h"

using namespace std::chrono;

EnergyController::~EnergyController() {
    if (_instance == this) _instance = nullptr;
}

EnergyController* EnergyController::Instance() {
    if (!_instance && engine::Engine::Exists())
        _instance = engine::Engine::Current()
                        .Canvas()
                        .CreateChild("_EnergyController")
                        ->AddComponent<EnergyController>();
    return _instance;
}

EnergyController::Seconds EnergyController::MinDate() {
    return sys_days{year{1} / January / 1};
}

EnergyController::Seconds EnergyController::NowUtc() {
    return floor<std::chrono::seconds>(engine::DeviceClock::Current().UtcNow());
}

void EnergyController::Store(Seconds t) {
    const std::string text = TimeText::Format(t);
    Vars::TimeForEnergy.SetValue(text);
    _dateTime = *TimeText::Parse(text);  // whole seconds, exactly what the store holds
    storedIdle = _dateTime == MinDate();
}

void EnergyController::Refresh() const {
    if (EnergyView::actInfo) EnergyView::actInfo();
}

void EnergyController::Init() {
    const QuizValues* q = QuizValues::Instance();
    const QuizValues defaults;
    if (!q) q = &defaults;
    _maxEnergy = q->stockEnergy;
    _secondToRestoreOneEnergy = static_cast<int>(std::trunc(q->timeInSecondNeedFromRestoreOneEnergy));
    if (_secondToRestoreOneEnergy < 1) {
        // A period of zero would hand out one unit every frame.
        engine::Log::Warning(
            "QuizValues: timeInSecondNeedFromRestoreOneEnergy must be at least 1 s; 600 s is used");
        _secondToRestoreOneEnergy = 600;
    }
    std::string stored = Vars::TimeForEnergy.Value();
    if (stored.empty()) {
        Vars::TimeForEnergy.SetValue(kMinDateText);
        stored = kMinDateText;
    }
    if (auto t = TimeText::Parse(stored)) {
        _dateTime = *t;
        storedIdle = _dateTime == MinDate();
    } else {
        // Only this class writes the text, so this is a damaged save. Idle it is; below the cap
        // a fresh period starts now, as a spend from idle would, so regeneration goes on.
        engine::Log::Warning("Vars.TimeForEnergy: \"" + stored + "\" is not a time in the form " +
                             TimeText::kFormat + "; energy regeneration restarts");
        Store(Vars::energy.Value() < _maxEnergy ? NowUtc() : MinDate());
    }
    _isInited = true;
}

namespace {

// The stock after adding `delta`, held to the counters' range instead of wrapping around; a
// stock already above it (set by hand) is not lowered by a grant.
int SaturatedEnergy(long long delta) {
    const int energy = Vars::energy.Value();
    const long long top = std::max<long long>(Vars::kMaxCount, energy);
    return static_cast<int>(std::clamp<long long>(energy + delta, 0, top));
}

}  // namespace

bool EnergyController::RemoveEnergy(int count) {
    if (Vars::energy.Value() < count) {
        if (ViewEnergyPanel* panel = ViewEnergyPanel::Instance()) panel->Show();
        return false;
    }
    if (_dateTime == MinDate()) Store(NowUtc());
    Vars::energy.SetValue(SaturatedEnergy(-static_cast<long long>(count)));
    Refresh();
    return true;
}

void EnergyController::AddEnergy(int count) {
    if (count < 0) {
        // -INT_MIN does not fit an int; no stock is that large anyway.
        RemoveEnergy(count == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -count);
        return;
    }
    Vars::energy.SetValue(SaturatedEnergy(count));
    Refresh();
}

void EnergyController::AddEnergyMax() {
    Vars::energy.SetValue(_maxEnergy);
    Refresh();
}

std::chrono::seconds EnergyController::TimeSpanToRestoreOneEnergy() const {
    if (!_isInited) return std::chrono::seconds(_secondToRestoreOneEnergy);
    const double left = std::trunc(static_cast<double>(_secondToRestoreOneEnergy) - _timeToAddEnergy.count());
    // Catching up after an absence the unit is overdue: 0, never a negative time. After the
    // clock was set back a little the unit waits longer, but the countdown holds at one period.
    return std::chrono::seconds(
        static_cast<long long>(std::clamp(left, 0.0, static_cast<double>(_secondToRestoreOneEnergy))));
}

double EnergyController::NextUpdateDue() const {
    if (!_isInited) return kNever;
    // The time to the next unit is kept in seconds for the countdowns that show it.
    if (Vars::energy.Value() < _maxEnergy) return NextDeviceSecond();
    return !storedIdle || _dateTime != MinDate() ? kEveryFrame : kNever;
}

void EnergyController::Update() {
    if (!_isInited) return;
    if (Vars::energy.Value() < _maxEnergy) {
        // In seconds: nanosecond clock values cannot reach back to the minimum date.
        const auto now = engine::DeviceClock::Current().UtcNow();
        const auto whole = floor<std::chrono::seconds>(now);
        if ((_dateTime - whole).count() > _secondToRestoreOneEnergy) {
            // More than a period ahead: the clock was wrong when it was stored (or the save
            // is damaged). Waiting for it could take years; a fresh period starts now.
            engine::Log::Warning(
                "Vars.TimeForEnergy: " + TimeText::Format(_dateTime) +
                " lies ahead of the clock by more than one period; a fresh period starts now");
            Store(whole);
        }
        _timeToAddEnergy = duration<double>(static_cast<double>((whole - _dateTime).count()) +
                                            duration<double>(now - whole).count());
        if (_timeToAddEnergy.count() >= _secondToRestoreOneEnergy) {
            AddEnergy(1);
            Store(_dateTime + std::chrono::seconds(_secondToRestoreOneEnergy));
            Refresh();
        }
    } else if (!storedIdle || _dateTime != MinDate()) {
        Store(MinDate());
    }
}
