#pragma once

#include "Brennix/World/Action/City/Prayer.h"

namespace brennix::world::action {

// A prayer the computer players never choose.
class Praxival : public Prayer {
public:
    using Prayer::Prayer;

    double getScore(const Tile*) const override { return 0.0; }
    bool isPraxival() const override { return true; }
};

} // namespace brennix::world::action
