#pragma once

#include "Ferun/Core/Limits.h"

#include <boost/property_tree/ptree_fwd.hpp>

#include <cstdint>
#include <string>

namespace brennix::world {

// The numbers and flags of definition files, read as the property tree reads them ("true",
// "false", "1" and "0" for flags; blanks around a number allowed) and failing with the tree's
// own conversion error, but without its string streams: every stream construction locks the
// process's global locale, which would serialise the threads that load a registry. Unsigned
// values refuse a minus sign instead of wrapping it round. T is bool, std::int32_t,
// std::uint32_t, float or double.
template <typename T>
T readValue(const boost::property_tree::ptree& node);

// An attribute of the element: its value, or the fallback when it is absent or does not read.
template <typename T>
T readAttribute(const boost::property_tree::ptree& element, const char* name, T fallback);

// A required attribute: the tree's missing-node error when absent.
template <typename T>
T readAttribute(const boost::property_tree::ptree& element, const char* name);

// A count or a distance in tiles of a definition: it sizes loops and containers, so a value
// whose magnitude passes the limit throws, naming the element and the value as written (the
// loader adds the file). T is std::int32_t or std::uint32_t.
template <typename T>
T readCount(const std::string& key, const boost::property_tree::ptree& node,
            std::uint32_t limit = ferun::core::limits::maxDefinitionCount);

} // namespace brennix::world
