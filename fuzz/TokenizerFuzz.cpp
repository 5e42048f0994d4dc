#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Tokenizer.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Texts from configuration files and peers go through the casts and the tokenizer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        ferun::core::logger.setLogFile({});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ferun::core::Tokenizer tokenizer(text, ".");
    while (tokenizer.hasNext()) {
        const std::string part = tokenizer.getNext();
        try {
            (void)ferun::core::toInt(part, 0);
        } catch (const ferun::core::Exception&) {
        }
        try {
            (void)ferun::core::toDouble(part);
        } catch (const ferun::core::Exception&) {
        }
    }
    std::string copy = text;
    ferun::core::removeTrailingTags(copy);
    (void)ferun::core::escapeQuotes(text);
    return 0;
}
