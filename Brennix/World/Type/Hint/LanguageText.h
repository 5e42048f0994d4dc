#pragma once

#include <initializer_list>
#include <string>

namespace ferun::core {
class StringManager;
}

namespace brennix::world {

// The language text of the key with the arguments inserted in order. A translation that does
// not fit its arguments (a broken format, too many or too few places) is shown as written and
// logged once per key, rather than failing the hint that asked for it.
std::string formatLanguageText(const ferun::core::StringManager& strings, const std::string& key,
                               std::initializer_list<std::string> arguments);

// Logs the warning the first time a text of the key fails its format in this process, and
// nothing the times after: hints, summaries and panels format their texts again on every frame
// and tooltip, and one line says all there is to say of a broken translation. The formatters
// that show such a text as written call it with their own wording.
void warnUnfitText(const std::string& key, const std::string& warning);

} // namespace brennix::world
