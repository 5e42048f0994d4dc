#include "Brennix/World/Type/Attribute/AttributeKindsMade.h"

#include "Brennix/World/Type/Attribute/AttributeKind.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace brennix::world {

namespace {

constexpr std::size_t madeKindWords = 4;
static_assert(attributeKindCount <= madeKindWords * 64, "every attribute kind has a bit of the made kinds");
std::array<std::atomic<std::uint64_t>, madeKindWords> madeKinds{};

} // namespace

void AttributeKindsMade::note(AttributeKind kind)
{
    const auto bit = static_cast<std::size_t>(kind);
    const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
    // Read first: nearly every effect a load makes is of a kind noted already, and a write to the
    // shared words for each would pass their cache line from one loader thread to the next.
    if ((madeKinds[bit / 64].load(std::memory_order_relaxed) & mask) == 0) {
        madeKinds[bit / 64].fetch_or(mask, std::memory_order_relaxed);
    }
}

bool AttributeKindsMade::has(AttributeKind kind)
{
    const auto bit = static_cast<std::size_t>(kind);
    return (madeKinds[bit / 64].load(std::memory_order_relaxed) >> (bit % 64) & 1U) != 0;
}

} // namespace brennix::world
