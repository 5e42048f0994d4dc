#pragma once

#include "Brennix/World/Quest/Objective/Objective.h"

#include <memory>

namespace brennix::world::quest::objective {

// A city of the player under a "VowsOfValsennet/Headquarters" reaches a loyalty of "min" (6 by
// default); checked once per turn.
class RaiseLoyalty : public Objective {
public:
    struct Data {
        double min = 6.0;
    };

    explicit RaiseLoyalty(Stage& stage);

    void deserializeNode(const Node& node) override;
    // The minimum and the completed flag.
    std::string getDescription() const override;
    void processTurn() override;

private:
    std::shared_ptr<Data> data;
};

} // namespace brennix::world::quest::objective
