/*
 * Gives the platform tests their surroundings: temporary folders, whole-file reads and writes,
 * child runs of the flipride binary, and small mounts that can be filled or made read-only. Both
 * ways of starting the binary build the argument array before forking, so the child only redirects
 * its output and executes. Mounting first moves the process into its own mount namespace, and the
 * outcome of that step is remembered for the rest of the process.
 */
#include "platform_test_util.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sched.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testutil {

ScratchDir::ScratchDir() {
    std::random_device rd;
    path_ = (std::filesystem::temp_directory_path() / ("flipride-platform-" + std::to_string(rd()))).string();
    std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    // The overload with an error code doesn't throw, which a destructor must not do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::string flipride() {
    const char* bin = std::getenv("FLIPRIDE_BIN");
    return bin ? bin : "";
}

namespace {

// The pointers borrow from both parameters, so these must outlive the vector. execv needs the
// closing null pointer.
std::vector<char*> argv(const std::vector<std::string>& args, std::string& bin) {
    std::vector<char*> v;
    v.push_back(bin.data());
    for (const auto& a : args)
        v.push_back(const_cast<char*>(a.c_str()));
    v.push_back(nullptr);
    return v;
}

} // namespace

RunResult run(const std::vector<std::string>& args) {
    RunResult r;
    std::string bin = flipride();
    if (bin.empty()) return r;
    // Output goes to files, so a chatty child can never block on a full pipe.
    char outName[] = "/tmp/flipride-out-XXXXXX";
    // mkstemp overwrites the X's with the name it chose, so these must be writable arrays.
    char errName[] = "/tmp/flipride-err-XXXXXX";
    const int out = mkstemp(outName);
    const int err = mkstemp(errName);
    auto v = argv(args, bin);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out, 1);
        dup2(err, 2);
        execv(bin.c_str(), v.data());
        // Reached only if execv fails. _exit skips the exit handlers and stream buffers copied
        // from the test process, which exit would run and flush a second time.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(out);
    close(err);
    r.out = readFile(outName);
    r.err = readFile(errName);
    unlink(outName);
    unlink(errName);
    // A signal becomes a negative code, so SIGKILL gives -9 and can't be mistaken for a normal
    // exit.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return r;
}

// The caller has to wait for the returned process, or it stays behind as a zombie.
pid_t start(const std::vector<std::string>& args) {
    std::string bin = flipride();
    auto v = argv(args, bin);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(bin.c_str(), v.data());
        _exit(127);
    }
    return pid;
}

bool privateMounts(std::string& why) {
    static int state = 0; // 0 not tried, 1 done, -1 refused
    static std::string reason;
    if (state == 0) {
        // A new namespace can still share mount events with the old one; marking everything below
        // "/" private stops later mounts from spreading out.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            reason = std::string("no private mount namespace here: ") + std::strerror(errno);
            state = -1;
        } else {
            state = 1;
        }
    }
    why = reason;
    return state == 1;
}

bool mountTmpfs(const std::string& dir, const std::string& size, std::string& why) {
    if (!privateMounts(why)) return false;
    std::filesystem::create_directories(dir);
    const std::string opts = "size=" + size;
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, opts.c_str()) != 0) {
        why = std::string("mount -t tmpfs is not permitted here: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool remount(const std::string& dir, bool readOnly, std::string& why) {
    // A remount replaces the flags, so passing none besides MS_REMOUNT makes the mount writable
    // again.
    if (mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr) != 0) {
        why = std::string("remount failed: ") + std::strerror(errno);
        return false;
    }
    return true;
}

void unmount(const std::string& dir) {
    // Detaching works even while a file on the mount is still open.
    umount2(dir.c_str(), MNT_DETACH);
}

} // namespace testutil
