#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace ferun::core {

// The one exception type of the engine and the game. Constructing it writes its text to
// the log as a raw error line, so every failure is on record even when a caller handles it.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message);
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;
    ~Exception() override;

    // "File.cpp:123: signature: text", the message of every throw site.
    static std::string makeMessage(const char* file, int line, const char* function, const std::string& text);
    static std::string makeAssertionText(const char* condition);
    static std::string makeAssertionText(const char* condition, const std::string& explanation);

    // Throws the exception nested in the one being handled (if any).
    [[noreturn]] static void throwNested(const char* file, int line, const char* function, const std::string& text);
};

} // namespace ferun::core

// Every throw site throws nested, so an exception thrown while another is handled carries it.
#define FERUN_THROW(text) ::ferun::core::Exception::throwNested(__FILE__, __LINE__, __PRETTY_FUNCTION__, (text))

// Assertions are active in every build.
#define FERUN_ASSERT(condition)                                                                                \
    do {                                                                                                       \
        if (!(condition)) {                                                                                    \
            FERUN_THROW(::ferun::core::Exception::makeAssertionText(#condition));                              \
        }                                                                                                      \
    } while (false)

#define FERUN_ASSERT_MSG(condition, explanation)                                                               \
    do {                                                                                                       \
        if (!(condition)) {                                                                                    \
            FERUN_THROW(::ferun::core::Exception::makeAssertionText(#condition, (explanation)));               \
        }                                                                                                      \
    } while (false)
