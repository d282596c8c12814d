// OpenAL Soft and ALSA print their own complaints to stderr (a machine without a sound card
// gets ten lines of them at every start). We want them, but in our log at debug level:
// OpenAL writes into a file of ours that we read back, ALSA gets an error handler of ours.
#include "engine/audio/sound_library_log.h"

#include "engine/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace engine {
namespace {

int g_openAlFd = -1;
std::string g_openAlPath;
std::string g_pending; // a line OpenAL has not finished yet

using AlsaHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);

void alsaMessage(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    std::string message = std::string("ALSA: ") + text;
    if (err != 0) message += std::string(" (") + std::to_string(err) + ")";
    (void)file;
    (void)line;
    (void)function;
    Log::debug(message);
}

// ALSA is whatever libasound OpenAL loads; we load the same library first so our handler is
// in place before OpenAL's first call into it. Without ALSA there is nothing to quiet.
void quietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using SetHandler = int (*)(AlsaHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(alsaMessage);
    // The library stays loaded: OpenAL uses it for as long as the game runs.
}

void captureOpenAl() {
    // A player who asked OpenAL for its own log file keeps it.
    if (const char* own = std::getenv("ALSOFT_LOGFILE"); own && *own) return;
    char path[] = "/tmp/flipride-openal-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return;
    setenv("ALSOFT_LOGFILE", path, 1);
    g_openAlFd = fd;
    g_openAlPath = path;
}

} // namespace

void captureSoundLibraryMessages() {
    static bool done = false;
    if (done) return;
    done = true;
    quietAlsa();
    captureOpenAl();
}

void flushSoundLibraryMessages() {
    if (g_openAlFd < 0) return;
    // OpenAL opened the file on its first call; our descriptor keeps it readable without a name.
    if (!g_openAlPath.empty()) {
        unlink(g_openAlPath.c_str());
        g_openAlPath.clear();
    }
    // OpenAL's log is a stdio stream of its own that it never flushes; flushing every output
    // stream of the process reaches it.
    std::fflush(nullptr);
    char buf[1024];
    for (ssize_t n; (n = read(g_openAlFd, buf, sizeof buf)) > 0;)
        g_pending.append(buf, std::size_t(n));
    for (std::size_t end; (end = g_pending.find('\n')) != std::string::npos;) {
        if (end > 0) Log::debug("OpenAL: " + g_pending.substr(0, end));
        g_pending.erase(0, end + 1);
    }
}

} // namespace engine
