#pragma once
// The --report file: a JSON object written at exit. The engine fills in frames, time, the
// active scene and log counts; any part of the game can add its own figures.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Report {
public:
    using Provider = std::function<void(nlohmann::json& report)>;
    // Providers run when the report is written, in the order they were added.
    static int addProvider(Provider p);
    static void removeProvider(int token);
    // A value set directly (overwrites earlier values under the same key).
    static void set(const std::string& key, nlohmann::json value);
    static nlohmann::json build();
    static bool write(const std::string& path, std::string* error = nullptr);
    static void clear();
};

} // namespace engine
