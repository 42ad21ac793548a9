// The save file as it lies on disk: whatever Load() makes of it, what it keeps must come back
// unchanged through Save() and a second Load().
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/platform/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const auto file = fuzz::Scratch() / "store" / "preferences.json";
    fuzz::WriteFile(file, fuzz::Text(data, size));
    engine::PreferenceStore store(file);
    store.Load(engine::PreferenceStore::UnreadableFile::Keep);
    const auto kept = store.Entries();

    const auto copyFile = fuzz::Scratch() / "store" / "copy.json";
    std::filesystem::remove(copyFile);
    engine::PreferenceStore copy(copyFile);
    copy.Load(engine::PreferenceStore::UnreadableFile::Keep);
    for (const auto& [key, value] : kept) copy.SetString(key, value);
    fuzz::Check(copy.Save(), "a loaded store can be saved");
    engine::PreferenceStore again(copyFile);
    fuzz::Check(again.Load(engine::PreferenceStore::UnreadableFile::Keep), "a saved store loads");
    fuzz::Check(again.Entries() == kept, "a saved store loads with the same entries");
    return 0;
}
