#pragma once
// `flipride prefs`: list, read and edit a save from the command line, and move it to and from
// JSON. Exit codes: 0 done, 1 a file or the store could not be used, 2 wrong usage or value.
#include <iosfwd>
#include <string>
#include <vector>

namespace platform {

int runPrefsCommand(const std::vector<std::string>& args, const std::string& saveDir, std::ostream& out,
                    std::ostream& err);

} // namespace platform
