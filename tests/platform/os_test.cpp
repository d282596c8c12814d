/*
 * Checks which addresses get opened, what sharing leaves behind and how a quit request reaches the
 * engine, all through static calls on Os. Those calls share one set of records, one log and one
 * browser switch across tests, so the fixture resets them around every test. With the switch off,
 * an accepted address is only recorded; the last test turns it on and gives the engine a fake
 * window backend to see what is passed on.
 */
#include "platform/os.h"

#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class OsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Os::clearRecords();
        engine::Log::clear();
    }
    // Runs even after a failed assertion, so a test that turned the switch on can't leave it on
    // for the next one.
    void TearDown() override { Os::setLaunchesBrowser(false); }
};

// A window backend that keeps what it was handed instead of starting a browser.
class DesktopBackend : public engine::HeadlessBackend {
public:
    bool headless() const override { return false; }
    bool openUrl(const std::string& url, std::string& why) override {
        urls.push_back(url);
        // Filled in even on success; the last test relies on this text reaching the log only when
        // the call returns false.
        why = "no browser is installed";
        return browser;
    }
    bool setClipboardText(const std::string& text) override {
        clipboard = text;
        return true;
    }
    bool browser = true;
    std::vector<std::string> urls;
    std::string clipboard;
};

} // namespace

TEST_F(OsTest, OnlyPlainHttpAndHttpsAddressesAreOpened) {
    ASSERT_FALSE(Os::launchesBrowser()) << "tests must never start a browser";
    struct Case {
        std::string url;
        const char* refusal; // nullptr: opened
    } cases[] = {
        {"https://example.com/flipride", nullptr},
        {"http://example.com", nullptr},
        {"HTTPS://Example.com/a?b=c&d=%20e#top", nullptr},
        {"https://user@example.com:8080/x", nullptr},
        {"https://example.com/" + std::string(2048 - 20, 'a'), nullptr},
        {"https://example.com/" + std::string(2048 - 19, 'a'), "longer than 2048"},
        {"", "empty"},
        {"ftp://example.com", "only http and https"},
        {"file:///etc/passwd", "only http and https"},
        {"javascript:alert(1)", "only http and https"},
        {"mailto:someone@example.com", "only http and https"},
        {"example.com", "only http and https"},
        {"https://", "no host"},
        {"https:///path", "no host"},
        {"http:example.com", "only http and https"},
        {"https://example.com/a b", "space"},
        {"https://example.com/\n--evil", "control character"},
        {"https://example.com/\t", "control character"},
        {std::string("https://example.com/\0x", 22), "control character"},
        {"https://example.com/\x7f", "control character"},
        {"https://examp\xc3\xa9.com", "non-ASCII"},
        {"https://example.com/;$(reboot)", nullptr}, // harmless: no shell ever sees it
    };
    std::vector<std::string> opened;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.substr(0, 60));
        const bool ok = Os::openAddress(c.url);
        EXPECT_EQ(ok, c.refusal == nullptr);
        if (c.refusal) {
            EXPECT_NE(Os::checkAddress(c.url).find(c.refusal), std::string::npos) << Os::checkAddress(c.url);
            EXPECT_TRUE(engine::Log::contains("Refused to open address"));
        } else {
            opened.push_back(c.url);
        }
        // Without this, a refusal logged for one row would satisfy the check of a later one.
        engine::Log::clear();
    }
    // Comparing whole lists also proves that refused addresses leave no record and that order is
    // kept.
    EXPECT_EQ(Os::openedAddresses(), opened);
}

TEST_F(OsTest, ShareRecordsAndLogsTheText) {
    Os::share("FlipRide", "https://example.com/flipride");
    ASSERT_EQ(Os::sharedTexts().size(), 1u);
    EXPECT_EQ(Os::sharedTexts()[0], "FlipRide https://example.com/flipride");
    EXPECT_TRUE(engine::Log::contains("FlipRide https://example.com/flipride"));
}

TEST_F(OsTest, QuitAsksTheEngineToEndTheRun) {
    engine::Engine e(std::make_unique<engine::HeadlessBackend>());
    EXPECT_FALSE(e.quitRequested());
    Os::quit();
    EXPECT_TRUE(e.quitRequested());
    EXPECT_EQ(e.exitCode(), 0);
}

TEST_F(OsTest, LaunchedAddressesAndSharedTextsGoThroughTheWindowBackend) {
    auto owned = std::make_unique<DesktopBackend>();
    // Taken before the move, since the engine owns the backend afterwards; it stays valid as long
    // as the engine lives.
    DesktopBackend& desktop = *owned;
    engine::Engine e(std::move(owned));
    Os::setLaunchesBrowser(true);

    EXPECT_TRUE(Os::openAddress("https://example.com/flipride"));
    EXPECT_FALSE(Os::openAddress("file:///etc/passwd"));
    EXPECT_EQ(desktop.urls, std::vector<std::string>{"https://example.com/flipride"});
    EXPECT_FALSE(engine::Log::contains("could not be started"));

    desktop.browser = false;
    // The result tells whether the address passed the check, not whether a browser came up; that
    // failure shows only in the log.
    EXPECT_TRUE(Os::openAddress("https://example.com/other")); // accepted, though nothing opened it
    EXPECT_TRUE(engine::Log::contains("The browser could not be started: no browser is installed"));

    Os::share("FlipRide", "https://example.com/flipride");
    EXPECT_EQ(desktop.clipboard, "FlipRide https://example.com/flipride");
    EXPECT_TRUE(engine::Log::contains("copied to the clipboard"));
}
