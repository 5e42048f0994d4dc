#pragma once

#include "Brennix/World/Action/City/Prayer.h"

namespace brennix::world::action {

// A prayer that the computer player raises when a unit carrying its canticle faces enemies and
// influence is not wanted.
class Canticle : public Prayer {
public:
    using Prayer::Prayer;

    double getScore(const Tile* target) const override;
    bool isCanticle() const override { return true; }
};

} // namespace brennix::world::action
