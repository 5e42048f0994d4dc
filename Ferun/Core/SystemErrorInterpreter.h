#pragma once

#include <cstdint>
#include <string>

namespace ferun::core {

// Texts for operating-system error codes (errno values on this platform).
class SystemErrorInterpreter {
public:
    static std::string getErrorMessage(std::uint32_t code);
    static std::string getLastErrorMessage();
    // System texts come from the C library, whose messages are English in the "C"
    // and UTF-8 locales the engine sets; nothing to switch per thread.
    static void setLanguage();
};

} // namespace ferun::core
