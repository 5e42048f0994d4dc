#include "Brennix/World/Type/Action.h"

#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Action/ActionModel.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Unit/Actor.h"
#include "Brennix/World/Type/Area.h"
#include "Brennix/World/Type/Areas.h"
#include "Brennix/World/Type/Conditions.h"
#include "Brennix/World/Entity/EntityPointers.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Hint/HintBuilder.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Type/Unit/ItemType.h"
#include "Brennix/World/Unit/Itemizable.h"
#include "Brennix/World/Type/Modifier.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Type/PropertiesFilter.h"
#include "Brennix/World/Type/Unit/Target.h"
#include "Brennix/World/Unit/Targets.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Unit/TraitManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Brennix/World/Type/Hint/LanguageText.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"

#include <boost/format.hpp>
#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <typeinfo>

namespace brennix::world::action {

namespace {

std::unique_ptr<Targets> loadTargets(World& world, const ferun::core::Serializable::Node& node)
{
    auto targets = std::make_unique<Targets>(world);
    targets->load(node);
    return targets;
}

const std::vector<std::unique_ptr<Target>>& allOf(const std::unique_ptr<Targets>& targets)
{
    static const std::vector<std::unique_ptr<Target>> none;
    return targets != nullptr ? targets->getAll() : none;
}

// Any tile of the targets' areas around the centre is held by an action or busy.
bool isAreaBlocked(const std::vector<std::unique_ptr<Target>>& targets, const Tile& centre,
                   const ModifierParameters& parameters)
{
    for (const std::unique_ptr<Target>& target : targets) {
        const Areas* areas = target->getAreas();
        if (areas == nullptr) {
            continue;
        }
        for (const std::unique_ptr<Area>& area : areas->getAreas()) {
            for (const Tile* tile : area->getTiles(centre, parameters)) {
                if (tile->isBlocked(true)) {
                    return true;
                }
            }
        }
    }
    return false;
}

// Per target its range line and the lines of its areas, targets separated by "<br/>".
std::string getTargetsText(const std::vector<std::unique_ptr<Target>>& targets, const ModifierParameters& parameters)
{
    std::string text;
    for (const std::unique_ptr<Target>& target : targets) {
        std::string paragraph = target->getRangeText();
        if (const Areas* areas = target->getAreas()) {
            const std::string lines = areas->getProperties(parameters);
            if (!lines.empty()) {
                paragraph += paragraph.empty() ? lines : "<br/>" + lines;
            }
        }
        if (paragraph.empty()) {
            continue;
        }
        text += text.empty() ? paragraph : "<br/>" + paragraph;
    }
    return text;
}

bool targetsUseUpgrade(const std::vector<std::unique_ptr<Target>>& targets, const Upgrade& upgrade)
{
    for (const std::unique_ptr<Target>& target : targets) {
        const Areas* areas = target->getAreas();
        if (areas == nullptr) {
            continue;
        }
        for (const std::unique_ptr<Area>& area : areas->getAreas()) {
            for (const std::unique_ptr<Modifier>& modifier : area->getModifiers().getModifiers()) {
                if (modifier->getRequiredUpgrade() == &upgrade) {
                    return true;
                }
            }
        }
    }
    return false;
}

// No separator ends a hint part.
std::string withoutTrailingBreaks(std::string text)
{
    static const std::string breakTag = "<br/>";
    while (text.size() >= breakTag.size() &&
           text.compare(text.size() - breakTag.size(), breakTag.size(), breakTag) == 0) {
        text.erase(text.size() - breakTag.size());
    }
    return text;
}

double getPaceModifier(const World& world) { return worldParametersOf(world).getPaceModifier(); }

// Truncates toward zero into the 32-bit range; far ranks of hostile data cannot overflow it.
std::int32_t toCount(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    const double clamped = std::clamp(value, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                                      static_cast<double>(std::numeric_limits<std::int32_t>::max()));
    return static_cast<std::int32_t>(clamped);
}

} // namespace

// -- Construction and definition --

Action::Data::Data(World& world)
    : model(std::make_unique<ActionModel>()), modifiers(std::make_unique<Modifiers>()), world(world)
{
}

Action::Data::~Data() = default;

Action::Action(World& world) : Entity(world), Payable(world), Hintable(world), data(std::make_shared<Data>(world))
{
    charges = data->charges;
}

Action::Action(const Action& other)
    : Entity(other), Attributable(other), Payable(other), Hintable(other), ferun::core::Serializable(other),
      data(other.data),
      actor(other.actor), createdTraits(other.createdTraits), affectedTiles(other.affectedTiles),
      charges(other.charges), cooldownRemaining(other.cooldownRemaining), enabled(other.enabled),
      registeredName(other.registeredName), paymentDepth(other.paymentDepth), item(other.item), rank(other.rank),
      weaponDamageDealt(other.weaponDamageDealt)
{
}

Action::~Action()
{
    World& world = getWorld();
    if (!isWorldAuthoritative(world) || isWorldTemporary(world) || !isWorldLive(world)) {
        return;
    }
    // The traits it made lose their source; those meant to die with it leave their holders.
    const std::vector<Trait*> made = std::move(createdTraits);
    createdTraits.clear();
    for (Trait* trait : made) {
        trait->onSourceActionDestroyed();
    }
    clearAffectedTiles();
}

void Action::deserialize(const Node& node)
{
    data->baseName = node.first;
    if (!data->baseName.empty()) {
        data->baseName[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(data->baseName[0])));
    }
    updateTypeName();
    ferun::core::Serializable::deserialize(node);
    charges = getChargesMax();
    if (data->cooldownScalesWithPace) {
        cooldownRemaining *= getPaceModifier(data->world);
    }
}

