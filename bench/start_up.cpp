// Start-up and memory: runs the game binary the way a player starts it, straight into the
// menu or into a level of each theme, and prints the time from the start of the process to
// the first frame on screen (the report's firstFrameSeconds) and the process's peak resident
// memory. Each case runs once to warm the caches (the baked font, the sounds, the driver's
// shaders) and make its save, then --runs times on that save, as a returning player starts;
// the table holds the median and the best run. Run under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/bench_start_up
//   options: --runs N (default 5) --frames N (frames per run, default 240)
//            --cases menu,default,sky,city --game PATH (default: the flipride beside bench/)
#include "bench_options.h"
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Run {
    bool ok = false;
    double firstFrame = 0.0; // seconds
    double peakMiB = 0.0;
    double cpuSeconds = 0.0; // user + system over the whole run
};

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

std::vector<std::string> caseArgs(const std::string& name) {
    if (name == "menu") return {"--scene", "MainMenu"};
    if (name == "default") return {"--level", "0:4"};
    if (name == "sky") return {"--level", "1:4"};
    if (name == "city") return {"--level", "2:4"};
    return {};
}

// One run of the game on the save in `dir`, quiet, with its report read back.
Run runGame(const std::string& game, const fs::path& dir, const std::vector<std::string>& extra,
            unsigned frames) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    const std::string report = (dir / "report.json").string();
    std::vector<std::string> args{game,       "--save-dir",           dir.string(), "--report", report,
                                  "--frames", std::to_string(frames), "--quality",  "3",        "--seed",
                                  "1",        "--log-level",          "error"};
    args.insert(args.end(), extra.begin(), extra.end());
    Run r;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (FILE* f = std::freopen("/dev/null", "w", stdout)) (void)f;
        if (FILE* f = std::freopen("/dev/null", "w", stderr)) (void)f;
        ::execv(game.c_str(), argv.data());
        ::_exit(127);
    }
    if (pid < 0) return r;
    int status = 0;
    rusage use{};
    while (::wait4(pid, &status, 0, &use) < 0 && errno == EINTR) {
    }
    r.peakMiB = static_cast<double>(use.ru_maxrss) / 1024.0;
    r.cpuSeconds = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                   static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) * 1e-6;
    std::ifstream in(report);
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && j.is_object() && j.contains("firstFrameSeconds")) {
        r.ok = true;
        r.firstFrame = j["firstFrameSeconds"].get<double>();
    }
    fs::remove(report, ec);
    return r;
}

std::string defaultGame(const char* self) {
    if (const char* b = std::getenv("FLIPRIDE_BIN"); b && *b) return b;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = self;
    return (exe.parent_path().parent_path() / "flipride").string();
}

} // namespace

int main(int argc, char** argv) {
    int runs = 5;
    unsigned frames = 240;
    std::vector<std::string> cases{"menu", "default", "sky", "city"};
    std::string game = defaultGame(argv[0]);
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i], v = argv[i + 1];
        if (k == "--runs")
            runs = std::max(1, std::atoi(v.c_str()));
        else if (k == "--frames")
            frames = static_cast<unsigned>(std::max(2, std::atoi(v.c_str())));
        else if (k == "--cases")
            cases = bench::split(v);
        else if (k == "--game")
            game = v;
        else {
            std::fprintf(stderr, "unknown option %s\n", k.c_str());
            return 2;
        }
    }
    if (::access(game.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "no game binary at %s (--game PATH)\n", game.c_str());
        return 2;
    }
    std::printf("%-8s %10s %10s %10s %10s %10s\n", "case", "first s", "best s", "peak MiB", "best MiB",
                "cpu s");
    for (const std::string& name : cases) {
        const auto extra = caseArgs(name);
        if (extra.empty()) {
            std::fprintf(stderr, "unknown case %s\n", name.c_str());
            return 2;
        }
        const fs::path save =
            fs::temp_directory_path() / ("flipride-start-" + std::to_string(::getpid()) + "-" + name);
        runGame(game, save, extra, frames); // warms the caches, makes the save
        std::vector<double> first, peak, cpu;
        for (int i = 0; i < runs; ++i) {
            const Run r = runGame(game, save, extra, frames);
            if (!r.ok) {
                std::fprintf(stderr, "%s: the game did not run or wrote no first frame\n", name.c_str());
                return 1;
            }
            first.push_back(r.firstFrame);
            peak.push_back(r.peakMiB);
            cpu.push_back(r.cpuSeconds);
        }
        std::printf("%-8s %10.3f %10.3f %10.1f %10.1f %10.2f\n", name.c_str(), median(first),
                    *std::min_element(first.begin(), first.end()), median(peak),
                    *std::min_element(peak.begin(), peak.end()), median(cpu));
        std::fflush(stdout);
        std::error_code ec;
        fs::remove_all(save, ec);
    }
    return 0;
}
