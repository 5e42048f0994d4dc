#include "Brennix/Scene/WallsManager.h"

#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/Walls.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/Video.h"

namespace brennix::scene {

WallsManager::WallsManager(Scene& scene) : scene(scene) { scene.getWorld().getTileManager().getListeners().add(*this); }

WallsManager::~WallsManager() { clearFromListeners(); }

void WallsManager::onMessage(const world::TileAddedMessage& message) { refresh(message.getEntity()); }

void WallsManager::onMessage(const world::TileUpdatedMessage& message)
{
    const world::Tile& tile = message.getEntity();
    refresh(tile);
    for (const world::Tile* neighbor : tile.getNeighbors()) {
        if (neighbor != nullptr) {
            refresh(*neighbor);
        }
    }
}

void WallsManager::onMessage(const world::TileRemovedMessage& message) { remove(message.getEntity().getID()); }

void WallsManager::refresh(const world::Tile& tile)
{
    Walls* walls = find(tile.getID());
    if (tile.getCity() == nullptr) {
        remove(tile.getID());
        return;
    }
    if (walls == nullptr) {
        add(std::make_unique<Walls>(*this, tile), tile.getID());
        return;
    }
    // The scene tile may be one of a later build.
    walls->attach();
    walls->build();
}

const ferun::video::Mesh* WallsManager::findPiece(const world::Faction& faction, const std::string& piece)
{
    const std::string name = "Buildings/" + faction.getName() + "/" + piece;
    const ferun::video::Mesh* mesh = scene.getVideo().getMeshManager().find(name);
    if (mesh == nullptr || mesh->getVertices().getData().empty()) {
        if (warned.insert(faction.getName()).second) {
            FERUN_LOG_WARNING("The faction \"" + faction.getName() + "\" has no mesh \"" + name
                              + "\": its cities stand without walls.");
        }
        return nullptr;
    }
    return mesh;
}

float WallsManager::drawPitch() { return ferun::core::Random::getReal(pitches, 0.9f, 1.1f); }

} // namespace brennix::scene
