#pragma once

#include "Brennix/World/Entity/EntityMessage.h"
#include "Brennix/World/Entity/EntityRemovedMessage.h"
#include "Ferun/Core/Listener.h"

namespace brennix::world {

class Weapon;
class WeaponListener;

using WeaponAddedMessage = EntityAddedMessage<Weapon, WeaponListener>;
using WeaponRemovedMessage = EntityRemovedMessage<Weapon, WeaponListener>;
using WeaponUpdatedMessage = EntityUpdatedMessage<Weapon, WeaponListener>;

// Hears the weapons that join, change in and leave the world's weapon manager (the host forwards
// them to its clients, the scene arms its units); every handler does nothing unless overridden.
class WeaponListener : public ferun::core::Listener {
public:
    virtual void onMessage(const WeaponAddedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const WeaponRemovedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const WeaponUpdatedMessage& message) { static_cast<void>(message); }
};

} // namespace brennix::world
