#include "Brennix/GUI/World/SelectionController.h"

#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/LoadScreen.h"
#include "Brennix/GUI/StatusPanel.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/BattlePanel.h"
#include "Brennix/GUI/World/ItemShopHUD.h"
#include "Brennix/GUI/World/SelectionControllerMessage.h"
#include "Brennix/GUI/World/SelectionOverlay.h"
#include "Brennix/GUI/World/SelectionPanel.h"
#include "Brennix/GUI/World/TileHint.h"
#include "Brennix/GUI/World/TipPanel.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Network/Network.h"
#include "Brennix/Network/ToggleEnabledActionMessage.h"
#include "Brennix/Scene/CameraManager.h"
#include "Brennix/Scene/Portrait.h"
#include "Brennix/Scene/PostEffect/FogOfWar.h"
#include "Brennix/Scene/PostEffect/PostEffects.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/ScreenProjection.h"
#include "Brennix/Scene/Unit/UnitGroup.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/Unit/Shop.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingGroupManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Map/MovementArea.h"
#include "Brennix/World/Map/Path.h"
#include "Brennix/World/Map/PathParameters.h"
#include "Brennix/World/Map/Pathfinder.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Type/ActorResponse.h"
#include "Brennix/World/Type/ActorResponses.h"
#include "Brennix/World/Type/ActorType.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Unit/Cargo.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/CachedSource.h"
#include "Ferun/Audio/CachedSoundManager.h"
#include "Ferun/Audio/SourceFactory.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/StringManager.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/Input/Control.h"
#include "Ferun/Input/ControlManager.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Keyboard.h"
#include "Ferun/Input/Mouse.h"
#include "Ferun/Scene/PresentationRandom.h"

#include <algorithm>

