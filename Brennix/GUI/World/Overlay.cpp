#include "Brennix/GUI/World/Overlay.h"

#include "Brennix/Constants.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/BuildingOverlay.h"
#include "Brennix/GUI/World/CityOverlay.h"
#include "Brennix/GUI/World/ConstructionOverlay.h"
#include "Brennix/GUI/World/OverlayContainer.h"
#include "Brennix/GUI/World/RegionOverlay.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/SelectionControllerMessage.h"
#include "Brennix/GUI/World/TileFloatingOverlay.h"
#include "Brennix/GUI/World/UnitFloatingOverlay.h"
#include "Brennix/GUI/World/UnitOverlay.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/GUI/World/YieldOverlay.h"
#include "Brennix/Scene/Cull.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/Tile.h"
#include "Brennix/Scene/Unit/UnitGroup.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingGroupManager.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Notification/FeatureExploredNotification.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Notification/ResourcesGainedTileNotification.h"
#include "Brennix/World/Notification/ResourcesGainedUnitNotification.h"
#include "Brennix/World/Unit/Actor.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/TraitManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/EntityManager.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/ScopedTimer.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace brennix::gui::world {

Overlay::Overlay(GUI& gui)
    : ferun::gui::Container(gui), buildingOverlays(std::make_unique<ferun::core::EntityManager<BuildingOverlay>>()),
      cityOverlays(std::make_unique<ferun::core::EntityManager<CityOverlay>>()),
      constructionOverlays(std::make_unique<ferun::core::EntityManager<ConstructionOverlay>>()),
      regionOverlays(std::make_unique<ferun::core::EntityManager<RegionOverlay>>()),
      tileFloatingOverlays(std::make_unique<ferun::core::EntityManager<TileFloatingOverlay>>()),
      unitFloatingOverlays(std::make_unique<ferun::core::EntityManager<UnitFloatingOverlay>>()),
      unitOverlays(std::make_unique<ferun::core::EntityManager<UnitOverlay>>()),
      yieldOverlays(std::make_unique<ferun::core::EntityManager<YieldOverlay>>()),
      barkRandom(std::random_device{}())
{
    worldHUD = gui.getWorldScreen()->getWorldHUD();
    registerComponent("buildingOverlayContainer", buildingOverlayContainer);
    registerComponent("cityOverlayContainer", cityOverlayContainer);
    registerComponent("constructionOverlayContainer", constructionOverlayContainer);
    registerComponent("regionOverlayContainer", regionOverlayContainer);
    registerComponent("tileFloatingOverlayContainer", tileFloatingOverlayContainer);
    registerComponent("unitFloatingOverlayContainer", unitFloatingOverlayContainer);
    registerComponent("unitOverlayContainer", unitOverlayContainer);
    registerComponent("yieldOverlayContainer", yieldOverlayContainer);
    setBlueprint(&gui.getBlueprintManager().get("World/Overlay", true));
    brennix::world::World& world = getWorld();
    getSelectionController().getSelectionListeners().add(*this);
    world.getBuildingGroupManager().getListeners().add(*this);
    world.getBuildingManager().getListeners().add(*this);
    world.getCityManager().getListeners().add(*this);
    world.getNotificationManager().getListeners().add(*this);
    world.getTileManager().getListeners().add(*this);
    world.getTraitManager().getListeners().add(*this);
    world.getUnitManager().getListeners().add(*this);
}

Overlay::~Overlay()
{
    brennix::world::World& world = getWorld();
    world.getUnitManager().getListeners().remove(*this);
    world.getTraitManager().getListeners().remove(*this);
    world.getTileManager().getListeners().remove(*this);
    world.getNotificationManager().getListeners().remove(*this);
    world.getCityManager().getListeners().remove(*this);
    world.getBuildingManager().getListeners().remove(*this);
    world.getBuildingGroupManager().getListeners().remove(*this);
    getSelectionController().getSelectionListeners().remove(*this);
    // The overlays are children of the containers while they show: they go first.
    for (ferun::gui::Container* container :
         {buildingOverlayContainer, cityOverlayContainer, constructionOverlayContainer, regionOverlayContainer,
          tileFloatingOverlayContainer, unitFloatingOverlayContainer,
          static_cast<ferun::gui::Container*>(unitOverlayContainer), yieldOverlayContainer}) {
        if (container != nullptr) {
            container->removeAllChildren();
        }
    }
}

