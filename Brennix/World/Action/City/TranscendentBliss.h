#pragma once

#include "Brennix/World/Action/City/CityTactic.h"

namespace brennix::world::action {

// A city tactic that the computer player uses for loyalty it wants more than influence.
class TranscendentBliss : public CityTactic {
public:
    using CityTactic::CityTactic;

    // The city's Loyalty weight, or 0 while it wants influence more.
    double getScore(const Tile* target) const override;
};

} // namespace brennix::world::action
