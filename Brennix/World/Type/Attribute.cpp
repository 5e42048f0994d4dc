#include "Brennix/World/Type/Attribute.h"

#include "Brennix/World/Effect/AttributeEffect.h"

namespace brennix::world {

void Attribute::modify(const AttributeEffect& effect, const ModifierParameters& parameters)
{
    if (effect.getKind() == kind) {
        effect.AttributeEffect::modify(*this, parameters);
    }
}

bool Attribute::matches(const AttributeEffect& effect) const { return effect.getKind() == kind; }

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

template <typename A>
void GenericAttribute<A>::modify(const AttributeEffect& effect, const ModifierParameters& parameters)
{
    static_cast<const BasicAttributeEffect<A>&>(effect).modify(*this, parameters);
}

template <typename A>
bool GenericAttribute<A>::matches(const AttributeEffect& effect) const
{
    return static_cast<const BasicAttributeEffect<A>&>(effect).matches(*this);
}

#define BRENNIX_ATTRIBUTE_KIND(name, flags) template class GenericAttribute<attribute::name>;
BRENNIX_ATTRIBUTE_KINDS
#undef BRENNIX_ATTRIBUTE_KIND

} // namespace brennix::world
