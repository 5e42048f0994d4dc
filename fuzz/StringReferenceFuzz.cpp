#include "Ferun/Core/Exception.h"
#include "Ferun/Core/StringManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// Language texts come from mods. Each line of the input is the text of the key "a", "b", ...;
// "<string name='b'/>" in one refers to another. Resolving must end, either with every
// reference replaced or with an exception, and no text may pass the length bound.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    ferun::core::StringManager table(nullptr, "language");
    const std::string input(reinterpret_cast<const char*>(bytes), size);
    std::size_t begin = 0;
    char key = 'a';
    while (begin <= input.size() && key <= 'z') {
        std::size_t end = input.find('\n', begin);
        if (end == std::string::npos) {
            end = input.size();
        }
        table.set(std::string(1, key++), input.substr(begin, end - begin));
        begin = end + 1;
    }
    bool resolved = true;
    try {
        table.resolveReferences();
    } catch (const ferun::core::Exception&) {
        resolved = false;
    }
    for (const std::string* value : table.getAll()) {
        if (value->size() > ferun::core::StringManager::maxResolvedLength) {
            std::abort();
        }
        if (resolved && value->find("<string name='") != std::string::npos) {
            std::abort();
        }
    }
    return 0;
}