void Action::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    const boost::property_tree::ptree& value = node.second;
    Data& d = *data;
    if (key == "beginOnDisappear") {
        d.beginOnDisappear = readValue<bool>(value);
    } else if (key == "beginTargets") {
        d.beginTargets = loadTargets(d.world, node);
        d.selectableTarget = d.beginTargets->isSelectable();
    } else if (key == "charges") {
        d.charges = readValue<std::int32_t>(value);
    } else if (key == "chargesMax") {
        d.chargesMax = readValue<std::int32_t>(value);
    } else if (key == "chargesMin") {
        d.chargesMin = readValue<std::int32_t>(value);
    } else if (key == "combatEndedProcessUseConditions" || key == "conditions" ||
               key == "perTurnProcessUseConditions") {
        auto conditions = std::make_unique<Conditions>(d.world);
        conditions->deserialize(node);
        (key == "conditions" ? d.conditions
                             : key == "perTurnProcessUseConditions" ? d.perTurnProcessUseConditions
                                                                    : d.combatEndedProcessUseConditions) =
            std::move(conditions);
    } else if (key == "cooldown") {
        d.cooldown = readValue<std::int32_t>(value);
    } else if (key == "cooldownMax") {
        d.cooldownMax = readValue<std::int32_t>(value);
    } else if (key == "cooldownMin") {
        d.cooldownMin = readValue<std::int32_t>(value);
    } else if (key == "cooldownRemaining") {
        cooldownRemaining = readValue<std::int32_t>(value);
    } else if (key == "cooldownScalesWithPace") {
        d.cooldownScalesWithPace = readValue<bool>(value);
    } else if (key == "costScalesWithCities") {
        d.costScalesWithCities = readValue<bool>(value);
    } else if (key == "costScalesWithPace") {
        d.costScalesWithPace = readValue<bool>(value);
    } else if (key == "disableable") {
        d.disableable = readValue<bool>(value);
    } else if (key == "durationInSeconds") {
        d.durationInSeconds = readValue<double>(value);
    } else if (key == "elite") {
        d.elite = readValue<bool>(value);
    } else if (key == "enabled") {
        enabled = readValue<bool>(value);
    } else if (key == "endTargets") {
        d.endTargets = loadTargets(d.world, node);
    } else if (key == "executeImmediately") {
        d.executeImmediately = readValue<bool>(value);
    } else if (key == "icon") {
        d.icon = value.data();
    } else if (key == "interfaceSound") {
        d.interfaceSound = value.data();
    } else if (key == "interfaceSoundCount") {
        // 0 variants would leave nothing to pick: the plain name is the one variant.
        d.interfaceSoundCount = std::max<std::uint32_t>(1, readCount<std::uint32_t>(key, value));
    } else if (key == "levelUpPriority") {
        d.levelUpPriority = readValue<double>(value);
    } else if (key == "model") {
        for (const Node& child : value) {
            if (child.first != "action") {
                FERUN_THROW("Invalid model type \"" + child.first + "\".");
            }
            auto model = std::make_unique<ActionModel>();
            model->ferun::core::Serializable::deserialize(child);
            d.model = std::move(model);
        }
    } else if (key == "modifiers") {
        d.modifiers->load(d.world, node);
    } else if (key == "name") {
        d.baseName = value.data();
        d.name = value.data();
    } else if (key == "passive") {
        d.passive = readValue<bool>(value);
    } else if (key == "psychicPower") {
        d.psychicPower = readValue<bool>(value);
    } else if (key == "rank") {
        rank = readValue<std::int32_t>(value);
    } else if (key == "rankMax") {
        d.rankMax = readValue<std::int32_t>(value);
    } else if (key == "requiredUpgrade") {
        d.requiredUpgrade = value.data().empty() ? nullptr : &upgradeManagerOf(d.world).get(value.data(), true);
    } else if (key == "scaleInfluenceCost") {
        d.scaleInfluenceCost = readValue<bool>(value);
    } else if (key == "selectableActor") {
        d.selectableActor = readValue<bool>(value);
    } else if (key == "selectableTarget") {
        d.selectableTarget = readValue<bool>(value);
    } else if (key == "sharedCooldowns") {
        for (const Node& child : value) {
            if (child.first != "action") {
                FERUN_THROW("Invalid node \"" + child.first + "\".");
            }
            d.sharedCooldowns.push_back(child.second.get<std::string>("<xmlattr>.name"));
        }
    } else if (key == "shoutString") {
        d.shoutString = value.data();
    } else if (key == "useConditionsForVisiblity") {
        d.useConditionsForVisiblity = readValue<bool>(value);
    } else if (key == "visible") {
        d.visible = readValue<bool>(value);
    } else {
        FERUN_THROW("Invalid node \"" + key + "\".");
    }
}

