#include "Brennix/World/Type/Attribute/Attribute.h"

#include "Brennix/World/Type/Attribute/AttributeEffect.h"
#include "Brennix/World/Type/Attribute/AttributeKind.h"

namespace brennix::world {

void Attribute::modify(const AttributeEffect& effect, const ModifierParameters& parameters)
{
    if (effect.getKind() == kind) {
        effect.AttributeEffect::modify(*this, parameters);
    }
}

bool Attribute::matches(const AttributeEffect& effect) const { return effect.getKind() == kind; }

bool Attribute::matchesAnyOf(const std::bitset<256>& kinds) const { return kinds.test(static_cast<std::size_t>(kind)); }

bool Attribute::isCost() const { return attribute::hasFlag(kind, attribute::flag::cost); }

bool Attribute::isYield() const { return attribute::hasFlag(kind, attribute::flag::yield); }

bool Attribute::isLevelScaled() const { return attribute::hasFlag(kind, attribute::flag::levelScaled); }

bool Attribute::isResource() const { return attribute::hasFlag(kind, attribute::flag::resource); }

double Attribute::getValue() const
{
    double result = (value + add) * mult * mult2;
    // Written so that NaN fails the test and takes the floor.
    if (!(result > min)) {
        result = min;
    }
    if (!(max > result)) {
        result = max;
    }
    return result;
}

} // namespace brennix::world
