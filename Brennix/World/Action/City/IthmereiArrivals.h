#pragma once

#include "Brennix/World/Action/City/CityTactic.h"

namespace brennix::world::action {

// A city tactic that brings people: the computer player uses it in a city short of free people
// that needs no more room for them.
class IthmereiArrivals : public CityTactic {
public:
    using CityTactic::CityTactic;

    // 1 when influence is not wanted, the city has at most one free person and no population
    // limit is wanted; else 0.
    double getScore(const Tile* target) const override;
};

} // namespace brennix::world::action
