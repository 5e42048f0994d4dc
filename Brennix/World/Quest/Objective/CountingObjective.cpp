#include "Brennix/World/Quest/Objective/CountingObjective.h"

#include "Brennix/World/World.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Packet.h"

#include <boost/property_tree/ptree.hpp>

#include <utility>

namespace brennix::world::quest::objective {

CountingObjective::CountingObjective(Stage& stage) : Objective(stage) {}

void CountingObjective::deserialize(ferun::core::Packet& packet)
{
    Objective::deserialize(packet);
    if (getWorld().getSerializerPass() == 1) {
        packet.decode(progress);
    }
}

void CountingObjective::serialize(ferun::core::Packet& packet) const
{
    Objective::serialize(packet);
    if (getWorld().getSerializerPass() == 1) {
        packet.encode(progress);
    }
}

void CountingObjective::countOne()
{
    ++progress;
    if (!completeIfReached()) {
        setUpdated();
    }
}

void CountingObjective::countOneLess()
{
    if (progress > 0) {
        --progress;
    }
    setUpdated();
}

bool CountingObjective::completeIfReached()
{
    if (progress < getTarget()) {
        return false;
    }
    complete();
    return true;
}

std::string CountingObjective::describeProgress(const std::string& key, std::vector<std::string> leading) const
{
    std::vector<std::string> arguments = std::move(leading);
    arguments.push_back(ferun::core::toString(progress));
    arguments.push_back(ferun::core::toString(getTarget()));
    return formatDescription(key, arguments);
}

} // namespace brennix::world::quest::objective
