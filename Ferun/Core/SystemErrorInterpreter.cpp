#include "Ferun/Core/SystemErrorInterpreter.h"

#include <cerrno>
#include <cstring>

namespace ferun::core {

namespace {

// Both forms of strerror_r: the GNU one returns its text, the POSIX one fills the buffer.
[[maybe_unused]] const char* pickText(int result, const char* buffer) { return result == 0 ? buffer : nullptr; }
[[maybe_unused]] const char* pickText(const char* result, const char*) { return result; }

} // namespace

std::string SystemErrorInterpreter::getErrorMessage(std::uint32_t code)
{
    char buffer[256] = {};
    const int errorNumber = static_cast<int>(code);
    const char* text = pickText(strerror_r(errorNumber, buffer, sizeof(buffer)), buffer);
    // The C library answers unknown codes with "Unknown error N": that is no text of the system.
    if (code > static_cast<std::uint32_t>(INT32_MAX) || text == nullptr || *text == '\0' ||
        std::strncmp(text, "Unknown error", 13) == 0) {
        return "Could not get error message.";
    }
    return text;
}

std::string SystemErrorInterpreter::getLastErrorMessage()
{
    return getErrorMessage(static_cast<std::uint32_t>(errno));
}

void SystemErrorInterpreter::setLanguage() {}

} // namespace ferun::core
