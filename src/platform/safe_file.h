#pragma once
// Writing a whole file so that a reader sees the old one or the new one, never half: a fresh
// temporary file made exclusively beside the target (never through a link someone planted),
// synced, then renamed over it. A folder, link, device or pipe at the target is refused.
#include <string>

namespace platform {

// False with `why` ("it is a folder", "No space left on device") when nothing was replaced.
bool writeFileSafely(const std::string& target, const std::string& bytes, std::string& why);

} // namespace platform
