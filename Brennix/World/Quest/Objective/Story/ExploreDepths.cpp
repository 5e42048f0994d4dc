#include "Brennix/World/Quest/Objective/Story/ExploreDepths.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Unit/UnitSpawner.h"
#include "Brennix/World/Type/Unit/UnitSpecifications.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest::objective {

ExploreDepths::Data::Data(World& world)
    : attackers(std::make_unique<UnitSpecifications>(world)), explorers(std::make_unique<UnitSpecifications>(world))
{
}

ExploreDepths::Data::~Data() = default;

ExploreDepths::ExploreDepths(Stage& stage) : Objective(stage), data(std::make_shared<Data>(getWorld())) {}

void ExploreDepths::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    if (key == "attackers") {
        data->attackers->deserialize(node);
    } else if (key == "explorers") {
        data->explorers->deserialize(node);
        sent.resize(data->explorers->size(), 0);
    } else if (key == "featureType") {
        data->featureType = &getWorld().getFeatureTypeManager().get(node.second.data(), true);
    } else if (key == "waveInterval") {
        data->waveInterval = readValue<double>(node.second);
    } else {
        Objective::deserializeNode(node);
    }
}

void ExploreDepths::deserialize(ferun::core::Packet& packet)
{
    Objective::deserialize(packet);
    const int pass = getWorld().getSerializerPass();
    if (pass == 1) {
        double nextTurns = 0.0;
        packet.decode(nextTurns);
        const std::uint32_t count = packet.readCount(sizeof(std::uint32_t));
        if (packet.isValid() && count != data->explorers->size()) {
            packet.invalidate("Corrupt depths objective: " + ferun::core::toString(count) + " explorer counts for " +
                              ferun::core::toString(data->explorers->size()) + " kinds of explorer.");
        }
        std::vector<std::uint32_t> nextSent(packet.isValid() ? count : 0, 0);
        for (std::uint32_t& entry : nextSent) {
            packet.decode(entry);
        }
        if (packet.isValid()) {
            turnsUntilWave = nextTurns;
            sent = std::move(nextSent);
        }
    } else if (pass == 2) {
        tile.deserialize(getWorld(), packet);
    }
}

void ExploreDepths::serialize(ferun::core::Packet& packet) const
{
    Objective::serialize(packet);
    const int pass = getWorld().getSerializerPass();
    if (pass == 1) {
        packet.encode(turnsUntilWave);
        packet.encode(sent);
    } else if (pass == 2) {
        tile.serialize(getWorld(), packet);
    }
}

void ExploreDepths::addToListeners() { getWorld().getUnitManager().getListeners().add(*this); }

void ExploreDepths::removeFromListeners() { getWorld().getUnitManager().getListeners().remove(*this); }

std::string ExploreDepths::getDescription() const
{
    const auto& specifications = data->explorers->get();
    FERUN_ASSERT(sent.size() == specifications.size());
    std::string text = formatDescription(getOwnDescriptionKey(), {});
    for (std::size_t index = 0; index < specifications.size(); ++index) {
        text += "<br>" + formatDescription(getData().name + "EntryDescription",
                                           {specifications[index].getType().getLocalizedName(),
                                            ferun::core::toString(sent[index]),
                                            ferun::core::toString(specifications[index].getCount())});
    }
    return text;
}

void ExploreDepths::processTurn()
{
    turnsUntilWave -= 1.0;
    if (turnsUntilWave <= 0.0) {
        spawnAttackers();
        turnsUntilWave += data->waveInterval;
    }
}

void ExploreDepths::start()
{
    tile.set(&getWorld().getTileManager().getByToken(getPlayer().getToken() + "Ostreli"));
    turnsUntilWave = data->waveInterval;
    spawnAttackers();
    Objective::start();
}

void ExploreDepths::onMessage(const UnitUpdatedMessage& message)
{
    Unit* unit = message.findEntity();
    if (unit == nullptr || tile.get() == nullptr || unit->findPlayer() != &getPlayer() || unit->findTile() != tile.get() ||
        unit->getTransport() != nullptr) {
        return;
    }
    const action::Action* action = unit->getCurrentOrder().findAction();
    if (action == nullptr || !action->isIdle()) {
        return;
    }
    const auto& specifications = data->explorers->get();
    FERUN_ASSERT(sent.size() == specifications.size());
    for (std::size_t index = 0; index < specifications.size(); ++index) {
        if (&specifications[index].getType() != unit->findType() || sent[index] >= specifications[index].getCount()) {
            continue;
        }
        // An explorer counts once it really goes down.
        if (unit->getActions().find("Disappear") == nullptr) {
            FERUN_LOG_WARNING("Unit \"" + unit->getType().getName() + "\" cannot explore the depths: it has no action \"Disappear\".");
            return;
        }
        unit->setOrderByActionName("Disappear", nullptr);
        ++sent[index];
        for (std::size_t other = 0; other < specifications.size(); ++other) {
            if (sent[other] < specifications[other].getCount()) {
                setUpdated();
                return;
            }
        }
        complete();
        return;
    }
}

void ExploreDepths::spawnAttackers()
{
    // A wave of nobody: a list without attackers sends none rather than failing mid-turn.
    if (tile.get() == nullptr || data->attackers->empty()) {
        return;
    }
    UnitSpawner spawner(getWorld().getPlayerManager().getNeutral(), *data->attackers);
    spawner.questPlayer = &getPlayer();
    if (spawner.getTotalWeight() == 0) {
        return;
    }
    spawner.spawnRandomlyNearTile(*tile.get());
}

} // namespace brennix::world::quest::objective
