#pragma once
// Where the classic menu's store buttons lead. The addresses are settings: each one can be
// replaced through the remote settings file under its key; the fallbacks are our own pages.
#include <string>

struct StoreLinks {
    static constexpr const char* GameKey = "StorePageGame";
    static constexpr const char* DeveloperKey = "StorePageDeveloper";
    static constexpr const char* Product1Key = "StorePageProduct1";
    static constexpr const char* Product2Key = "StorePageProduct2";

    static std::string game();
    static std::string developer();
    static std::string product1();
    static std::string product2();
};
