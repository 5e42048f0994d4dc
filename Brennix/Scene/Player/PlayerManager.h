#pragma once

#include "Brennix/Scene/Player/Player.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerListener.h"
#include "Ferun/Core/EntityManager.h"

namespace brennix::scene::unit {
class UnitScene;
}

namespace brennix::scene::player {

// Keeps one scene player per world player in step with the world's player messages and hands
// each order a player begins to its scene player.
class PlayerManager : public ferun::core::EntityManager<Player>, public world::PlayerListener {
public:
    // Registers with the world's player manager.
    explicit PlayerManager(unit::UnitScene& scene);
    ~PlayerManager() override;

    // A player already shown (the world announces its players again for each scene build) keeps
    // its scene player.
    void onMessage(const world::PlayerAddedMessage& message) override;
    void onMessage(const world::PlayerRemovedMessage& message) override;
    // A player without a scene player is ignored.
    void onMessage(const world::PlayerOrderBegunMessage& message) override;

    // Drops every player's visuals without ending them: the map they were shown on is gone.
    void clearVisuals();

private:
    unit::UnitScene& scene;
};

} // namespace brennix::scene::player
