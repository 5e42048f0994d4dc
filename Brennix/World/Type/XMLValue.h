#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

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

} // namespace brennix::world
