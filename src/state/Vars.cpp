#include "state/Vars.h"

#include <algorithm>
#include <climits>
#include <map>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "state/AES.h"

namespace {

template <class T>
constexpr const char* TypeName() {
    if constexpr (std::is_same_v<T, int>) return "int";
    if constexpr (std::is_same_v<T, bool>) return "bool";
    if constexpr (std::is_same_v<T, float>) return "float";
    return "string";
}

template <class T>
std::string Text(const T& value) {
    if constexpr (std::is_same_v<T, int>) return EncryptedPrefs::IntText(value);
    if constexpr (std::is_same_v<T, bool>) return EncryptedPrefs::BoolText(value);
    if constexpr (std::is_same_v<T, float>) return EncryptedPrefs::FloatText(value);
    if constexpr (std::is_same_v<T, std::string>) return value;
}

}  // namespace

bool Vars::isInited = false;
bool Vars::damageFound = false;

#define MAPPORA_DEFINE_VAR(type, key, value) \
    Var<type> Vars::key{Var<type>::Deferred{}, #key, type(value), &Vars::Init};
MAPPORA_VARS(MAPPORA_DEFINE_VAR)
#undef MAPPORA_DEFINE_VAR

const Vars::Range* Vars::RangeOf(std::string_view key) {
    static const std::map<std::string_view, Range> ranges = {
        {"ShopRewardedCount", {0, kMaxCount}},
        {"LivesAdditional", {0, kMaxCount}},
        {"Hint50_50", {-1, kMaxCount}},
        {"HintSkip", {-1, kMaxCount}},
        // The balance changes only through saturating sums, so it may use the whole range.
        {"Coins", {0, INT_MAX}},
        {"Category_Title", {1, kMaxCount}},
        {"Title_Logo", {1, kMaxCount}},
        {"Logo_Title", {1, kMaxCount}},
        {"Logo_Country", {1, kMaxCount}},
        {"Birth_2Correct", {1, kMaxCount}},
        {"Logo_Letters", {1, kMaxCount}},
        {"ActiveTask", {0, 5}},  // the six modes
        {"XpLevel", {0, kMaxCount}},
        {"XpCollected", {0, 1'000'000'000}},
        {"NotifyLastSeenNewId", {0, kMaxCount}},
        {"DailyBonusIndex", {-1, kMaxCount}},
        {"energy", {0, kMaxCount}},
    };
    auto it = ranges.find(key);
    return it == ranges.end() ? nullptr : &it->second;
}

namespace {

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Sees which entries of the store this build can read before any variable is loaded: a
// save written with another key is put aside whole, unreadable entries are dropped (the
// copy of the file keeps them). Answers whether the save was damaged.
bool SortOutTheStore(engine::PreferenceStore& store, bool& foreign) {
    const bool salvaged = store.TakeSalvaged();
    std::vector<std::string> unreadable;
    std::size_t readableKeys = 0;
    for (const auto& [key, value] : store.Entries()) {
        const bool keyReads = AES::TryDecryptText(key).has_value();
        if (keyReads) ++readableKeys;
        if (!keyReads || !AES::TryDecryptText(value)) unreadable.push_back(key);
    }
    if (store.Entries().size() >= 2 && readableKeys == 0) {
        // Not one key reads: none of it is this build's, and none of it may mix with it.
        const bool kept = store.KeepBackup("other-key");
        std::string line = "Saved state: the save was written with another key; ";
        if (!kept)
            line += "no copy of it could be kept, so nothing is saved";
        else if (!store.BackupFile().empty())
            line += "it is kept as " + store.BackupFile().filename().string() + " and the game starts afresh";
        else
            line += "the game starts afresh";
        engine::Log::Error(line);
        store.DeleteAll();
        foreign = true;
        return false;
    }
    for (const auto& key : unreadable) store.DeleteKey(key);
    return !unreadable.empty() || salvaged;
}

template <class T>
void ClampToRange(Var<T>& var, std::vector<std::string>& clamped) {
    if constexpr (std::is_same_v<T, int>) {
        const Vars::Range* range = Vars::RangeOf(var.Name());
        if (!range) return;
        const int was = var.Value();
        const int now = std::clamp(was, range->min, range->max);
        if (now == was) return;
        var.SetValue(now);
        clamped.push_back(var.Name() + " " + std::to_string(was) + " -> " + std::to_string(now));
    }
}

}  // namespace

void Vars::Init() {
    if (isInited) return;
    // Set first: a variable's first use calls Init, and Load below must not call it again.
    isInited = true;
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    bool foreign = false;
    const bool damaged = SortOutTheStore(store, foreign);
    // In a damaged save a missing value is one that was lost.
    std::vector<std::string> lost;
#define MAPPORA_LOAD_VAR(type, key, value)                                                         \
    if (auto loaded = key.Load();                                                                  \
        loaded == Var<type>::Loaded::Reseeded || (damaged && loaded == Var<type>::Loaded::Seeded)) \
        lost.push_back(#key);
    MAPPORA_VARS(MAPPORA_LOAD_VAR)
#undef MAPPORA_LOAD_VAR
    damageFound = damaged || foreign || !lost.empty();
    if (damaged || !lost.empty()) {
        store.KeepBackup("damaged");
        std::string line = "Saved state: the save was damaged; ";
        line += lost.empty()
                    ? std::string("every value was recovered")
                    : "these values could not be read and start from their defaults: " + JoinNames(lost);
        if (!store.BackupFile().empty())
            line += "; the damaged file is kept as " + store.BackupFile().filename().string();
        engine::Log::Warning(line);
    }

    std::vector<std::string> clamped;
#define MAPPORA_CLAMP_VAR(type, key, value) ClampToRange(key, clamped);
    MAPPORA_VARS(MAPPORA_CLAMP_VAR)
#undef MAPPORA_CLAMP_VAR
    if (!clamped.empty())
        engine::Log::Warning("Saved state: values out of their range were brought back into it: " +
                             JoinNames(clamped));
}

void Vars::ClearCaches() {
    Var<int>::Cache().Clear();
    Var<bool>::Cache().Clear();
    Var<float>::Cache().Clear();
    Var<std::string>::Cache().Clear();
}

bool Vars::TakeDamageFound() {
    if (!isInited) Init();
    return std::exchange(damageFound, false);
}

void Vars::ResetAll() {
    Var<std::string>::Reset();
    isInited = false;
    // The other types' caches go too: nothing of the old state may survive a reset.
    ClearCaches();
#define MAPPORA_DROP_HANDLERS(type, key, value) key.OnUpdate.Clear();
    MAPPORA_VARS(MAPPORA_DROP_HANDLERS)
#undef MAPPORA_DROP_HANDLERS
    Init();
}

void Vars::Reload() {
    ClearCaches();
    isInited = false;
    Init();
}

std::span<const Vars::Info> Vars::Table() {
    static const std::vector<Info> table = {
#define MAPPORA_VAR_INFO(type, key, value) \
    {#key, TypeName<type>(), Text(type(value)), [] { return Text(Vars::key.Value()); }},
        MAPPORA_VARS(MAPPORA_VAR_INFO)
#undef MAPPORA_VAR_INFO
    };
    return table;
}
