#include "Brennix/World/Action/Unit/UnitAction.h"

#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Type/Conditions.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Type/Unit/Target.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/LexicalCast.h"

#include <boost/property_tree/ptree.hpp>

#include <cmath>
#include <limits>

namespace brennix::world::action {

UnitAction::UnitAction(World& world) : Action(world), unitData(std::make_shared<Data>()) {}

UnitAction::UnitAction(const UnitAction& other) = default;

UnitAction::~UnitAction() = default;

void UnitAction::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    if (key == "consumedActionPoints") {
        unitData->consumedActionPoints = readValue<double>(node.second);
    } else if (key == "consumedMovement") {
        unitData->consumedMovement = readValue<double>(node.second);
    } else if (key == "requiredActionPoints") {
        unitData->requiredActionPoints = readValue<double>(node.second);
    } else if (key == "requiredMovement") {
        unitData->requiredMovement = readValue<double>(node.second);
    } else if (key == "usableInTransport") {
        unitData->usableInTransport = readValue<bool>(node.second);
    } else {
        Action::deserializeNode(node);
    }
}

Unit* UnitAction::findUnit() const
{
    Actor* actor = findActor();
    return actor != nullptr ? actor->asUnit() : nullptr;
}

Unit& UnitAction::getUnit() const
{
    Unit* unit = getActor().asUnit();
    FERUN_ASSERT(unit);
    return *unit;
}

double UnitAction::getRoundedMovement() const { return std::max(0.0, std::round(getUnit().getMovement())); }

// -- Budgets --

template <typename K>
double UnitAction::evaluate(double base, bool withUnit, const ModifierParameters* outer) const
{
    GenericAttribute<K> accumulator(base);
    ModifierParameters own = getModifierParameters();
    const ModifierParameters& parameters = outer != nullptr ? *outer : own;
    Unit* unit = findUnit();
    if (unit == nullptr) {
        Action::modify(accumulator, parameters);
        return accumulator.getValue();
    }
    const UnitConditionParameters conditions(*unit);
    ModifierParameters withConditions = getModifierParameters();
    withConditions.conditionParameters = &conditions;
    if (outer != nullptr) {
        withConditions.t = outer->t;
    }
    Action::modify(accumulator, withConditions);
    if (withUnit) {
        unit->modify(accumulator, withConditions);
    }
    return accumulator.getValue();
}

double UnitAction::getConsumedActionPoints(const ModifierParameters& parameters) const
{
    return evaluate<attribute::ConsumedActionPoints>(unitData->consumedActionPoints, true, &parameters);
}

double UnitAction::getConsumedMovement(const ModifierParameters& parameters) const
{
    return evaluate<attribute::ConsumedMovement>(unitData->consumedMovement, true, &parameters);
}

double UnitAction::getConsumedActionPoints() const
{
    return evaluate<attribute::ConsumedActionPoints>(unitData->consumedActionPoints, true, nullptr);
}

double UnitAction::getConsumedMovement() const
{
    return evaluate<attribute::ConsumedMovement>(unitData->consumedMovement, true, nullptr);
}

double UnitAction::getRequiredActionPoints(const ModifierParameters& parameters) const
{
    return evaluate<attribute::ConsumedActionPoints>(unitData->requiredActionPoints, false, &parameters);
}

double UnitAction::getRequiredActionPoints() const
{
    return evaluate<attribute::ConsumedActionPoints>(unitData->requiredActionPoints, false, nullptr);
}

void UnitAction::modify(Attribute& attribute) const
{
    ModifierParameters parameters = getModifierParameters();
    if (const Unit* unit = findUnit()) {
        const UnitConditionParameters conditions(*unit);
        parameters.conditionParameters = &conditions;
        Action::modify(attribute, parameters);
        return;
    }
    Action::modify(attribute, parameters);
}

// -- Beginning and ending --

bool UnitAction::canBegin(const Tile* target) const
{
    const Unit& unit = getUnit();
    if (unit.getActionPointsMax() <= 0.0) {
        return false;
    }
    if (getRequiredActionPoints() > unit.getActionPoints()) {
        return false;
    }
    if (getRequiredMovement() > getRoundedMovement()) {
        return false;
    }
    if (!unit.getOverwatchTargets().empty() && !isExhausted() && target != nullptr && !target->isBlocked(false) &&
        !unit.getTile().isBlocked(false)) {
        return true;
    }
    return Action::canBegin(target) && !unit.getTile().isBlocked(true);
}

bool UnitAction::isAvailable() const
{
    if (!Action::isAvailable()) {
        return false;
    }
    const Unit& unit = getUnit();
    return unit.getActionPointsMax() > 0.0 && unit.getActionPoints() >= getRequiredActionPoints() &&
           getRoundedMovement() >= getRequiredMovement();
}

