#pragma once

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionManagerListener.h"
#include "Brennix/World/Entity/EntityManager.h"
#include "Ferun/Core/Listenable.h"

namespace brennix::world::action {

// The live actions of every actor and item, with their ids. Removals wait for update, which
// announces each with ActionRemovedMessage.
class ActionManager : public EntityManager<Action>, public ferun::core::Listenable<ActionManagerListener> {
public:
    explicit ActionManager(World& world) : world(world) {}
    ~ActionManager() override;

    World& getWorld() const { return world; }

protected:
    void announceRemoval(Action& action) override;

private:
    World& world;
};

} // namespace brennix::world::action
