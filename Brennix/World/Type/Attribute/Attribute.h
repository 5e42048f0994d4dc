#pragma once

#include "Brennix/World/Type/Attribute/AttributeKindForward.h"

#include <bitset>
#include <cstdint>
#include <limits>

namespace brennix::world {

class AttributeEffect;
class ModifierParameters;

// The accumulator of one evaluation of one attribute: the evaluating code starts it on a base
// value, hands it to the entity, which folds in every modifier that applies to it, and reads the
// result. A local of one call; it owns nothing and refers to nothing.
//
// This is the face every accumulator shows to the entities that fold into it. The accumulator of
// a kind known at compile time is GenericAttribute<A>: an effect reaches it through the effect's
// own face of kind A, so effects of other kinds pass it by without a test. An Attribute made
// directly for a kind chosen at run time (hints, scoring) compares the effect's kind instead.
class Attribute {
public:
    explicit Attribute(AttributeKind kind, double base = 0.0) : value(base), kind(kind) {}
    Attribute(const Attribute&) = default;
    Attribute& operator=(const Attribute&) = default;
    virtual ~Attribute() = default;

    // Folds the effect in when it is of this kind; any other effect changes nothing.
    virtual void modify(const AttributeEffect& effect, const ModifierParameters& parameters);
    // The effect is of this kind.
    virtual bool matches(const AttributeEffect& effect) const;
    // Some kind of the set (indexed by kind) is this accumulator's: an effect of the set's kinds
    // would match.
    virtual bool matchesAnyOf(const std::bitset<256>& kinds) const;
    // The constant answers of the kind.
    virtual bool isCost() const;
    virtual bool isYield() const;
    virtual bool isLevelScaled() const;
    virtual bool isResource() const;

    // (value + add) x mult x mult2, raised to min (NaN too) and then lowered to max.
    double getValue() const;

    AttributeKind getKind() const { return kind; }

    double add = 0.0;
    double value;
    double max = std::numeric_limits<double>::max();
    double min = -std::numeric_limits<double>::max();
    double mult = 1.0;
    // Belongs to the evaluating entity (unit level, city staffing); effects never touch it.
    double mult2 = 1.0;

private:
    AttributeKind kind;
};

} // namespace brennix::world
