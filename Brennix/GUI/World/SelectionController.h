#pragma once

#include "Brennix/GUI/World/SelectionControllerListener.h"
// The listener headers' messages resolve their entities by id: the entity types must be whole.
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/City/BuildingGroupListener.h"
#include "Brennix/World/City/CityListener.h"
#include "Brennix/World/Message/WorldListener.h"
#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Ferun/Core/Listenable.h"
#include "Ferun/Core/Timer.h"
#include "Ferun/GUI/Component.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>

namespace ferun::audio {
class CachedSource;
}
namespace ferun::input {
class Control;
}
namespace brennix::world {
class Actor;
class ActorResponse;
class BuildingGroup;
class City;
class Player;
class Tile;
class Unit;
class World;
struct Path;
namespace action {
class Action;
}
} // namespace brennix::world

namespace brennix::gui::world {

class SelectionOverlay;
class WorldScreen;

// The one selection of the world screen: the selected unit, city, building group or player,
// the tile under the cursor and what the player is doing with them (choosing a target,
// previewing a path with the right button held, leveling up, confirming). It turns clicks and
// keys over the map into selections and orders, steps through the units and cities that still
// need orders, keeps the selection consistent while the world changes under it and tells its
// listeners, the world panels and overlays, of every change.
//
// Orders go to the actors' own enqueue and execute operations, so a joined machine forwards
// them to the host like any other. Nothing here acts while no game is shown: input that
// arrives while a game loads or its scene is rebuilt is dropped.
class SelectionController : public ferun::gui::Component,
                            public brennix::world::BuildingGroupListener,
                            public brennix::world::CityListener,
                            public brennix::world::PlayerListener,
                            public brennix::world::UnitListener,
                            public brennix::world::WorldListener,
                            public ferun::core::Listenable<SelectionControllerListener> {
public:
    enum class SelectionMode : int { None = 0, Confirming = 1, LevelingUp = 2, PreviewingPath = 3, SelectingTarget = 4 };

    // Histories hold the newest entries; the oldest leaves while more than this many are held.
    static constexpr std::size_t historyLimit = 1024;

    explicit SelectionController(WorldScreen& worldScreen);
    ~SelectionController() override;

    bool processInput() override;
    void update(double seconds) override;

    using ferun::gui::Component::onMessage;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
    void onMessage(const ferun::gui::ComponentRightPressedMessage& message) override;
    void onMessage(const ferun::gui::ComponentRightReleasedMessage& message) override;
    using brennix::world::BuildingGroupListener::onMessage;
    void onMessage(const brennix::world::BuildingGroupUpdatedMessage& message) override;
    void onMessage(const brennix::world::BuildingGroupRemovedMessage& message) override;
    using brennix::world::CityListener::onMessage;
    void onMessage(const brennix::world::CityRemovedMessage& message) override;
    void onMessage(const brennix::world::CityFoundedMessage& message) override;
    using brennix::world::UnitListener::onMessage;
    void onMessage(const brennix::world::UnitUpdatedMessage& message) override;
    void onMessage(const brennix::world::UnitOrderBegunMessage& message) override;
    void onMessage(const brennix::world::UnitRemovedMessage& message) override;
    void onMessage(const brennix::world::UnitProducedMessage& message) override;
    using brennix::world::WorldListener::onMessage;
    void onMessage(const brennix::world::WorldDestroyedMessage& message) override;
    void onMessage(const brennix::world::WorldCreatedMessage& message) override;
    void onMessage(const brennix::world::TurnStartedMessage& message) override;
    void onMessage(const brennix::world::ControllerChangedMessage& message) override;

    // -- Selection --

    // A building group, city, player or unit; any other actor throws "Not implemented.".
    void select(brennix::world::Actor& actor);
    // Ignored for the selected unit and for one that is not selectable. A selection the player
    // makes (a click, a panel) starts a new pass of SelectNext; the steps of SelectNext do not.
    void selectUnit(brennix::world::Unit& unit, bool resetVisited = true);
    // A city whose owner the controlled player cannot see clears the selection instead.
    void selectCity(brennix::world::City& city, bool resetVisited = true);
    // Selects the group's city first: CitySelectedMessage, then BuildingGroupSelectedMessage.
    void selectBuildingGroup(brennix::world::BuildingGroup& group);
    // An action button was pressed: the order, the choice of its target or its confirmation.
    void selectAction(brennix::world::action::Action& action);
    // Clears the selection and, while a game exists, tells the listeners.
    void deselect();
    void cancelTargetSelection();

    // -- Cycling --

    // The selected city's neighbours in its owner's list of cities; asserts "selectedCity".
    brennix::world::City* getNextCity() const;
    brennix::world::City* getPreviousCity() const;
    void selectNextCity();
    void selectPreviousCity();
    brennix::world::City* getNextCityNeedingOrders();
    void selectNextCityNeedingOrders();
    brennix::world::Unit* getNextUnitNeedingOrders();
    // The next unit needing orders, nearest first, once per pass; then the oldest of the
    // history that still needs orders; else nothing is selected.
    void selectNextUnit();
    // The key steps: the next city needing orders while a city is selected, else the next unit;
    // back through the history of cities or units.
    void selectNext();
    void selectPrevious();
    brennix::world::City* popPreviousCity();
    brennix::world::Unit* popPreviousUnit();
    // The histories start again from the current selection.
    void resetCycling();

    // -- Map --

    void scrollToSelection();
    // The selected unit's path to the hovered tile, the one an order follows; owned by the
    // world's pathfinder until its next search. Asserts "hoveredTile" and "selectedUnit".
    const brennix::world::Path& getPathToHoveredTile();
    // Every map mark for the current mode.
    void refreshOverlay();
    // The line of the selected unit's queued orders; none while it carries out its last one.
    void refreshPlannedPath();
    void playActionSounds(brennix::world::action::Action& action);
    // The marks are drawn through this, when set (the world screen sets the scene's overlay).
    void setOverlay(SelectionOverlay* next) { overlay = next; }
    SelectionOverlay* getOverlay() const { return overlay; }

    // -- State --

    brennix::world::Tile* getHoveredTile() const { return hoveredTile; }
    brennix::world::Actor* getSelectedActor() const;
    brennix::world::action::Action* getSelectedAction() const { return selectedAction; }
    brennix::world::BuildingGroup* getSelectedBuildingGroup() const { return selectedBuildingGroup; }
    brennix::world::City* getSelectedCity() const { return selectedCity; }
    brennix::world::Player* getSelectedPlayer() const { return selectedPlayer; }
    brennix::world::Unit* getSelectedUnit() const { return selectedUnit; }
    SelectionMode getMode() const { return mode; }
    // The back button of the leveling buttons ends the mode with LevelingUpModeDeselectedMessage.
    void setMode(SelectionMode next) { mode = next; }
    bool isSelectingTarget() const { return mode == SelectionMode::SelectingTarget; }
    // An order is being aimed: a target chosen for an action, or a path previewed with the
    // right button held. The cancel key ends either without an order.
    bool isAiming() const { return mode == SelectionMode::SelectingTarget || mode == SelectionMode::PreviewingPath; }
    // While a path is previewed, the key of the reason the release would give no order on the
    // hovered tile (an enemy the unit has no attack for, a tile it cannot reach); empty when the
    // order would be given, and outside the preview.
    std::string getOrderRefusal() const;
    // The map's tooltip holds back over the tile an order was just given on, so that it covers
    // neither the target nor what the order does there, until the pointer moves to another tile,
    // the selection changes or the next aim begins.
    bool isHintHeld() const { return hintHeldTile != nullptr && hintHeldTile == hoveredTile; }
    const std::deque<brennix::world::City*>& getCityHistory() const { return cityHistory; }
    const std::deque<brennix::world::Unit*>& getUnitHistory() const { return unitHistory; }
    const std::set<const brennix::world::Unit*>& getVisitedUnits() const { return visitedUnits; }
    // The sound name of the last response chosen, heard or not (the data may lack the sound).
    const std::string& getLastResponseSound() const { return lastResponseSound; }
    brennix::world::Actor* getVoiceSpeaker() const { return voiceSpeaker; }
    // Whether input reaches the map now: a game is shown, neither loading nor being rebuilt.
    bool isAcceptingInput() const;

    ferun::core::Listeners<SelectionControllerListener>& getSelectionListeners()
    {
        return ferun::core::Listenable<SelectionControllerListener>::getListeners();
    }
    using ferun::gui::Component::getListeners;

    // Set when a unit of the controlled player that needed orders was selected: once it has
    // done its part, the next one is offered. The item button clears it before using an item.
    bool selectedUnitNeededOrders = false;

private:
    void clearSelection();
    // A spectator's view follows what it selected: the map as the owner sees it, no camera
    // going after other actions. Nothing for a player of the game.
    void watchSelection(const brennix::world::Player* owner);
    // Hides the world HUD and shows the item shop of the unit's tile, if it has one.
    void openItemShop(brennix::world::action::Action& action);
    // A variant of a sound, drawn apart from the world's draws so that a game's course never
    // depends on what the player heard.
    std::uint32_t drawVariant(std::uint32_t count);
    void playInterfaceSound(const std::string& name);
    void playResponse(const brennix::world::ActorResponse* response, brennix::world::Actor* speaker, bool onlyIfSilent);
    brennix::world::Actor* getSpeakingActor() const;
    // Shows why an order was not given, as a flash message of the world screen.
    void showReason(const std::string& key);
    void setStatusLabel(const std::string& key);
    void hideStatusLabel();
    void attachEntityListeners();
    void detachEntityListeners();
    brennix::world::Tile* findTileUnderCursor() const;
    // The move first, for the actions that go next to their target before they act.
    // True when the unit reaches the tile it acts from only in a later turn.
    bool approachFirst(brennix::world::action::Action& action);
    // Why an action that goes next to its target first can never act on the hovered target
    // (the key of the text); empty when it can.
    std::string findApproachRefusal(brennix::world::action::Action& action);
    // The order given goes on in a later turn: the forecast goes, and the player is told.
    void tellOrderGoesOn();
    // While the tip panel shows, the tip-highlight marks belong to its tip.
    bool isTipPanelShown() const;
    void refreshSelectingTarget();
    // The cancel key while an order is aimed: the aim ends and no order follows.
    void cancelAim();
    // The battle forecast goes, unless Shift holds it open.
    void dropForecast();
    // The map's tooltip says what the mode and the hovered tile are now.
    void refreshTileHint();
    bool isShiftHeld() const;
    bool isControlHeld() const;
    // The selected unit has done its part and cycling may move on: an order it began has ended,
    // it has nothing queued that begins next, and nothing it could still do now.
    bool isAdvanceDue(const brennix::world::Unit& unit) const;
    // The unit's order has ended on screen too: neither it nor the unit it fought still shows
    // a walk, a fight or a death.
    bool isOrderShown(const brennix::world::Unit& unit) const;

    brennix::world::World& world;
    WorldScreen& worldScreen;
    SelectionOverlay* overlay = nullptr;
    brennix::world::Tile* hoveredTile = nullptr;
    const brennix::world::Tile* hintHeldTile = nullptr;
    ferun::input::Control* cancelControl = nullptr;
    ferun::input::Control* markTileControl = nullptr;
    ferun::input::Control* selectNextControl = nullptr;
    ferun::input::Control* selectPreviousControl = nullptr;
    SelectionMode mode = SelectionMode::None;
    std::unique_ptr<ferun::audio::CachedSource> voiceSource;
    brennix::world::Actor* voiceSpeaker = nullptr;
    std::string lastResponseSound;
    brennix::world::action::Action* selectedAction = nullptr;
    brennix::world::BuildingGroup* selectedBuildingGroup = nullptr;
    brennix::world::City* selectedCity = nullptr;
    brennix::world::Player* selectedPlayer = nullptr;
    brennix::world::Unit* selectedUnit = nullptr;
    ferun::core::Timer refreshTimer;
    // Ordered by address only for lookups: nothing iterates them into the world.
    std::set<const brennix::world::City*> visitedCities;
    std::set<const brennix::world::Unit*> visitedUnits;
    std::deque<brennix::world::City*> cityHistory;
    std::deque<brennix::world::Unit*> unitHistory;
    bool entityListenersAttached = false;
    // Set once the selected unit has begun an order since it was selected or its owner's turn
    // began: only the end of such an order moves cycling on. Any other update of the unit (its
    // record coming from the host, the turn's refresh, a hit) leaves it selected.
    bool selectedUnitActed = false;
    // The selected unit has done its part, but its order is still on screen: cycling moves on
    // once it has been seen, or after advanceWaitLimit seconds of frames whatever the scene says.
    bool advanceWhenShown = false;
    double advanceWaited = 0.0;
    static constexpr double advanceWaitLimit = 20.0;
};

} // namespace brennix::gui::world
