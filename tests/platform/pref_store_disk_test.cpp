// A full disk and a read-only folder: the game plays on from memory, warns once, and the last
// good file is left exactly as it was. These mount a small tmpfs in a private mount namespace
// (we run as root, so permission bits would prove nothing) and skip where that is refused.
#include "platform/pref_store.h"

#include "engine/core/log.h"
#include "platform_test_util.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace platform;
using testutil::ScratchDir;

namespace {

// Counts log lines, not occurrences, which lets the tests tell one warning from a repeated one.
std::size_t countLogLines(const std::string& text) {
    std::size_t n = 0;
    for (const auto& l : engine::Log::lines())
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

// Writes zeros into `path` until the disk refuses more.
void fillDisk(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    char block[1024] = {};
    // A partly accepted block still counts as progress, so the loop goes on until a write gets
    // nothing in. That leaves no room for even a few bytes.
    while (::write(fd, block, sizeof block) > 0) {
    }
    ::close(fd);
}

// Gives each test its own 64 KB disk inside a scratch folder. The store is closed before the disk
// is unmounted, and the folder is removed last, when the fixture's members are destroyed.
class PrefStoreDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::clear();
        std::string why;
        mnt_ = scratch_.file("mnt");
        if (!testutil::mountTmpfs(mnt_, "64k", why)) GTEST_SKIP() << why;
        // TearDown also runs after a skip, and must then not unmount something that was never
        // mounted.
        mounted_ = true;
    }
    void TearDown() override {
        PrefStore::close();
        if (mounted_) testutil::unmount(mnt_);
    }
    std::string save() const { return mnt_ + "/save.db"; }

    ScratchDir scratch_;
    std::string mnt_;
    bool mounted_ = false;
};

} // namespace

TEST_F(PrefStoreDiskTest, AFullDiskKeepsPlayingFromMemoryAndKeepsTheSavedValues) {
    std::string message;
    ASSERT_TRUE(PrefStore::open(save(), message)) << message;
    PrefStore::setInt("Currency", 1500);
    PrefStore::setString("PlayerCar", "Moto2");
    fillDisk(mnt_ + "/filler");

    int written = 0;
    // The save may still have room inside pages it already owns, so the first writes can succeed
    // on a full disk. The loop therefore writes until the store gives up, 500 times at most.
    for (; written < 500 && !PrefStore::isDegraded(); ++written)
        PrefStore::setInt("Currency", 2000 + written);
    ASSERT_TRUE(PrefStore::isDegraded()) << "the disk never filled up";
    // The counter has already moved past the failing write: if the third one fails, written is 3
    // and the value is 2002.
    const int lastValue = 2000 + written - 1;
    // More writes after the failure: still readable, no more warnings.
    PrefStore::setString("PlayerCar", "Moto3");
    PrefStore::setFloat("SVolume", 0.25f);
    EXPECT_EQ(PrefStore::getInt("Currency"), lastValue);
    EXPECT_EQ(PrefStore::getString("PlayerCar"), "Moto3");
    EXPECT_EQ(PrefStore::getFloat("SVolume"), 0.25f);
    EXPECT_EQ(countLogLines("PrefStore: cannot write"), 1u);
    EXPECT_NE(PrefStore::notice().find("not being saved"), std::string::npos) << PrefStore::notice();
    // Has to come before the filler is deleted. Closing tries the kept writes once more, and with
    // room on the disk they would reach the file and spoil the checks below.
    PrefStore::close();

    // Room again: the file opens with the last values it acknowledged, none of the later ones.
    ::unlink((mnt_ + "/filler").c_str());
    ASSERT_TRUE(PrefStore::open(save(), message)) << message;
    EXPECT_TRUE(message.empty()) << message;
    // The file holds 1500 if the very first write of the loop failed, or a later value that was
    // still accepted, but never the one that failed.
    EXPECT_GE(PrefStore::getInt("Currency"), 1500);
    EXPECT_LT(PrefStore::getInt("Currency"), lastValue);
    EXPECT_EQ(PrefStore::getString("PlayerCar"), "Moto2");
    // SVolume was first set after the failure, so it lived only in memory.
    EXPECT_FALSE(PrefStore::hasKey("SVolume"));
}

