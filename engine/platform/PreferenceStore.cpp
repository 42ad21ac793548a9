#include "engine/platform/PreferenceStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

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

// Reads and checks the whole file; on failure says why in `why`.
bool ReadEntries(const std::filesystem::path& file, std::map<std::string, std::string>& out,
                 std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot open it: " + ErrnoText();
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        why = "cannot read it";
        return false;
    }
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded()) {
        why = "it is not valid JSON";
        return false;
    }
    if (!doc.is_object() || !doc.contains("version") || doc["version"] != FormatVersion ||
        !doc.contains("entries") || !doc["entries"].is_object()) {
        why = "it is not a version " + std::to_string(FormatVersion) + " preference file";
        return false;
    }
    std::map<std::string, std::string> entries;
    for (const auto& [key, value] : doc["entries"].items()) {
        if (!value.is_string()) {
            why = "an entry is not text";
            return false;
        }
        entries.emplace(key, value.get<std::string>());
    }
    out = std::move(entries);
    return true;
}

// "preferences.json.unreadable-20240131-235959", with a counter should that exist already.
std::filesystem::path BackupName(const std::filesystem::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path base = file;
    base += std::string(".unreadable-") + stamp;
    std::filesystem::path candidate = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(candidate, ec) || ec; ++n) {
        if (n > 1000) break;
        candidate = base;
        candidate += "-" + std::to_string(n);
    }
    return candidate;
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
    if (file.empty()) return true;
    std::error_code ec;
    if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found)
        return true;

    std::string why;
    if (ReadEntries(file, entries, why)) return true;
    entries.clear();

    if (unreadable == UnreadableFile::Keep) {
        saveBlocked = true;
        Log::Error("Preference store " + file.string() + " cannot be read (" + why + "); left untouched.");
        return false;
    }
    const std::filesystem::path backup = BackupName(file);
    std::filesystem::rename(file, backup, ec);
    if (ec) {
        // Keep the unreadable file where it is rather than overwrite it with an empty store.
        saveBlocked = true;
        Log::Error("Preference store " + file.string() + " cannot be read (" + why + ") nor moved aside (" +
                   ec.message() + "); starting from defaults without saving.");
        return false;
    }
    Log::Error("Preference store " + file.string() + " cannot be read (" + why + "); moved to " +
               backup.filename().string() + ", starting from defaults.");
    return false;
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
        if (logFailure) Log::Error("Cannot save preference store " + file.string() + ": " + why);
        return false;
    };
    if (saveBlocked) return fail("the unreadable file there is kept and not overwritten");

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
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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
