#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace ferun::test {

// The messages of an exception and of every exception nested in it, outermost first.
std::vector<std::string> getMessageChain(const std::exception& exception);

// True when the text ends with the suffix (engine messages end with their failure text).
bool endsWith(const std::string& text, const std::string& suffix);

// The message of the engine exception the action throws, or "(no exception)".
std::string messageOf(const std::function<void()>& action);

// The same for any standard exception (the property tree's missing-node and conversion errors).
std::string anyMessageOf(const std::function<void()>& action);

} // namespace ferun::test