namespace brennix::gui::world {

namespace bw = brennix::world;

namespace {

// The left Control key: its press and release switch the preview path.
constexpr std::int32_t leftControlKey = 341;

// The neighbour of the entry in the list, wrapping; null when the list does not hold it.
template <typename T>
T* neighbourOf(const std::vector<T*>& list, const T* entry, bool next)
{
    const auto found = std::find(list.begin(), list.end(), entry);
    if (found == list.end()) {
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(found - list.begin());
    const std::size_t count = list.size();
    return list[next ? (index + 1) % count : (index + count - 1) % count];
}

// Orders reach the actor now: its player may act, and a carried unit waits for its transport.
bool canBeOrdered(const bw::Actor& actor)
{
    const bw::Player* player = actor.findPlayer();
    if (player == nullptr || !player->canAct()) {
        return false;
    }
    const auto* unit = dynamic_cast<const bw::Unit*>(&actor);
    return unit == nullptr || unit->getTransport() == nullptr;
}

// The waiting kinds ("Heal", "HoldPosition", "Skip", "Sleep") are kept until replaced.
bool isWaitingAction(const bw::action::Action* action) { return action != nullptr && action->isHidden(); }

bool isMoveLike(const bw::action::Action& action) { return action.isMovementOrder(); }

bool isApproachFirst(const bw::action::Action& action) { return action.movesToTarget(); }

// The sites the actions that found a city suggest for it while one is chosen (their target
// tiles would be the tiles in range, which a founding action has none of: it acts where the unit
// or the player stands or looks). Every other action suggests nothing.
std::vector<bw::Tile*> getExtraTiles(const bw::action::Action& action)
{
    const std::string& name = action.getData().getName();
    if (name == "FoundCity" || name == "DeployCity") {
        return action.getSuggestedTargets();
    }
    return {};
}

template <typename T>
void dropAll(std::deque<T*>& history, const T* entry)
{
    history.erase(std::remove(history.begin(), history.end(), entry), history.end());
}

} // namespace

SelectionController::SelectionController(WorldScreen& worldScreen)
    : ferun::gui::Component(worldScreen.getGameGUI()), world(worldScreen.getGameGUI().getWorld()),
      worldScreen(worldScreen), refreshTimer(1.0)
{
    ferun::input::ControlManager& controls = getInput().getControlManager();
    cancelControl = controls.find("Controls/Cancel");
    markTileControl = controls.find("Controls/MarkTile");
    selectNextControl = controls.find("Controls/SelectNext");
    selectPreviousControl = controls.find("Controls/SelectPrevious");
    if (ferun::audio::Audio* audio = getAudio()) {
        voiceSource = audio->getSourceFactory().createCachedSource("Voice", nullptr);
    }
    refreshTimer.setDuration(1.0);
    setName("selectionController");
    setPreferredSize(ferun::core::Vector(fillParent, fillParent, 0, 1));
    ferun::gui::Component::getListeners().add(*this);
    world.getListeners().add(*this);
    if (world.isGameLoaded()) {
        attachEntityListeners();
    }
}

SelectionController::~SelectionController()
{
    detachEntityListeners();
    world.getListeners().remove(*this);
    ferun::gui::Component::getListeners().remove(*this);
}

void SelectionController::attachEntityListeners()
{
    if (entityListenersAttached) {
        return;
    }
    entityListenersAttached = true;
    world.getBuildingGroupManager().getListeners().add(*this);
    world.getCityManager().getListeners().add(*this);
    world.getPlayerManager().getListeners().add(*this);
    world.getUnitManager().getListeners().add(*this);
    setProgressive(true);
}

void SelectionController::detachEntityListeners()
{
    if (!entityListenersAttached) {
        return;
    }
    entityListenersAttached = false;
    world.getUnitManager().getListeners().remove(*this);
    world.getPlayerManager().getListeners().remove(*this);
    world.getCityManager().getListeners().remove(*this);
    world.getBuildingGroupManager().getListeners().remove(*this);
    setProgressive(false);
}

bool SelectionController::isAcceptingInput() const
{
    if (!world.isGameLoaded() || world.findControlledPlayer() == nullptr) {
        return false;
    }
    const GUI& gameGUI = worldScreen.getGameGUI();
    if (const LoadScreen* loadScreen = gameGUI.getLoadScreen(); loadScreen != nullptr && loadScreen->isSceneBuilding()) {
        return false;
    }
    // While the build thread runs, the scene's units and tiles are being made from the world.
    if (const scene::Scene* scene = worldScreen.getScene(); scene != nullptr && (!scene->isBuilt() || scene->isBuilding())) {
        return false;
    }
    return true;
}

// -- Selection --

void SelectionController::clearSelection()
{
    // The tooltip held back for the last order comes back with another selection.
    hintHeldTile = nullptr;
    if (mode == SelectionMode::Confirming) {
        // The question waits for its OK button, which the progress hiding leaves up.
        if (StatusPanel* panel = worldScreen.getGameGUI().getStatusPanel(); panel != nullptr && panel->isVisible()) {
            panel->setVisible(false, true, true);
        }
    }
    mode = SelectionMode::None;
    selectedAction = nullptr;
    selectedBuildingGroup = nullptr;
    selectedCity = nullptr;
    selectedPlayer = nullptr;
    selectedUnit = nullptr;
    advanceWhenShown = false;
    // While the player waits, the camera may go to look at what the others do, each time
    // from the first action on; the map shows what the controlled player knows.
    if (scene::Scene* scene = worldScreen.getScene(); scene != nullptr && scene->isSetUp()) {
        scene::CameraManager& camera = scene->getCameraManager();
        camera.setFollowingActions(getCore().getConfiguration().getBool("General/ScrollToAction"));
        camera.resetFollowing();
        scene->getPostEffects().getFogOfWar().setPlayer(nullptr);
    }
}

void SelectionController::watchSelection(const bw::Player* owner)
{
    const bw::Player* controlled = world.findControlledPlayer();
    scene::Scene* scene = worldScreen.getScene();
    if (controlled == nullptr || !controlled->isSpectator() || scene == nullptr || !scene->isSetUp()) {
        return;
    }
    // A spectator sees the map as the owner of what it picked, and the camera stays with it.
    scene::CameraManager& camera = scene->getCameraManager();
    camera.setFollowingActions(false);
    camera.resetFollowing();
    scene->getPostEffects().getFogOfWar().setPlayer(owner);
}

void SelectionController::select(bw::Actor& actor)
{
    if (auto* group = dynamic_cast<bw::BuildingGroup*>(&actor)) {
        selectBuildingGroup(*group);
    } else if (auto* city = dynamic_cast<bw::City*>(&actor)) {
        selectCity(*city, true);
    } else if (auto* player = dynamic_cast<bw::Player*>(&actor)) {
        if (player == selectedPlayer || !player->isSelectable()) {
            return;
        }
        clearSelection();
        selectedPlayer = player;
        refreshOverlay();
        visitedCities.clear();
        visitedUnits.clear();
        getSelectionListeners().send(PlayerSelectedMessage(*this, *player));
    } else if (auto* unit = dynamic_cast<bw::Unit*>(&actor)) {
        selectUnit(*unit, true);
    } else {
        FERUN_THROW("Not implemented.");
    }
}

void SelectionController::selectUnit(bw::Unit& unit, bool resetVisited)
{
    if (&unit == selectedUnit || !unit.isSelectable()) {
        return;
    }
    bw::Player* controlled = world.findControlledPlayer();
    if (unit.getPlayer().isCommandable()) {
        playResponse(unit.getType().getResponses().getSelect(), &unit, true);
    }
    clearSelection();
    selectedUnit = &unit;
    refreshOverlay();
    if (scene::Scene* scene = worldScreen.getScene()) {
        if (scene::Portrait* portrait = scene->getPortrait()) {
            portrait->setActor(&unit);
        }
    }
    visitedCities.clear();
    const bool own = controlled != nullptr && unit.findPlayer() == controlled;
    if (unitHistory.size() > historyLimit) {
        unitHistory.pop_front();
    }
    if (own && (unitHistory.empty() || unitHistory.back() != &unit)) {
        unitHistory.push_back(&unit);
    }
    if (resetVisited) {
        visitedUnits.clear();
    }
    selectedUnitNeededOrders = own && unit.needsOrders();
    selectedUnitActed = false;
    getSelectionListeners().send(UnitSelectedMessage(*this, unit));
    watchSelection(unit.findPlayer());
}

void SelectionController::selectCity(bw::City& city, bool resetVisited)
{
    if (!city.getPlayer().isVisibleToControlledPlayer()) {
        deselect();
        return;
    }
    if (&city == selectedCity || !city.isSelectable()) {
        selectedBuildingGroup = nullptr;
        return;
    }
    if (city.getPlayer().isCommandable()) {
        playResponse(city.getType().getResponses().getSelect(), city.findHeadquartersUnit(), true);
    }
    mode = SelectionMode::None;
    clearSelection();
    selectedCity = &city;
    refreshOverlay();
    scrollToSelection();
    const bw::Player* controlled = world.findControlledPlayer();
    if (cityHistory.size() > historyLimit) {
        cityHistory.pop_front();
    }
    if (controlled != nullptr && city.findPlayer() == controlled && (cityHistory.empty() || cityHistory.back() != &city)) {
        cityHistory.push_back(&city);
    }
    if (resetVisited) {
        visitedCities.clear();
    }
    visitedUnits.clear();
    getSelectionListeners().send(CitySelectedMessage(*this, city));
    watchSelection(city.findPlayer());
}

void SelectionController::selectBuildingGroup(bw::BuildingGroup& group)
{
    if (&group == selectedBuildingGroup || !group.isSelectable()) {
        return;
    }
    clearSelection();
    selectedBuildingGroup = &group;
    refreshOverlay();
    bw::City& city = group.getCity();
    if (&city != selectedCity) {
        selectedCity = &city;
        getSelectionListeners().send(CitySelectedMessage(*this, city));
    }
    visitedUnits.clear();
    getSelectionListeners().send(BuildingGroupSelectedMessage(*this, group));
    watchSelection(city.findPlayer());
}

void SelectionController::deselect()
{
    clearSelection();
    refreshOverlay();
    if (world.isGameLoaded()) {
        getSelectionListeners().send(NothingSelectedMessage(*this));
    }
}

void SelectionController::cancelTargetSelection()
{
    selectedAction = nullptr;
    mode = SelectionMode::None;
    refreshOverlay();
    getSelectionListeners().send(SelectTargetCanceledMessage(*this));
}

bw::Actor* SelectionController::getSelectedActor() const
{
    if (selectedBuildingGroup != nullptr) {
        return selectedBuildingGroup;
    }
    if (selectedCity != nullptr) {
        return selectedCity;
    }
    if (selectedPlayer != nullptr) {
        return selectedPlayer;
    }
    return selectedUnit;
}

void SelectionController::scrollToSelection()
{
    const bw::Tile* tile = nullptr;
    if (selectedBuildingGroup != nullptr && !selectedBuildingGroup->getBuildings().empty()) {
        const bw::Building* building = selectedBuildingGroup->getBuildings().front();
        FERUN_ASSERT(building->getTile());
        tile = building->getTile();
    } else if (selectedCity != nullptr) {
        tile = &selectedCity->getTile();
    } else if (selectedUnit != nullptr) {
        tile = selectedUnit->findTile();
    }
    scene::Scene* scene = worldScreen.getScene();
    if (tile == nullptr || scene == nullptr) {
        return;
    }
    scene->getCameraManager().moveTo(tile->getPosition(), 0.125);
}

// -- Responses --

void SelectionController::playResponse(const bw::ActorResponse* response, bw::Actor* speaker, bool onlyIfSilent)
{
    if (response == nullptr) {
        return;
    }
    if (onlyIfSilent && voiceSource != nullptr && voiceSource->isPlaying()) {
        return;
    }
    std::string name = response->getSound();
    if (response->getSoundCount() > 1) {
        name += std::to_string(drawVariant(response->getSoundCount()));
    }
    lastResponseSound = name;
    voiceSpeaker = speaker;
    ferun::audio::Audio* audio = getAudio();
    if (voiceSource == nullptr || audio == nullptr) {
        return;
    }
    // A response whose sound the data lacks stays silent.
    ferun::audio::CachedSound* sound = audio->getCachedSoundManager().find(name);
    if (sound == nullptr) {
        return;
    }
    voiceSource->stop();
    voiceSource->setSound(sound);
    voiceSource->play();
}

bw::Actor* SelectionController::getSpeakingActor() const
{
    if (selectedBuildingGroup != nullptr) {
        return selectedBuildingGroup->getCity().findHeadquartersUnit();
    }
    if (selectedCity != nullptr) {
        return selectedCity->findHeadquartersUnit();
    }
    return selectedUnit;
}

void SelectionController::playActionSounds(bw::action::Action& action)
{
    ferun::audio::Audio* audio = getAudio();
    const bw::action::Action::Data& data = action.getData();
    if (audio != nullptr && !data.interfaceSound.empty()) {
        std::string name = data.interfaceSound;
        if (data.interfaceSoundCount > 1) {
            name += std::to_string(drawVariant(data.interfaceSoundCount));
        }
        if (ferun::audio::CachedSound* sound = audio->getCachedSoundManager().find(name)) {
            if (ferun::audio::CachedSource* source = audio->getSourceFactory().createOneShotSource("Interface", sound)) {
                source->play();
            }
        }
    }
    bw::Actor* selected = getSelectedActor();
    bw::Actor* speaker = getSpeakingActor();
    if (selected == nullptr || speaker == nullptr) {
        return;
    }
    const bw::ActorResponses& responses = selected->getType().getResponses();
    playResponse(responses.getActionResponse(data.getName()), speaker, true);
    if (action.isAttack()) {
        playResponse(responses.getAttack(), speaker, true);
    }
    if (isMoveLike(action)) {
        playResponse(responses.getMove(), speaker, true);
    }
}

void SelectionController::update(double seconds)
{
    ferun::gui::Component::update(seconds);
    if (!worldScreen.isVisible()) {
        return;
    }
    // A view a key opened covers the map while the pointer rests on it: the map lets the pointer
    // go, and its tooltip with it, rather than keeping both until the pointer next moves.
    if (isFocused() && worldScreen.isMapCovered()) {
        getGUI().setFocusedComponent(nullptr);
    }
    if (voiceSource != nullptr && voiceSource->isPlaying()) {
        ferun::core::Vector position(0, 0, 0, 1);
        ferun::core::Vector direction(0, 0, 0, 1);
        if (voiceSpeaker != nullptr) {
            if (scene::Scene* scene = worldScreen.getScene()) {
                if (const scene::unit::UnitGroup* group = scene->getUnitGroupManager().find(voiceSpeaker->getID())) {
                    position = group->getCenter();
                }
            }
            if (const auto* unit = dynamic_cast<const bw::Unit*>(voiceSpeaker)) {
                direction = unit->getFacingDirection();
            }
        }
        voiceSource->setPosition(position);
        voiceSource->setDirection(direction);
    }
    if (advanceWhenShown) {
        advanceWaited += seconds;
        if (selectedUnit == nullptr || !isAdvanceDue(*selectedUnit)) {
            advanceWhenShown = false;
        } else if (isOrderShown(*selectedUnit) || advanceWaited >= advanceWaitLimit) {
            advanceWhenShown = false;
            selectNextUnit();
        }
    }
    refreshTimer.update(seconds);
    if (refreshTimer.isTriggered()) {
        refreshOverlay();
    }
}

// -- Messages --

std::uint32_t SelectionController::drawVariant(std::uint32_t count)
{
    return ferun::core::Random::getInt(ferun::scene::PresentationRandom::getEngine(), 0u, std::max(count, 1u) - 1);
}

void SelectionController::playInterfaceSound(const std::string& name)
{
    if (ferun::audio::Audio* audio = getAudio()) {
        playSound(audio->getCachedSoundManager().find(name));
    }
}

void SelectionController::showReason(const std::string& key) { worldScreen.showMessage(getText(*this, key)); }

void SelectionController::setStatusLabel(const std::string& key)
{
    WorldHUD* hud = worldScreen.getWorldHUD();
    if (hud == nullptr || hud->getStatusLabel() == nullptr) {
        return;
    }
    hud->getStatusLabel()->setCaption(ferun::core::UTF32String(getText(*this, key)));
    hud->getStatusLabel()->setVisible(true, true, true);
}

void SelectionController::hideStatusLabel()
{
    WorldHUD* hud = worldScreen.getWorldHUD();
    if (hud != nullptr && hud->getStatusLabel() != nullptr && hud->getStatusLabel()->isVisible()) {
        hud->getStatusLabel()->setVisible(false, true, true);
    }
}

bool SelectionController::isShiftHeld() const
{
    return (getInput().getKeyboard().getMods() & ferun::input::Keyboard::shift) != 0;
}

bool SelectionController::isControlHeld() const
{
    return (getInput().getKeyboard().getMods() & ferun::input::Keyboard::control) != 0;
}

// -- Input --

bw::Tile* SelectionController::findTileUnderCursor() const
{
    scene::Scene* scene = worldScreen.getScene();
    if (scene == nullptr) {
        return nullptr;
    }
    scene::ScreenProjection& projection = scene->getScreenProjection();
    projection.update(getInput().getMouse().getRawPosition());
    return world.getTileManager().getTileAt(projection.getGroundPoint(0.0f));
}

bool SelectionController::processInput()
{
    // What a loading or rebuilt world would receive belongs to no world the player sees.
    if (!isAcceptingInput()) {
        return false;
    }
    if (isAiming() && cancelControl != nullptr && cancelControl->isPressed()) {
        cancelAim();
        return true;
    }
    ferun::input::Keyboard& keyboard = getInput().getKeyboard();
    if (keyboard.isKeyPressed(leftControlKey) || keyboard.isKeyReleased(leftControlKey)) {
        refreshOverlay();
    } else if (selectNextControl != nullptr && selectNextControl->isPressed()) {
        selectNext();
        return true;
    } else if (selectPreviousControl != nullptr && selectPreviousControl->isPressed()) {
        selectPrevious();
        return true;
    }
    ferun::input::Mouse& mouse = getInput().getMouse();
    if (mouse.isMouseEvent()) {
        bw::Tile* tile = findTileUnderCursor();
        if (mouse.isMoved() && tile != hoveredTile) {
            hoveredTile = tile;
            hintHeldTile = nullptr;
            if (mode == SelectionMode::PreviewingPath || mode == SelectionMode::SelectingTarget) {
                refreshOverlay();
            }
            getSelectionListeners().send(TileHoveredMessage(*this, tile));
        }
        if (markTileControl != nullptr && markTileControl->isReleased() && tile != nullptr) {
            if (bw::Player* player = world.findControlledPlayer()) {
                bw::action::Action* markTile = player->getActions().getMarkTile();
                if (markTile != nullptr && markTile->isValid(tile)) {
                    player->executeOrder(bw::Order(*markTile, tile));
                    return true;
                }
            }
        }
    }
    return ferun::gui::Component::processInput();
}

bool SelectionController::approachFirst(bw::action::Action& action)
{
    if (selectedUnit == nullptr || !isApproachFirst(action)) {
        return false;
    }
    bw::action::Action* move = selectedUnit->getActions().getMove();
    if (move == nullptr) {
        return false;
    }
    const bw::Path& path = getPathToHoveredTile();
    if (path.isEmpty()) {
        return false;
    }
    std::size_t at = path.nodes.size() - 1;
    // The first tile in an enemy's zone of control ends this turn's walk (the move's own rule).
    // Where the unit can strike the target from there, it strikes from there now, instead of
    // queueing a walk on to the planned tile and leaving the blow for a later turn.
    std::size_t stop = path.nodes.size();
    for (std::size_t index = 1; index < path.nodes.size(); ++index) {
        if (path.nodes[index] == path.stopNode) {
            stop = index;
            break;
        }
    }
    if (stop < at && path.nodes[stop]->turns == 0 && action.isAttack() && hoveredTile != nullptr &&
        selectedUnit->canAttack(*path.nodes[stop]->tile, hoveredTile->getAttackableUnit(selectedUnit->getPlayer(), true),
                                *hoveredTile, false, true)) {
        at = stop;
    }
    bw::Tile* last = path.nodes[at]->tile;
    if (last != nullptr && last != selectedUnit->findTile()) {
        selectedUnit->enqueueOrder(bw::Order(*move, last));
    }
    // The unit reaches where it acts from only in a later turn: the walk goes on then.
    return path.nodes[at]->turns > 0 || stop < at;
}

std::string SelectionController::findApproachRefusal(bw::action::Action& action)
{
    // Orders the unit could never carry out would only be dropped from the queue unseen, after
    // the walk: an enemy it can neither strike from where it stands nor find a way to, and one
    // that no weapon of it can strike even from beside it (claws against a flyer).
    if (selectedUnit == nullptr || hoveredTile == nullptr || !isApproachFirst(action) || action.isValid(hoveredTile)) {
        return {};
    }
    const bw::Path& path = getPathToHoveredTile();
    bw::Tile* from = path.getLastTile();
    if (from == nullptr) {
        return "Messages/OutOfReach";
    }
    const bw::Unit* target = hoveredTile->getAttackableUnit(selectedUnit->getPlayer(), true);
    if (action.isAttack() && target != nullptr && !selectedUnit->canAttack(*from, target, *hoveredTile, false, true)) {
        return "Messages/NoWeaponReaches";
    }
    return from == selectedUnit->findTile() ? "Messages/OutOfReach" : std::string();
}

void SelectionController::tellOrderGoesOn()
{
    // The order waits in the queue for a later turn: what shows is its planned way there, with
    // the turns it takes, not a forecast of a blow that does not come now.
    dropForecast();
    showReason("Messages/OrderGoesOnNextTurn");
}

void SelectionController::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component != this || hoveredTile == nullptr || !isAcceptingInput()) {
        return;
    }
    if (mode == SelectionMode::SelectingTarget) {
        FERUN_ASSERT(selectedAction);
        bw::action::Action& action = *selectedAction;
        bw::Actor& actor = action.getActor();
        if (!canBeOrdered(actor)) {
            showReason("Messages/PleaseWait");
            return;
        }
        if (!action.isValid(hoveredTile)) {
            // The player learns why the tile is refused rather than seeing nothing happen.
            worldScreen.showMessage(action.getInvalidTargetReason(hoveredTile));
        } else if (action.getData().executeImmediately) {
            actor.executeOrder(bw::Order(action, hoveredTile));
            playActionSounds(action);
            playInterfaceSound("Interface/Press");
        } else {
            if (!isShiftHeld() && selectedBuildingGroup == nullptr) {
                actor.cancelAllOrders();
            }
            const bool later = approachFirst(action);
            actor.enqueueOrder(bw::Order(action, hoveredTile));
            playActionSounds(action);
            playInterfaceSound("Interface/Press");
            if (later) {
                tellOrderGoesOn();
            }
            hintHeldTile = hoveredTile;
        }
        if (!(isShiftHeld() && action.isUsable())) {
            selectedAction = nullptr;
            mode = SelectionMode::None;
            hideStatusLabel();
        }
        if (mode != SelectionMode::SelectingTarget) {
            refreshOverlay();
        }
        return;
    }
    if (mode == SelectionMode::PreviewingPath) {
        return;
    }
    bw::Unit* unit = hoveredTile->getUnit();
    bw::City* city = hoveredTile->getCity();
    const bw::Player* controlled = world.findControlledPlayer();
    if (unit != nullptr && unit->isSelectable() && controlled != nullptr && controlled->isVisible(*hoveredTile)) {
        if (unit == selectedUnit && unit->isHeadquarters() && city != nullptr) {
            selectCity(*city, true);
        } else {
            selectUnit(*unit, true);
            playInterfaceSound("Interface/Press");
        }
    } else if (city != nullptr) {
        selectCity(*city, true);
    } else {
        deselect();
    }
}

