#include "Ferun/Core/Exception.h"

#include "Ferun/Core/Logger.h"

namespace ferun::core {

Exception::Exception(const std::string& message) : std::runtime_error(message)
{
    const char* text = what();
    logger.logError(text != nullptr ? text : "Unknown exception");
}

Exception::~Exception() = default;

std::string Exception::makeMessage(const char* file, int line, const char* function, const std::string& text)
{
    return Logger::getSourceFileName(file) + ":" + std::to_string(line) + ": " + function + ": " + text;
}

std::string Exception::makeAssertionText(const char* condition)
{
    return std::string("Assertion \"") + condition + "\" failed.";
}

std::string Exception::makeAssertionText(const char* condition, const std::string& explanation)
{
    return std::string("Assertion \"") + condition + "\" failed: " + explanation;
}

void Exception::throwNested(const char* file, int line, const char* function, const std::string& text)
{
    std::throw_with_nested(Exception(makeMessage(file, line, function, text)));
}

} // namespace ferun::core