brennix::world::World& Overlay::getWorld() const { return worldHUD->getWorld(); }

SelectionController& Overlay::getSelectionController() const
{
    return worldHUD->getWorldScreen().getSelectionController();
}

scene::Scene* Overlay::getScene() const { return worldHUD->getWorldScreen().getScene(); }

bool Overlay::isUnitShown(const brennix::world::Unit& unit) const
{
    if (getSelectionController().getSelectedCity() != nullptr) {
        return false;
    }
    scene::Scene* scene = getScene();
    const scene::unit::UnitGroup* group = scene != nullptr ? scene->getUnitGroupManager().find(unit.getID()) : nullptr;
    if (group == nullptr || !group->isVisible()) {
        return false;
    }
    if (unit.isImmobile()) {
        const brennix::world::Player* player = getWorld().findControlledPlayer();
        return player != nullptr && player->isVisible(unit.getTile());
    }
    return true;
}

bool Overlay::isOnMainThread() const { return gui::isOnMainThread(*this); }

void Overlay::onBlueprintBuilt()
{
    ferun::gui::Container::onBlueprintBuilt();
    removeAll();
    brennix::world::World& world = getWorld();
    // The managers' slots: the id of an entity that went stays empty until a new one takes it.
    for (brennix::world::City* city : world.getCityManager().getAll()) {
        if (city != nullptr) {
            addCity(*city);
        }
    }
    for (brennix::world::Unit* unit : world.getUnitManager().getAll()) {
        if (unit != nullptr) {
            addUnit(*unit);
        }
    }
    for (brennix::world::Tile* tile : world.getTileManager().getAll()) {
        if (tile != nullptr) {
            addTile(*tile);
        }
    }
}

void Overlay::refresh() { onBlueprintBuilt(); }

void Overlay::addCity(brennix::world::City& city)
{
    auto cityOverlay = std::make_unique<CityOverlay>(*this, city);
    cityOverlay->refresh();
    cityOverlays->add(std::move(cityOverlay), city.getID());
    auto construction = std::make_unique<ConstructionOverlay>(*this, city);
    construction->refresh();
    constructionOverlays->add(std::move(construction), city.getID());
}

void Overlay::addTile(brennix::world::Tile& tile)
{
    buildingOverlays->add(std::make_unique<BuildingOverlay>(*this, tile), tile.getID());
    regionOverlays->add(std::make_unique<RegionOverlay>(*this, tile), tile.getID());
    tileFloatingOverlays->add(std::make_unique<TileFloatingOverlay>(*this, tile), tile.getID());
    yieldOverlays->add(std::make_unique<YieldOverlay>(*this, tile), tile.getID());
}

void Overlay::addUnit(brennix::world::Unit& unit)
{
    auto unitOverlay = std::make_unique<UnitOverlay>(*this, unit);
    unitOverlay->refresh();
    unitOverlays->add(std::move(unitOverlay), unit.getID());
    unitFloatingOverlays->add(std::make_unique<UnitFloatingOverlay>(*this, unit), unit.getID());
}

template <typename T>
void Overlay::removeOverlay(ferun::core::EntityManager<T>& manager, std::uint32_t id)
{
    if (manager.find(id) == nullptr) {
        return;
    }
    std::unique_ptr<T> removed = manager.remove(id);
    // Its hide effect plays only when it was on screen in a running game.
    const bool withEffect = getWorld().isGameLoaded() && removed->getParent() != nullptr;
    removed->setVisible(false, true, withEffect);
    removed->setProgressive(false);
    removed->setInteractive(false);
    gui.addToDeletionQueue(std::move(removed));
}

void Overlay::removeAll()
{
    const auto dropAll = [this](auto& manager) {
        for (const auto& entry : manager.getEntities()) {
            if (entry) {
                entry->removeFromParent();
            }
        }
        for (std::uint32_t id = 0; id < manager.getEntities().size(); ++id) {
            removeOverlay(manager, id);
        }
    };
    dropAll(*cityOverlays);
    dropAll(*constructionOverlays);
    dropAll(*buildingOverlays);
    dropAll(*regionOverlays);
    dropAll(*tileFloatingOverlays);
    dropAll(*yieldOverlays);
    dropAll(*unitFloatingOverlays);
    dropAll(*unitOverlays);
    pendingAttributeMessages.clear();
}

