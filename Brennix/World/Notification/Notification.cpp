#include "Brennix/World/Notification/Notification.h"

#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Type/Resource.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Type/Hint/LanguageText.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"
#include "Ferun/Core/XMLParser.h"

#include <boost/format.hpp>

namespace brennix::world {

Notification::Notification(Player& player)
    : Entity(worldOf(player)), player(&player),
      turnGroup(currentTurnGroupOf(worldOf(player))),
      turn(static_cast<std::int32_t>(worldParametersOf(worldOf(player)).getTurn()))
{
}

Notification::Notification(World& world) : Entity(world) {}

Notification::~Notification() = default;

std::string Notification::getTitle() const { return getText("Notifications/" + getName()); }

std::string Notification::getIcon() const { return "Icons/Notifications/" + getName(); }

std::string Notification::getSummary() const { return getText("Notifications/" + getName() + "Summary"); }

bool Notification::isRecent() const
{
    const World& world = getWorld();
    const auto current = static_cast<std::int64_t>(worldParametersOf(world).getTurn());
    if (current == turn) {
        return true;
    }
    const Player* controlled = findControlledPlayerOf(world);
    return current == static_cast<std::int64_t>(turn) + 1 && controlled != nullptr &&
           turnGroupOf(*controlled) < turnGroup;
}

Player& Notification::getPlayer() const
{
    FERUN_ASSERT(player);
    return *player;
}

void Notification::serialize(ferun::core::Packet& packet) const
{
    encodePlayerID(packet, player);
    packet.encode(static_cast<std::uint8_t>(turnGroup & 0xFF));
    packet.encode(static_cast<std::uint16_t>(turn & 0xFFFF));
}

void Notification::deserialize(ferun::core::Packet& packet)
{
    decodePlayerID(packet, player, getWorld());
    std::uint8_t group = 0;
    std::uint16_t lowTurn = 0;
    packet.decode(group);
    packet.decode(lowTurn);
    if (packet.isValid()) {
        turnGroup = group;
        turn = lowTurn;
    }
}

std::string Notification::escapeName(const std::string& name)
{
    std::string escaped = ferun::core::XMLParser::escape(name);
    // The label reads a backslash right before "<" as an escape; a zero-width space keeps a
    // name's last backslash away from the tag that follows it.
    if (!escaped.empty() && escaped.back() == '\\') {
        escaped += "\u200B";
    }
    return escaped;
}

std::string Notification::getIconMarkup(const Player* player)
{
    if (player == nullptr || findFactionOf(*player) == nullptr) {
        return {};
    }
    const ferun::core::Vector& color = playerColorOf(*player);
    return factionOf(*player).getIconText(20, ferun::core::Color(color.x, color.y, color.z, color.w).toString());
}

std::string Notification::getLocalizedName(const Resource* type)
{
    return type != nullptr ? type->getLocalizedName() : std::string();
}

std::string Notification::getText(const std::string& key) const { return languageOf(getWorld()).get(key, true); }

std::string Notification::formatText(const std::string& key, std::initializer_list<std::string> arguments) const
{
    const std::string text = getText(key);
    try {
        boost::format format(text);
        format.exceptions(boost::io::all_error_bits ^ boost::io::too_many_args_bit);
        for (const std::string& argument : arguments) {
            format % argument;
        }
        return format.str();
    } catch (const boost::io::format_error& error) {
        warnUnfitText(key, "Format text \"" + key + "\" is invalid: " + error.what());
        return text;
    }
}

std::string Notification::formatSummary(std::initializer_list<std::string> arguments) const
{
    return formatText("Notifications/" + getName() + "Summary", arguments);
}

std::string Notification::getFactionName(const Player* player)
{
    const Faction* faction = player != nullptr ? findFactionOf(*player) : nullptr;
    return faction != nullptr ? faction->ferun::core::XMLResource::getName() : std::string();
}

std::string Notification::formatPlayerSummary() const
{
    const Player* notified = findPlayer();
    if (notified == nullptr) {
        return formatSummary({"", "", ""});
    }
    return formatSummary({escapeName(playerNameOf(*notified)), getIconMarkup(notified), getLocalizedName(findFactionOf(*notified))});
}

bool Notification::isControlled(const Player* other) const
{
    const Player* controlled = findControlledPlayerOf(getWorld());
    return controlled != nullptr && controlled == other;
}

void Notification::encodeName(ferun::core::Packet& packet, const Resource* type)
{
    packet.encode(type != nullptr ? type->ferun::core::XMLResource::getName() : std::string());
}

void Notification::decodeUnitID(ferun::core::Packet& packet, std::int32_t& unitID) const
{
    static const ferun::core::Version unitIDVersion("1.7.8");
    std::uint32_t value = 0;
    packet.decode(value);
    if (!packet.isValid()) {
        return;
    }
    if (serializerVersionOf(getWorld()) >= unitIDVersion) {
        unitID = static_cast<std::int32_t>(value);
    } else if (unitManagerOf(getWorld()).find(value) != nullptr) {
        unitID = static_cast<std::int32_t>(value);
    }
}

void Notification::decodePlayer(ferun::core::Packet& packet, Player*& named) const
{
    decodePlayerID(packet, named, getWorld());
}

void Notification::decodeTile(ferun::core::Packet& packet, Tile*& tile) const
{
    packet.decodeEntity(tile, tileManagerOf(getWorld()));
}

void Notification::decodeFeatureType(ferun::core::Packet& packet, const FeatureType*& type) const
{
    packet.decodeDataReference(type, featureTypeManagerOf(getWorld()));
}

void Notification::decodeTraitType(ferun::core::Packet& packet, const TraitType*& type) const
{
    packet.decodeDataReference(type, traitTypeManagerOf(getWorld()));
}

void Notification::decodeUnitType(ferun::core::Packet& packet, const UnitType*& type) const
{
    packet.decodeDataReference(type, unitTypeManagerOf(getWorld()));
}

const ferun::core::Version& Notification::getSerializerVersion() const { return serializerVersionOf(getWorld()); }

Player* Notification::findControlledPlayer() const { return findControlledPlayerOf(getWorld()); }

} // namespace brennix::world
