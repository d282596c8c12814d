// The log file stays bounded: past 2 MiB it becomes FILE.1, older files move up to FILE.3 and
// the oldest goes, both while a run writes and when a run opens a full file.
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using engine::Log;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string.
std::string readAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running at once out of each other's
        // files.
        dir_ = fs::temp_directory_path() / ("flipride-log-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        Log::setEchoToStderr(false);
    }
    void TearDown() override {
        // The log's state is shared by the whole process, so the file is closed before its
        // directory goes and the echo is put back for later tests.
        Log::closeFile();
        Log::clear();
        Log::setEchoToStderr(true);
        fs::remove_all(dir_);
    }
    fs::path file() const { return dir_ / "flipride.log"; }
    fs::path dir_;
};

constexpr std::uintmax_t kLimit = 2u << 20;

} // namespace

TEST_F(LogFileTest, AFullLogMovesUpAndTheOldestGoes) {
    for (int i = 1; i <= 3; ++i)
        std::ofstream(file().string() + "." + std::to_string(i)) << "old " << i << "\n";
    ASSERT_TRUE(Log::openFile(file().string()));
    const std::string line(200, 'x');
    // The text alone is 2,400,000 bytes against a limit of 2,097,152, so the file rolls over once,
    // not twice.
    for (int i = 0; i < 12000; ++i) // about 2.5 MiB
        Log::info(line);
    Log::closeFile();

    EXPECT_LT(fs::file_size(file()), kLimit);
    // A file rolls over only after reaching the limit, so the moved one is at least that long and
    // overshoots by less than two lines' text.
    EXPECT_GE(fs::file_size(file().string() + ".1"), kLimit);
    EXPECT_LT(fs::file_size(file().string() + ".1"), kLimit + 400);
    EXPECT_EQ(readAll(file().string() + ".2"), "old 1\n");
    EXPECT_EQ(readAll(file().string() + ".3"), "old 2\n");
    EXPECT_FALSE(fs::exists(file().string() + ".4"));
}

TEST_F(LogFileTest, OpeningAFullLogStartsAFreshOne) {
    // Exactly at the limit already counts as full.
    std::ofstream(file()) << std::string(kLimit, 'y');
    ASSERT_TRUE(Log::openFile(file().string()));
    Log::warning("first line of this run");
    Log::closeFile();
    EXPECT_EQ(readAll(file()), "[warning] first line of this run\n");
    EXPECT_EQ(fs::file_size(file().string() + ".1"), kLimit);
}
