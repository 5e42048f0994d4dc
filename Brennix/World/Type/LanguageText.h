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

} // namespace brennix::world
