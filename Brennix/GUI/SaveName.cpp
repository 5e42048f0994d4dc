#include "Brennix/GUI/SaveName.h"

#include "Brennix/World/SaveGame.h"
#include "Ferun/Core/Logger.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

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

std::string SaveName::check(const std::string& name, const std::filesystem::path& folder)
{
    if (std::string problem = check(name); !problem.empty()) {
        return problem;
    }
    const std::filesystem::path path = folder / (name + brennix::world::SaveGame::extension);
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
        return {};
    }
    // Made only where nothing of that name is: a file that appeared meanwhile is left alone and
    // counts as an existing save.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return errno == EEXIST && std::filesystem::is_regular_file(path, error) ? std::string() : "GUI/InvalidName";
    }
    ::close(descriptor);
    if (!std::filesystem::remove(path, error) && error) {
        FERUN_LOG_WARNING("Could not remove the probe \"" + path.string() + "\": " + error.message());
    }
    return {};
}

} // namespace brennix::gui
