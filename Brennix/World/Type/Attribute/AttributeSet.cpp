#include "Brennix/World/Type/Attribute/AttributeSet.h"

#include "Brennix/World/Type/Attribute/AttributeEffect.h"
#include "Brennix/World/Type/Attribute/AttributeKind.h"
#include "Ferun/Core/Exception.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace brennix::world {

namespace {

template <std::size_t... index>
std::array<Attribute, sizeof...(index)> makeAttributeSetMembers(AttributeKind kind, double base,
                                                                std::index_sequence<index...>)
{
    return {((void)index, Attribute(kind, base))...};
}

// The answers a walk may take a shortcut by, and every kind's flags at hand: a set is made for
// each tile scored, so its check must not look the kinds up.
constexpr std::uint16_t attributeSetSharedFlags = attribute::flag::cost | attribute::flag::yield | attribute::flag::levelScaled;
constexpr std::uint16_t attributeSetKindFlags[] = {
#define BRENNIX_ATTRIBUTE_KIND(name, kindFlags) attribute::name::flags,
    BRENNIX_ATTRIBUTE_KINDS
#undef BRENNIX_ATTRIBUTE_KIND
};

std::uint16_t getAttributeSetSharedFlags(AttributeKind kind) { return attributeSetKindFlags[static_cast<std::size_t>(kind)] & attributeSetSharedFlags; }

} // namespace

AttributeSet::AttributeSet(std::span<const AttributeKind> given, double base)
    : Attribute(given.empty() ? AttributeKind{} : given.front(), base),
      members(makeAttributeSetMembers(getKind(), base, std::make_index_sequence<capacity>()))
{
    FERUN_ASSERT(!given.empty() && given.size() <= capacity);
    for (const AttributeKind kind : given) {
        FERUN_ASSERT(std::find(kinds.begin(), kinds.begin() + static_cast<std::ptrdiff_t>(count), kind) ==
                     kinds.begin() + static_cast<std::ptrdiff_t>(count));
        FERUN_ASSERT(getAttributeSetSharedFlags(kind) == getAttributeSetSharedFlags(getKind()));
        kinds[count] = kind;
        members[count] = Attribute(kind, base);
        ++count;
    }
}

void AttributeSet::modify(const AttributeEffect& effect, const ModifierParameters& parameters)
{
    const AttributeKind kind = effect.getKind();
    for (std::size_t index = 0; index < count; ++index) {
        if (kinds[index] == kind) {
            effect.AttributeEffect::modify(members[index], parameters);
            return;
        }
    }
}

bool AttributeSet::matches(const AttributeEffect& effect) const
{
    const AttributeKind kind = effect.getKind();
    return std::find(kinds.begin(), kinds.begin() + static_cast<std::ptrdiff_t>(count), kind) !=
           kinds.begin() + static_cast<std::ptrdiff_t>(count);
}

bool AttributeSet::matchesAnyOf(const std::bitset<256>& set) const
{
    return std::any_of(kinds.begin(), kinds.begin() + static_cast<std::ptrdiff_t>(count),
                       [&set](AttributeKind kind) { return set.test(static_cast<std::size_t>(kind)); });
}

} // namespace brennix::world
