#pragma once

#include "Brennix/World/Quest/Objective/Map/CampObjective.h"

namespace brennix::world::quest::objective {

// The player defeats the camp: no camp unit is left that another player holds and that cannot
// simply be captured, or (with "bossKillCompletes", the default) the leader is gone.
class KillCamp : public CampObjective {
public:
    explicit KillCamp(Stage& stage);

    void deserializeNode(const Node& node) override;
    // With a turn limit the own text with the completed flag and the turns left; otherwise the
    // common text.
    std::string getDescription() const override;
    // The camp tile until the camp falls.
    std::vector<Tile*> getTiles() const override;

    void onMessage(const UnitRemovedMessage& message) override;
    void onMessage(const UnitPlayerUpdatedMessage& message) override;
    using CampObjective::onMessage;

    // Some camp unit that cannot be captured is held by another player than the quest's.
    bool isDefended() const;
    bool isBossKillCompleting() const { return data->bossKillCompletes; }

protected:
    struct Data {
        bool bossKillCompletes = true;
    };

    // Steps every removal shares: false when the unit was no camp unit or the camp still
    // stands; the unit has left the list either way.
    bool isCampFallenBy(const Unit& unit);

private:
    std::shared_ptr<Data> data;
};

} // namespace brennix::world::quest::objective
