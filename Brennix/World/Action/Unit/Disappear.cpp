#include "Brennix/World/Action/Unit/Disappear.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/Area.h"
#include "Brennix/World/Type/Areas.h"
#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Logger.h"

namespace brennix::world::action {

Disappear::Disappear(World& world) : UnitAction(world)
{
    data->durationInSeconds = 60.0;
    data->visible = false;
    data->baseName = brennix::action::disappear;
    updateTypeName();
    data->selectableActor = false;
}

void Disappear::registerWith(Actions& actions) { actions.setDisappear(this); }

void Disappear::begin()
{
    Unit& unit = getUnit();
    if (unit.isDead()) {
        for (Action* action : unit.getActions().getActions()) {
            if (action->getData().beginOnDisappear && action->isUnlocked() && action->isEnabled() &&
                action->isUsable()) {
                unit.endOrder();
                unit.setOrder(Order(*action, nullptr));
                return;
            }
        }
    }
    Tile& tile = unit.getTile();
    ModifierParameters parameters = getModifierParameters();
    for (Trait* trait : unit.getTraits().getActiveTraits(unit.findPlayer())) {
        const TraitType& type = trait->getType();
        for (const std::unique_ptr<Area>& area : type.getAreaList(TraitType::AreaList::OnUnitDisappeared).getAreas()) {
            area->modify(tile, parameters, this);
        }
        // A trait without a source player has nobody on whose behalf it could act.
        if (trait->getSourcePlayer() == nullptr) {
            FERUN_LOG_WARNING("Trait \"" + type.getName() + "\" of a disappearing unit has no source player.");
            continue;
        }
        const Modifiers& modifiers = type.getModifierList(TraitType::ModifierList::OnUnitDisappearedModifiers);
        ModifierParameters traitParameters(*trait);
        const auto affect = [&](Unit& target) {
            const UnitConditionParameters conditions(target);
            traitParameters.conditionParameters = &conditions;
            modifiers.modify(target, traitParameters);
            modifiers.modify(target.getTile(), traitParameters);
        };
        if (type.getName() == "Morvrins/SynapticBacklash") {
            for (Tile* around : tile.getTilesInRange(3, 0)) {
                if (Unit* other = around->getUnit(); other != nullptr && other != &unit) {
                    affect(*other);
                }
            }
        } else {
            affect(unit);
        }
    }
}

void Disappear::end() { getUnit().setOrderByActionName(brennix::action::remove, nullptr); }

} // namespace brennix::world::action
