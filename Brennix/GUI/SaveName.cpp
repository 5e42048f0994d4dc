#include "Brennix/GUI/SaveName.h"

namespace brennix::gui {

std::string SaveName::check(const std::string& name)
{
    if (name.empty() || name.find_first_not_of(' ') == std::string::npos) {
        return "GUI/SaveNameEmpty";
    }
    if (name.size() > maxSize) {
        return "GUI/SaveNameTooLong";
    }
    // Both separators on every platform: a save folder may be copied between them.
    if (name.find_first_of("/\\:") != std::string::npos || name.find("..") != std::string::npos) {
        return "GUI/SaveNamePath";
    }
    for (const char character : name) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte < 0x20 || byte == 0x7F) {
            return "GUI/SaveNameControl";
        }
    }
    return {};
}

} // namespace brennix::gui
