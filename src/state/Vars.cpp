#include "state/Vars.h"

#include <type_traits>
#include <vector>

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

#define MAPPORA_DEFINE_VAR(type, key, value) \
    Var<type> Vars::key{Var<type>::Deferred{}, #key, type(value), &Vars::Init};
MAPPORA_VARS(MAPPORA_DEFINE_VAR)
#undef MAPPORA_DEFINE_VAR

void Vars::Init() {
    if (isInited) return;
    // Set first: a variable's first use calls Init, and Load below must not call it again.
    isInited = true;
#define MAPPORA_LOAD_VAR(type, key, value) key.Load();
    MAPPORA_VARS(MAPPORA_LOAD_VAR)
#undef MAPPORA_LOAD_VAR
}

void Vars::ClearCaches() {
    Var<int>::Cache().Clear();
    Var<bool>::Cache().Clear();
    Var<float>::Cache().Clear();
    Var<std::string>::Cache().Clear();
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
