#pragma once

#include "Brennix/World/Type/AttributeKind.h"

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
    // The constant answers of the kind.
    virtual bool isCost() const { return attribute::hasFlag(kind, attribute::flag::cost); }
    virtual bool isYield() const { return attribute::hasFlag(kind, attribute::flag::yield); }
    virtual bool isLevelScaled() const { return attribute::hasFlag(kind, attribute::flag::levelScaled); }
    virtual bool isResource() const { return attribute::hasFlag(kind, attribute::flag::resource); }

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
