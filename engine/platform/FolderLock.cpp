#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

FolderLock::FolderLock(const std::filesystem::path& folder) {
    const auto path = folder / LockFile;
    // Close-on-exec: a browser started to open a link must not go on holding the save.
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // An existing lock file still locks where it cannot be written (a read-only save folder).
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        error = "cannot open " + path.string() + ": " + std::strerror(errno);
        return;
    }
    // flock, not fcntl: the lock belongs to this open file, so another descriptor of the same
    // file (in this process too) cannot take or drop it by accident.
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        state = Result::Held;
    } else if (errno == EWOULDBLOCK) {
        state = Result::Busy;
    } else {
        error = "cannot lock " + path.string() + ": " + std::strerror(errno);
    }
    if (state != Result::Held) {
        ::close(fd);
        fd = -1;
    }
}

FolderLock::~FolderLock() {
    if (fd >= 0) ::close(fd);
}

}  // namespace engine