TEST_F(PrefStoreDiskTest, AReadOnlyFolderReadsTheSaveAndNeverTouchesIt) {
    std::string message, why;
    ASSERT_TRUE(PrefStore::open(save(), message)) << message;
    PrefStore::setInt("Currency", 1500);
    PrefStore::setFloat("SVolume", 0.5f);
    PrefStore::close();
    // Taken after closing, so that nothing the store still had to write can change the file later.
    const std::string before = testutil::readFile(save());
    ASSERT_TRUE(testutil::remount(mnt_, true, why)) << why;

    // False means that progress can't be saved, not that the save is unreadable: the stored values
    // are still served below.
    EXPECT_FALSE(PrefStore::open(save(), message));
    EXPECT_TRUE(PrefStore::isDegraded());
    EXPECT_NE(message.find("read-only"), std::string::npos) << message;
    EXPECT_EQ(PrefStore::getInt("Currency"), 1500);
    EXPECT_EQ(PrefStore::getFloat("SVolume"), 0.5f);
    // Two writes, so that the single warning checked below shows the second one stayed quiet.
    PrefStore::setInt("Currency", 9);
    PrefStore::setInt("Currency", 10);
    EXPECT_EQ(PrefStore::getInt("Currency"), 10);
    EXPECT_EQ(countLogLines("PrefStore: cannot write"), 1u);
    EXPECT_FALSE(PrefStore::notice().empty());
    PrefStore::close();

    ASSERT_TRUE(testutil::remount(mnt_, false, why)) << why;
    // Both values written meanwhile, 9 and 10, must have left no trace in the file's bytes.
    EXPECT_EQ(testutil::readFile(save()), before);
    ASSERT_TRUE(PrefStore::open(save(), message)) << message;
    EXPECT_EQ(PrefStore::getInt("Currency"), 1500);
}

TEST_F(PrefStoreDiskTest, ACorruptFileOnAReadOnlyFolderIsLeftWhereItIs) {
    std::string message, why;
    testutil::writeFile(save(), std::string(3000, 'q'));
    ASSERT_TRUE(testutil::remount(mnt_, true, why)) << why;
    EXPECT_FALSE(PrefStore::open(save(), message));
    EXPECT_TRUE(PrefStore::isDegraded());
    // On a writable folder such a file would be renamed out of the way; here it must stay under
    // its own name with its bytes unchanged.
    EXPECT_EQ(testutil::readFile(save()), std::string(3000, 'q'));
    PrefStore::setInt("Currency", 3);
    EXPECT_EQ(PrefStore::getInt("Currency"), 3);
    PrefStore::close();
    testutil::remount(mnt_, false, why);
}

// Unlike the tests above there is no earlier save to fall back on, so opening fails with a message
// and the store starts out in memory.
TEST_F(PrefStoreDiskTest, AFirstStartOnAFullDiskPlaysFromMemory) {
    fillDisk(mnt_ + "/filler");
    std::string message;
    EXPECT_FALSE(PrefStore::open(save(), message));
    EXPECT_TRUE(PrefStore::isDegraded());
    EXPECT_FALSE(message.empty());
    PrefStore::setInt("1stReward", 1);
    EXPECT_EQ(PrefStore::getInt("1stReward"), 1);
    EXPECT_EQ(countLogLines("PrefStore: cannot write"), 1u);
}

TEST_F(PrefStoreDiskTest, WritesKeptWhileTheDiskWasFullAreSavedWhenRoomReturns) {
    std::string message;
    ASSERT_TRUE(PrefStore::open(save(), message)) << message;
    PrefStore::setInt("Currency", 1500);
    fillDisk(mnt_ + "/filler");
    int i = 0;
    for (; i < 500 && !PrefStore::isDegraded(); ++i)
        PrefStore::setInt("Currency", 2000 + i);
    ASSERT_TRUE(PrefStore::isDegraded()) << "the disk never filled up";
    PrefStore::setString("PlayerCar", "Moto3");
    // The filler is still there, so this attempt has to fail without a second warning.
    PrefStore::tick(5.0); // still full: nothing changes, nothing more is logged
    EXPECT_TRUE(PrefStore::isDegraded());
    EXPECT_EQ(countLogLines("PrefStore: cannot write"), 1u);
    EXPECT_TRUE(engine::Log::contains("free some space on the disk"));

    ::unlink((mnt_ + "/filler").c_str());
    // The argument is a running time, not a step, so it has to grow from call to call for the next
    // attempt to come due.
    PrefStore::tick(10.0);
    EXPECT_EQ(PrefStore::status(), PrefStatus::Saving);
    PrefStore::close();
    ASSERT_TRUE(PrefStore::open(save(), message)) << message;
    // Of all the values Currency took, the last one must be saved, including the write that first
    // failed. Reopening makes sure it is read from the file and not from memory.
    EXPECT_EQ(PrefStore::getInt("Currency"), 2000 + i - 1);
    EXPECT_EQ(PrefStore::getString("PlayerCar"), "Moto3");
}
