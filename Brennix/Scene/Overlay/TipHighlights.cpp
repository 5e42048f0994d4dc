#include "Brennix/Scene/Overlay/TipHighlights.h"

#include "Brennix/Scene/Overlay/Overlay.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/Tile.h"
#include "Brennix/World/Map/Tile.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/Video.h"

#include <cmath>
#include <numbers>

namespace brennix::scene::overlay {

using ferun::core::Vector;

TipHighlights::Model::Model(Overlay& root, TipHighlights& owner) : OverlayModel(root, true), owner(owner)
{
    mesh = &getVideo().getMeshManager().get("QuadTextured3D", true);
    setMaterialByName("Overlay/TipHighlight");
    setScale(Vector(160, 138.75f, 1, 1));
    updateTransformation();
    addRenderQueue("DefaultTexturedOverlay", nullptr);
}

TipHighlights::Model::~Model() { removeFromParent(); }

TipHighlights::TipHighlights(Overlay& root) : ferun::scene::Container(&root.getGameScene()), root(root)
{
    addUpdateQueue(root.getGameScene().getUpdateQueueManager().get("Parallel0"));
}

TipHighlights::~TipHighlights() { models.clear(); }

void TipHighlights::set(const std::vector<const world::Tile*>& tiles)
{
    while (models.size() > tiles.size()) {
        models.pop_back();
        time = 0;
    }
    while (models.size() < tiles.size()) {
        models.push_back(std::make_unique<Model>(root, *this));
        time = 0;
    }
    Scene& scene = root.getGameScene();
    for (std::size_t index = 0; index < tiles.size(); ++index) {
        Model& model = *models[index];
        model.setPosition(tiles[index]->getPosition());
        model.updateTransformation();
        scene.getTiles().get(tiles[index]->getID()).addComponent(model, 0, false);
    }
}

void TipHighlights::update(double frameTime)
{
    if (models.empty()) {
        return;
    }
    time += static_cast<float>(frameTime * 0.5);
    const float alpha = (std::sin(time * 2 * std::numbers::pi_v<float>) * 0.5f + 0.5f) * 0.75f;
    for (const std::unique_ptr<Model>& model : models) {
        model->setColor(Vector(1, 1, 1, alpha));
    }
}

} // namespace brennix::scene::overlay
