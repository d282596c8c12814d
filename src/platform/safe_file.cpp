/*
 * Replaces a whole file by way of a temporary one. writeFileSafely looks at what sits at the
 * target, fills, syncs and closes the temporary file, renames it into place and syncs the folder
 * last. The first step that fails keeps the later ones from touching the target, and its errno
 * becomes the text in `why`.
 */
#include "platform/safe_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string errnoText(int e) {
    return std::strerror(e);
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // EINTR means a signal came before any byte was taken, so the same write is tried again. A
        // short write only moves `done`: 60 of 100 bytes taken leaves 40 for the next turn.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

} // namespace

bool writeFileSafely(const std::string& target, const std::string& bytes, std::string& why) {
    namespace fs = std::filesystem;
    // lstat looks at a link itself, not at what it points to. ENOENT is the one error that lets
    // the write go on, since a new file is fine.
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            why = "it is a symbolic link; name the file itself";
            return false;
        }
        if (S_ISDIR(st.st_mode)) {
            why = "it is a folder";
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            why = "it is a device, pipe or socket, not a file";
            return false;
        }
    } else if (errno != ENOENT) {
        why = errnoText(errno);
        return false;
    }
    const fs::path t(target);
    const fs::path dir = t.has_parent_path() ? t.parent_path() : fs::path(".");
    // The temporary file must share the target's folder because rename cannot cross file systems.
    // mkstemp fills in the X's inside `tmp`, so the later rename and unlink use the real name.
    std::string tmp = (dir / ("." + t.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(tmp.data()); // O_CREAT | O_EXCL: never an existing file or link
    if (fd < 0) {
        why = errno == ENOENT ? "the folder " + dir.string() + " does not exist" : errnoText(errno);
        return false;
    }
    ::fchmod(fd, 0644);
    bool ok = writeAll(fd, bytes);
    // errno is kept at once, since close and unlink may overwrite it.
    int e = errno;
    if (ok && ::fsync(fd) != 0) ok = false, e = errno;
    // close runs after a failure too, to release the descriptor, but its error counts only when
    // nothing failed before.
    if (::close(fd) != 0 && ok) ok = false, e = errno;
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) ok = false, e = errno;
    if (!ok) {
        ::unlink(tmp.c_str());
        why = errnoText(e);
        return false;
    }
    // The rename itself reaches the disk with the folder.
    if (const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY); d >= 0) {
        ::fsync(d);
        ::close(d);
    }
    return true;
}

} // namespace platform
