// PreferenceStore: the platform's key-value store (string keys to string values).
// Values live in memory; a file-backed store writes them to one file in the persistent
// data folder by atomic replace (temp file, flush, rename) on Save() and, through
// SaveIfDirty() which the engine calls at the end of every frame, soon after any change.
// A missing key reads as the empty string. The engine owns one store and makes it
// Current(); tests make their own in-memory store current.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace engine {

class PreferenceStore {
public:
    // An in-memory store: nothing is read or written on disk.
    PreferenceStore() = default;
    // A store kept in `file`. Call Load() to read it.
    explicit PreferenceStore(std::filesystem::path file);

    // What Load() does with a file it cannot read.
    enum class UnreadableFile {
        MoveAside,  // the game: keep it as a dated backup next to it and start empty
        Keep,       // support tools: leave it untouched; the store then refuses to Save()
    };

    // Reads the file. A missing file is an empty store. A file that cannot be read is
    // moved aside to a dated backup next to it, one error line is logged, and the
    // store starts empty; it answers false then. Should the backup fail too, the file
    // stays where it is and Save() refuses, so it is never overwritten.
    bool Load(UnreadableFile unreadable = UnreadableFile::MoveAside);

    std::string GetString(const std::string& key) const;
    bool HasKey(const std::string& key) const;
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes now (file-backed stores only). False, with an error line, when it failed.
    bool Save();
    // Writes if anything changed since the last write.
    void SaveIfDirty();
    bool IsDirty() const { return dirty; }

    const std::map<std::string, std::string>& Entries() const { return entries; }
    const std::filesystem::path& File() const { return file; }

    static PreferenceStore& Current();
    static void SetCurrent(PreferenceStore* store);

private:
    bool Write(bool logFailure);

    std::filesystem::path file;
    std::map<std::string, std::string> entries;
    bool dirty = false;
    bool saveBlocked = false;  // an unreadable file is still in place
    bool failing = false;      // the last write failed; SaveIfDirty logs once per streak
};

}  // namespace engine