void Overlay::update(double seconds)
{
    const ferun::core::ScopedTimer timer("Overlay::update", 0.025);
    for (ferun::gui::Container* container :
         {buildingOverlayContainer, cityOverlayContainer, constructionOverlayContainer, regionOverlayContainer,
          tileFloatingOverlayContainer, unitFloatingOverlayContainer,
          static_cast<ferun::gui::Container*>(unitOverlayContainer), yieldOverlayContainer}) {
        container->removeAllChildren();
        container->setRearrangeRequired(false);
    }
    scene::Scene* scene = getScene();
    if (scene != nullptr && scene->isSetUp()) {
        const scene::Cull& cull = scene->getCull();
        const auto& tiles = getWorld().getTileManager().getEntities();
        for (std::uint32_t index = 0; index < tiles.size(); ++index) {
            if (!cull.isInView(index) || !tiles[index]) {
                continue;
            }
            const brennix::world::Tile& tile = *tiles[index];
            // An entity whose overlays are not made yet (the world announces itself to the
            // layer on the main thread only) is passed over.
            const auto step = [seconds](auto* overlay) {
                if (overlay != nullptr) {
                    overlay->update(seconds);
                }
            };
            step(buildingOverlays->find(index));
            step(regionOverlays->find(index));
            step(tileFloatingOverlays->find(index));
            step(yieldOverlays->find(index));
            if (const brennix::world::City* city = tile.getCity()) {
                step(cityOverlays->find(city->getID()));
                step(constructionOverlays->find(city->getID()));
            }
            if (const brennix::world::Unit* unit = tile.getUnit()) {
                step(unitFloatingOverlays->find(unit->getID()));
                step(unitOverlays->find(unit->getID()));
            }
        }
    }
    if (barkCooldown > 0) {
        barkCooldown -= seconds;
    }
}

ferun::gui::Container* Overlay::getCityContentContainer(const brennix::world::City& city) const
{
    return cityOverlays->get(city.getID()).getContentContainer();
}

Overlay::CityOverlay* Overlay::findCityOverlay(std::uint32_t cityID) const { return cityOverlays->find(cityID); }
Overlay::ConstructionOverlay* Overlay::findConstructionOverlay(std::uint32_t cityID) const
{
    return constructionOverlays->find(cityID);
}
Overlay::BuildingOverlay* Overlay::findBuildingOverlay(std::uint32_t tileID) const { return buildingOverlays->find(tileID); }
Overlay::RegionOverlay* Overlay::findRegionOverlay(std::uint32_t tileID) const { return regionOverlays->find(tileID); }
Overlay::YieldOverlay* Overlay::findYieldOverlay(std::uint32_t tileID) const { return yieldOverlays->find(tileID); }
Overlay::TileFloatingOverlay* Overlay::findTileFloatingOverlay(std::uint32_t tileID) const
{
    return tileFloatingOverlays->find(tileID);
}
Overlay::UnitOverlay* Overlay::findUnitOverlay(std::uint32_t unitID) const { return unitOverlays->find(unitID); }
Overlay::UnitFloatingOverlay* Overlay::findUnitFloatingOverlay(std::uint32_t unitID) const
{
    return unitFloatingOverlays->find(unitID);
}

// -- Cities --

void Overlay::onMessage(const brennix::world::CityAddedMessage& message)
{
    if (isOnMainThread()) {
        addCity(message.getEntity());
    }
}

void Overlay::onMessage(const brennix::world::CityRemovedMessage& message)
{
    if (isOnMainThread()) {
        const std::uint32_t id = message.getEntity().getID();
        removeOverlay(*cityOverlays, id);
        removeOverlay(*constructionOverlays, id);
    }
}

void Overlay::onMessage(const brennix::world::CityUpdatedMessage& message)
{
    if (!isOnMainThread()) {
        return;
    }
    const std::uint32_t id = message.getEntity().getID();
    if (CityOverlay* overlay = cityOverlays->find(id)) {
        overlay->refresh();
    }
    if (ConstructionOverlay* overlay = constructionOverlays->find(id)) {
        overlay->refresh();
    }
}

// -- Tiles --

void Overlay::onMessage(const brennix::world::TileAddedMessage& message)
{
    if (isOnMainThread()) {
        addTile(message.getEntity());
    }
}

void Overlay::onMessage(const brennix::world::TileRemovedMessage& message)
{
    if (isOnMainThread()) {
        const std::uint32_t id = message.getEntity().getID();
        removeOverlay(*buildingOverlays, id);
        removeOverlay(*regionOverlays, id);
        removeOverlay(*tileFloatingOverlays, id);
        removeOverlay(*yieldOverlays, id);
    }
}

