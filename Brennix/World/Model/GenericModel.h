#pragma once

#include "Brennix/World/Model/Model.h"

#include <memory>

namespace brennix::world {

// Every model a factory makes is a GenericModel of its kind M: it copies itself as the same
// kind, and hands itself, as M, to the create operation of its family's factory F.
template <typename M, typename F>
class GenericModel : public M {
public:
    GenericModel() = default;
    GenericModel(const GenericModel&) = default;

    std::unique_ptr<Model> clone() const override { return std::make_unique<GenericModel>(*this); }

    // A factory of another family is a programming error: the cast throws.
    void accept(ModelFactory& factory) const override
    {
        dynamic_cast<F&>(factory).create(static_cast<const M&>(*this));
    }
};

} // namespace brennix::world
