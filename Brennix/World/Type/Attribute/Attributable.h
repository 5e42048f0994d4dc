#pragma once

#include "Brennix/World/Type/Attribute/Attribute.h"

namespace brennix::world {

class ModifierParameters;
template <typename A>
class GenericAttribute;

// Everything that folds modifiers into attribute accumulators: types, modifier lists, areas
// and, later, the entities.
class Attributable {
public:
    Attributable() = default;
    Attributable(const Attributable&) = default;
    Attributable& operator=(const Attributable&) = default;
    virtual ~Attributable() = default;

    virtual void modify(Attribute& attribute, const ModifierParameters& parameters) const = 0;
    // With the object's own parameters; for types and lists the default ones.
    virtual void modify(Attribute& attribute) const;

    // The value of kind A evaluated on this object from the base.
    template <typename A>
    double getAttributeValue(double base = 0.0) const
    {
        GenericAttribute<A> attribute(base);
        modify(attribute);
        return attribute.getValue();
    }
    template <typename A>
    double getAttributeValue(double base, const ModifierParameters& parameters) const
    {
        GenericAttribute<A> attribute(base);
        modify(attribute, parameters);
        return attribute.getValue();
    }
};

} // namespace brennix::world