const ActionModel& Action::getModel() const
{
    FERUN_ASSERT(data->model);
    return *data->model;
}

bool Action::isPassive() const { return data->passive; }

bool Action::refusesQueue() const { return data->passive || data->executeImmediately; }

void Action::updateTypeName()
{
    data->name = data->variantName.empty() ? data->baseName : data->baseName + "/" + data->variantName;
}

// -- Packet --

void Action::serialize(ferun::core::Packet& packet) const
{
    const int pass = serializerPassOf(getWorld());
    if (pass == 1) {
        packet.encode(static_cast<std::int32_t>(getID()));
        packet.encode(cooldownRemaining);
        packet.encode(static_cast<std::uint8_t>(enabled ? 1 : 0));
        packet.encode(rank);
        packet.encode(charges);
    } else if (pass == 2) {
        serializeEntityPointers(packet, createdTraits);
        serializeEntityPointers(packet, affectedTiles);
        packet.encode(item != nullptr ? static_cast<std::int32_t>(item->getID()) : std::int32_t{-1});
    }
}

void Action::deserialize(ferun::core::Packet& packet)
{
    World& world = getWorld();
    const int pass = serializerPassOf(world);
    if (pass == 1) {
        std::int32_t id = 0;
        double nextCooldown = 0.0;
        std::uint8_t nextEnabled = 0;
        std::int32_t nextRank = 0;
        std::int32_t nextCharges = 0;
        if (!packet.decodeRecord(id, nextCooldown, nextEnabled, nextRank, nextCharges)) {
            return;
        }
        // The manager's record gives the entity its id; this copy is only checked.
        if (id < -1 || id > static_cast<std::int32_t>(ferun::core::limits::maxEntityID)) {
            packet.invalidate("Corrupt stream: action ID " + ferun::core::toString(id) + ".");
            return;
        }
        if (!std::isfinite(nextCooldown) || nextEnabled > 1) {
            packet.invalidate("Corrupt stream: action state.");
            return;
        }
        cooldownRemaining = nextCooldown;
        enabled = nextEnabled != 0;
        rank = nextRank;
        charges = nextCharges;
    } else if (pass == 2) {
        std::vector<Trait*> traits;
        std::vector<Tile*> tiles;
        for (int set = 0; set < 2 && packet.isValid(); ++set) {
            const std::uint32_t count = packet.readCount(sizeof(std::int32_t));
            for (std::uint32_t index = 0; index < count && packet.isValid(); ++index) {
                if (set == 0) {
                    Trait* trait = nullptr;
                    packet.decodeEntity(trait, traitManagerOf(world));
                    if (trait != nullptr && std::find(traits.begin(), traits.end(), trait) == traits.end()) {
                        traits.push_back(trait);
                    }
                } else {
                    Tile* tile = nullptr;
                    packet.decodeEntity(tile, tileManagerOf(world));
                    if (tile != nullptr && std::find(tiles.begin(), tiles.end(), tile) == tiles.end()) {
                        tiles.push_back(tile);
                    }
                }
            }
        }
        Item* nextItem = nullptr;
        if (packet.isValid()) {
            packet.decodeEntity(nextItem, itemManagerOf(world));
        }
        if (!packet.isValid()) {
            return;
        }
        createdTraits = std::move(traits);
        affectedTiles = std::move(tiles);
        item = nextItem;
    }
}

