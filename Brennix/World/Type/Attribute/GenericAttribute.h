#pragma once

#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/Type/Attribute/AttributeKind.h"

namespace brennix::world {

// The accumulator of kind A, named as the data names it: GenericAttribute<attribute::Armor>.
template <typename A>
class GenericAttribute final : public A, public Attribute {
public:
    explicit GenericAttribute(double base = 0.0) : Attribute(A::kind, base) {}

    // Through the effect's face of kind A: that face folds the effect in when it is of kind A,
    // every other face leaves the accumulator alone. Two virtual calls, no test of the kind.
    void modify(const AttributeEffect& effect, const ModifierParameters& parameters) override;
    bool matches(const AttributeEffect& effect) const override;
    bool isCost() const override { return (A::flags & attribute::flag::cost) != 0; }
    bool isYield() const override { return (A::flags & attribute::flag::yield) != 0; }
    bool isLevelScaled() const override { return (A::flags & attribute::flag::levelScaled) != 0; }
    bool isResource() const override { return (A::flags & attribute::flag::resource) != 0; }
};

// Every kind's accumulator is compiled once, beside the attribute effects.
#define BRENNIX_ATTRIBUTE_KIND(name, flags) extern template class GenericAttribute<attribute::name>;
BRENNIX_ATTRIBUTE_KINDS
#undef BRENNIX_ATTRIBUTE_KIND

} // namespace brennix::world
