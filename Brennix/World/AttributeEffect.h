#pragma once

#include "Brennix/World/Attribute.h"
#include "Brennix/World/Effect.h"

#include <limits>
#include <optional>
#include <string>

namespace brennix::world {

class ModifierParameters;
class ValueFormat;

// The face of an attribute effect that accumulators of kind A reach: the member of the family
// for kind A folds itself in and answers that it matches; every other member keeps these
// defaults and so passes accumulators of kind A by.
template <typename A>
class BasicAttributeEffect {
public:
    virtual void modify(GenericAttribute<A>&, const ModifierParameters&) const {}
    virtual bool matches(const GenericAttribute<A>&) const { return false; }

protected:
    BasicAttributeEffect() = default;
    BasicAttributeEffect(const BasicAttributeEffect&) = default;
    BasicAttributeEffect& operator=(const BasicAttributeEffect&) = default;
    // Effects are destroyed through Effect; the faces are never owned.
    ~BasicAttributeEffect() = default;
};

// Changes one attribute kind: an additive term, a multiplier term, a cap, a floor and an
// optional replacement of the base, each flat or as a range that the source's rank fraction t
// interpolates (the Min end at t = 0, the Max end at t = 1). The element's name picks the kind.
//
// Every attribute effect has one face per kind; GenericAttributeEffect<A>, the member for kind
// A, overrides the face of its own kind only.
class AttributeEffect : public Effect
#define BRENNIX_ATTRIBUTE_KIND(name, flags) , public BasicAttributeEffect<attribute::name>
    BRENNIX_ATTRIBUTE_KINDS
#undef BRENNIX_ATTRIBUTE_KIND
{
public:

    // Reads the numbers; an absent or unreadable number takes its default, other content is
    // ignored, nothing is reported.
    void deserialize(const Node& node) override;
    using Effect::deserialize;

    // Folds the numbers into an accumulator (of this effect's kind: Attribute::modify sees to it).
    void apply(Attribute& attribute, const ModifierParameters& parameters) const;

    // Rich text: one line per non-neutral number, with the attribute's localised name.
    std::string getDescription(double t) const;
    std::string formatValue(double value, ValueFormat format) const;
    std::string formatBound(double value) const;
    std::string formatPercentage(double value) const;

    AttributeKind getKind() const { return kind; }
    const std::string& getName() const { return name; }
    // The constant answers of the kind: resource figures, bad when rising, shown as percent.
    bool affectsResources() const { return attribute::hasFlag(kind, attribute::flag::affectsResources); }
    bool isInverted() const { return attribute::hasFlag(kind, attribute::flag::inverted); }
    bool isPercentage() const { return attribute::hasFlag(kind, attribute::flag::percentage); }

    static constexpr double largest = std::numeric_limits<double>::max();

    double add = 0.0;
    double addMax = 0.0;
    double addMin = 0.0;
    std::optional<double> set;
    double max = largest;
    double maxMax = largest;
    double maxMin = largest;
    double min = -largest;
    double minMax = -largest;
    double minMin = -largest;
    double mul = 0.0;
    double mulMax = 0.0;
    double mulMin = 0.0;

protected:
    AttributeEffect(World& world, AttributeKind kind) : Effect(world), kind(kind) {}

private:
    AttributeKind kind;
    std::string name;
};

// The attribute effect of kind A: the element named after the kind ("hitpointsMax").
template <typename A>
class GenericAttributeEffect final : public AttributeEffect {
public:
    explicit GenericAttributeEffect(World& world) : AttributeEffect(world, A::kind) {}

    void modify(GenericAttribute<A>& attribute, const ModifierParameters& parameters) const override
    {
        apply(attribute, parameters);
    }
    bool matches(const GenericAttribute<A>&) const override { return true; }
};

} // namespace brennix::world
