#pragma once

namespace brennix::world {

template <typename A>
class GenericAttribute;
class ModifierParameters;

// The face of an attribute effect that accumulators of kind A reach: the member of the family
// for kind A folds itself in and answers that it matches; every other member keeps these
// defaults and so passes accumulators of kind A by. Every attribute effect carries one face per
// kind at a fixed place, so reaching it is a static conversion, never a search.
template <typename A>
class BasicAttributeEffect {
public:
    virtual void modify(GenericAttribute<A>&, const ModifierParameters&) const {}
    virtual bool matches(const GenericAttribute<A>&) const { return false; }

protected:
    BasicAttributeEffect() = default;
    BasicAttributeEffect(const BasicAttributeEffect&) = default;
    BasicAttributeEffect& operator=(const BasicAttributeEffect&) = default;
    // Effects are owned and destroyed as Effect, never through a face, so the faces keep no
    // destructor entry: with one face per kind that saves two entries per face in every
    // member's tables.
    ~BasicAttributeEffect() = default;
};

} // namespace brennix::world
