#pragma once

#include "Brennix/GUI/World/SelectionControllerListener.h"
// The listeners' message classes need their entities whole.
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Notification/Notification.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/City/BuildingGroupListener.h"
#include "Brennix/World/City/BuildingListener.h"
#include "Brennix/World/City/CityListener.h"
#include "Brennix/World/Map/TileListener.h"
#include "Brennix/World/Unit/UnitMessage.h"
#include "Brennix/World/Notification/NotificationListener.h"
#include "Brennix/World/Notification/NotificationMessage.h"
#include "Brennix/World/Unit/TraitListener.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Ferun/Core/MersenneTwister.h"
#include "Ferun/GUI/Container.h"

#include <cstddef>
#include <list>
#include <memory>
#include <string>

namespace ferun::core {
template <typename T>
class EntityManager;
}
namespace brennix::scene {
class Scene;
}
namespace brennix::world {
class City;
class World;
} // namespace brennix::world

namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class OverlayContainer;
class SelectionController;
class WorldHUD;

// The 2-D layer of small widgets that float over the map: for every city, tile and unit of the
// world one widget per kind (a city's name and population, its construction, a tile's building
// slots, region name, yields and floating texts, a unit's bars and floating texts). The widgets
// are owned here, by the id of the world entity they show, and made and dropped on the world's
// added and removed messages; each frame only those of the tiles in view are put into their
// kind's container, shown or hidden and placed over the map, so off-screen ones cost nothing.
// Contents change only on world messages; position and visibility are per frame.
class Overlay : public ferun::gui::Container,
                public brennix::world::BuildingGroupListener,
                public brennix::world::BuildingListener,
                public brennix::world::CityListener,
                public brennix::world::NotificationListener,
                public SelectionControllerListener,
                public brennix::world::TileListener,
                public brennix::world::TraitListener,
                public brennix::world::UnitListener {
public:
    class OverlayEntity;
    class BuildingOverlay;
    class BuildingSlot;
    class CityOverlay;
    class ConstructionOverlay;
    class FloatingOverlay;
    class RegionOverlay;
    class TileFloatingOverlay;
    class UnitFloatingOverlay;
    class UnitOverlay;
    class YieldOverlay;

    explicit Overlay(GUI& gui);
    ~Overlay() override;

    void onBlueprintBuilt() override;
    void update(double seconds) override;
    // Every overlay dropped and made again from the world's entities (after the scene's build,
    // whose creation messages come on its own thread).
    void refresh() override;

    using ferun::gui::Container::onMessage;
    using brennix::world::CityListener::onMessage;
    void onMessage(const brennix::world::CityAddedMessage& message) override;
    void onMessage(const brennix::world::CityRemovedMessage& message) override;
    void onMessage(const brennix::world::CityUpdatedMessage& message) override;
    using brennix::world::TileListener::onMessage;
    void onMessage(const brennix::world::TileAddedMessage& message) override;
    void onMessage(const brennix::world::TileRemovedMessage& message) override;
    void onMessage(const brennix::world::TileUpdatedMessage& message) override;
    using brennix::world::UnitListener::onMessage;
    void onMessage(const brennix::world::UnitAddedMessage& message) override;
    void onMessage(const brennix::world::UnitRemovedMessage& message) override;
    void onMessage(const brennix::world::UnitUpdatedMessage& message) override;
    void onMessage(const brennix::world::UnitOrderBegunMessage& message) override;
    void onMessage(const brennix::world::UnitOrderEndedMessage& message) override;
    void onMessage(const brennix::world::UnitTraitAddedMessage& message) override;
    void onMessage(const brennix::world::UnitAttributeUpdatedMessage& message) override;
    void onMessage(const brennix::world::UnitOverlayUpdatedMessage& message) override;
    using brennix::world::BuildingListener::onMessage;
    void onMessage(const brennix::world::BuildingAddedMessage& message) override;
    void onMessage(const brennix::world::BuildingRemovedMessage& message) override;
    void onMessage(const brennix::world::BuildingUpdatedMessage& message) override;
    using brennix::world::BuildingGroupListener::onMessage;
    void onMessage(const brennix::world::BuildingGroupUpdatedMessage& message) override;
    using brennix::world::NotificationListener::onMessage;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::FeatureExploredNotification>& message)
        override;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::ResourcesGainedTileNotification>&
                       message) override;
    void onMessage(const brennix::world::NotificationOccuredMessage<brennix::world::ResourcesGainedUnitNotification>&
                       message) override;
    using brennix::world::TraitListener::onMessage;
    using SelectionControllerListener::onMessage;
    void onMessage(const ActionSelectedMessage& message) override;

    // The clickable body of the city's overlay; "Entity does not exist." without one.
    ferun::gui::Container* getCityContentContainer(const brennix::world::City& city) const;

    // Null when the overlay does not exist.
    CityOverlay* findCityOverlay(std::uint32_t cityID) const;
    ConstructionOverlay* findConstructionOverlay(std::uint32_t cityID) const;
    BuildingOverlay* findBuildingOverlay(std::uint32_t tileID) const;
    RegionOverlay* findRegionOverlay(std::uint32_t tileID) const;
    YieldOverlay* findYieldOverlay(std::uint32_t tileID) const;
    TileFloatingOverlay* findTileFloatingOverlay(std::uint32_t tileID) const;
    UnitOverlay* findUnitOverlay(std::uint32_t unitID) const;
    UnitFloatingOverlay* findUnitFloatingOverlay(std::uint32_t unitID) const;
    std::size_t getPendingAttributeMessageCount() const { return pendingAttributeMessages.size(); }

    WorldHUD& getWorldHUD() const { return *worldHUD; }
    brennix::world::World& getWorld() const;
    SelectionController& getSelectionController() const;
    // The scene the overlays are placed over; null in a program without one.
    scene::Scene* getScene() const;
    // Whether a unit's panels and texts may show: no city is selected, the scene shows the
    // unit's group, and an immobile unit stands where the controlled player sees.
    bool isUnitShown(const brennix::world::Unit& unit) const;

    ferun::gui::Container* getBuildingOverlayContainer() const { return buildingOverlayContainer; }
    ferun::gui::Container* getCityOverlayContainer() const { return cityOverlayContainer; }
    ferun::gui::Container* getConstructionOverlayContainer() const { return constructionOverlayContainer; }
    ferun::gui::Container* getRegionOverlayContainer() const { return regionOverlayContainer; }
    ferun::gui::Container* getTileFloatingOverlayContainer() const { return tileFloatingOverlayContainer; }
    ferun::gui::Container* getUnitFloatingOverlayContainer() const { return unitFloatingOverlayContainer; }
    OverlayContainer* getUnitOverlayContainer() const { return unitOverlayContainer; }
    ferun::gui::Container* getYieldOverlayContainer() const { return yieldOverlayContainer; }
    bool isShowYields() const { return yieldOverlayToggle; }
    void setShowYields(bool value) { yieldOverlayToggle = value; }
    // Across the whole map at most one bark starts within this many seconds of the last.
    static constexpr double barkCooldownSeconds = 4.0;
    double getBarkCooldown() const { return barkCooldown; }
    void setBarkCooldown(double seconds) { barkCooldown = seconds; }
    // The draws of the barks (when, and whether an event is remarked on): an engine of the
    // layer's own, so what the player happens to look at never moves the world's draws.
    ferun::core::MersenneTwister& getBarkRandom() { return barkRandom; }
    // One chance in ten, for the barks that remark on an event.
    bool drawBarkChance();
    // After a move: the icon and name of the unit's first trait that keeps enemies from
    // shooting at it as it arrives, when an enemy its owner sees within the unit's sight could
    // have shot at its tile; empty otherwise.
    static std::string describePreventedOverwatch(const brennix::world::Unit& unit);

