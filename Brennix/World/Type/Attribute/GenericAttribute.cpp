#include "Brennix/World/Type/Attribute/GenericAttribute.h"

#include "Brennix/World/Type/Attribute/AttributeEffect.h"

namespace brennix::world {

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