// -- Owner --

Actor* Action::findActor() const
{
    if (item != nullptr && item->getHolder() != nullptr) {
        return &item->getHolder()->getHoldingActor();
    }
    return actor;
}

Actor& Action::getActor() const
{
    Actor* const owner = findActor();
    if (owner == nullptr) {
        FERUN_THROW(ferun::core::Exception::makeAssertionText("actor"));
    }
    return *owner;
}

void Action::setActor(Actor* next) { actor = next; }

bool Action::hasActor() const { return actor != nullptr || (item != nullptr && item->getHolder() != nullptr); }

Player& Action::getPlayer() const { return getActor().getPlayer(); }

// -- Charges, cooldown and rank --

std::int32_t Action::getRank() const { return rank; }

double Action::getRankFraction() const
{
    if (static_cast<double>(data->rankMax) < 1.0) {
        return -1.0;
    }
    return static_cast<double>(getRank()) / data->rankMax;
}

std::int32_t Action::getChargesMax() const
{
    if (data->chargesMin < 0 || data->chargesMax < 0) {
        return data->charges;
    }
    const double t = getRankFraction();
    return toCount(data->chargesMin * (1.0 - t) + data->chargesMax * t);
}

double Action::getCooldown() const
{
    double base = data->cooldown;
    if (data->cooldownMin >= 0 && data->cooldownMax >= 0) {
        const double t = getRankFraction();
        base = data->cooldownMin * (1.0 - t) + data->cooldownMax * t;
    }
    GenericAttribute<attribute::Cooldown> attribute(base);
    modify(attribute);
    double value = attribute.getValue();
    if (data->cooldownScalesWithPace) {
        value *= getPaceModifier(data->world);
    }
    return std::round(value);
}

void Action::setCharges(std::int32_t next) { charges = next; }

ModifierParameters Action::getModifierParameters() const { return ModifierParameters(*this); }

void Action::modify(Attribute& attribute, const ModifierParameters& parameters) const
{
    if (data->modifiers != nullptr) {
        data->modifiers->modify(attribute, parameters);
    }
}

void Action::modify(Attribute& attribute) const { modify(attribute, getModifierParameters()); }

// -- Targets and occupied tiles --

const Target& Action::getBeginTarget(unsigned i) const
{
    FERUN_ASSERT(data->beginTargets && data->beginTargets->getAll().size() > i);
    return *data->beginTargets->getAll()[i];
}

const std::vector<std::unique_ptr<Target>>& Action::getBeginTargets() const { return allOf(data->beginTargets); }

const std::vector<std::unique_ptr<Target>>& Action::getEndTargets() const { return allOf(data->endTargets); }

bool Action::canBegin(const Tile* target) const
{
    if (isExhausted()) {
        return false;
    }
    if (target == nullptr) {
        return true;
    }
    if (target->isBlocked(true)) {
        return false;
    }
    if (data->beginTargets == nullptr && data->endTargets == nullptr) {
        return true;
    }
    const ModifierParameters parameters = getModifierParameters();
    return !isAreaBlocked(getBeginTargets(), *target, parameters) &&
           !isAreaBlocked(getEndTargets(), *target, parameters);
}

void Action::addAffectedTile(Tile& tile)
{
    const Actor* owner = findActor();
    if (owner == nullptr || owner->getCurrentOrder().action != this || tile.getAffectingAction() != nullptr) {
        return;
    }
    if (std::find(affectedTiles.begin(), affectedTiles.end(), &tile) != affectedTiles.end()) {
        return;
    }
    affectedTiles.push_back(&tile);
    FERUN_ASSERT(!isPassive());
    tile.setAffectingAction(this);
    updated = true;
}