void Overlay::onMessage(const brennix::world::TileUpdatedMessage& message)
{
    if (!isOnMainThread()) {
        return;
    }
    const std::uint32_t id = message.getEntity().getID();
    if (BuildingOverlay* overlay = buildingOverlays->find(id)) {
        overlay->refresh();
    }
    if (RegionOverlay* overlay = regionOverlays->find(id)) {
        overlay->refresh();
    }
    if (YieldOverlay* overlay = yieldOverlays->find(id)) {
        overlay->refresh();
    }
}

// -- Units --

void Overlay::onMessage(const brennix::world::UnitAddedMessage& message)
{
    if (isOnMainThread()) {
        addUnit(message.getEntity());
    }
}

void Overlay::onMessage(const brennix::world::UnitRemovedMessage& message)
{
    if (!isOnMainThread()) {
        return;
    }
    const brennix::world::Unit& unit = message.getEntity();
    removeOverlay(*unitFloatingOverlays, unit.getID());
    removeOverlay(*unitOverlays, unit.getID());
    pendingAttributeMessages.remove_if([&unit](const brennix::world::UnitAttributeUpdatedMessage& pending) {
        return &pending.getSourceUnit() == &unit || &pending.getEntity() == &unit;
    });
}

void Overlay::onMessage(const brennix::world::UnitUpdatedMessage& message)
{
    if (!isOnMainThread()) {
        return;
    }
    if (UnitOverlay* overlay = unitOverlays->find(message.getEntity().getID())) {
        overlay->refresh();
    }
}

void Overlay::onMessage(const brennix::world::UnitOrderBegunMessage& message)
{
    if (!isOnMainThread()) {
        return;
    }
    const brennix::world::Unit& unit = message.getEntity();
    UnitOverlay* overlay = unitOverlays->find(unit.getID());
    const brennix::world::action::Action* action = unit.getCurrentOrder().findAction();
    if (overlay == nullptr || action == nullptr) {
        return;
    }
    // A timed action hides the panel until its animation reaches the moment its results show;
    // a walk never does.
    overlay->setSuppressed(action->getDurationInSeconds() > 0 && !action->isMovement() && !action->isMovementOrder());
    UnitFloatingOverlay* floating = unitFloatingOverlays->find(unit.getID());
    if (floating == nullptr) {
        return;
    }
    // A shot a watcher fires at a unit that came into its sight.
    if (action->isAttack() && !unit.getOverwatchTargets().empty()) {
        floating->push(getText(*this, "Overlay/Overwatch"), "FloatingOverlay");
    }
    const std::string& shout = action->getData().shoutString;
    if (!shout.empty()) {
        floating->push("<style name='Shadowed'/>" + getText(*this, shout), "FloatingOverlay");
    } else if (drawBarkChance()) {
        // Now and then a unit says something as it strikes, or as it goes for an artefact.
        const brennix::world::Tile* target = unit.getCurrentOrder().target;
        const brennix::world::Unit* there = target != nullptr ? target->getUnit() : nullptr;
        if (action->isAttack()) {
            floating->showBark(unit.getBarkText("Attack", 1));
        } else if (there != nullptr && there->hasTrait(brennix::trait::artefact)) {
            floating->showBark(unit.getBarkText("Artefact", 1));
        }
    }
}

void Overlay::onMessage(const brennix::world::UnitOrderEndedMessage& message)
{
    if (!isOnMainThread()) {
        return;
    }
    const brennix::world::Unit& unit = message.getEntity();
    const brennix::world::action::Action* action = unit.getCurrentOrder().findAction();
    if (action == nullptr || !action->isMovement()) {
        return;
    }
    UnitFloatingOverlay* floating = unitFloatingOverlays->find(unit.getID());
    if (floating == nullptr) {
        return;
    }
    const std::string prevented = describePreventedOverwatch(unit);
    if (!prevented.empty()) {
        floating->push(prevented, "FloatingOverlay");
    }
    // Arriving somewhere, a unit may remark on where it stands.
    if (drawBarkChance()) {
        floating->showBark(unit.getBark());
    }
}

