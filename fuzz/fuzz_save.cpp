// The save decoder: any bytes in place of save.db open as a store (from the file, fresh, or
// from memory with a notice), never a crash, and the store then takes a write.
#include "fuzz/fuzz_seeds.h"
#include "platform/pref_store.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

fs::path workDir() {
    static const fs::path dir = [] {
        // Memory-backed when there is one: every run syncs the file to disk several times.
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("flipride-fuzz-save-" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

void clearDir() {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(workDir(), ec))
        fs::remove_all(e.path(), ec);
}

std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    fuzz::writeSeedsIfAsked([] {
        // A save as the game writes it, closed cleanly, and one with its log left beside it.
        clearDir();
        std::string message;
        const fs::path file = workDir() / "save.db";
        PrefStore::open(file.string(), message);
        PrefStore::setInt("Currency", 2500);
        PrefStore::setInt("LevelPassed0", 4);
        PrefStore::setFloat("SVolume", 0.5f);
        PrefStore::setString("PlayerCar", "Moto2");
        PrefStore::close();
        fuzz::Seeds seeds{{"save.db", readFile(file)}};
        clearDir();
        return seeds;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    clearDir();
    const fs::path file = workDir() / "save.db";
    {
        std::ofstream f(file, std::ios::binary);
        f.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    std::string message;
    PrefStore::open(file.string(), message);
    for (const auto& key : PrefStore::keys())
        (void)PrefStore::value(key);
    PrefStore::setInt("Currency", PrefStore::getInt("Currency") + 1);
    if (PrefStore::status() == PrefStatus::Memory) std::abort(); // opened a file, so never "no file"
    PrefStore::close();
    clearDir();
    return 0;
}
