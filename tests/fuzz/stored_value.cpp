// One value of the save: as cipher text that may be damaged, and as the plain text of a
// correctly encrypted entry, read through the typed getters and every game variable.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/platform/PreferenceStore.h"
#include "state/EncryptedPrefs.h"
#include "state/Vars.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const std::string text(fuzz::Text(data, size));
    engine::PreferenceStore store;
    engine::PreferenceStore::SetCurrent(&store);

    // The raw text where the cipher text of a value belongs.
    EncryptedPrefs::SetString("FuzzValue", "");
    for (const auto& [key, value] : std::map<std::string, std::string>(store.Entries()))
        store.SetString(key, text);
    int i = 0;
    float f = 0;
    bool b = false;
    (void)EncryptedPrefs::GetInt("FuzzValue");
    (void)EncryptedPrefs::GetFloat("FuzzValue");
    (void)EncryptedPrefs::GetBool("FuzzValue");
    (void)EncryptedPrefs::GetString("FuzzValue");
    (void)EncryptedPrefs::ParseInt(text, i);
    (void)EncryptedPrefs::ParseFloat(text, f);
    (void)EncryptedPrefs::ParseBool(text, b);

    // The text as the decrypted value of every variable of the game.
    store.DeleteAll();
    for (const auto& v : Vars::Table()) EncryptedPrefs::SetString(v.key, text);
    Vars::Reload();
    for (const auto& v : Vars::Table()) (void)v.valueText();

    engine::PreferenceStore::SetCurrent(nullptr);
    return 0;
}