void SelectionController::onMessage(const ferun::gui::ComponentRightPressedMessage& message)
{
    if (&message.component != this || !isAcceptingInput()) {
        return;
    }
    if (mode == SelectionMode::None && selectedUnit != nullptr && selectedAction == nullptr) {
        mode = SelectionMode::PreviewingPath;
        hintHeldTile = nullptr;
        refreshOverlay();
        refreshTileHint();
    }
}

void SelectionController::onMessage(const ferun::gui::ComponentRightReleasedMessage& message)
{
    if (&message.component != this || !isAcceptingInput()) {
        return;
    }
    if (mode == SelectionMode::SelectingTarget) {
        selectedAction = nullptr;
        mode = SelectionMode::None;
        refreshOverlay();
        getSelectionListeners().send(SelectTargetCanceledMessage(*this));
        return;
    }
    if (mode != SelectionMode::PreviewingPath || selectedUnit == nullptr) {
        return;
    }
    const std::string refusal = getOrderRefusal();
    mode = SelectionMode::None;
    // The aimed move's forecast gives way to the hovered tile's own, from where the unit stands.
    if (WorldHUD* hud = worldScreen.getWorldHUD(); hud != nullptr && hud->getBattlePanel() != nullptr) {
        hud->getBattlePanel()->update();
    }
    refreshOverlay();
    refreshTileHint();
    if (selectedUnit == nullptr) {
        return;
    }
    bw::Unit& unit = *selectedUnit;
    // Another player's unit takes no orders from here; the player learns why.
    if (!unit.getPlayer().isCommandable()) {
        showReason("Messages/NotYourUnit");
        return;
    }
    const bw::Player* controlled = world.findControlledPlayer();
    if (!canBeOrdered(unit) || controlled == nullptr || !controlled->canAct()) {
        showReason("Messages/PleaseWait");
        return;
    }
    if (hoveredTile != nullptr) {
        bw::action::Action* action = unit.getDefaultAction(*hoveredTile);
        // The reason the preview gave, else why the approach could never be carried out.
        std::string reason = refusal;
        if (reason.empty()) {
            reason = action != nullptr ? findApproachRefusal(*action) : std::string("Messages/OutOfReach");
        }
        if (!reason.empty()) {
            // The queued orders stay as they were.
            if (hoveredTile != unit.findTile()) {
                showReason(reason);
            }
        } else {
            if (!isShiftHeld()) {
                unit.cancelAllOrders();
            }
            const bool later = approachFirst(*action);
            unit.enqueueOrder(bw::Order(*action, hoveredTile));
            playActionSounds(*action);
            if (later) {
                tellOrderGoesOn();
            }
            hintHeldTile = hoveredTile;
            refreshTileHint();
        }
    }
    playInterfaceSound("Interface/Press");
}

