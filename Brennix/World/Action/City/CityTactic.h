#pragma once

#include "Brennix/World/Action/City/Tactic.h"

namespace brennix::world {
class City;
}

namespace brennix::world::action {

// A tactic whose actor is a city; its scores read the city.
class CityTactic : public Tactic {
public:
    using Tactic::Tactic;

    // Asserts that the actor is a city.
    City& getCity() const;
};

} // namespace brennix::world::action