void Action::onAffected(Actor&) {}

void Action::clearAffectedTiles()
{
    if (affectedTiles.empty()) {
        return;
    }
    for (Tile* tile : affectedTiles) {
        // A tile that another action took over meanwhile stays with it.
        if (tile->getAffectingAction() == this) {
            tile->setAffectingAction(nullptr);
        }
    }
    affectedTiles.clear();
    updated = true;
}

void Action::addTrait(Trait& trait)
{
    if (std::find(createdTraits.begin(), createdTraits.end(), &trait) == createdTraits.end()) {
        createdTraits.push_back(&trait);
    }
    updated = true;
}

void Action::removeTrait(const Trait& trait)
{
    createdTraits.erase(std::remove(createdTraits.begin(), createdTraits.end(), &trait), createdTraits.end());
    updated = true;
}

// -- Costs --

template <typename A>
double Action::computeCost(const ModifierParameters& parameters) const
{
    double value = getAttributeValue<A>(0.0, parameters);
    if (data->costScalesWithPace) {
        const parameter::WorldParameters& options = worldParametersOf(data->world);
        value *= options.getPaceModifier() * options.getResourceCostModifier();
    }
    if (data->costScalesWithCities) {
        value *= getCityScaleCount();
    }
    return value;
}

double Action::getBiomassCost(const ModifierParameters& parameters) const
{
    return computeCost<attribute::BiomassCost>(parameters);
}

double Action::getEnergyCost(const ModifierParameters& parameters) const
{
    return computeCost<attribute::EnergyCost>(parameters);
}

double Action::getFoodCost(const ModifierParameters& parameters) const
{
    return computeCost<attribute::FoodCost>(parameters);
}

double Action::getInfluenceCost(const ModifierParameters& parameters) const
{
    return computeCost<attribute::InfluenceCost>(parameters);
}

double Action::getOreCost(const ModifierParameters& parameters) const
{
    return computeCost<attribute::OreCost>(parameters);
}

double Action::getProductionCost(const ModifierParameters& parameters) const
{
    return computeCost<attribute::ProductionCost>(parameters);
}

double Action::getRequisitionsCost(const ModifierParameters& parameters) const
{
    return computeCost<attribute::RequisitionsCost>(parameters);
}

std::uint32_t Action::getCityScaleCount() const
{
    Player& player = getPlayer();
    const std::type_info& kind = typeid(*this);
    const auto countOrders = [&kind](const Actor& owner) {
        std::uint64_t count = 0;
        for (const Order& order : owner.getOrders()) {
            if (typeid(order.getAction()) == kind) {
                ++count;
            }
        }
        return count;
    };
    std::uint64_t count = citiesOf(player).size();
    count += countOrders(actorOf(player));
    for (const Unit* unit : unitsOf(player)) {
        count += countOrders(*unit);
    }
    // The order being paid for is already queued. With no city and no such order the count
    // stays 0 rather than wrapping round.
    if (paymentDepth != 0 && count > 0) {
        --count;
    }
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(count, std::numeric_limits<std::uint32_t>::max()));
}

bool Action::isAffordable() const { return getActor().canAfford(*this, getModifierParameters()); }

const Attributable& Action::getAttributable(const ModifierParameters&) const { return *this; }

namespace {

// Raises the payment depth for the time of one payment, also when it throws.
class PaymentScope {
public:
    explicit PaymentScope(std::int32_t& depth) : depth(depth) { ++depth; }
    PaymentScope(const PaymentScope&) = delete;
    PaymentScope& operator=(const PaymentScope&) = delete;
    ~PaymentScope() { depth = std::max(0, depth - 1); }

private:
    std::int32_t& depth;
};

} // namespace

void Action::payCost()
{
    const PaymentScope scope(paymentDepth);
    getActor().pay(*this, getModifierParameters(), 1.0);
}

void Action::refundCost()
{
    const PaymentScope scope(paymentDepth);
    getActor().pay(*this, getModifierParameters(), -1.0);
}

std::string Action::getQueuedOrderHint(const HintParameters& parameters)
{
    const PaymentScope scope(paymentDepth);
    return getHint(parameters);
}

// -- The order's steps --

void Action::applyModifiers()
{
    applyUnitModifiers();
    applyTileModifiers();
}

