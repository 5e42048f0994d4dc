#include "Ferun/Cinematics/Clip.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Subtitle files come with the game's and mods' clips, and the decoder hands their cues on as
// event lines: any line gives a text without throwing, no longer than the line with each hard
// break widened to "<br/>", and without a line end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    const std::string text = ferun::cinematics::Clip::Subtitle::readEventText(line);
    if (text.size() > size / 2 * 5 + size % 2) {
        __builtin_trap();
    }
    if (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        __builtin_trap();
    }
    return 0;
}
