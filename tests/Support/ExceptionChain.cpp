#include "Support/ExceptionChain.h"

#include "Ferun/Core/Exception.h"

namespace ferun::test {

std::vector<std::string> getMessageChain(const std::exception& exception)
{
    std::vector<std::string> messages{exception.what()};
    const auto* nesting = dynamic_cast<const std::nested_exception*>(&exception);
    if (nesting == nullptr || nesting->nested_ptr() == nullptr) {
        return messages;
    }
    try {
        nesting->rethrow_nested();
    } catch (const std::exception& nested) {
        const std::vector<std::string> rest = getMessageChain(nested);
        messages.insert(messages.end(), rest.begin(), rest.end());
    } catch (...) {
        messages.emplace_back("(not a std::exception)");
    }
    return messages;
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ferun::core::Exception& exception) {
        return exception.what();
    }
    return "(no exception)";
}

std::string anyMessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& exception) {
        return exception.what();
    }
    return "(no exception)";
}

} // namespace ferun::test
