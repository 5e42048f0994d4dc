#pragma once

#include "Brennix/World/Type/Attribute/Attribute.h"

#include <array>
#include <cstddef>
#include <span>

namespace brennix::world {

// The accumulators of several kinds, filled by one walk of the modifiers. Each member sees
// exactly the effects of its own kind, in the order a walk for that kind alone would fold them,
// so its figures are bit for bit those of its own walk; scoring every yield of a tile then walks
// its features, traits and neighbours' areas once instead of once per kind.
//
// A walk may take a shortcut by kind (a tile's yields come from its deposit alone), so the
// members must give the same answers to isCost, isYield and isLevelScaled, which are those of
// the first member; getKind names the first member too.
class AttributeSet final : public Attribute {
public:
    static constexpr std::size_t capacity = 8;

    // Asserts 1 to capacity distinct kinds that agree on those answers.
    explicit AttributeSet(std::span<const AttributeKind> kinds, double base = 0.0);

    void modify(const AttributeEffect& effect, const ModifierParameters& parameters) override;
    bool matches(const AttributeEffect& effect) const override;
    bool matchesAnyOf(const std::bitset<256>& kinds) const override;

    std::size_t size() const { return count; }
    // The member of the index-th kind given.
    const Attribute& operator[](std::size_t index) const { return members[index]; }

private:
    std::array<Attribute, capacity> members;
    std::array<AttributeKind, capacity> kinds{};
    std::size_t count = 0;
};

} // namespace brennix::world