std::string Overlay::describePreventedOverwatch(const brennix::world::Unit& unit)
{
    const brennix::world::Player* owner = unit.findPlayer();
    const brennix::world::Tile* tile = unit.findTile();
    if (owner == nullptr || tile == nullptr) {
        return {};
    }
    // Only the first trait that keeps enemies from shooting is told of.
    const brennix::world::Trait* preventing = nullptr;
    unit.getTraits().forEachActive(owner, [&preventing](brennix::world::Trait& trait) {
        if (preventing == nullptr &&
            trait.getAttributeValue<brennix::world::attribute::PreventEnemyOverwatch>(0.0) > 0.0) {
            preventing = &trait;
        }
    });
    if (preventing == nullptr) {
        return {};
    }
    // Told only when it mattered: an enemy the owner sees within the unit's sight could have shot.
    const auto couldShoot = [&](const brennix::world::Tile& around) {
        const brennix::world::Unit* watcher = around.getUnit();
        const brennix::world::Player* watcherPlayer = watcher != nullptr ? watcher->findPlayer() : nullptr;
        return watcherPlayer != nullptr && watcher != &unit && owner->isVisible(around) &&
               owner->isEnemy(*watcherPlayer) && watcher->canOverwatchTile(*tile);
    };
    const int sight = unit.getSight();
    if (sight <= 0) {
        return {};
    }
    const auto range = static_cast<std::uint32_t>(sight);
    bool watched = false;
    if (range < brennix::world::Tile::cachedRanges) {
        const std::vector<brennix::world::Tile*>& around = tile->getNeighborsInRangeCached(range);
        watched = std::any_of(around.begin(), around.end(), [&](const brennix::world::Tile* each) { return couldShoot(*each); });
    } else {
        const std::vector<brennix::world::Tile*> around = tile->getTilesInRange(range, 0);
        watched = std::any_of(around.begin(), around.end(), [&](const brennix::world::Tile* each) { return couldShoot(*each); });
    }
    if (!watched) {
        return {};
    }
    return "<style name='ShadowedHeading'/> " + preventing->getIconMarkup(unit) + " " + preventing->getName();
}

bool Overlay::drawBarkChance() { return ferun::core::Random::getInt(barkRandom, 0, 9) == 0; }

void Overlay::onMessage(const brennix::world::UnitTraitAddedMessage& message)
{
    if (!isOnMainThread() || !getWorld().isGameLoaded() || message.getTrait() == nullptr) {
        return;
    }
    const brennix::world::Trait& trait = *message.getTrait();
    const brennix::world::TraitType* type = trait.findType();
    if (type == nullptr || !type->isVisible() || type->getVisibilityCategory() != brennix::world::TraitVisibilityCategory::Unit) {
        return;
    }
    brennix::world::Unit& unit = message.getEntity();
    std::string text = "<style name='ShadowedHeading'/> " + trait.getIconMarkup(unit);
    // A trait an action gave on purpose says what it is; a passive one shows its icon only.
    if (trait.getSourceAction() != nullptr && !trait.getSourceAction()->isPassive()) {
        text += " " + trait.getName();
    }
    if (UnitFloatingOverlay* floating = unitFloatingOverlays->find(unit.getID())) {
        floating->push(text, "FloatingOverlay");
    }
}

void Overlay::onMessage(const brennix::world::UnitAttributeUpdatedMessage& message)
{
    if (isOnMainThread()) {
        pendingAttributeMessages.push_back(message);
    }
}

void Overlay::showUnitChanges(brennix::world::Unit& unit)
{
    if (UnitFloatingOverlay* floating = unitFloatingOverlays->find(unit.getID())) {
        floating->showChanges();
    }
    if (UnitOverlay* overlay = unitOverlays->find(unit.getID())) {
        overlay->refresh();
        overlay->setSuppressed(false);
    }
}

void Overlay::onMessage(const brennix::world::UnitOverlayUpdatedMessage& message)
{
    if (!isOnMainThread()) {
        return;
    }
    brennix::world::Unit& source = message.getEntity();
    showUnitChanges(source);
    // What the unit's action did to others shows now too, in the order it happened.
    for (auto pending = pendingAttributeMessages.begin(); pending != pendingAttributeMessages.end();) {
        if (&pending->getSourceUnit() != &source) {
            ++pending;
            continue;
        }
        showUnitChanges(pending->getEntity());
        pending = pendingAttributeMessages.erase(pending);
    }
}

// -- Buildings --

void Overlay::reassignBuildings(const brennix::world::Tile& tile)
{
    if (BuildingOverlay* overlay = buildingOverlays->find(tile.getID())) {
        overlay->assignBuildings();
    }
}