void Action::removeModifiers()
{
    removeUnitModifiers();
    removeTileModifiers();
}

void Action::reapplyModifiers()
{
    removeModifiers();
    applyModifiers();
}

void Action::registerWith(Actions&) {}

void Action::end()
{
    if (actor != nullptr) {
        actor->endOrder();
    }
}

void Action::execute(Tile*) { processUse(); }

std::string Action::getLevelHintKey() const
{
    if (data->requiredUpgrade != nullptr) {
        return "GUI/Upgrade";
    }
    return data->rankMax >= 0 ? "GUI/LevelableAction" : std::string();
}

double Action::getConsumedActionPoints(const ModifierParameters&) const { return 0.0; }

double Action::getConsumedMovement(const ModifierParameters&) const { return std::numeric_limits<double>::max(); }

double Action::getRequiredActionPoints(const ModifierParameters&) const { return 0.0; }

void Action::addOrders(ai::OrderAgent&) {}

double Action::getScore(const Tile*) const { return 0.0; }

double Action::getRequiredProduction() const { return getProductionCost(getModifierParameters()); }

std::string Action::getTileHint(const Tile*) const { return {}; }

bool Action::isValid(const Tile*) const { return true; }

bool Action::isValidForOverwatch(const Tile*) const { return false; }

void Action::onWeaponsUsed(const std::vector<Weapon*>&) {}

void Action::onUsedOn(Actor&) {}

bool Action::isDisableable() const { return data->disableable; }

// -- Use --

bool Action::isAvailable() const { return data->visible && !data->passive && !isHidden(); }

bool Action::isUnlocked() const
{
    if (data->rankMax >= 0 && getRank() == -1) {
        return false;
    }
    if (data->requiredUpgrade != nullptr && !upgradesOf(getPlayer()).contains(*data->requiredUpgrade)) {
        return false;
    }
    return true;
}

bool Action::isExhausted() const { return charges == 0 || cooldownRemaining > 0.0; }

bool Action::isUsable() const
{
    return !isExhausted() && !isLimitReached() && isAffordable() && areConditionsMet() && hasValidTarget();
}

bool Action::hasValidTarget() const
{
    const std::vector<Tile*> tiles = getTargetTiles();
    if (tiles.empty()) {
        return true;
    }
    return std::any_of(tiles.begin(), tiles.end(), [this](const Tile* tile) { return isValid(tile); });
}

std::string Action::getUnusableReason() const
{
    if (paymentDepth != 0) {
        return {};
    }
    const char* key = nullptr;
    if (!areConditionsMet()) {
        key = "GUI/NotUsable";
    } else if (isLimitReached()) {
        key = "GUI/LimitReached";
    } else if (charges == 0) {
        key = "GUI/NoChargesRemaining";
    } else if (charges == -1 && cooldownRemaining > 0.0) {
        key = "GUI/OnCooldown";
    } else if (!hasValidTarget()) {
        key = "GUI/NoValidTargets";
    } else if (!isAffordable()) {
        key = "GUI/NotEnoughResources";
    } else {
        return {};
    }
    return languageOf(getWorld()).get(key, true);
}

std::string Action::getInvalidTargetReason(const Tile* target) const
{
    if (isValid(target)) {
        return {};
    }
    if (target != nullptr) {
        if (std::string own = getTileRefusal(*target); !own.empty()) {
            return own;
        }
    }
    if (std::string reason = getUnusableReason(); !reason.empty()) {
        return reason;
    }
    return languageOf(getWorld()).get("GUI/InvalidTarget", true);
}

std::string Action::getTileRefusal(const Tile&) const { return {}; }

bool Action::usesUpgrade(const Upgrade& upgrade) const
{
    return data->requiredUpgrade == &upgrade || targetsUseUpgrade(getBeginTargets(), upgrade) ||
           targetsUseUpgrade(getEndTargets(), upgrade);
}

bool Action::canIncreaseRank() const { return getRank() < data->rankMax; }

