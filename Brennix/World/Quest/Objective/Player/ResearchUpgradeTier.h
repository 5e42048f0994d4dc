#pragma once

#include "Brennix/World/Quest/Objective/Player/ResearchObjective.h"

#include <cstdint>
#include <memory>

namespace brennix::world::quest::objective {

// The player has researched an upgrade whose position reaches "tier" (1 by default).
class ResearchUpgradeTier : public ResearchObjective {
public:
    struct Data {
        std::uint32_t tier = 1;
    };

    explicit ResearchUpgradeTier(Stage& stage);

    void deserializeNode(const Node& node) override;

protected:
    bool isSatisfiedBy(const Upgrade& upgrade) const override;
    // The tier.
    std::string getSubject() const override;

private:
    std::shared_ptr<Data> data;
};

} // namespace brennix::world::quest::objective
