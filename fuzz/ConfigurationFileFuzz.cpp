// The configuration file is the user's to edit: any bytes in it must load without a crash,
// and whatever was read must come back unchanged after a save and a second load.
#include "Ferun/Core/Configuration.h"

#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

std::vector<std::string> valuesOf(const ferun::core::Configuration& configuration)
{
    std::vector<std::string> values;
    for (const std::string* value : configuration.getAll()) {
        values.push_back(*value);
    }
    std::sort(values.begin(), values.end());
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path folder = [] {
        // Warnings about the files go nowhere.
        static std::ofstream sink("/dev/null");
        std::cerr.rdbuf(sink.rdbuf());
        std::cout.rdbuf(sink.rdbuf());
        char name[] = "/tmp/ferun_configuration_fuzz_XXXXXX";
        return std::filesystem::path(::mkdtemp(name));
    }();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Brennix.xml", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    ferun::core::Configuration configuration(nullptr, "configuration");
    configuration.setDirectory(folder);
    configuration.setFileName("Brennix.xml");
    configuration.load();
    configuration.save();

    ferun::core::Configuration reread(nullptr, "configuration");
    reread.setDirectory(folder);
    reread.setFileName("Brennix.xml");
    reread.load();
    check(valuesOf(configuration) == valuesOf(reread));
    return 0;
}
