/*
 * Keeps data on disk between runs, one file per key, in a folder named after a hash of the
 * executable's size and write time, which keeps builds apart. Each file holds the caller's stamp,
 * then the body, and a read succeeds only if the stamp matches. A write prunes old folders first,
 * then fills a temporary file and renames it into place. Failures are not logged: a read returns
 * false and a write gives up.
 */
#include "engine/core/disk_cache.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace engine {

// The first variable that is set and not empty wins. With none, the empty result passes through
// buildFolder() to path(), so reads fail and writes do nothing.
std::string DiskCache::folder() {
    if (const char* own = std::getenv("FLIPRIDE_CACHE_DIR"); own && *own) return own;
    if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x) return std::string(x) + "/flipride";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.cache/flipride";
    return "";
}

namespace {

// This build's folder inside the cache.
std::string buildFolder() {
    const std::string dir = DiskCache::folder();
    return dir.empty() ? dir : dir + "/build-" + DiskCache::hash(DiskCache::buildStamp());
}

// Before each write (writes are rare: only what had to be made again): folders of other builds
// untouched for a week go, and so do files of the older layout that kept every build's files
// side by side.
void prune() {
    const std::string dir = DiskCache::folder();
    const std::string own = buildFolder();
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto oldest = fs::file_time_type::clock::now() - std::chrono::hours(24 * 7);
    // A missing cache folder sets ec, and the loop does not run.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path p = it->path();
        const std::string name = p.filename().string();
        std::error_code e2;
        if (it->is_directory(e2)) {
            // This build's folder stays whatever its age, because reading its files does not renew
            // the folder's time. When last_write_time() fails it returns the earliest time, which
            // would pass as old; the !e2 after it keeps such a folder.
            if (name.rfind("build-", 0) == 0 && p.string() != own && fs::last_write_time(p, e2) < oldest &&
                !e2)
                fs::remove_all(p, e2);
        } else if (name.rfind("font-", 0) == 0 || name.rfind("sound-", 0) == 0) {
            fs::remove(p, e2);
        }
    }
}

} // namespace

std::string DiskCache::path(const std::string& key) {
    const std::string dir = buildFolder();
    return dir.empty() ? dir : dir + "/" + key;
}

bool DiskCache::read(const std::string& key, std::string_view stamp, std::vector<char>& body) {
    std::size_t size = 0;
    // The vector is resized only after the stamp has matched, so a missing or stale entry leaves
    // it as it was.
    return read(
        key, stamp,
        [&body](std::size_t n) {
            body.resize(n);
            return body.data();
        },
        size);
}

bool DiskCache::read(const std::string& key, std::string_view stamp,
                     const std::function<char*(std::size_t)>& room, std::size_t& size) {
    const std::string file = path(key);
    if (file.empty()) return false;
    // Opening at the end lets tellg() give the file's size.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff total = in.tellg();
    // Without this check a file shorter than the stamp would make the subtraction below wrap round
    // to a huge size.
    if (total < static_cast<std::streamoff>(stamp.size())) return false;
    std::string head(stamp.size(), '\0');
    in.seekg(0);
    if (!in.read(head.data(), static_cast<std::streamsize>(head.size())) || head != stamp) return false;
    size = static_cast<std::size_t>(total) - stamp.size();
    // room() must return space for size bytes: a 1040-byte file with a 40-byte stamp asks for
    // 1000. If the read then fails, that space may be partly filled.
    char* to = room(size);
    return static_cast<bool>(in.read(to, static_cast<std::streamsize>(size)));
}

void DiskCache::write(const std::string& key, std::string_view stamp, const std::vector<char>& body) {
    const std::string file = path(key);
    if (file.empty()) return;
    prune();
    std::error_code ec;
    std::filesystem::create_directories(buildFolder(), ec);
    // A name of its own per process, so two games starting at once never mix their writes.
    const std::string temp = file + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return;
        out.write(stamp.data(), static_cast<std::streamsize>(stamp.size()));
        out.write(body.data(), static_cast<std::streamsize>(body.size()));
        if (!out) {
            out.close();
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    // The temporary file is in the same folder, so the rename replaces an old entry in one step
    // and a reader does not meet a half-written file.
    std::filesystem::rename(temp, file, ec);
    if (ec) std::filesystem::remove(temp, ec);
}

const std::string& DiskCache::buildStamp() {
    // Worked out once per run. A rebuilt executable has a new write time, hence a new stamp and a
    // new folder.
    static const std::string stamp = [] {
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        const auto size = ec ? 0 : std::filesystem::file_size(exe, ec);
        const auto time = ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(exe, ec);
        return "flipride cache 1 " + std::to_string(size) + " " +
               std::to_string(time.time_since_epoch().count()) + "\n";
    }();
    return stamp;
}

std::string DiskCache::hash(std::string_view bytes) {
    std::uint64_t h = 1469598103934665603ull; // FNV-1a
    // Unsigned, because a signed char above 127 would be sign-extended and change the upper bits
    // of the hash.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // Sixteen hex digits and the closing zero; padding with zeros keeps the names one length.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

} // namespace engine
