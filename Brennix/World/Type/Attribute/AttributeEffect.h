#pragma once

#include "Brennix/World/Type/Attribute/AttributeKind.h"
#include "Brennix/World/Type/Attribute/AttributeKindsMade.h"
#include "Brennix/World/Type/Attribute/BasicAttributeEffect.h"
#include "Brennix/World/Type/Effect.h"

#include <boost/property_tree/ptree_fwd.hpp>

#include <limits>
#include <optional>
#include <string>

namespace brennix::world {

class Attribute;
class ModifierParameters;
class ValueFormat;

// Changes one attribute kind: an additive term, a multiplier term, a cap, a floor and an
// optional replacement of the base, each flat or as a range that the source's rank fraction t
// interpolates (the Min end at t = 0, the Max end at t = 1). The element's name picks the kind.
//
// Every attribute effect has one face per kind; GenericAttributeEffect<A>, the member for kind
// A, overrides the face of its own kind only, so an accumulator of kind A reaches the numbers
// of effects of kind A and passes every other effect by. Reading, folding and describing are
// this one class's code for every kind. Read once while definitions load, then only read, so
// any number of threads may fold one effect into their own accumulators at once.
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

    // Folds the numbers into the accumulator without asking its kind: an accumulator calls this
    // through its own face of the effect (GenericAttribute<A>::modify), or after comparing
    // kinds (an accumulator of a kind chosen at run time).
    void modify(Attribute& attribute, const ModifierParameters& parameters) const override;
    // Each face stays reachable by its accumulator's type: modify and matches with a
    // GenericAttribute<A> go through the face of kind A.
#define BRENNIX_ATTRIBUTE_KIND(name, flags) \
    using BasicAttributeEffect<attribute::name>::modify; \
    using BasicAttributeEffect<attribute::name>::matches;
    BRENNIX_ATTRIBUTE_KINDS
#undef BRENNIX_ATTRIBUTE_KIND

    // Rich text: one line per non-neutral number, with the attribute's localised name; t = -1
    // shows the flat numbers, t >= 0 the numbers at t, any other negative t each range.
    std::string getDescription(double t) const;
    std::string formatValue(double value, ValueFormat format) const;
    std::string formatBound(double value) const;
    std::string formatPercentage(double value) const;

    // The constant answers of the kind, given by each member: the effect changes resource
    // figures (a trait carrying it marks its player's resources as changed), a rise is bad for
    // the holder (shown in the bad colour), the values are fractions (shown as percentages).
    virtual bool affectsResources() const { return false; }
    virtual bool isInverted() const { return false; }
    virtual bool isPercentage() const { return false; }

    AttributeKind getKind() const { return kind; }
    // Some attribute effect of the kind has been made in this program (see AttributeKindsMade).
    static bool isKindMade(AttributeKind kind) { return AttributeKindsMade::has(kind); }
    // The kind's class name as the element gave it ("hitpointsMax" gives "HitpointsMax").
    const std::string& getName() const { return name; }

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
    // Only members of the family are made.
    AttributeEffect(World& world, AttributeKind kind) : Effect(world), kind(kind) { AttributeKindsMade::note(kind); }

private:
    // Throws when a slot attribute's own value passes the slot cap (see Limits.h).
    void checkSlotBounds(const boost::property_tree::ptree& element) const;

    AttributeKind kind;
    std::string name;
};

} // namespace brennix::world
