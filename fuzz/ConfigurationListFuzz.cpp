#include "Ferun/Core/Configuration.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

} // namespace

// Mod and tip lists: entries are any texts (commas, quotes, backslashes), separated in the
// input by zero bytes. A list built with addToList must find every entry it was given, find
// nothing else, and removing one entry must leave all the others.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(bytes), size);
    std::vector<std::string> values;
    std::size_t begin = 0;
    while (begin <= input.size() && values.size() < 16) {
        std::size_t end = input.find('\0', begin);
        if (end == std::string::npos) {
            end = input.size();
        }
        values.push_back(input.substr(begin, end - begin));
        begin = end + 1;
    }
    if (values.size() < 2) {
        return 0;
    }
    // The last value is only probed; the others make the list.
    const std::string probe = values.back();
    values.pop_back();
    // Two texts the stored form cannot hold, for any reader: an empty entry (an empty value is
    // an empty list) and a quoted entry whose last character is a backslash (its closing quote
    // reads as an escaped one).
    for (const std::string& value : values) {
        if (value.empty() || (value.back() == '\\' && value.find(',') != std::string::npos)) {
            return 0;
        }
    }

    ferun::core::Configuration configuration(nullptr, "configuration");
    std::set<std::string> added;
    for (const std::string& value : values) {
        configuration.addToList("Mods/Installed", value);
        added.insert(value);
    }
    for (const std::string& value : added) {
        check(configuration.findInList("Mods/Installed", value) != nullptr);
    }
    if (added.count(probe) == 0) {
        check(configuration.findInList("Mods/Installed", probe) == nullptr);
    }
    const std::string removed = values.front();
    configuration.removeFromList("Mods/Installed", removed);
    check(configuration.findInList("Mods/Installed", removed) == nullptr);
    for (const std::string& value : added) {
        if (value != removed) {
            check(configuration.findInList("Mods/Installed", value) != nullptr);
        }
    }
    return 0;
}
