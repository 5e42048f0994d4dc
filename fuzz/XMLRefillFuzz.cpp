#include "Ferun/Core/XMLFile.h"
#include "Ferun/Core/XMLFileRefill.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

} // namespace

// The XML loader reads mods' definitions one after another into one kept tree, reusing its
// entries while the names agree. The input is up to four documents separated by zero bytes,
// read in turn into the same tree: after each, the tree must be the one a fresh read of that
// document gives, and a document that fails must fail the same way and leave the tree as it was.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path file = [] {
        // Writing a file per document dominates: memory-backed when the machine has such a folder.
        const std::filesystem::path folder =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        return folder / ("XMLRefillFuzz-" + std::to_string(getpid()) + ".xml");
    }();
    const std::string input(reinterpret_cast<const char*>(data), size);
    boost::property_tree::ptree kept;
    std::size_t begin = 0;
    for (int document = 0; document < 4 && begin <= input.size(); ++document) {
        std::size_t end = input.find('\0', begin);
        if (end == std::string::npos) {
            end = input.size();
        }
        const std::string text = input.substr(begin, end - begin);
        begin = end + 1;

        boost::property_tree::ptree fresh;
        bool parsed = true;
        try {
            ferun::core::readXMLText(text, fresh);
        } catch (const boost::property_tree::xml_parser::xml_parser_error&) {
            parsed = false;
        }
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
        const boost::property_tree::ptree before = kept;
        std::int64_t time = 0;
        bool refilled = true;
        try {
            ferun::core::refillXMLFile(file, kept, time);
        } catch (const boost::property_tree::xml_parser::xml_parser_error&) {
            refilled = false;
        }
        check(refilled == parsed);
        check(refilled ? kept == fresh : kept == before);
    }
    return 0;
}