private:
    void addCity(brennix::world::City& city);
    void addTile(brennix::world::Tile& tile);
    void addUnit(brennix::world::Unit& unit);
    // Out of its slot, hidden (with its effect while a game runs and it is on screen), and onto
    // the GUI's deletion queue; a missing one is skipped.
    template <typename T>
    void removeOverlay(ferun::core::EntityManager<T>& manager, std::uint32_t id);
    void removeAll();
    // The floating texts of the unit's changes and a fresh unit overlay, once its animation
    // has reached the moment the changes show.
    void showUnitChanges(brennix::world::Unit& unit);
    // The tile's building slots refilled from its buildings.
    void reassignBuildings(const brennix::world::Tile& tile);
    void updateBuilding(const brennix::world::Building& building);
    // The world's messages reach the layer on the main thread only: the scene's build re-sends
    // them on its own thread, and refresh reads everything again afterwards.
    bool isOnMainThread() const;

    WorldHUD* worldHUD = nullptr;
    std::unique_ptr<ferun::core::EntityManager<BuildingOverlay>> buildingOverlays;
    std::unique_ptr<ferun::core::EntityManager<CityOverlay>> cityOverlays;
    std::unique_ptr<ferun::core::EntityManager<ConstructionOverlay>> constructionOverlays;
    std::unique_ptr<ferun::core::EntityManager<RegionOverlay>> regionOverlays;
    std::unique_ptr<ferun::core::EntityManager<TileFloatingOverlay>> tileFloatingOverlays;
    std::unique_ptr<ferun::core::EntityManager<UnitFloatingOverlay>> unitFloatingOverlays;
    std::unique_ptr<ferun::core::EntityManager<UnitOverlay>> unitOverlays;
    std::unique_ptr<ferun::core::EntityManager<YieldOverlay>> yieldOverlays;
    ferun::gui::Container* buildingOverlayContainer = nullptr;
    ferun::gui::Container* cityOverlayContainer = nullptr;
    ferun::gui::Container* constructionOverlayContainer = nullptr;
    ferun::gui::Container* regionOverlayContainer = nullptr;
    ferun::gui::Container* tileFloatingOverlayContainer = nullptr;
    ferun::gui::Container* unitFloatingOverlayContainer = nullptr;
    OverlayContainer* unitOverlayContainer = nullptr;
    ferun::gui::Container* yieldOverlayContainer = nullptr;
    bool yieldOverlayToggle = false;
    double barkCooldown = 0.0;
    ferun::core::MersenneTwister barkRandom;
    std::list<brennix::world::UnitAttributeUpdatedMessage> pendingAttributeMessages;
};

} // namespace brennix::gui::world
