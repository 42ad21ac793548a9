// Helpers for the saved-state tests: a fresh in-memory preference store made current for
// the length of a test, and the store's contents decrypted.
#pragma once

#include <map>
#include <string>

#include "engine/platform/PreferenceStore.h"
#include "state/AES.h"

struct ScopedStore {
    engine::PreferenceStore store;
    ScopedStore() { engine::PreferenceStore::SetCurrent(&store); }
    ~ScopedStore() { engine::PreferenceStore::SetCurrent(nullptr); }
    ScopedStore(const ScopedStore&) = delete;
    ScopedStore& operator=(const ScopedStore&) = delete;
};

// Plain key -> plain value of every entry; an entry that does not decrypt shows as "<bad>".
inline std::map<std::string, std::string> Decrypted(const engine::PreferenceStore& store) {
    std::map<std::string, std::string> out;
    for (const auto& [k, v] : store.Entries())
        out[AES::TryDecrypt(k).value_or("<bad>")] = AES::TryDecrypt(v).value_or("<bad>");
    return out;
}