void SelectionController::selectAction(bw::action::Action& action)
{
    bw::Actor& actor = action.getActor();
    select(actor);
    if (!actor.getPlayer().isCommandable()) {
        showReason("Messages/NotYourUnit");
        return;
    }
    const bw::Player* controlled = world.findControlledPlayer();
    if ((selectedUnit != nullptr && !canBeOrdered(*selectedUnit)) || controlled == nullptr || !controlled->canAct()) {
        showReason("Messages/PleaseWait");
        return;
    }
    if (mode == SelectionMode::Confirming) {
        mode = SelectionMode::None;
        selectedAction = nullptr;
    } else if (action.requiresConfirmation()) {
        mode = SelectionMode::Confirming;
        selectedAction = &action;
        if (StatusPanel* panel = worldScreen.getGameGUI().getStatusPanel()) {
            StatusPanel::Parameters parameters;
            parameters.width = 420;
            parameters.title = getText(*this, "Messages/Warning");
            std::string text = getText(*this, "Messages/ConfirmDisband");
            if (const std::size_t at = text.find("%1%"); at != std::string::npos) {
                text.replace(at, 3, actor.getName());
            }
            parameters.text = text;
            parameters.onCancel = [this] {
                mode = SelectionMode::None;
                selectedAction = nullptr;
            };
            // The unit may be gone before the answer: a cleared selection drops the question.
            parameters.onOK = [this, &action] {
                if (mode == SelectionMode::Confirming && selectedAction == &action) {
                    selectAction(action);
                }
            };
            panel->show(parameters);
        }
        return;
    }
    const bw::action::Action::Data& data = action.getData();
    const std::string& name = data.getName();
    if (name == "LevelUp") {
        mode = SelectionMode::LevelingUp;
        getSelectionListeners().send(LevelingUpModeSelectedMessage(*this));
        return;
    }
    if (name == "Shop") {
        openItemShop(action);
        return;
    }
    if (data.passive) {
        if (world.isAuthoritative()) {
            action.setEnabled(!action.isEnabled());
            action.setUpdated();
            if (bw::Actor* selected = getSelectedActor()) {
                selected->setUpdated();
            }
        } else if (network::Network* network = worldScreen.getGameGUI().getApplication().getNetwork()) {
            // A joined machine asks the host, whose word comes back as the action's update.
            network->getClientListeners().send(network::ToggleEnabledActionMessage(0, &action));
        }
        playActionSounds(action);
        return;
    }
    if (data.selectableTarget) {
        mode = SelectionMode::SelectingTarget;
        selectedAction = &action;
        refreshOverlay();
        getSelectionListeners().send(ActionSelectedMessage(*this, action));
        return;
    }
    bw::Actor* selected = getSelectedActor();
    if (selected == nullptr) {
        return;
    }
    if (data.executeImmediately) {
        if (action.isValid(nullptr)) {
            actor.executeOrder(bw::Order(action, nullptr));
            playActionSounds(action);
            playInterfaceSound("Interface/Press");
        }
        return;
    }
    if (selectedUnit != nullptr) {
        selectedUnit->cancelAllOrders();
    }
    selected->enqueueOrder(bw::Order(action, nullptr));
    playActionSounds(action);
}

