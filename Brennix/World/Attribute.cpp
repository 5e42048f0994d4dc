#include "Brennix/World/Attribute.h"

#include "Brennix/World/AttributeEffect.h"

namespace brennix::world {

void Attribute::modify(const AttributeEffect& effect, const ModifierParameters& parameters)
{
    if (effect.getKind() == kind) {
        effect.apply(*this, parameters);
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

} // namespace brennix::world
