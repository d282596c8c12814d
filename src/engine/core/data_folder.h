#pragma once
// The folder that holds the game's data (levels, input bindings): $FLIPRIDE_DATA_DIR when
// set, else ../share/flipride beside the executable (an installed copy), else the source
// tree's content/ folder (a build that was never installed). A folder counts when it holds
// levels/ and input/bindings.json.
#include <string>

namespace engine {

class DataFolder {
public:
    // Looks once and remembers the answer. False with one line naming every place it looked.
    static bool find(std::string& error);
    // The folder found (found on first use); empty when there is none.
    static std::string path();
    // A file inside it: file("levels") -> "<folder>/levels".
    static std::string file(const std::string& relative);
    // Uses this folder from now on (tests that bring their own data).
    static void use(const std::string& folder);
};

} // namespace engine