// The trader of the first feature on the unit's tile that sells items takes the whole screen;
// without such a feature (the unit moved off it) nothing happens.
void SelectionController::openItemShop(bw::action::Action& action)
{
    const auto* shopAction = dynamic_cast<const bw::action::Shop*>(&action);
    bw::Feature* shop = shopAction != nullptr ? shopAction->getShop() : nullptr;
    ItemShopHUD* hud = worldScreen.getItemShopHUD();
    if (shop == nullptr || hud == nullptr) {
        return;
    }
    if (WorldHUD* worldHUD = worldScreen.getWorldHUD()) {
        worldHUD->setVisible(false, true, true);
    }
    hud->setFeature(shop);
    hud->setVisible(true, true, true);
    hud->bringToFront();
    playActionSounds(action);
}

const bw::Path& SelectionController::getPathToHoveredTile()
{
    FERUN_ASSERT(hoveredTile);
    FERUN_ASSERT(selectedUnit);
    bw::PathParameters request(selectedUnit->findTile(), hoveredTile, selectedUnit);
    request.useControlledPlayerView = true;
    request.maxSteps = bw::PathParameters::noLimit;
    request.stopAtZoneOfControl = true;
    bw::Pathfinder& pathfinder = world.getPathfinder();
    return isControlHeld() ? pathfinder.getMostDamagingAttackPath(request) : pathfinder.findPath(request);
}

// -- Overlay --

bool SelectionController::isTipPanelShown() const
{
    const TipPanel* panel = worldScreen.getGameGUI().getTipPanel();
    return panel != nullptr && panel->isVisible();
}