void Action::processUse()
{
    const double cooldown = getCooldown();
    if (cooldownRemaining == 0.0 && cooldown > 0.0) {
        cooldownRemaining = cooldown;
        if (!data->sharedCooldowns.empty()) {
            const Actions& siblings = getActor().getActions();
            for (const std::string& name : data->sharedCooldowns) {
                Action* sibling = siblings.find(name);
                if (sibling == nullptr) {
                    // A definition may share with an action this actor lacks; the use goes on.
                    FERUN_LOG_WARNING("Action \"" + data->name + "\" shares its cooldown with \"" + name +
                                      "\", which its actor does not have.");
                    continue;
                }
                sibling->cooldownRemaining = cooldownRemaining;
                sibling->updated = true;
            }
        }
    }
    if (cooldownRemaining > 0.0 && charges < 1) {
        reapplyModifiers();
    }
    if (charges > 0) {
        --charges;
        if (item != nullptr && charges == 0 && cooldown == 0.0) {
            item->destroy();
        }
    }
    updated = true;
}

void Action::updateCooldown()
{
    const double old = cooldownRemaining;
    cooldownRemaining = old - 1.0 > 0.0 ? old - 1.0 : 0.0;
    if (cooldownRemaining == 0.0) {
        if (old > 0.0) {
            reapplyModifiers();
            if (charges < getChargesMax()) {
                setCharges(charges + 1);
                cooldownRemaining = getCooldown();
            }
        } else {
            processPerTurnUse();
        }
    }
    updated = true;
}

void Action::processCombatEndedUse(const ConditionParameters& parameters)
{
    const Conditions* conditions = data->combatEndedProcessUseConditions.get();
    if (conditions == nullptr || !isEnabled()) {
        return;
    }
    const Actor* owner = findActor();
    if (conditions->matches(parameters, owner != nullptr ? owner->findPlayer() : nullptr)) {
        processUse();
    }
}

void Action::setRank(std::int32_t next)
{
    if (next == rank) {
        return;
    }
    if (isWorldTemporary(getWorld())) {
        rank = next;
        return;
    }
    removeModifiers();
    rank = next;
    for (Trait* trait : createdTraits) {
        trait->setRank(std::min(trait->getRankMax(), getRank()));
    }
    applyModifiers();
    updated = true;
}

void Action::setEnabled(bool next) { enabled = next; }

void Action::restoreCharges() { setCharges(getChargesMax()); }

void Action::onUpdated()
{
    World& world = getWorld();
    ActionManager& manager = actionManagerOf(world);
    if (getID() == ferun::core::Entity::noID || manager.find(getID()) != this || isWorldTemporary(world)) {
        return;
    }
    manager.getListeners().send(ActionUpdatedMessage(*this, world));
    updated = false;
}

// -- Presentation --

std::string Action::formatText(const std::string& key, const std::string& argument) const
{
    const std::string& text = languageOf(getWorld()).get(key, true);
    try {
        boost::format format(text);
        format.exceptions(boost::io::all_error_bits ^ boost::io::too_many_args_bit);
        format % argument;
        return format.str();
    } catch (const boost::io::format_error& error) {
        warnUnfitText(key, "Format text \"" + key + "\" is invalid: " + error.what());
        return text;
    }
}

std::string Action::decorateName(std::string text) const
{
    if (getRank() >= 0 && data->rankMax > 0) {
        text += " " + ferun::core::toString(getRank() + 1) + "/" + ferun::core::toString(data->rankMax + 1);
    }
    if (data->elite) {
        text = "<style color='GUI/Elite'/>" + text + "<style color='Default'/>";
    }
    return text;
}

std::string Action::getName() const
{
    return decorateName(languageOf(getWorld()).get("Actions/" + data->baseName, true));
}

std::string Action::getFlavor() const
{
    const std::string* text = languageOf(getWorld()).find("Actions/" + data->baseName + "Flavor");
    return text != nullptr ? *text : std::string();
}

std::string Action::getDescription() const
{
    const std::string* text = languageOf(getWorld()).find("Actions/" + data->baseName + "Description");
    return text != nullptr ? *text : std::string();
}

std::string Action::getProperties() const
{
    ModifierParameters parameters = getModifierParameters();
    parameters.conditionParameters = &UniversalConditionParameters::getInstance();
    std::string text;
    const auto append = [&text](const std::string& paragraph) {
        if (!paragraph.empty()) {
            text += paragraph + "<br/>";
        }
    };
    if (const std::string* own = languageOf(getWorld()).find("Actions/" + data->baseName + "Properties")) {
        append(*own);
    }
    append(data->modifiers->getProperties(parameters, PropertiesFilter()));
    append(getTargetsText(getBeginTargets(), parameters));
    append(getTargetsText(getEndTargets(), parameters));
    return withoutTrailingBreaks(std::move(text));
}

