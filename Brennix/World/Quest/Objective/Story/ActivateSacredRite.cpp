#include "Brennix/World/Quest/Objective/Story/ActivateSacredRite.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Packet.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest::objective {

ActivateSacredRite::ActivateSacredRite(Stage& stage) : ActivateTactic(stage), data(std::make_shared<Data>()) {}

void ActivateSacredRite::deserializeNode(const Node& node)
{
    if (node.first == "count") {
        data->count = readValue<std::uint32_t>(node.second);
        FERUN_ASSERT(data->count > 0);
    } else {
        Objective::deserializeNode(node);
    }
}

void ActivateSacredRite::deserialize(ferun::core::Packet& packet)
{
    Objective::deserialize(packet);
    if (getWorld().getSerializerPass() == 1) {
        packet.decode(progress);
    }
}

void ActivateSacredRite::serialize(ferun::core::Packet& packet) const
{
    Objective::serialize(packet);
    if (getWorld().getSerializerPass() == 1) {
        packet.encode(progress);
    }
}

std::string ActivateSacredRite::getDescription() const
{
    return formatDescription(getOwnDescriptionKey(), {ferun::core::toString(progress), ferun::core::toString(data->count)});
}

void ActivateSacredRite::onMessage(const PlayerTacticActivatedMessage& message)
{
    if (!isOwn(message)) {
        return;
    }
    ++progress;
    if (progress < data->count) {
        setUpdated();
    } else {
        complete();
    }
}

} // namespace brennix::world::quest::objective
