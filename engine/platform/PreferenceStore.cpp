#include "engine/platform/PreferenceStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"

namespace engine {

namespace {

// On disk: {"version": 1, "entries": {key: value, ...}}. Keys and values are whatever the
// caller stored (the game stores Base64 text only).
constexpr int FormatVersion = 1;

PreferenceStore*& CurrentStore() {
    static PreferenceStore* store = nullptr;
    return store;
}

std::string ErrnoText() {
    return std::strerror(errno);
}

enum class FileRead { Missing, Read, NotRegular, Failed };

// Reads the whole file. Opened without blocking and checked before any read: a FIFO named
// like the store would otherwise wait for a writer for ever.
FileRead ReadFile(const std::filesystem::path& file, std::string& text, std::string& why) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return FileRead::Missing;
        why = "cannot open it: " + ErrnoText();
        return FileRead::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const char* kind = S_ISFIFO(st.st_mode)                         ? "a FIFO"
                           : S_ISDIR(st.st_mode)                        ? "a folder"
                           : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                           : S_ISSOCK(st.st_mode)                       ? "a socket"
                                                                        : "a special file";
        ::close(fd);
        why = std::string("it is not a regular file but ") + kind;
        return FileRead::NotRegular;
    }
    text.clear();
    char buffer[8192];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            why = "cannot read it: " + ErrnoText();
            ::close(fd);
            return FileRead::Failed;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return FileRead::Read;
}

enum class Parsed { Whole, Damaged, NotAStore };

// One JSON string starting at the quote at `at`, on one line. The end past its closing
// quote, or npos when it does not close or does not decode.
std::size_t LexString(std::string_view line, std::size_t at, std::string& out) {
    std::size_t i = at + 1;
    while (i < line.size() && line[i] != '"') i += line[i] == '\\' ? 2 : 1;
    if (i >= line.size()) return std::string_view::npos;
    const auto value = nlohmann::json::parse(line.substr(at, i + 1 - at), nullptr, false);
    if (!value.is_string()) return std::string_view::npos;
    out = value.get<std::string>();
    return i + 1;
}

std::size_t SkipSpace(std::string_view line, std::size_t i) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    return i;
}

// Every `"key": "value"` pair that still reads. The writer puts one entry on a line and
// escapes line breaks inside texts, so damage stays within its line.
int SalvagePairs(std::string_view text, std::map<std::string, std::string>& out) {
    int found = 0;
    std::size_t lineStart = 0;
    while (lineStart <= text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        std::size_t pos = 0;
        while ((pos = line.find('"', pos)) != std::string_view::npos) {
            std::string key, value;
            const std::size_t keyEnd = LexString(line, pos, key);
            if (keyEnd == std::string_view::npos) break;
            pos = keyEnd;
            std::size_t i = SkipSpace(line, keyEnd);
            if (i >= line.size() || line[i] != ':') continue;
            i = SkipSpace(line, i + 1);
            if (i >= line.size() || line[i] != '"') continue;
            const std::size_t valueEnd = LexString(line, i, value);
            if (valueEnd == std::string_view::npos) continue;
            out.insert_or_assign(std::move(key), std::move(value));
            ++found;
            pos = valueEnd;
        }
        lineStart = lineEnd + 1;
    }
    return found;
}

// Whether unparsable text is still recognisably a store of this version.
bool LooksLikeAStore(std::string_view text) {
    const std::size_t version = text.find("\"version\"");
    if (version != std::string_view::npos) {
        std::size_t i = SkipSpace(text, version + 9);
        if (i < text.size() && text[i] == ':') {
            i = SkipSpace(text, i + 1);
            std::size_t digits = i;
            while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
            // Another version's file is not ours to take apart.
            if (digits > i && text.substr(i, digits - i) != std::to_string(FormatVersion)) return false;
        }
        return true;
    }
    return text.find("\"entries\"") != std::string_view::npos;
}

// Reads the entries out of the file's text; on damage says what in `why`.
Parsed ParseEntries(const std::string& text, std::map<std::string, std::string>& out, std::string& why) {
    out.clear();
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_discarded()) {
        const bool ours = doc.is_object() && doc.contains("version") && doc["version"] == FormatVersion;
        if (!doc.is_object() || (doc.contains("version") && !ours) || (!ours && !doc.contains("entries"))) {
            why = "it is not a version " + std::to_string(FormatVersion) + " preference file";
            return Parsed::NotAStore;
        }
        if (!doc.contains("entries") || !doc["entries"].is_object()) {
            why = "its entries are missing";
            return Parsed::Damaged;
        }
        int lost = 0;
        for (const auto& [key, value] : doc["entries"].items()) {
            if (value.is_string())
                out.emplace(key, value.get<std::string>());
            else
                ++lost;
        }
        if (lost == 0 && ours) return Parsed::Whole;
        why = lost > 0 ? std::to_string(lost) + " entries are not text" : "its version is missing";
        return Parsed::Damaged;
    }
    if (!LooksLikeAStore(text)) {
        why = text.empty() ? "it is empty" : "it is not valid JSON";
        return Parsed::NotAStore;
    }
    SalvagePairs(text, out);
    why = "it is damaged; " + std::to_string(out.size()) + " entries could still be read";
    return Parsed::Damaged;
}

