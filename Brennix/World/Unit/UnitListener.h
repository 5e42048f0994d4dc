#pragma once

#include "Brennix/World/Entity/EntityMessage.h"
#include "Brennix/World/Entity/EntityRemovedMessage.h"
#include "Brennix/World/Unit/OrderMessage.h"
#include "Brennix/World/Unit/UnitMessage.h"
#include "Ferun/Core/Listener.h"

namespace brennix::world {

class Unit;
class UnitListener;

using UnitAddedMessage = ActorAddedMessage<Unit, UnitListener>;
using UnitRemovedMessage = ActorRemovedMessage<Unit, UnitListener>;
using UnitUpdatedMessage = ActorUpdatedMessage<Unit, UnitListener>;
using UnitOrderBegunMessage = ActorOrderBegunMessage<Unit, UnitListener>;
using UnitOrderEndedMessage = ActorOrderEndedMessage<Unit, UnitListener>;
using UnitOrderEnqueuedMessage = ActorOrderEnqueuedMessage<Unit, UnitListener>;
using UnitExecuteOrderMessage = ActorExecuteOrderMessage<Unit, UnitListener>;
using UnitOrderCanceledMessage = ActorOrderCanceledMessage<Unit, UnitListener>;
// The scene refreshed the overlays of the unit (once a frame for the units marked); it stays on
// this machine.
class UnitOverlayUpdatedMessage : public ActorUpdatedMessage<Unit, UnitListener> {
public:
    using ActorUpdatedMessage<Unit, UnitListener>::ActorUpdatedMessage;
};
// A building group finished training the unit.
class UnitProducedMessage : public EntityMessage<Unit, UnitListener> {
public:
    using EntityMessage<Unit, UnitListener>::EntityMessage;
};

// An upgrade of the unit's player reached the unit.
class UnitUpgradeAddedMessage : public EntityMessage<Unit, UnitListener> {
public:
    using EntityMessage<Unit, UnitListener>::EntityMessage;
};

// The unit's experience gain also yielded research for its player (the research the gain gave).
class UnitGeneratedResearchFromExperienceMessage : public EntityMessage<Unit, UnitListener> {
public:
    UnitGeneratedResearchFromExperienceMessage(Unit& unit, World& world, double research)
        : EntityMessage<Unit, UnitListener>(unit, world), research(research)
    {
    }
    double getResearch() const { return research; }

private:
    double research;
};

// Hears the changes of the world's units; every handler does nothing unless overridden.
class UnitListener : public ferun::core::Listener {
public:
    virtual void onMessage(const UnitAddedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitRemovedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitUpdatedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitOverlayUpdatedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitOrderBegunMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitOrderEndedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitOrderEnqueuedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitExecuteOrderMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitOrderCanceledMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitAttributeUpdatedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitHitpointsChangedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitKilledMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitUpgradeAddedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitProducedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitOwnerUpdatedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitPlayerUpdatedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitTraitAddedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitGeneratedResearchFromExperienceMessage& message) { static_cast<void>(message); }
};

} // namespace brennix::world
