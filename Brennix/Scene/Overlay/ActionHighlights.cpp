#include "Brennix/Scene/Overlay/ActionHighlights.h"

#include "Brennix/Scene/Overlay/Overlay.h"
#include "Brennix/Scene/Overlay/OverlayMesh.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"

namespace brennix::scene::overlay {

using ferun::core::Vector;

ActionHighlights::ActionHighlights(Overlay& root) : OverlayModel(root, false)
{
    generated = std::make_unique<OverlayMesh>(
        getVideo(), "Overlay/ActionHighlights",
        OverlayMesh::Attributes{{"vertexPosition", 3}, {"vertexTextureCoordinate", 2}, {"vertexColor", 4}}, true);
    mesh = &generated->get();
    setMaterialByName("Overlay/AttackHighlight");
    setPipelineByName("Overlay3D");
    addRenderQueue("Overlay3D", nullptr);
    setVisible(false);
}

ActionHighlights::~ActionHighlights() = default;

void ActionHighlights::addTileQuad(OverlayMesh& mesh, const Overlay& root, const world::Tile& tile, const Vector& c)
{
    // Half the column and row spacing, a quarter larger: neighbouring quads overlap and the
    // texture's hexagon fills the tile.
    constexpr float hx = 128 * 1.25f;
    constexpr float hy = 111 * 1.25f;
    const Vector& p = tile.getPosition();
    const float z = root.getGroundLevel(p) + 32;
    mesh.addVertex({p.x - hx, p.y - hy, z, 0, 0, c.x, c.y, c.z, c.w});
    mesh.addVertex({p.x + hx, p.y - hy, z, 1, 0, c.x, c.y, c.z, c.w});
    mesh.addVertex({p.x + hx, p.y + hy, z, 1, 1, c.x, c.y, c.z, c.w});
    mesh.addVertex({p.x - hx, p.y + hy, z, 0, 1, c.x, c.y, c.z, c.w});
    mesh.addQuadIndices();
}

void ActionHighlights::set(const world::action::Action* action)
{
    if (action == nullptr) {
        setVisible(false);
        return;
    }
    generated->clear();
    const world::Player& player = action->getPlayer();
    const Vector green = root.getNamedColor("Scene/Green", 0.75f);
    const Vector red = root.getNamedColor("Scene/Red", 0.75f);
    for (const world::Tile* tile : action->getTargetTiles()) {
        if (!player.isVisible(*tile) || !action->isValidTarget(tile)) {
            continue;
        }
        const world::Unit* unit = tile->getUnit();
        const bool enemy = unit != nullptr && player.isEnemy(unit->getPlayer());
        addTileQuad(*generated, root, *tile, enemy ? red : green);
    }
    generated->invalidate();
    setVisible(generated->getIndexCount() != 0);
}

} // namespace brennix::scene::overlay
