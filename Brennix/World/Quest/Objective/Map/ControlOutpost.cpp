#include "Brennix/World/Quest/Objective/Map/ControlOutpost.h"

#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest::objective {

ControlOutpost::ControlOutpost(Stage& stage) : CountingObjective(stage), data(std::make_shared<Data>()) {}

void ControlOutpost::deserializeNode(const Node& node)
{
    if (node.first == "count") {
        data->count = readValue<std::uint32_t>(node.second);
        FERUN_ASSERT(data->count > 0);
    } else {
        Objective::deserializeNode(node);
    }
}

void ControlOutpost::addToListeners() { getWorld().getTileManager().getListeners().add(*this); }

void ControlOutpost::removeFromListeners() { getWorld().getTileManager().getListeners().remove(*this); }

std::string ControlOutpost::getDescription() const
{
    return describeProgress(getOwnDescriptionKey());
}

void ControlOutpost::start()
{
    Objective::start();
    const Player& player = getPlayer();
    std::uint32_t owned = getProgress();
    getWorld().getTileManager().forEach([&owned, &player](Tile& tile) {
        const Feature* outpost = tile.getOutpost();
        if (outpost != nullptr && outpost->getPlayer() == &player) {
            ++owned;
        }
    });
    setProgress(owned);
    completeIfReached();
}

void ControlOutpost::onMessage(const TileCapturedMessage& message)
{
    const Player& player = getPlayer();
    if (&message.getOwner() == &player) {
        countOne();
    } else if (message.getPreviousOwner() == &player) {
        // An outpost gained without a capture message was never counted: the count stops at 0.
        countOneLess();
    }
}

} // namespace brennix::world::quest::objective