// "preferences.json.unreadable-20240131-235959", with a counter should that exist already.
std::filesystem::path BackupName(const std::filesystem::path& file, const std::string& tag) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path base = file;
    base += "." + tag + "-" + stamp;
    std::filesystem::path candidate = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(candidate, ec) || ec; ++n) {
        if (n > 1000) break;
        candidate = base;
        candidate += "-" + std::to_string(n);
    }
    return candidate;
}

constexpr std::size_t kMaxBackups = 5;

// The copies "<file>.<tag>-…" kept beside the store, oldest first.
std::vector<std::filesystem::path> Backups(const std::filesystem::path& file, const std::string& tag) {
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> found;
    const std::string prefix = file.filename().string() + "." + tag + "-";
    std::error_code ec;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (it->path().filename().string().rfind(prefix, 0) != 0 || !it->is_regular_file(ec)) continue;
        found.emplace_back(it->last_write_time(ec), it->path());
    }
    std::sort(found.begin(), found.end());
    std::vector<std::filesystem::path> out;
    for (auto& f : found) out.push_back(std::move(f.second));
    return out;
}

// A store that comes back damaged launch after launch must not fill the disk with copies.
void DropOldBackups(const std::filesystem::path& file, const std::string& tag) {
    auto copies = Backups(file, tag);
    std::error_code ec;
    for (std::size_t i = 0; i + kMaxBackups < copies.size(); ++i) std::filesystem::remove(copies[i], ec);
}

bool WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path path) : file(std::move(path)) {}

bool PreferenceStore::Load(UnreadableFile unreadable) {
    entries.clear();
    dirty = false;
    saveBlocked = false;
    result = LoadResult::Loaded;
    mode = unreadable;
    loadedText.clear();
    loadedFile = false;
    backupTried = backupOk = false;
    salvageTaken = false;
    backup.clear();
    lastError.clear();
    if (file.empty()) return true;

    std::string why;
    switch (ReadFile(file, loadedText, why)) {
        case FileRead::Missing:
            return true;
        case FileRead::NotRegular:
            result = LoadResult::Refused;
            saveBlocked = true;
            lastError = "the save " + file.string() + " is not a regular file (" + why +
                        "); it was left alone and nothing is saved: move it away to keep a save";
            Log::Error("Preference store: " + lastError + ".");
            return false;
        case FileRead::Read:
            loadedFile = true;
            break;
        case FileRead::Failed:
            break;
    }
    const Parsed parsed = loadedFile ? ParseEntries(loadedText, entries, why) : Parsed::NotAStore;
    if (parsed == Parsed::Whole) return true;

    lastError = "preference store " + file.string() + ": " + why;
    if (parsed == Parsed::Damaged) {
        result = LoadResult::Salvaged;
        // The damaged file is kept as it was before anything overwrites it.
        if (unreadable == UnreadableFile::Keep)
            saveBlocked = true;
        else
            KeepBackup("damaged");
        // Said by the caller, who knows which of the entries were lost.
        return false;
    }

    result = LoadResult::Unreadable;
    entries.clear();
    backupTried = true;
    if (unreadable == UnreadableFile::Keep) {
        saveBlocked = true;
        Log::Error("Preference store " + file.string() + " cannot be read (" + why + "); left untouched.");
        return false;
    }
    const std::filesystem::path aside = BackupName(file, "unreadable");
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        // Keep the unreadable file where it is rather than overwrite it with an empty store.
        saveBlocked = true;
        Log::Error("Preference store " + file.string() + " cannot be read (" + why + ") nor moved aside (" +
                   ec.message() + "); starting from defaults without saving.");
        return false;
    }
    backupOk = true;
    backup = aside;
    DropOldBackups(file, "unreadable");
    loadedFile = false;  // the file itself is the backup now
    Log::Error("Preference store " + file.string() + " cannot be read (" + why + "); moved to " +
               aside.filename().string() + ", starting from defaults.");
    return false;
}

