#pragma once

#include "Brennix/World/Quest/Objective/Objective.h"

#include <memory>

namespace brennix::world::quest::objective {

// The final class of every objective kind: the one place that knows the exact type, so a
// quest copy can clone its objectives. The copy shares the kind's data and copies its state; its
// listener bases join every list their source is in.
template <typename T>
class GenericObjective final : public T {
public:
    explicit GenericObjective(Stage& stage) : T(stage) {}
    GenericObjective(const GenericObjective& other) = default;
    GenericObjective& operator=(const GenericObjective&) = delete;
    ~GenericObjective() override = default;

    std::unique_ptr<Objective> clone() const override { return std::make_unique<GenericObjective>(*this); }
};

} // namespace brennix::world::quest::objective
