// Reads the string tables and bitmap lines of an exercise module's resource
// script, enough to check its content without the resource compiler.
#pragma once

#include <map>
#include <optional>
#include <string>

struct ModuleScript {
    std::map<int, std::string> strings;
    std::map<int, std::string> bitmaps;  // id -> picture file
};

// Nothing when the script cannot be read or a table entry is malformed;
// error then says where.
std::optional<ModuleScript> ReadModuleScript(const std::string& path, std::string& error);
