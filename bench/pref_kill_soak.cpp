// The save under SIGKILL: a child process writes to the store and reports every write the
// store acknowledged (the call returned while saving); the parent kills it at a random
// moment, reopens the file and counts acknowledged writes that are not there.
//
//   bench_pref_kill_soak [KILLS]      default 632
#include "engine/core/log.h"
#include "platform/pref_store.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using platform::PrefStore;
namespace fs = std::filesystem;

namespace {

// Writes Counter = 1, 2, 3, ... (a note before each) and sends each number once both writes
// were acknowledged.
[[noreturn]] void writer(const std::string& file, int start, int fd) {
    std::string message;
    PrefStore::open(file, message);
    for (int i = start;; ++i) {
        PrefStore::setString("Note" + std::to_string(i % 16), "value " + std::to_string(i));
        PrefStore::setInt("Counter", i);
        if (PrefStore::status() != platform::PrefStatus::Saving) _exit(3);
        if (::write(fd, &i, sizeof i) != sizeof i) _exit(4);
    }
}

} // namespace

int main(int argc, char** argv) {
    const int kills = argc > 1 ? std::atoi(argv[1]) : 632;
    engine::Log::setEchoToStderr(false);
    const fs::path dir = fs::temp_directory_path() / ("flipride-kill-soak-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string file = (dir / "save.db").string();
    std::mt19937 rng(19);
    std::uniform_int_distribution<int> delayMs(5, 150);

    long long acknowledged = 0, lost = 0, setAside = 0, notOpened = 0;
    int next = 1;
    for (int k = 0; k < kills; ++k) {
        int fds[2];
        if (::pipe(fds) != 0) return 2;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            writer(file, next, fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        int last = next - 1, v = 0;
        long long acks = 0;
        while (::read(fds[0], &v, sizeof v) == sizeof v) {
            last = v;
            ++acks;
        }
        ::close(fds[0]);
        acknowledged += 2 * acks; // a note and the counter each time

        std::string message;
        if (!PrefStore::open(file, message)) ++notOpened;
        if (!message.empty()) ++setAside;
        const int stored = PrefStore::getInt("Counter");
        if (stored < last) lost += last - stored;
        if (last >= 1 && stored < last + 16 &&
            PrefStore::getString("Note" + std::to_string(last % 16)) != "value " + std::to_string(last))
            ++lost;
        PrefStore::close();
        next = std::max(stored, last) + 1;
    }
    fs::remove_all(dir);
    std::printf("%d kills, %lld acknowledged writes, %lld lost, %lld opens with a message, %lld not opened\n",
                kills, acknowledged, lost, setAside, notOpened);
    return lost == 0 && notOpened == 0 ? 0 : 1;
}