bool UnitAction::isValid(const Tile* target) const
{
    if (target != nullptr && target->isOnMapEdge()) {
        return false;
    }
    if (getUnit().getTransport() != nullptr && !unitData->usableInTransport && !data->passive) {
        return false;
    }
    return meetsConditions();
}

bool UnitAction::meetsConditions() const
{
    if (data->conditions == nullptr) {
        return true;
    }
    const UnitConditionParameters parameters(getUnit());
    return data->conditions->matchesUnit(parameters, nullptr);
}

std::vector<Tile*> UnitAction::getTargetTiles() const
{
    if (getBeginTargets().empty()) {
        return {};
    }
    const Target& target = *getBeginTargets().front();
    if (target.getRangeMax() == Target::unbounded) {
        return {};
    }
    return getUnit().getTile().getTilesInRangeWithSelf(static_cast<std::int32_t>(target.getRangeMax()),
                                                       static_cast<std::int32_t>(target.getRangeMin()) - 1);
}

void UnitAction::begin()
{
    Unit& unit = getUnit();
    if (data->selectableTarget) {
        Tile* target = unit.getCurrentOrder().target;
        unit.setFacingTile(target);
        if (target != nullptr && target->getUnit() != nullptr) {
            if (Player* seer = target->getUnit()->findPlayer(); seer != nullptr && seesTile(*seer, *target)) {
                revealTileTo(*seer, *target);
            }
        }
    }
    unit.setUpdated();
}

bool UnitAction::canEnd() const
{
    const Action* holder = getUnit().getTile().getAffectingAction();
    return holder == nullptr || holder->findActor() == findActor();
}

void UnitAction::end()
{
    Unit& unit = getUnit();
    if (unit.isDead()) {
        unit.onKilled();
        Action* disappear = unit.getActions().getDisappear();
        FERUN_ASSERT(disappear);
        unit.setOrder(Order(*disappear, nullptr));
        return;
    }
    unit.endOrder();
}

// -- Ranks and per-turn use --

int UnitAction::getRequiredUnitLevel() const
{
    const std::int32_t rank = getRank();
    if (rank > data->rankMax) {
        return std::numeric_limits<int>::max();
    }
    return data->elite ? 5 : 2 * rank + 2;
}

bool UnitAction::canIncreaseRank() const
{
    return getRank() < data->rankMax && getUnit().getLevel() >= getRequiredUnitLevel();
}

bool UnitAction::levelUp()
{
    const Unit* unit = findUnit();
    if (unit == nullptr || !data->visible || data->rankMax == -1 ||
        (data->useConditionsForVisiblity && !areConditionsMet()) || !canIncreaseRank() ||
        unit->getAvailableLevelUps() == 0) {
        return false;
    }
    const std::int32_t before = getRank();
    setRank(before + 1);
    return getRank() != before;
}

void UnitAction::setRank(std::int32_t next)
{
    Unit* unit = findUnit();
    // A preview of another rank (a hint of the next one) spends and refunds nothing.
    if (unit == nullptr || isWorldTemporary(getWorld())) {
        Action::setRank(next);
        return;
    }
    const std::int64_t levelUps =
        static_cast<std::int64_t>(unit->getAvailableLevelUps()) + getRank() - static_cast<std::int64_t>(next);
    if (levelUps < 0) {
        return;
    }
    unit->setAvailableLevelUps(static_cast<std::uint32_t>(levelUps));
    unit->setUpdated();
    Action::setRank(next);
}

void UnitAction::processPerTurnUse()
{
    if (data->perTurnProcessUseConditions == nullptr || !isUnlocked() || !isEnabled() || !isUsable()) {
        return;
    }
    const UnitConditionParameters parameters(getUnit());
    if (data->perTurnProcessUseConditions->matchesUnit(parameters, nullptr)) {
        processUse();
    }
}

std::string UnitAction::getUsageHint() const
{
    if (data->passive) {
        return getSummary();
    }
    const ferun::core::Language& language = languageOf(getWorld());
    std::string text;
    if (getConsumedActionPoints() > 0.0) {
        text += language.get("GUI/ConsumesAction", true) + "<br/>";
    } else if (getRequiredActionPoints() > 0.0) {
        text += language.get("GUI/RequiresAction", true) + "<br/>";
    } else {
        text += language.get("GUI/FreeAction", true) + "<br/>";
    }
    if (getConsumedMovement() > 0.0) {
        text += language.get("GUI/ConsumesMovement", true) + "<br/>";
    } else if (getRequiredMovement() > 0.0) {
        text += language.get("GUI/RequiresMovement", true) + "<br/>";
    }
    const std::string summary = getSummary();
    if (!summary.empty()) {
        text += summary + "<br/>";
    }
    ferun::core::removeTrailing("<br/>", text);
    return text;
}

} // namespace brennix::world::action
