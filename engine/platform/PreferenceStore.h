// PreferenceStore: the platform's key-value store (string keys to string values).
// Values live in memory; a file-backed store writes them to one file in the persistent
// data folder by atomic replace (temp file, flush, rename) on Save() and, through
// SaveIfDirty() which the engine calls at the end of every frame, soon after any change.
// A missing key reads as the empty string. The engine owns one store and makes it
// Current(); tests make their own in-memory store current.
// A damaged store file loads entry by entry; only a file that is not a store at all is
// moved aside whole, and anything but a regular file is refused untouched.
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

    enum class LoadResult {
        Loaded,      // the file read whole, or there was none
        Salvaged,    // a damaged store: every entry that reads was loaded, the rest lost
        Unreadable,  // not a store at all: moved aside (or kept), the store starts empty
        Refused,     // not a regular file (a FIFO, a folder): never opened, never replaced
    };

    // Reads the file; true when it read whole (or there was none). A file that is not a
    // store at all is moved aside to a dated backup next to it with one error line, and
    // the store starts empty. Should the backup fail too, the file stays where it is and
    // Save() refuses, so it is never overwritten. A damaged store keeps its file in place
    // until KeepBackup() has copied it: the caller knows which entries matter.
    bool Load(UnreadableFile unreadable = UnreadableFile::MoveAside);
    LoadResult Result() const { return result; }
    // True once after a load that salvaged a damaged store: whoever reports the damage
    // takes it, so a later rebuild of the same store (a reset) does not report it again.
    bool TakeSalvaged() {
        const bool salvaged = result == LoadResult::Salvaged && !salvageTaken;
        salvageTaken = true;
        return salvaged;
    }

    // Keeps the file as it was loaded, as a dated backup "<file>.<tag>-<date>" next to it,
    // once per load (later calls answer the first one's outcome). True when the copy is
    // made or there is nothing on disk to keep; on failure Save() refuses from then on,
    // so the only copy is never overwritten. A store in Keep mode never writes one.
    bool KeepBackup(const std::string& tag = "damaged");
    // The backup written by Load() or KeepBackup(); empty when there is none.
    const std::filesystem::path& BackupFile() const { return backup; }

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
    // Why the last Load() or write failed; empty after a success.
    const std::string& LastError() const { return lastError; }

    const std::map<std::string, std::string>& Entries() const { return entries; }
    const std::filesystem::path& File() const { return file; }

    static PreferenceStore& Current();
    static void SetCurrent(PreferenceStore* store);

private:
    bool Write(bool logFailure);

    std::filesystem::path file;
    std::map<std::string, std::string> entries;
    LoadResult result = LoadResult::Loaded;
    UnreadableFile mode = UnreadableFile::MoveAside;
    std::string loadedText;  // the file as read, for KeepBackup()
    bool loadedFile = false;
    bool backupTried = false, backupOk = false;
    bool salvageTaken = false;
    std::filesystem::path backup;
    std::string lastError;
    bool dirty = false;
    bool saveBlocked = false;  // an unreadable file is still in place
    bool failing = false;      // the last write failed; SaveIfDirty logs once per streak
};

}  // namespace engine
