#pragma once

#include "Brennix/World/Quest/Objective/Player/ResearchObjective.h"

#include <memory>

namespace brennix::world::quest::objective {

// The player has researched "upgrade" (before the start or after).
class ResearchUpgrade : public ResearchObjective {
public:
    struct Data {
        const Upgrade* upgrade = nullptr;
    };

    explicit ResearchUpgrade(Stage& stage);

    void deserializeNode(const Node& node) override;

protected:
    bool isSatisfiedBy(const Upgrade& upgrade) const override;
    // The upgrade's name; empty without one (nothing can satisfy such an objective).
    std::string getSubject() const override;

private:
    std::shared_ptr<Data> data;
};

} // namespace brennix::world::quest::objective
