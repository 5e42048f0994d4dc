#include "Brennix/Scene/Overlay/AttackHighlights.h"

#include "Brennix/Scene/Overlay/ActionHighlights.h"
#include "Brennix/Scene/Overlay/Overlay.h"
#include "Brennix/Scene/Overlay/OverlayMesh.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"

#include <cstdint>

namespace brennix::scene::overlay {

AttackHighlights::AttackHighlights(Overlay& root) : OverlayModel(root, false)
{
    generated = std::make_unique<OverlayMesh>(
        getVideo(), "Overlay/AttackHighlights",
        OverlayMesh::Attributes{{"vertexPosition", 3}, {"vertexTextureCoordinate", 2}, {"vertexColor", 4}}, true);
    mesh = &generated->get();
    setMaterialByName("Overlay/AttackHighlight");
    setPipelineByName("Overlay3D");
    addRenderQueue("Overlay3D", nullptr);
    setVisible(false);
    attackColor = root.getNamedColor("Scene/Red", 0.75f);
    captureColor = root.getNamedColor("Scene/Blue", 0.75f);
}

AttackHighlights::~AttackHighlights() = default;

void AttackHighlights::set(const world::Actor* actor, const world::Tile* tile)
{
    const auto* unit = dynamic_cast<const world::Unit*>(actor);
    if (unit == nullptr || tile == nullptr) {
        setVisible(false);
        return;
    }
    generated->clear();
    const world::Player& player = unit->getPlayer();
    // Only what an order of the unit can do is marked: a unit with weapons but no attack of its
    // own (a bastion that only defends) marks no enemy, one without a capture no outpost.
    const bool attacks = unit->getActions().getAttack() != nullptr;
    const bool captures = unit->getActions().find("Capture") != nullptr && unit->canCapture();
    if (tile->getCapturableUnit(player, true) != nullptr) {
        if (captures) {
            ActionHighlights::addTileQuad(*generated, root, *tile, captureColor);
        }
    } else if (tile->getAttackableUnit(player, true) != nullptr) {
        if (attacks) {
            ActionHighlights::addTileQuad(*generated, root, *tile, attackColor);
        }
    } else {
        const auto rangeMax = static_cast<std::int32_t>(unit->getRangeMax());
        const std::int32_t exclusion = static_cast<std::int32_t>(unit->getRangeMin()) - 1;
        for (const world::Tile* candidate : tile->getTilesInRangeWithSelf(rangeMax, exclusion)) {
            if (const world::Unit* captured = candidate->getCapturableUnit(player, true)) {
                if (captures && unit->canCaptureUnit(*tile, captured, *candidate)) {
                    ActionHighlights::addTileQuad(*generated, root, *candidate, captureColor);
                }
            } else if (const world::Unit* attacked = candidate->getAttackableUnit(player, true)) {
                if (attacks && unit->canAttack(*tile, attacked, *candidate, false, true)) {
                    ActionHighlights::addTileQuad(*generated, root, *candidate, attackColor);
                }
            }
        }
    }
    generated->invalidate();
    setVisible(generated->getIndexCount() != 0);
}

} // namespace brennix::scene::overlay