void SelectionController::refreshSelectingTarget()
{
    FERUN_ASSERT(selectedAction);
    bw::action::Action& action = *selectedAction;
    bw::Unit* unit = dynamic_cast<bw::Unit*>(&action.getActor());
    const bool valid = hoveredTile != nullptr && action.isValid(hoveredTile);
    if (overlay != nullptr) {
        overlay->setSelectionCircle(unit);
        overlay->setActionHighlights(&action);
        if (!isTipPanelShown()) {
            overlay->setTipHighlights(getExtraTiles(action));
        }
        overlay->setTargetCircle(hoveredTile, valid);
        if (unit != nullptr && (isMoveLike(action) || isApproachFirst(action))) {
            bw::MovementArea area(world);
            overlay->setMovementArea(area.compute({&action, unit}));
            if (valid) {
                bw::PathParameters request(unit->findTile(), hoveredTile, unit);
                request.action = &action;
                request.useControlledPlayerView = true;
                request.maxSteps = bw::PathParameters::noLimit;
                overlay->setMovementLine(&world.getPathfinder().findPath(request));
            } else {
                overlay->setMovementLine(nullptr);
            }
        } else {
            overlay->setMovementArea({});
        }
        overlay->setAttackHighlights(nullptr, nullptr);
    }
    setStatusLabel(action.hasValidTarget() ? "Messages/SelectTarget" : "Messages/NoValidTargets");
}

std::string SelectionController::getOrderRefusal() const
{
    if (mode != SelectionMode::PreviewingPath || selectedUnit == nullptr || hoveredTile == nullptr ||
        hoveredTile == selectedUnit->findTile() || !selectedUnit->getPlayer().isCommandable()) {
        return {};
    }
    const bw::Unit& unit = *selectedUnit;
    const bw::action::Action* action = unit.getDefaultAction(*hoveredTile);
    if (action == nullptr) {
        // An enemy is fought only with an attack of the unit's own: one that only defends with
        // its guns (a bastion) has none.
        const bool enemy = hoveredTile->getAttackableUnit(unit.getPlayer(), false) != nullptr;
        return enemy && unit.getActions().getAttack() == nullptr ? "Messages/CannotAttack" : "Messages/OutOfReach";
    }
    // A unit that cannot move acts only on what it reaches from where it stands.
    if (isApproachFirst(*action) && unit.getActions().getMove() == nullptr && !action->isValid(hoveredTile)) {
        return "Messages/OutOfReach";
    }
    return {};
}

void SelectionController::cancelAim()
{
    if (mode == SelectionMode::SelectingTarget) {
        cancelTargetSelection();
    } else {
        mode = SelectionMode::None;
        refreshOverlay();
        dropForecast();
    }
    refreshTileHint();
}

void SelectionController::dropForecast()
{
    if (WorldHUD* hud = worldScreen.getWorldHUD(); hud != nullptr && hud->getBattlePanel() != nullptr &&
                                                   !hud->getBattlePanel()->isPinned()) {
        hud->getBattlePanel()->reset();
    }
}

void SelectionController::refreshTileHint()
{
    if (WorldHUD* hud = worldScreen.getWorldHUD(); hud != nullptr && hud->findTileHint() != nullptr) {
        hud->findTileHint()->refreshHint();
    }
}

void SelectionController::refreshOverlay()
{
    if (selectedUnit != nullptr && !selectedUnit->isSelectable()) {
        deselect();
        return;
    }
    if (mode == SelectionMode::PreviewingPath && selectedUnit != nullptr) {
        // An order the release would refuse draws no path and no arrow to its target: the
        // tooltip says why instead.
        const bool refused = !getOrderRefusal().empty();
        if (overlay != nullptr) {
            if (hoveredTile != nullptr && !refused) {
                bw::PathParameters request(selectedUnit->findTile(), hoveredTile, selectedUnit);
                request.useControlledPlayerView = true;
                request.maxSteps = bw::PathParameters::noLimit;
                bw::Pathfinder& pathfinder = world.getPathfinder();
                const bw::Path& path =
                    isControlHeld() ? pathfinder.getMostDamagingAttackPath(request) : pathfinder.findPath(request);
                overlay->setMovementLine(&path);
            } else {
                overlay->setMovementLine(nullptr);
            }
            overlay->setSelectionCircle(selectedUnit);
            bw::MovementArea area(world);
            overlay->setMovementArea(area.compute({nullptr, selectedUnit}));
            overlay->setAttackHighlights(selectedUnit, hoveredTile);
        }
        // The forecast of the attack the aimed move ends with.
        if (refused) {
            dropForecast();
        } else if (WorldHUD* hud = worldScreen.getWorldHUD(); hud != nullptr && hud->getBattlePanel() != nullptr) {
            hud->getBattlePanel()->refreshAimedAttack();
        }
    } else if (mode == SelectionMode::SelectingTarget) {
        refreshSelectingTarget();
    } else {
        if (overlay != nullptr) {
            if (selectedUnit != nullptr) {
                overlay->setSelectionCircle(selectedUnit);
                bw::MovementArea area(world);
                overlay->setMovementArea(area.compute({nullptr, selectedUnit}));
                overlay->setActionHighlights(nullptr);
                if (!isTipPanelShown()) {
                    overlay->setTipHighlights({});
                }
                overlay->setAttackHighlights(selectedUnit->getActionPoints() > 0.0 ? selectedUnit : nullptr,
                                             selectedUnit->getActionPoints() > 0.0 ? selectedUnit->findTile() : nullptr);
                overlay->setTargetCircle(nullptr, false);
                overlay->setRallyLine(selectedUnit->isHeadquarters() ? selectedUnit->getCity() : nullptr);
            } else {
                overlay->setSelectionCircle(nullptr);
                overlay->setMovementArea({});
                overlay->setActionHighlights(nullptr);
                overlay->setAttackHighlights(nullptr, nullptr);
                overlay->setTargetCircle(nullptr, false);
                overlay->setRallyLine(nullptr);
                if (!isTipPanelShown()) {
                    overlay->setTipHighlights({});
                }
            }
        }
        hideStatusLabel();
        refreshPlannedPath();
    }
    refreshTimer.start();
}

void SelectionController::refreshPlannedPath()
{
    if (overlay == nullptr) {
        return;
    }
    if (selectedUnit == nullptr || !selectedUnit->getPlayer().isVisibleToControlledPlayer()) {
        overlay->setMovementLine(nullptr);
        return;
    }
    const bw::action::Action* current = selectedUnit->getCurrentOrder().findAction();
    const auto& orders = selectedUnit->getOrders();
    // The unit carries out its last order: nothing is left to plan, and the line of that order
    // would trail behind the walking unit.
    if (current != nullptr && current->getDurationInSeconds() > 0.0 && !orders.empty() &&
        orders.back().id == selectedUnit->getCurrentOrder().id) {
        overlay->setMovementLine(nullptr);
        return;
    }
    bw::PathParameters request(*selectedUnit);
    request.useControlledPlayerView = true;
    request.maxSteps = bw::PathParameters::noLimit;
    overlay->setMovementLine(&world.getPathfinder().findQueuedOrderPath(request));
}

// -- Cycling --

bw::City* SelectionController::getNextCity() const
{
    FERUN_ASSERT(selectedCity);
    return neighbourOf<bw::City>(selectedCity->getPlayer().getCities(), selectedCity, true);
}