std::string Action::getUpkeep() const
{
    const ModifierParameters parameters = getModifierParameters();
    HintBuilder builder(languageOf(getWorld()), ValueFormat(), false);
    builder.addUpkeep("Biomass", -getAttributeValue<attribute::BiomassUpkeep>(0.0, parameters));
    builder.addUpkeep("Food", -getAttributeValue<attribute::FoodUpkeep>(0.0, parameters));
    builder.addUpkeep("Ore", -getAttributeValue<attribute::OreUpkeep>(0.0, parameters));
    builder.addUpkeep("Requisitions", -getAttributeValue<attribute::RequisitionsUpkeep>(0.0, parameters));
    builder.addUpkeep("Energy", -getAttributeValue<attribute::EnergyUpkeep>(0.0, parameters));
    builder.addUpkeep("Influence", -getAttributeValue<attribute::InfluenceUpkeep>(0.0, parameters));
    return builder.getText();
}

std::string Action::getDefaultIcon() const { return "Icons/Actions/" + data->name; }

std::string Action::getIcon() const
{
    if (item != nullptr) {
        return item->getType().getIcon();
    }
    if (!data->icon.empty()) {
        return "Icons/" + data->icon;
    }
    return getDefaultIcon();
}

std::vector<std::unique_ptr<Weapon>> Action::createAreaWeapons() const
{
    std::vector<std::unique_ptr<Weapon>> weapons;
    const ModifierParameters parameters = getModifierParameters();
    for (const std::unique_ptr<Target>& target : getBeginTargets()) {
        if (const Areas* areas = target->getAreas()) {
            for (const std::unique_ptr<Area>& area : areas->getAreas()) {
                area->getModifiers().createWeapons(weapons, parameters);
            }
        }
    }
    return weapons;
}

std::string Action::getSummary() const
{
    const ferun::core::Language& language = languageOf(getWorld());
    std::string text;
    const double cooldown = getCooldown();
    if (cooldown != 0.0 || cooldownRemaining != 0.0) {
        const std::string total = cooldown == 0.0 ? std::string() : "/" + ferun::core::toString(cooldown);
        const std::string turns = formatText("GUI/XTurns", ferun::core::toString(cooldownRemaining) + total);
        text += "<icon height='20' texture='Icons/Attributes/Cooldown'/> " + language.get("GUI/Cooldown", true) +
                ": " + turns + "<br/>";
    }
    const std::int32_t chargesMax = getChargesMax();
    if (chargesMax != -1 || charges != -1) {
        text += "<icon height='20' texture='Icons/Attributes/Uses'/> " + language.get("GUI/Charges", true) + ": " +
                ferun::core::toString(charges);
        if (chargesMax > 0) {
            text += "/" + ferun::core::toString(chargesMax);
        }
        text += "<br/>";
    }
    if (data->beginTargets != nullptr) {
        std::string targets = getTargetsText(getBeginTargets(), getModifierParameters());
        if (!targets.empty()) {
            targets += "<br/>";
        }
        text += targets;
    }
    if (data->passive) {
        text += "<icon height='20' texture='Icons/Attributes/Actions'/> " + language.get("GUI/PassiveAction", true) +
                "<br/>";
    }
    if (data->requiredUpgrade != nullptr) {
        text += data->requiredUpgrade->getTechnologyHint(upgradesOf(getPlayer()));
        if (!text.empty()) {
            text += "<br/>";
        }
    }
    return withoutTrailingBreaks(std::move(text));
}

std::string Action::getCost() const
{
    const ModifierParameters parameters = getModifierParameters();
    HintBuilder builder(languageOf(getWorld()), ValueFormat(), false);
    const double production = getProductionCost(parameters);
    const double perTurn = getProductionPerTurn();
    // Whole turns at the current rate; nothing produced per turn counts as one turn.
    const double turns = perTurn > 0.0 ? std::ceil(production / perTurn) : (production > 0.0 ? 1.0 : 0.0);
    builder.addValue("Turns", turns);
    builder.addValue("ProductionCost", production);
    if (const Actor* owner = findActor()) {
        if (owner->findPlayer() != nullptr) {
            owner->addCostHint(builder, *this, parameters);
        }
    }
    return builder.getText();
}

} // namespace brennix::world::action
