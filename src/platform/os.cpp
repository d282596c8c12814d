/*
 * Passes requests to open a web address, share text or quit on to the running engine, and works
 * without one by logging. Addresses are checked first and accepted ones recorded; a browser is
 * started only when launching has been switched on, which it is not by default. Shared texts are
 * recorded too, so both lists can be inspected until clearRecords().
 */
#include "platform/os.h"

#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <cctype>

namespace platform {
namespace {

using engine::Log;

struct State {
    bool launch = false;
    std::vector<std::string> opened;
    std::vector<std::string> shared;
};

State& state() {
    static State s;
    return s;
}

// Only s is lowered, so prefix must be given in lower case. The cast matters because tolower() is
// undefined for negative char values.
bool startsWithNoCase(const std::string& s, const char* prefix) {
    for (std::size_t i = 0; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Shortens an address for a log line, escaping what should not reach a terminal.
std::string printable(const std::string& url) {
    std::string out;
    // The limit counts input bytes, not output: an escaped byte takes four characters, a newline
    // becoming \x0a, so the result can reach 483 characters with the dots.
    for (std::size_t i = 0; i < url.size() && i < 120; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (c < 0x20 || c >= 0x7f) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    if (url.size() > 120) out += "...";
    return out;
}

} // namespace

// An empty result means the address is acceptable; otherwise the first rule broken is returned as
// text for the log.
std::string Os::checkAddress(const std::string& url) {
    if (url.empty()) return "the address is empty";
    if (url.size() > kMaxAddress) return "the address is longer than 2048 characters";
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f) return "the address contains a control character";
        if (c == ' ') return "the address contains a space";
        if (c >= 0x80) return "the address contains a non-ASCII character";
    }
    std::size_t hostStart = 0;
    if (startsWithNoCase(url, "https://"))
        hostStart = 8;
    else if (startsWithNoCase(url, "http://"))
        hostStart = 7;
    else
        return "only http and https addresses are opened";
    // The host runs from just after the scheme, index 8 for https and 7 for http, to the first
    // '/', '?' or '#', or to the end if there is none.
    const std::size_t hostEnd = url.find_first_of("/?#", hostStart);
    const std::string host =
        url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    if (host.empty() || host[0] == '@' || host[0] == ':') return "the address has no host";
    return "";
}

bool Os::openAddress(const std::string& url) {
    if (const std::string why = checkAddress(url); !why.empty()) {
        Log::warning("Refused to open address \"" + printable(url) + "\": " + why);
        return false;
    }
    State& s = state();
    // Recorded before the launch setting is looked at, so the list is the same in both modes.
    s.opened.push_back(url);
    if (!s.launch) {
        Log::info("Open address (recorded, not launched): " + url);
        return true;
    }
    Log::info("Open address: " + url);
    // Remains the reason when no engine exists, since openUrl() is then not called. A failed start
    // is only logged: true means the address was accepted, not that a browser opened.
    std::string why = "no engine is running";
    if (!engine::Engine::exists() || !engine::Engine::current().backend().openUrl(url, why))
        Log::warning("The browser could not be started: " + why);
    return true;
}

// The text is recorded whether or not the clipboard can be set; that result only changes the log
// line.
void Os::share(const std::string& subject, const std::string& text) {
    const std::string message = subject + " " + text;
    state().shared.push_back(message);
    if (engine::Engine::exists() && engine::Engine::current().backend().setClipboardText(message)) {
        Log::info("Shared (copied to the clipboard): " + message);
        return;
    }
    Log::info("Shared: " + message);
}

void Os::quit() {
    Log::info("Quit requested");
    if (engine::Engine::exists()) engine::Engine::current().requestQuit(0);
}

void Os::setLaunchesBrowser(bool launch) {
    state().launch = launch;
}
bool Os::launchesBrowser() {
    return state().launch;
}
const std::vector<std::string>& Os::openedAddresses() {
    return state().opened;
}
const std::vector<std::string>& Os::sharedTexts() {
    return state().shared;
}

// Empties the two lists but keeps the browser setting. References obtained from openedAddresses()
// and sharedTexts() stay valid and see the lists become empty.
void Os::clearRecords() {
    state().opened.clear();
    state().shared.clear();
}

} // namespace platform
