#include "Ferun/Core/UTF32String.h"

#include <boost/locale/encoding_utf.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// Our UTF-8 decoder must drop exactly the bytes that the skip conversion drops, and what
// it keeps must encode back to valid UTF-8 that decodes to the same code points.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const ferun::core::UTF32String text(input);
    if (static_cast<const std::u32string&>(text)
        != boost::locale::conv::utf_to_utf<char32_t>(input, boost::locale::conv::skip)) {
        std::abort();
    }
    const std::string utf8 = text.toUTF8();
    if (ferun::core::UTF32String(utf8) != text || ferun::core::UTF32String::dropMalformedUTF8(input) != utf8) {
        std::abort();
    }
    // Reading back UTF-32 built from the raw bytes: drop invalid values, keep the rest.
    std::u32string raw;
    for (std::size_t index = 0; index + 4 <= size; index += 4) {
        raw += static_cast<char32_t>(data[index] | data[index + 1] << 8 | data[index + 2] << 16
            | static_cast<std::uint32_t>(data[index + 3]) << 24);
    }
    if (ferun::core::UTF32String(raw).toUTF8()
        != boost::locale::conv::utf_to_utf<char>(raw, boost::locale::conv::skip)) {
        std::abort();
    }
    return 0;
}