bool PreferenceStore::KeepBackup(const std::string& tag) {
    if (backupTried) return backupOk;
    backupTried = true;
    if (!loadedFile) return backupOk = true;  // nothing on disk came from a file
    if (mode == UnreadableFile::Keep) {
        saveBlocked = true;
        return backupOk = false;
    }
    // The same damage found again is kept once.
    for (const auto& copy : Backups(file, tag)) {
        std::string text, why;
        if (ReadFile(copy, text, why) == FileRead::Read && text == loadedText) {
            backup = copy;
            return backupOk = true;
        }
    }
    const std::filesystem::path target = BackupName(file, tag);
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && WriteAll(fd, loadedText) && ::fsync(fd) == 0;
    const std::string why = ErrnoText();
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (!ok) {
        if (fd >= 0) ::unlink(target.c_str());
        // The damaged file is the only copy: it must not be replaced.
        saveBlocked = true;
        lastError =
            "cannot keep a copy of " + file.string() + " as " + target.filename().string() + ": " + why;
        Log::Error("Preference store: " + lastError + "; nothing is saved.");
        return backupOk = false;
    }
    backup = target;
    DropOldBackups(file, tag);
    return backupOk = true;
}

std::string PreferenceStore::GetString(const std::string& key) const {
    auto it = entries.find(key);
    return it == entries.end() ? std::string() : it->second;
}

bool PreferenceStore::HasKey(const std::string& key) const {
    return entries.count(key) != 0;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    auto [it, inserted] = entries.try_emplace(key, value);
    if (inserted) {
        dirty = true;
    } else if (it->second != value) {
        it->second = value;
        dirty = true;
    }
}

void PreferenceStore::DeleteKey(const std::string& key) {
    if (entries.erase(key) != 0) dirty = true;
}

void PreferenceStore::DeleteAll() {
    if (!entries.empty()) dirty = true;
    entries.clear();
}

bool PreferenceStore::Save() {
    return Write(true);
}

void PreferenceStore::SaveIfDirty() {
    if (dirty) Write(!failing);
}

bool PreferenceStore::Write(bool logFailure) {
    if (file.empty()) {
        dirty = false;
        return true;
    }
    auto fail = [&](const std::string& why) {
        failing = true;
        lastError = "cannot save preference store " + file.string() + ": " + why;
        if (logFailure) Log::Error("Cannot save preference store " + file.string() + ": " + why);
        return false;
    };
    if (saveBlocked) {
        if (result == LoadResult::Refused) return fail("it is not a regular file and is left alone");
        return fail("the unreadable file there is kept and not overwritten");
    }

    nlohmann::json doc;
    doc["version"] = FormatVersion;
    doc["entries"] = nlohmann::json::object();
    for (const auto& [key, value] : entries) doc["entries"][key] = value;
    // Entries are the caller's bytes; replace invalid UTF-8 rather than fail the whole save.
    const std::string text = doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::error_code ec;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail("cannot create " + folder.string() + ": " + ec.message());

    // Write a temporary file, flush it to disk, then rename it over the old one: a crash at
    // any moment leaves either the old or the new file, never a partial one.
    std::filesystem::path temp = file;
    temp += ".tmp";
    // A leftover of any kind goes first; a FIFO there would block the open.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) {
        // A read-only mount answers this before it looks whether there is a file at all.
        if (errno == EROFS)
            return fail("cannot write in " + folder.string() + ": it is on a read-only file system");
        return fail("cannot remove the old " + temp.string() + ": " + ErrnoText());
    }
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + temp.string() + ": " + ErrnoText());
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        const std::string why = ErrnoText();
        ::close(fd);
        ::unlink(temp.c_str());
        return fail("cannot write " + temp.string() + ": " + why);
    }
    if (::close(fd) != 0) {
        const std::string why = ErrnoText();
        ::unlink(temp.c_str());
        return fail("cannot write " + temp.string() + ": " + why);
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const std::string why = ErrnoText();
        ::unlink(temp.c_str());
        return fail("cannot replace it: " + why);
    }
    // The rename itself must reach the disk too.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    dirty = false;
    if (failing) Log::Info("Preference store " + file.string() + " saved again.");
    failing = false;
    lastError.clear();
    return true;
}

PreferenceStore& PreferenceStore::Current() {
    // Until the engine sets one, an in-memory store: nothing crashes, nothing is written.
    static PreferenceStore fallback;
    PreferenceStore* store = CurrentStore();
    return store ? *store : fallback;
}

void PreferenceStore::SetCurrent(PreferenceStore* store) {
    CurrentStore() = store;
}

}  // namespace engine
