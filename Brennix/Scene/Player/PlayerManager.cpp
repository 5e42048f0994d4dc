#include "Brennix/Scene/Player/PlayerManager.h"

#include "Brennix/Scene/Player/State/StateMachine.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/World.h"

#include <memory>

namespace brennix::scene::player {

PlayerManager::PlayerManager(unit::UnitScene& scene) : scene(scene)
{
    scene.getWorld().getPlayerManager().getListeners().add(*this);
}

PlayerManager::~PlayerManager()
{
    clearFromListeners();
    for (Player* player : getAll()) {
        if (player != nullptr) {
            remove(player->getID());
        }
    }
}

void PlayerManager::onMessage(const world::PlayerAddedMessage& message)
{
    world::Player& player = message.getEntity();
    if (find(player.getID()) == nullptr) {
        add(std::make_unique<Player>(scene, player));
    }
}

void PlayerManager::onMessage(const world::PlayerRemovedMessage& message)
{
    const std::uint32_t id = message.getEntity().getID();
    if (find(id) != nullptr) {
        remove(id);
    }
}

void PlayerManager::onMessage(const world::PlayerOrderBegunMessage& message)
{
    if (Player* player = find(message.getEntity().getID())) {
        player->animateOrder();
    }
}

void PlayerManager::clearVisuals()
{
    for (Player* player : getAll()) {
        if (player != nullptr) {
            player->getStateMachine().clear();
        }
    }
}

} // namespace brennix::scene::player
