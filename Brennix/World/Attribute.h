#pragma once

#include "Brennix/World/AttributeKind.h"

#include <limits>

namespace brennix::world {

class AttributeEffect;
class ModifierParameters;

// The accumulator of one evaluation of one attribute: the evaluating code starts it on a base
// value, hands it to the entity, which folds in every modifier that applies to it, and reads the
// result. Effects of another kind pass it by untouched. A local of one call; it owns nothing.
//
// The kind is a number compared once per effect rather than one interface per kind in every
// effect: the same dispatch, with effects of a few dozen bytes instead of one pointer per kind.
class Attribute {
public:
    explicit Attribute(AttributeKind kind, double base = 0.0) : value(base), kind(kind) {}

    // Folds the effect in when it is of this kind; any other effect changes nothing.
    void modify(const AttributeEffect& effect, const ModifierParameters& parameters);
    bool matches(const AttributeEffect& effect) const;

    // (value + add) x mult x mult2, raised to min (NaN too) and then lowered to max.
    double getValue() const;

    AttributeKind getKind() const { return kind; }
    bool isCost() const { return attribute::hasFlag(kind, attribute::flag::cost); }
    bool isYield() const { return attribute::hasFlag(kind, attribute::flag::yield); }
    bool isLevelScaled() const { return attribute::hasFlag(kind, attribute::flag::levelScaled); }
    bool isResource() const { return attribute::hasFlag(kind, attribute::flag::resource); }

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

// The accumulator of kind A, named as the data names it: GenericAttribute<attribute::Armor>.
template <typename A>
class GenericAttribute : public Attribute {
public:
    explicit GenericAttribute(double base = 0.0) : Attribute(A::kind, base) {}
};

} // namespace brennix::world