void Overlay::updateBuilding(const brennix::world::Building& building)
{
    if (building.getTile() == nullptr) {
        return;
    }
    if (BuildingOverlay* overlay = buildingOverlays->find(building.getTile()->getID())) {
        overlay->updateBuilding(building);
    }
}

void Overlay::onMessage(const brennix::world::BuildingAddedMessage& message)
{
    if (isOnMainThread() && message.getEntity().getTile() != nullptr) {
        reassignBuildings(*message.getEntity().getTile());
    }
}

void Overlay::onMessage(const brennix::world::BuildingRemovedMessage& message)
{
    if (isOnMainThread() && message.getEntity().getTile() != nullptr) {
        reassignBuildings(*message.getEntity().getTile());
    }
}

void Overlay::onMessage(const brennix::world::BuildingUpdatedMessage& message)
{
    if (isOnMainThread()) {
        updateBuilding(message.getEntity());
    }
}

void Overlay::onMessage(const brennix::world::BuildingGroupUpdatedMessage& message)
{
    if (!isOnMainThread() || !getWorld().isGameLoaded()) {
        return;
    }
    const brennix::world::BuildingGroup& group = message.getEntity();
    for (const brennix::world::Building* building : group.getBuildings()) {
        if (!building->isConstructed()) {
            updateBuilding(*building);
        }
    }
    const std::uint32_t cityID = group.getCity().getID();
    if (CityOverlay* overlay = cityOverlays->find(cityID)) {
        overlay->refresh();
    }
    if (ConstructionOverlay* overlay = constructionOverlays->find(cityID)) {
        overlay->refresh();
    }
}

// -- Notifications --

void Overlay::onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::FeatureExploredNotification>& message)
{
    if (!isOnMainThread()) {
        return;
    }
    const brennix::world::FeatureExploredNotification& notification = message.getNotification();
    brennix::world::Tile& tile = notification.getTile();
    const brennix::world::Unit* explorer = tile.getUnit();
    const brennix::world::Player* controlled = getWorld().findControlledPlayer();
    // Only what the player and its allies find is told.
    if (explorer == nullptr || controlled == nullptr || !explorer->getOwner().isAlly(*controlled)) {
        return;
    }
    if (UnitFloatingOverlay* floating = unitFloatingOverlays->find(explorer->getID())) {
        floating->push("<style name='ShadowedHeading'/>" + notification.getRewardsText(), "FloatingOverlayLong");
    }
    const std::string& sound = notification.getFeatureType().getExploreSound();
    scene::Scene* scene = getScene();
    if (sound.empty() || scene == nullptr || !scene->isSetUp()) {
        return;
    }
    scene->getTiles().get(tile.getID()).playSound(sound, scene->getGround().getPosition(tile.getPosition()),
                                                  ferun::core::Vector(0, 0, 0, 1), 1.0f, true);
}

void Overlay::onMessage(
    const brennix::world::NotificationOccuredMessage<brennix::world::ResourcesGainedTileNotification>& message)
{
    if (!isOnMainThread()) {
        return;
    }
    const brennix::world::ResourcesGainedTileNotification& notification = message.getNotification();
    // Only the controlled player's own tiles tell what they yielded.
    if (&notification.getPlayer() != getWorld().findControlledPlayer()) {
        return;
    }
    if (TileFloatingOverlay* floating = tileFloatingOverlays->find(notification.getTile().getID())) {
        floating->push(FloatingOverlay::formatGain(notification.getResource(), notification.getAmount()), "FloatingOverlay");
    }
}

void Overlay::onMessage(
    const brennix::world::NotificationOccuredMessage<brennix::world::ResourcesGainedUnitNotification>& message)
{
    if (!isOnMainThread()) {
        return;
    }
    // Any player's unit: whether the text is seen is the overlay's visibility.
    const brennix::world::ResourcesGainedUnitNotification& notification = message.getNotification();
    if (notification.getUnitID() < 0) {
        return;
    }
    if (UnitFloatingOverlay* floating = unitFloatingOverlays->find(static_cast<std::uint32_t>(notification.getUnitID()))) {
        floating->push(FloatingOverlay::formatGain(notification.getResource(), notification.getAmount()), "FloatingOverlay");
    }
}

void Overlay::onMessage(const ActionSelectedMessage&)
{
    for (const auto& overlay : yieldOverlays->getEntities()) {
        if (overlay && overlay->isVisible()) {
            overlay->refresh();
        }
    }
}

} // namespace brennix::gui::world