bw::City* SelectionController::getPreviousCity() const
{
    FERUN_ASSERT(selectedCity);
    return neighbourOf<bw::City>(selectedCity->getPlayer().getCities(), selectedCity, false);
}

void SelectionController::selectNextCity()
{
    if (bw::City* city = getNextCity()) {
        selectCity(*city, true);
    } else {
        deselect();
    }
}

void SelectionController::selectPreviousCity()
{
    if (bw::City* city = getPreviousCity()) {
        selectCity(*city, true);
    } else {
        deselect();
    }
}

bw::City* SelectionController::getNextCityNeedingOrders()
{
    bw::Player* controlled = world.findControlledPlayer();
    if (controlled == nullptr) {
        return nullptr;
    }
    if (selectedCity != nullptr) {
        if (selectedCity->findPlayer() == controlled) {
            visitedCities.insert(selectedCity);
        }
        const std::set<const bw::City*> skipped = visitedCities;
        if (bw::City* city = controlled->getNearestCityNeedingOrders(selectedCity->getTile(), skipped)) {
            return city;
        }
        bw::City* found = nullptr;
        for (bw::City* city : cityHistory) {
            if (city->findPlayer() == controlled && city->needsOrders()) {
                found = city;
                break;
            }
        }
        visitedCities.clear();
        return found;
    }
    visitedCities.clear();
    scene::Scene* scene = worldScreen.getScene();
    const bw::Tile* tile = scene != nullptr ? world.getTileManager().getTileAt(scene->getCameraManager().getLookAt()) : nullptr;
    if (tile == nullptr) {
        tile = controlled->getStartTile();
    }
    return tile != nullptr ? controlled->getNearestCityNeedingOrders(*tile) : nullptr;
}

void SelectionController::selectNextCityNeedingOrders()
{
    if (bw::City* city = getNextCityNeedingOrders()) {
        selectCity(*city, false);
    } else {
        deselect();
    }
}

bw::Unit* SelectionController::getNextUnitNeedingOrders()
{
    bw::Player* controlled = world.findControlledPlayer();
    if (controlled == nullptr) {
        return nullptr;
    }
    if (selectedUnit != nullptr && selectedUnit->findTile() != nullptr) {
        if (selectedUnit->findPlayer() == controlled) {
            visitedUnits.insert(selectedUnit);
        }
        const std::set<const bw::Unit*> skipped = visitedUnits;
        if (bw::Unit* unit = controlled->getNearestUnitNeedingOrders(selectedUnit->getTile(), skipped)) {
            return unit;
        }
        bw::Unit* found = nullptr;
        for (bw::Unit* unit : unitHistory) {
            if (unit->findPlayer() == controlled && unit->needsOrders()) {
                found = unit;
                break;
            }
        }
        visitedUnits.clear();
        return found;
    }
    visitedUnits.clear();
    scene::Scene* scene = worldScreen.getScene();
    const bw::Tile* tile = scene != nullptr ? world.getTileManager().getTileAt(scene->getCameraManager().getLookAt()) : nullptr;
    // Without a scene the search starts where the player started.
    if (tile == nullptr) {
        tile = controlled->getStartTile();
    }
    return tile != nullptr ? controlled->getNearestUnitNeedingOrders(*tile) : nullptr;
}

void SelectionController::selectNextUnit()
{
    const bw::Player* controlled = world.findControlledPlayer();
    if (controlled == nullptr || controlled->isSpectator()) {
        return;
    }
    // A tip that explains the selection panel holds its highlight: SelectNext then only lets go
    // of the unit, so the turn does not move on to another unit under the tip.
    if (const WorldHUD* hud = worldScreen.getWorldHUD();
        hud != nullptr && hud->getSelectionPanel() != nullptr && hud->getSelectionPanel()->isKeepHighlighted()) {
        if (selectedUnit != nullptr && selectedUnit->isSelectable()) {
            deselect();
        }
        return;
    }
    if (bw::Unit* unit = getNextUnitNeedingOrders()) {
        selectUnit(*unit, false);
        scrollToSelection();
    } else {
        deselect();
    }
}

void SelectionController::selectNext()
{
    if (selectedCity != nullptr) {
        selectNextCityNeedingOrders();
    } else {
        selectNextUnit();
    }
}

void SelectionController::selectPrevious()
{
    if (selectedCity != nullptr) {
        if (bw::City* city = popPreviousCity()) {
            selectCity(*city, false);
        }
        return;
    }
    if (bw::Unit* unit = popPreviousUnit()) {
        selectUnit(*unit, false);
        scrollToSelection();
    }
}

bw::City* SelectionController::popPreviousCity()
{
    if (cityHistory.size() <= 1) {
        return selectedCity;
    }
    const bw::Player* controlled = world.findControlledPlayer();
    bw::City* candidate = nullptr;
    do {
        if (selectedCity != nullptr) {
            visitedCities.erase(selectedCity);
            cityHistory.pop_back();
        }
        if (cityHistory.empty()) {
            break;
        }
        candidate = cityHistory.back();
        cityHistory.pop_back();
    } while (candidate->findPlayer() != controlled && cityHistory.size() > 1);
    return candidate;
}

bw::Unit* SelectionController::popPreviousUnit()
{
    if (unitHistory.size() <= 1) {
        return selectedUnit;
    }
    const bw::Player* controlled = world.findControlledPlayer();
    bw::Unit* candidate = nullptr;
    do {
        if (selectedUnit != nullptr) {
            visitedUnits.erase(selectedUnit);
            unitHistory.pop_back();
        }
        if (unitHistory.empty()) {
            break;
        }
        candidate = unitHistory.back();
        unitHistory.pop_back();
    } while (candidate->findPlayer() != controlled && unitHistory.size() > 1);
    return candidate;
}

void SelectionController::resetCycling()
{
    const bw::Player* controlled = world.findControlledPlayer();
    cityHistory.clear();
    if (selectedCity != nullptr && controlled != nullptr && selectedCity->findPlayer() == controlled) {
        cityHistory.push_back(selectedCity);
    }
    visitedCities.clear();
    unitHistory.clear();
    if (selectedUnit != nullptr && controlled != nullptr && selectedUnit->findPlayer() == controlled) {
        unitHistory.push_back(selectedUnit);
    }
    visitedUnits.clear();
    // A new turn: what the selected unit did before is no part of it.
    selectedUnitActed = false;
}

// -- World reactions --

void SelectionController::onMessage(const bw::BuildingGroupRemovedMessage& message)
{
    if (isOnMainThread(*this) && selectedBuildingGroup != nullptr && message.findEntity() == selectedBuildingGroup) {
        deselect();
    }
}

void SelectionController::onMessage(const bw::BuildingGroupUpdatedMessage& message)
{
    if (isOnMainThread(*this) && selectedBuildingGroup != nullptr && message.findEntity() == selectedBuildingGroup &&
        !selectedBuildingGroup->isSelectable()) {
        deselect();
    }
}

