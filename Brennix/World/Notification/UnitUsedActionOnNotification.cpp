#include "Brennix/World/Notification/UnitUsedActionOnNotification.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionTypeManager.h"
#include "Brennix/World/Notification/NotificationNames.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

namespace {

// The registered prototype of the name; the registry's fallback (logged) for a name it lacks,
// none when it has no fallback either.
const action::Action* findActionType(World& world, const std::string& name)
{
    try {
        return &actionTypeManagerOf(world).get(name, true);
    } catch (const ferun::core::Exception&) {
        return nullptr;
    }
}

} // namespace

UnitUsedActionOnNotification::UnitUsedActionOnNotification(Unit& actor, const action::Action& ability, Unit& target)
    : Notification(target.getPlayer()), attackerUnitID(static_cast<std::int32_t>(actor.getID())),
      attackerActionType(findActionType(actor.getWorld(), ability.getRegisteredName())), attackerPlayer(&actor.getPlayer()),
      attackerType(actor.findType()), defenderUnitID(static_cast<std::int32_t>(target.getID())),
      defenderType(target.findType()), tile(target.findTile())
{
}

UnitUsedActionOnNotification::UnitUsedActionOnNotification(World& world) : Notification(world) {}

std::string UnitUsedActionOnNotification::getName() const { return notification_names::unitUsedActionOn; }

std::string UnitUsedActionOnNotification::getIcon() const
{
    if (attackerActionType == nullptr) {
        return Notification::getIcon();
    }
    const action::Action::Data& data = attackerActionType->getData();
    return data.icon.empty() ? "Icons/Actions/" + data.baseName : data.icon;
}

std::string UnitUsedActionOnNotification::getSummary() const
{
    return formatSummary({getIconMarkup(attackerPlayer) + " " + getLocalizedName(attackerType),
                          attackerActionType != nullptr ? attackerActionType->Hintable::getName() : std::string(),
                          getIconMarkup(findPlayer()) + " " + getLocalizedName(defenderType)});
}

const action::Action& UnitUsedActionOnNotification::getAttackerActionType() const
{
    FERUN_ASSERT(attackerActionType);
    return *attackerActionType;
}

Player& UnitUsedActionOnNotification::getAttackerPlayer() const
{
    FERUN_ASSERT(attackerPlayer);
    return *attackerPlayer;
}

const UnitType& UnitUsedActionOnNotification::getAttackerType() const
{
    FERUN_ASSERT(attackerType);
    return *attackerType;
}

const UnitType& UnitUsedActionOnNotification::getDefenderType() const
{
    FERUN_ASSERT(defenderType);
    return *defenderType;
}

Tile& UnitUsedActionOnNotification::getTile() const
{
    FERUN_ASSERT(tile);
    return *tile;
}

void UnitUsedActionOnNotification::serialize(ferun::core::Packet& packet) const
{
    Notification::serialize(packet);
    packet.encode(attackerUnitID);
    packet.encode(attackerActionType != nullptr ? attackerActionType->getRegisteredName() : std::string());
    encodePlayerID(packet, attackerPlayer);
    encodeName(packet, attackerType);
    packet.encode(defenderUnitID);
    encodeName(packet, defenderType);
    packet.encodeEntityID(tile);
}

void UnitUsedActionOnNotification::deserialize(ferun::core::Packet& packet)
{
    Notification::deserialize(packet);
    decodeUnitID(packet, attackerUnitID);
    std::string actionName;
    packet.decode(actionName);
    if (packet.isValid()) {
        attackerActionType = findActionType(getWorld(), actionName);
    }
    decodePlayer(packet, attackerPlayer);
    decodeUnitType(packet, attackerType);
    decodeUnitID(packet, defenderUnitID);
    decodeUnitType(packet, defenderType);
    decodeTile(packet, tile);
}

} // namespace brennix::world
