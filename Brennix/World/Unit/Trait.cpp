#include "Brennix/World/Type/Trait/Trait.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/ActionReadings.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Unit/TraitManager.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Type/Trait/Traitable.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Version.h"

#include <boost/format.hpp>

#include <algorithm>
#include <sstream>

namespace brennix::world {

Trait::Trait(World& world) : Entity(world), Hintable(world) {}

Trait::Trait(const TraitType& type)
    : Entity(type.getWorld()), Hintable(type.getWorld()), rankMax(type.getRankMax()),
      creationTurn(worldParametersOf(type.getWorld()).getTurn()), type(&type)
{
}

Trait::Trait(World& world, const TraitType& type, Player* sourcePlayer, double duration, std::int32_t rank)
    : Entity(world), Hintable(world), duration(duration), rank(rank), rankMax(type.getRankMax()),
      sourcePlayer(sourcePlayer), creationTurn(worldParametersOf(world).getTurn()), type(&type)
{
}

Trait::Trait(const Trait& other)
    : Entity(other), Attributable(other), Hintable(other), ferun::core::Serializable(other), duration(other.duration),
      elapsed(other.elapsed), rank(other.rank), rankMax(other.rankMax), removeOnSourceDeath(other.removeOnSourceDeath),
      requiredUpgrades(other.requiredUpgrades), sourceAction(other.sourceAction), sourcePlayer(other.sourcePlayer),
      sourceUnit(other.sourceUnit), holders(other.holders), creationTurn(other.creationTurn), type(other.type)
{
}

Trait::~Trait()
{
    World& world = getWorld();
    if (!isWorldLive(world) || isWorldTemporary(world)) {
        return;
    }
    for (Traitable* holder : holders) {
        holder->getTraits().detach(*this);
    }
    if (isWorldAuthoritative(world) && sourceAction != nullptr) {
        sourceAction->removeTrait(*this);
    }
}

void Trait::onUpdated()
{
    traitManagerOf(getWorld()).getListeners().send(TraitUpdatedMessage(*this, getWorld()));
    updated = false;
}

void Trait::modifyPerTurn(Attribute& attribute, const ModifierParameters& parameters) const
{
    getType().getPerTurnModifiers().modify(attribute, parameters);
}

void Trait::modify(Attribute& attribute, const ModifierParameters& parameters) const
{
    getType().getModifiers().modify(attribute, parameters);
}

void Trait::modify(Attribute& attribute) const
{
    const ModifierParameters parameters(*this, ModifierParameters::getDefault());
    modify(attribute, parameters);
}

void Trait::processTurn()
{
    if (duration <= 0.0 || worldParametersOf(getWorld()).getTurn() == creationTurn) {
        return;
    }
    ++elapsed;
    if (static_cast<double>(elapsed) < duration) {
        updated = true;
        return;
    }
    if (holders.empty()) {
        queueRemoval();
        return;
    }
    // Over a copy: each holder's removal changes the list, and the last one queues the trait.
    const std::vector<Traitable*> current = holders;
    for (Traitable* holder : current) {
        holder->getTraits().remove(*this);
    }
}

void Trait::queueRemoval()
{
    detachFromSourceAction();
    traitManagerOf(getWorld()).remove(*this);
}

void Trait::detachFromSourceAction()
{
    if (sourceAction == nullptr) {
        return;
    }
    sourceAction->removeTrait(*this);
    sourceAction = nullptr;
}

void Trait::onSourceActionDestroyed()
{
    sourceAction = nullptr;
    sourceUnit = nullptr;
    updated = true;
    if (removeOnSourceDeath) {
        const std::vector<Traitable*> current = holders;
        for (Traitable* holder : current) {
            holder->getTraits().remove(*this);
        }
    }
}

void Trait::replacePlayer(const Player* oldPlayer, Player* replacement)
{
    if (sourcePlayer == nullptr || sourcePlayer == oldPlayer) {
        sourcePlayer = replacement;
        updated = true;
    }
}

void Trait::updateRank()
{
    if (sourceAction != nullptr) {
        rank = std::min(rankMax, sourceAction->getRank());
    }
}

bool Trait::isActive() const
{
    if (sourceAction != nullptr || sourcePlayer == nullptr) {
        return true;
    }
    return actorOf(*sourcePlayer).meetsTraitRequirements(*this);
}

bool Trait::requiredUpgradesMet(const Upgrades& upgrades) const
{
    return requiredUpgrades.empty() || std::any_of(requiredUpgrades.begin(), requiredUpgrades.end(),
                                                   [&upgrades](const Upgrade* upgrade) { return upgrades.contains(*upgrade); });
}

const TraitType& Trait::getType() const
{
    FERUN_ASSERT(type);
    return *type;
}

double Trait::getRankFraction() const { return rankMax >= 1 ? static_cast<double>(rank) / rankMax : -1.0; }

void Trait::setRequiredUpgrades(std::vector<const Upgrade*> next)
{
    requiredUpgrades.clear();
    for (const Upgrade* upgrade : next) {
        if (upgrade != nullptr && std::find(requiredUpgrades.begin(), requiredUpgrades.end(), upgrade) == requiredUpgrades.end()) {
            requiredUpgrades.push_back(upgrade);
        }
    }
}

void Trait::addHolder(Traitable& holder)
{
    if (std::find(holders.begin(), holders.end(), &holder) == holders.end()) {
        holders.push_back(&holder);
    }
}

bool Trait::removeHolder(Traitable& holder)
{
    holders.erase(std::remove(holders.begin(), holders.end(), &holder), holders.end());
    return holders.empty();
}

namespace {

// A real number as a stream prints it by default: 2 for two turns, 1.5 for one and a half.
std::string streamText(double value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

} // namespace

std::string Trait::getName() const
{
    const TraitType& traitType = getType();
    std::string name = static_cast<const Hintable&>(traitType).getName();
    if (rankMax > 0) {
        name += " " + std::to_string(rank + 1);
    }
    const double remaining = getRemainingDuration();
    if (remaining > 0.0) {
        const std::string& format = languageOf(getWorld()).get(remaining > 1.0 ? "GUI/(Turns)" : "GUI/(Turn)", true);
        try {
            name += " " + (boost::format(format) % streamText(remaining)).str();
        } catch (const boost::io::format_error&) {
            // A broken text in a translation shows as it is rather than losing the name.
            name += " " + format;
        }
    }
    return name;
}

std::string Trait::getDescription() const { return getType().getDescription(); }

std::string Trait::getFlavor() const { return getType().getFlavor(); }

std::string Trait::getRequirements() const
{
    if (requiredUpgrades.empty()) {
        return {};
    }
    const std::string& technology = languageOf(getWorld()).get("GUI/Technology", true);
    std::string text = "<icon texture='Icons/Attributes/Research' height='20'/> " + technology + ": ";
    if (!isActive()) {
        text += "<style color='GUI/Red'/>";
    }
    return text + static_cast<const Hintable&>(*requiredUpgrades.front()).getName() + "<style color='Default'/>";
}

std::string Trait::getStyleKey(const Traitable& holder) const
{
    const TraitType& traitType = getType();
    if (traitType.isAlwaysColored() || !holder.isInnate(*this)) {
        switch (traitType.getCategory()) {
        case TraitCategory::Buff:
            return "GUI/Buff";
        case TraitCategory::Debuff:
            return "GUI/Debuff";
        case TraitCategory::None:
            return {};
        }
        return {};
    }
    return requiredUpgrades.empty() ? std::string() : std::string("GUI/Upgrade");
}

std::string Trait::getIconMarkup(const Traitable& holder) const { return getType().getIconText(20, getStyleKey(holder)); }

std::string Trait::getListEntry(const Traitable& holder) const
{
    const HintParameters parameters("GUI/Hint");
    std::string entry = "<hint>" + getHint(parameters) + "</hint>" + getIconMarkup(holder) + " " + getName();
    const std::string description = getDescription();
    if (!description.empty()) {
        entry += ": <style color='GUI/Gray'/>" + description + "<hint/><style color='Default'/>";
    }
    return entry;
}

void Trait::serialize(ferun::core::Packet& packet) const
{
    const World& world = getWorld();
    const int pass = serializerPassOf(world);
    if (pass == 1) {
        if (requiredUpgrades.size() > ferun::core::limits::maxContainerCount) {
            FERUN_THROW("Set contains too many elements.");
        }
        packet.encode(static_cast<std::uint32_t>(requiredUpgrades.size()));
        for (const Upgrade* upgrade : requiredUpgrades) {
            packet.encode(upgrade->ferun::core::XMLResource::getName());
        }
        packet.encode(type != nullptr ? type->ferun::core::XMLResource::getName() : std::string());
        packet.encode(duration);
        packet.encode(elapsed);
        packet.encode(rank);
        packet.encode(rankMax);
        packet.encode(removeOnSourceDeath);
        if (serializerVersionOf(world) >= ferun::core::Version("1.6.0")) {
            packet.encode(static_cast<std::uint16_t>(creationTurn));
        }
    } else if (pass == 2) {
        encodePlayerID(packet, sourcePlayer);
        if (serializerVersionOf(world) >= ferun::core::Version("1.3.4")) {
            packet.encodeEntityID(sourceUnit);
        }
    } else if (pass == 3) {
        packet.encodeEntityID(sourceAction);
    }
}

void Trait::deserialize(ferun::core::Packet& packet)
{
    World& world = getWorld();
    const int pass = serializerPassOf(world);
    if (pass == 1) {
        // An upgrade name is at least its terminator.
        const std::uint32_t count = packet.readCount(1);
        std::vector<const Upgrade*> upgrades;
        for (std::uint32_t index = 0; index < count && packet.isValid(); ++index) {
            std::string name;
            packet.decode(name);
            if (packet.isValid()) {
                upgrades.push_back(&upgradeManagerOf(world).get(name, true));
            }
        }
        std::string typeName;
        double nextDuration = 0.0;
        std::uint32_t nextElapsed = 0;
        std::int32_t nextRank = 0;
        std::int32_t nextRankMax = 0;
        bool nextRemove = false;
        std::uint16_t turn = 0;
        packet.decode(typeName);
        packet.decode(nextDuration);
        packet.decode(nextElapsed);
        packet.decode(nextRank);
        packet.decode(nextRankMax);
        packet.decode(nextRemove);
        if (serializerVersionOf(world) >= ferun::core::Version("1.6.0")) {
            packet.decode(turn);
        }
        if (!packet.isValid()) {
            return;
        }
        setRequiredUpgrades(std::move(upgrades));
        type = typeName.empty() ? nullptr : traitTypeManagerOf(world).find(typeName);
        duration = nextDuration;
        elapsed = nextElapsed;
        rank = nextRank;
        rankMax = nextRankMax;
        removeOnSourceDeath = nextRemove;
        creationTurn = turn;
    } else if (pass == 2) {
        Player* player = nullptr;
        Unit* unit = nullptr;
        decodePlayerID(packet, player, world);
        if (serializerVersionOf(world) >= ferun::core::Version("1.3.4")) {
            packet.decodeEntity(unit, unitManagerOf(world));
        }
        if (packet.isValid()) {
            sourcePlayer = player;
            sourceUnit = unit;
        }
    } else if (pass == 3) {
        action::Action* action = nullptr;
        decodeActionID(packet, action, world);
        if (packet.isValid()) {
            sourceAction = action;
        }
    }
}

} // namespace brennix::world
