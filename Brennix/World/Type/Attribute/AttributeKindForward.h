#pragma once

#include <cstdint>

namespace brennix::world {

// The kind of an attribute, for code that only stores kinds and passes them on: an attribute, a
// set of accumulators, the marks of the kinds some effect was made of. The list of kinds, their
// tags and their per-kind answers are in AttributeKind.h, which only the sources that name a kind
// or ask of one include, so adding a kind rebuilds those alone.
enum class AttributeKind : std::uint8_t;

} // namespace brennix::world
