/*
 * Starts the executable behind /proc/self/exe as a child, blocks until it ends, and turns its end
 * into an exit code, or -1 with a message.
 */
#include "platform/own_process.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace platform {

int runOwnBinary(const std::vector<std::string>& args, const std::string& outputFile, std::string& error) {
    const std::string self = "/proc/self/exe";
    std::vector<std::string> words{"flipride"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These are raw pointers into words, so words must stay unchanged until the spawn has
    // returned.
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in order: descriptor 1 must already point at the output file, so that
    // errors land there too.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, self.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    // posix_spawn returns the error number itself; errno is not consulted here.
    if (rc != 0) {
        error = std::string("cannot start the game's own binary: ") + std::strerror(rc);
        return -1;
    }
    int status = 0;
    // A signal may interrupt the wait with EINTR; the child still runs then, so wait again.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) {
            error = std::string("lost the game's own binary: ") + std::strerror(errno);
            return -1;
        }
    if (!WIFEXITED(status)) {
        error = "the game's own binary was stopped by signal " + std::to_string(WTERMSIG(status));
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace platform