void SelectionController::onMessage(const bw::CityFoundedMessage& message)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    bw::City& city = message.getEntity();
    const bw::Player* controlled = world.findControlledPlayer();
    if (controlled != nullptr && city.findPlayer() == controlled) {
        selectCity(city, true);
    }
}

void SelectionController::onMessage(const bw::CityRemovedMessage& message)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    const bw::City* city = message.findEntity();
    dropAll(cityHistory, city);
    visitedCities.erase(city);
    if (city != nullptr && (city == selectedCity)) {
        deselect();
    }
}

void SelectionController::onMessage(const bw::UnitProducedMessage& message)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    bw::Unit& unit = message.getEntity();
    const bw::Player* controlled = world.findControlledPlayer();
    if (controlled != nullptr && unit.findPlayer() == controlled) {
        playResponse(unit.getType().getResponses().getProductionCompleted(), &unit, false);
    }
}

void SelectionController::onMessage(const bw::UnitRemovedMessage& message)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    bw::Unit* unit = message.findEntity();
    if (unit == nullptr) {
        return;
    }
    dropAll(unitHistory, unit);
    visitedUnits.erase(unit);
    const std::vector<bw::Unit*> carried = unit->getCargo().getSlots();
    for (bw::Unit* passenger : carried) {
        if (passenger == nullptr) {
            continue;
        }
        dropAll(unitHistory, passenger);
        visitedUnits.erase(passenger);
        if (passenger == selectedUnit) {
            deselect();
        }
    }
    if (unit == selectedUnit) {
        deselect();
    }
    if (unit == voiceSpeaker) {
        voiceSpeaker = nullptr;
    }
}

void SelectionController::onMessage(const bw::UnitUpdatedMessage& message)
{
    if (!isOnMainThread(*this) || selectedUnit == nullptr || message.findEntity() != selectedUnit) {
        return;
    }
    bw::Unit& unit = *selectedUnit;
    const bool autoCycle = getCore().getConfiguration().getBool("General/AutoCycleUnits");
    if (mode == SelectionMode::LevelingUp && unit.getAvailableLevelUps() == 0) {
        mode = SelectionMode::None;
        getSelectionListeners().send(LevelingUpModeDeselectedMessage(*this));
    }
    if (!unit.isSelectable()) {
        if (autoCycle) {
            selectNextUnit();
        } else {
            deselect();
        }
        return;
    }
    if (!canBeOrdered(unit)) {
        cancelTargetSelection();
    }
    if (selectedUnit != &unit) {
        return;
    }
    if (!isAdvanceDue(unit)) {
        advanceWhenShown = false;
        refreshOverlay();
    } else if (isOrderShown(unit)) {
        selectNextUnit();
    } else {
        // The fight or the walk plays on: the player watches it to its end first.
        advanceWhenShown = true;
        advanceWaited = 0.0;
        refreshOverlay();
    }
}

bool SelectionController::isAdvanceDue(const bw::Unit& unit) const
{
    if (!getCore().getConfiguration().getBool("General/AutoCycleUnits") || selectedAction != nullptr ||
        !selectedUnitNeededOrders || !selectedUnitActed || mode == SelectionMode::LevelingUp) {
        return false;
    }
    // The unit has done its part once an order it began since it was selected has ended. The move
    // is no button of the unit's, so a unit that can only walk has no usable action: without that
    // order, every update of it standing idle with all its movement (its record coming from the
    // host, the turn's refresh) would take the selection away while the player may still move it.
    const bw::Order& currentOrder = unit.getCurrentOrder();
    const bw::action::Action* current = currentOrder.findAction();
    if (current == nullptr || current->getDurationInSeconds() != 0.0) {
        return false;
    }
    // Between the steps of an order in several (the walk to the enemy, then the attack) the unit
    // stands idle for a moment: the next step is still to come.
    for (const bw::Order& order : unit.getOrders()) {
        if (order.id != currentOrder.id && order.action != nullptr && !order.action->isHidden() &&
            order.action->canBegin(order.target)) {
            return false;
        }
    }
    return unit.getMovement() <= 0.0 || !unit.getActions().hasUsableAction() || isWaitingAction(current);
}

bool SelectionController::isOrderShown(const bw::Unit& unit) const
{
    scene::Scene* scene = worldScreen.getScene();
    if (scene == nullptr || !scene->isSetUp()) {
        return true;
    }
    const scene::unit::UnitGroupManager& groups = scene->getUnitGroupManager();
    const auto showing = [&groups](const bw::Unit& shown) {
        const scene::unit::UnitGroup* group = groups.find(shown.getID());
        return group != nullptr && group->isShowingTimedOrder();
    };
    if (showing(unit)) {
        return false;
    }
    // The unit it fought faces it: its members still falling are part of the fight. One it
    // killed is seen to its end, its fall and its going from the map (its banner with it): dead,
    // it may not have begun to fall yet when the blow's order ends.
    const bw::Tile* facing = unit.getFacingTile();
    const bw::Unit* opponent = facing != nullptr ? facing->getUnit() : nullptr;
    if (opponent == nullptr || opponent == &unit) {
        return true;
    }
    return !opponent->isDead() && !showing(*opponent);
}

void SelectionController::onMessage(const bw::UnitOrderBegunMessage& message)
{
    if (isOnMainThread(*this) && selectedUnit != nullptr && message.findEntity() == selectedUnit) {
        selectedUnitActed = true;
    }
}

void SelectionController::onMessage(const bw::TurnStartedMessage&)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    const bw::Player* controlled = world.findControlledPlayer();
    if (controlled == nullptr || !controlled->canAct()) {
        return;
    }
    resetCycling();
    if (getCore().getConfiguration().getBool("General/AutoCycleUnits") && selectedAction == nullptr &&
        selectedCity == nullptr && (selectedUnit == nullptr || !selectedUnit->needsOrders())) {
        selectNextUnit();
    }
}

void SelectionController::onMessage(const bw::WorldCreatedMessage&)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    hoveredTile = nullptr;
    deselect();
    resetCycling();
    attachEntityListeners();
}

void SelectionController::onMessage(const bw::WorldDestroyedMessage&)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    hoveredTile = nullptr;
    voiceSpeaker = nullptr;
    clearSelection();
    refreshOverlay();
    cityHistory.clear();
    unitHistory.clear();
    visitedCities.clear();
    visitedUnits.clear();
    detachEntityListeners();
}

void SelectionController::onMessage(const bw::ControllerChangedMessage&)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    deselect();
    if (scene::Scene* scene = worldScreen.getScene(); scene != nullptr && world.findControlledPlayer() != nullptr &&
                                                       world.findControlledPlayer()->getStartTile() != nullptr) {
        scene->getCameraManager().focusStartTile();
    }
}

} // namespace brennix::gui::world
