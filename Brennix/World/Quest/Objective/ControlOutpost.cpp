#include "Brennix/World/Quest/Objective/ControlOutpost.h"

#include "Brennix/World/Feature.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Tile.h"
#include "Brennix/World/TileManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/XMLValue.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Packet.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest::objective {

ControlOutpost::ControlOutpost(Stage& stage) : Objective(stage), data(std::make_shared<Data>()) {}

void ControlOutpost::deserializeNode(const Node& node)
{
    if (node.first == "count") {
        data->count = readValue<std::uint32_t>(node.second);
        FERUN_ASSERT(data->count > 0);
    } else {
        Objective::deserializeNode(node);
    }
}

void ControlOutpost::deserialize(ferun::core::Packet& packet)
{
    Objective::deserialize(packet);
    if (getWorld().getSerializerPass() == 1) {
        packet.decode(controlledCount);
    }
}

void ControlOutpost::serialize(ferun::core::Packet& packet) const
{
    Objective::serialize(packet);
    if (getWorld().getSerializerPass() == 1) {
        packet.encode(controlledCount);
    }
}

void ControlOutpost::addToListeners() { getWorld().getTileManager().getListeners().add(*this); }

void ControlOutpost::removeFromListeners() { getWorld().getTileManager().getListeners().remove(*this); }

std::string ControlOutpost::getDescription() const
{
    return formatDescription(getOwnDescriptionKey(),
                             {ferun::core::toString(controlledCount), ferun::core::toString(data->count)});
}

void ControlOutpost::start()
{
    Objective::start();
    const Player& player = getPlayer();
    getWorld().getTileManager().forEach([this, &player](Tile& tile) {
        const Feature* outpost = tile.getOutpost();
        if (outpost != nullptr && outpost->getPlayer() == &player) {
            ++controlledCount;
        }
    });
    if (controlledCount >= data->count) {
        complete();
    }
}

void ControlOutpost::onMessage(const TileCapturedMessage& message)
{
    const Player& player = getPlayer();
    if (&message.getOwner() == &player) {
        ++controlledCount;
        if (controlledCount >= data->count) {
            complete();
        } else {
            setUpdated();
        }
    } else if (message.getPreviousOwner() == &player) {
        // An outpost gained without a capture message was never counted: the count stops at 0.
        if (controlledCount > 0) {
            --controlledCount;
        }
        setUpdated();
    }
}

} // namespace brennix::world::quest::objective
