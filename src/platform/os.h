#pragma once
// What the game asks of the operating system: open a web address in the browser, share a
// text, quit. Addresses are checked against a strict allow-list and handed to the window
// backend's URL call (an argument vector, never a shell). Test and scripted runs record
// requests instead of launching anything.
#include <string>
#include <vector>

namespace platform {

class Os {
public:
    // True when the address was accepted (and opened or recorded); false, with a log line,
    // when it was refused.
    static bool openAddress(const std::string& url);
    // Why an address would be refused, or "" when it is allowed: http:// or https:// with a
    // host, printable ASCII without spaces, at most kMaxAddress characters.
    static std::string checkAddress(const std::string& url);
    static constexpr std::size_t kMaxAddress = 2048;

    // Desktop share: "subject text" goes to the clipboard when a window is up, and is logged.
    static void share(const std::string& subject, const std::string& text);
    // Asks the engine to end the run; main() then runs every onApplicationQuit.
    static void quit();

    // Whether accepted addresses really reach the browser. Off by default; the game turns it
    // on for windowed runs without a script.
    static void setLaunchesBrowser(bool launch);
    static bool launchesBrowser();
    static const std::vector<std::string>& openedAddresses();
    static const std::vector<std::string>& sharedTexts();
    static void clearRecords();
};

} // namespace platform
