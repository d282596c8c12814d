#pragma once
// Remote settings: values read from a JSON object in a file (--remote-settings FILE, else the
// user's ~/.config/flipride/remote-settings.json). Typed reads take a default, which a missing
// key or a value of another type reads. Every fetch ends with a completion event, delivered on
// the main thread at the end of the frame, so objects created while the scene loads hear it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class RemoteSettings {
public:
    // Handler arguments: the values came from the file, they differ from the previous fetch,
    // and a response code (0 read, 1 no file, 2 malformed, 3 too large).
    using Handler = std::function<void(bool wasUpdatedFromServer, bool settingsChanged, int serverResponse)>;
    enum Response { Ok = 0, Missing = 1, Malformed = 2, TooLarge = 3 };
    static constexpr std::uintmax_t kMaxBytes = 1u << 20;

    // Where fetch() reads from; "" means the user's config file if there is one.
    static void setSource(const std::string& file);
    static std::string source();
    static std::string userConfigFile(); // $XDG_CONFIG_HOME or ~/.config, + /flipride/remote-settings.json

    // Re-reads the file now and queues one completion event.
    static void fetch();
    // Loads values from a JSON text (tests, tools); queues a completion event like fetch().
    static void fetchText(std::string_view text, const std::string& name = "remote settings text");

    static int getInt(std::string_view key, int fallback);
    static float getFloat(std::string_view key, float fallback);
    static bool getBool(std::string_view key, bool fallback);
    static std::string getString(std::string_view key, const std::string& fallback);
    static bool hasKey(std::string_view key);
    static std::size_t count();

    static int subscribe(Handler handler); // returns a token for unsubscribe
    static void unsubscribe(int token);
    // Fetch again every `seconds` of real time while the game runs (0, the default, never).
    // The interval restarts with every fetch, whoever asked for it.
    static void setRefreshInterval(double seconds);
    static double refreshInterval();
    // Called once per frame with the real time: fetches when the interval has run out.
    static void tick(double realSeconds);
    // Runs the queued completion events (the engine calls this at the end of every frame).
    static void deliverPending();
    static int pendingCompletions();

    // Drops values, subscribers and queued events (tests).
    static void reset();
};

} // namespace platform
