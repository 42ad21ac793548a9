// FolderLock: an advisory lock on a file beside the preference store, so that two copies of the
// game never share one save folder (the copy that quit last would overwrite the other's
// progress) and the support tool never writes a save the game is holding. The system releases
// the lock when the process ends, however it ends. Used by the desktop program and mappora-prefs.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class FolderLock {
public:
    static constexpr const char* LockFile = "preferences.lock";

    enum class Result {
        Held,    // this process holds the folder
        Busy,    // another process holds it
        Failed,  // no lock could be tried (a read-only folder, say): nothing is known
    };

    // Tries once to lock `folder`, without waiting.
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Result State() const { return state; }
    // Why the lock could not be tried (Failed); empty otherwise.
    const std::string& Error() const { return error; }

private:
    int fd = -1;
    Result state = Result::Failed;
    std::string error;
};

}  // namespace engine
