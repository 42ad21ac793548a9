// DataFolder: the per-user persistent data folder (XDG data home on Linux).
// The game keeps its preference store and written files (config.json, share.png) there.
// `--data-dir` on the command line, or SetOverride() in tests, replaces it.
#pragma once

#include <filesystem>

namespace engine {

class DataFolder {
public:
    // $XDG_DATA_HOME/mappora, else $HOME/.local/share/mappora, unless overridden.
    static std::filesystem::path Path();
    static void SetOverride(std::filesystem::path folder);
    // Creates the folder if needed; false when that failed.
    static bool Ensure();
    // File name of the preference store inside the folder.
    static constexpr const char* PreferencesFile = "preferences.json";
};

}  // namespace engine
