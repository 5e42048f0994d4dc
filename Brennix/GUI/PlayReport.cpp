#include "Brennix/GUI/PlayReport.h"

#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/LoadGameHUD.h"
#include "Brennix/GUI/LoadScreen.h"
#include "Brennix/GUI/Menu/CinematicScreen.h"
#include "Brennix/GUI/Menu/DirectConnectHUD.h"
#include "Brennix/GUI/Menu/LobbyHUD.h"
#include "Brennix/GUI/Menu/MainMenuHUD.h"
#include "Brennix/GUI/Menu/MenuScreen.h"
#include "Brennix/GUI/Menu/MultiplayerHUD.h"
#include "Brennix/GUI/Menu/SelectFactionHUD.h"
#include "Brennix/GUI/SaveGameHUD.h"
#include "Brennix/GUI/World/ActionButton.h"
#include "Brennix/GUI/World/BuildingGroupListItem.h"
#include "Brennix/GUI/World/CityBuildingsPanel.h"
#include "Brennix/GUI/World/MenuHUD.h"
#include "Brennix/GUI/World/Overlay.h"
#include "Brennix/GUI/World/OverlayContainer.h"
#include "Brennix/GUI/World/ReportPanel.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/SelectionControllerMessage.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Network/WorldChecksum.h"
#include "Brennix/Scene/CameraManager.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/ScreenProjection.h"
#include "Brennix/World/AI/AI.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingGroupManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/TurnEndWatch.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/List.h"
#include "Ferun/Scene/Camera.h"

#include <cmath>
#include <list>
#include <memory>

namespace brennix::gui {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto samplePeriod = std::chrono::milliseconds(500);
// How long a shown game may go without a rest before the report says why.
constexpr auto unrestReportDelay = std::chrono::seconds(30);

std::string pointText(const ferun::core::Vector& point)
{
    return std::to_string(static_cast<long>(point.x)) + "," + std::to_string(static_cast<long>(point.y));
}

// The part of the component that takes a click on the point, as the input goes down the tree: a
// hidden or non-interactive part and all inside it pass it on; a container offers it to its parts
// first, the topmost first, and takes it itself only if it handles clicks itself. Layers that only
// hold others let the point through.
const ferun::gui::Component* findCover(const ferun::gui::Component& component, const ferun::core::Vector& point)
{
    if (!component.isShown() || !component.isInteractive()) {
        return nullptr;
    }
    const auto* container = dynamic_cast<const ferun::gui::Container*>(&component);
    if (container == nullptr) {
        return component.getBox().contains(point) ? &component : nullptr;
    }
    const std::vector<ferun::gui::Component*>& children = container->getChildren();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (const ferun::gui::Component* found = findCover(**child, point)) {
            return found;
        }
    }
    return container->isHandleSelf() && component.getBox().contains(point) ? &component : nullptr;
}

bool isHumans(const brennix::world::Player* player) { return player != nullptr && player->isHuman(); }

// Whether the part is the component itself or lies inside it.
bool isPartOf(const ferun::gui::Component* part, const ferun::gui::Component& component)
{
    for (; part != nullptr; part = part->getParent()) {
        if (part == &component) {
            return true;
        }
    }
    return false;
}

// The actor's queued order that is under way: the first of its queue once it has begun.
const brennix::world::Order* findOrderUnderWay(const brennix::world::Actor& actor)
{
    const std::list<brennix::world::Order>& orders = actor.getOrders();
    return !orders.empty() && orders.front().id == actor.getCurrentOrder().id ? &orders.front() : nullptr;
}

} // namespace

PlayReport::PlayReport(GUI& gui) : gui(gui), world(gui.getWorld())
{
    const auto listen = [this](ferun::gui::Component* component, const std::string& name) {
        if (component != nullptr) {
            screens.emplace(component, name);
            component->getListeners().add(*this);
            listened.push_back(component);
        }
    };
    if (menu::MenuScreen* menu = gui.getMenuScreen()) {
        listen(menu->getMainMenuHUD(), "mainMenuHUD");
        listen(menu->getLobbyHUD(), "lobbyHUD");
        listen(menu->getSelectFactionHUD(), "selectFactionHUD");
        listen(menu->getMultiplayerHUD(), "multiplayerHUD");
        listen(menu->getDirectConnectHUD(), "directConnectHUD");
        listen(menu->getLoadGameHUD(), "menuLoadGameHUD");
    }
    if (world::WorldScreen* screen = gui.getWorldScreen()) {
        listen(screen, "worldScreen");
        listen(screen->getWorldHUD(), "worldHUD");
        listen(screen->getMenuHUD(), "menuHUD");
        listen(screen->getSaveGameHUD(), "saveGameHUD");
        listen(screen->getLoadGameHUD(), "worldLoadGameHUD");
        screen->getSelectionController().getSelectionListeners().add(*this);
    }
    listen(gui.getLoadScreen(), "loadScreen");
    listen(gui.getCinematicScreen(), "cinematicScreen");
    world.getUnitManager().getListeners().add(*this);
    world.getCityManager().getListeners().add(*this);
    world.getBuildingGroupManager().getListeners().add(*this);
}

PlayReport::~PlayReport()
{
    world.getBuildingGroupManager().getListeners().remove(*this);
    world.getCityManager().getListeners().remove(*this);
    world.getUnitManager().getListeners().remove(*this);
    if (world::WorldScreen* screen = gui.getWorldScreen()) {
        screen->getSelectionController().getSelectionListeners().remove(*this);
    }
    for (ferun::gui::Component* component : listened) {
        component->getListeners().remove(*this);
    }
}

void PlayReport::onMessage(const ferun::gui::ComponentShownMessage& message)
{
    const auto found = screens.find(&message.component);
    if (found != screens.end()) {
        ferun::core::logger.log("Shown " + found->second + ".");
    }
}

void PlayReport::onMessage(const world::UnitSelectedMessage& message)
{
    ferun::core::logger.log("Selected unit " + std::to_string(message.selected.getID()) + ".");
}

void PlayReport::onMessage(const world::TileHoveredMessage& message)
{
    if (message.tile != nullptr) {
        ferun::core::logger.log("Hovering tile " + std::to_string(message.tile->getID()) + ".");
    }
}

void PlayReport::onMessage(const world::CitySelectedMessage& message)
{
    ferun::core::logger.log("Selected city " + std::to_string(message.selected.getID()) + ".");
}

// A selection that goes (a click on empty ground, the unit gone) is told too, so that a script
// reading the last selection knows it has to select again.
void PlayReport::onMessage(const world::NothingSelectedMessage&) { ferun::core::logger.log("Selected nothing."); }

void PlayReport::onMessage(const brennix::world::UnitOrderBegunMessage& message)
{
    const brennix::world::Unit& unit = message.getEntity();
    // What began is the current order: the front of the queue is still there when the unit
    // comes to rest between two orders (or after a move that goes on next turn), and telling it
    // then would report the same order begun twice.
    const brennix::world::Order& order = unit.getCurrentOrder();
    if (!isHumans(unit.findPlayer()) || order.action == nullptr || order.action == unit.getActions().getIdle()) {
        return;
    }
    ferun::core::logger.log("Unit " + std::to_string(unit.getID()) + " begins " + order.getAction().getData().getName() +
                            (order.target != nullptr ? " to tile " + std::to_string(order.target->getID()) : "") + ".");
}

void PlayReport::onMessage(const brennix::world::CityOrderEnqueuedMessage& message)
{
    const brennix::world::City* city = message.findEntity();
    if (city == nullptr || !isHumans(city->findPlayer())) {
        return;
    }
    ferun::core::logger.log("City " + std::to_string(city->getID()) + " queues " +
                            message.getOrder().getAction().getData().getName() + ".");
}

void PlayReport::onMessage(const brennix::world::BuildingGroupOrderBegunMessage& message)
{
    const brennix::world::BuildingGroup& group = message.getEntity();
    const brennix::world::Order* order = findOrderUnderWay(group);
    if (!gui.isMainThread() || !isHumans(group.findPlayer()) || order == nullptr) {
        return;
    }
    ferun::core::logger.log("Building group " + std::to_string(group.getID()) + " of city " +
                            std::to_string(group.getCity().getID()) + " begins " +
                            order->getAction().getData().getName() + ".");
}

std::optional<PlayReport::State> PlayReport::sample() const
{
    scene::Scene* scene = gui.getApplication().getScene();
    // At rest: no computer player thinking, no update pass under way (whose changes are still to
    // be sent) and no actor busy with an order.
    if (scene == nullptr || !gui.isSceneShown() || !world.isGameLoaded() || world.getAI().isRunning() ||
        world.isBusy()) {
        return std::nullopt;
    }
    const scene::CameraManager& camera = scene->getCameraManager();
    State state;
    state.checksum = network::WorldChecksum::compute(world);
    state.turn = world.getWorldParameters().getTurn();
    state.group = world.getPlayerManager().getCurrentTurnGroup();
    state.lookAtX = camera.getLookAt().x;
    state.lookAtY = camera.getLookAt().y;
    state.zoom = camera.getZoom();
    if (const world::WorldScreen* screen = gui.getWorldScreen()) {
        const world::SelectionController& selection = screen->getSelectionController();
        state.selected = selection.getSelectedUnit() != nullptr ? static_cast<const void*>(selection.getSelectedUnit())
                                                                : static_cast<const void*>(selection.getSelectedCity());
        const world::ReportPanel* report = screen->getWorldHUD() != nullptr ? screen->getWorldHUD()->getReportPanel() : nullptr;
        state.reportShown = report != nullptr && report->isShown();
        const world::CityBuildingsPanel* buildings =
            screen->getWorldHUD() != nullptr ? screen->getWorldHUD()->getCityBuildingsPanel() : nullptr;
        state.buildingsShown = buildings != nullptr && buildings->isShown();
    }
    return state;
}

void PlayReport::update()
{
    const brennix::world::Player* player = world.isGameLoaded() ? world.findControlledPlayer() : nullptr;
    const std::optional<bool> ended = player != nullptr ? std::optional<bool>(player->isTurnEnded()) : std::nullopt;
    if (ended && ended != turnEnded) {
        ferun::core::logger.log(*ended ? "Own turn ended." : "Own turn open.");
    }
    turnEnded = ended;
    const Clock::time_point now = Clock::now();
    if (now < nextSample) {
        return;
    }
    nextSample = now + samplePeriod;
    const std::optional<State> state = sample();
    const bool atRest = state && state == lastSample;
    // A run that waits for a rest in vain can read why from the log: every 30 s of unrest whose
    // reason is not the one said last.
    if (atRest || !world.isGameLoaded()) {
        unrestSince.reset();
        unrestReason.clear();
    } else if (!unrestSince) {
        unrestSince = now;
    } else if (now - *unrestSince >= unrestReportDelay) {
        const std::string reason = describeUnrest(state);
        if (reason != unrestReason) {
            ferun::core::logger.log("No rest for " + std::to_string(unrestReportDelay.count()) + " s: " + reason + ".");
            unrestReason = reason;
        }
        unrestSince = now;
    }
    if (!state) {
        // A world left, cleared or loaded anew is logged again at its next rest.
        if (!world.isGameLoaded() || !gui.isSceneShown()) {
            lastLogged.reset();
        }
        lastSample.reset();
        return;
    }
    if (state == lastSample && state != lastLogged) {
        ferun::core::logger.log("World checksum at turn " + std::to_string(state->turn) + "." +
                                std::to_string(state->group) + ": " + std::to_string(state->checksum));
        logPositions();
        lastLogged = state;
    }
    lastSample = state;
}

std::string PlayReport::describeUnrest(const std::optional<State>& state) const
{
    if (!gui.isSceneShown()) {
        const scene::Scene* scene = gui.getApplication().getScene();
        const world::WorldScreen* screen = gui.getWorldScreen();
        std::string why = "the map is not shown (";
        why += scene == nullptr ? "no scene" : scene->isBuilding() ? "the scene is building" :
                                               !scene->isBuilt()   ? "the scene is not built" : "the scene is built";
        why += screen == nullptr        ? ", no world screen" :
               !screen->isVisible()     ? ", the world screen is hidden" :
               !screen->isSceneReady()  ? ", the world screen waits for the scene" : "";
        return why + ")";
    }
    if (!state) {
        if (world.getAI().isRunning()) {
            return "the computer players are thinking";
        }
        const std::vector<brennix::world::TurnEndWatch::BusyActor> busy =
            brennix::world::TurnEndWatch::findBusyActors(world);
        return busy.empty() ? "an update pass is under way"
                            : "busy: " + brennix::world::TurnEndWatch::describe(busy);
    }
    std::vector<std::string> changed;
    if (!lastSample || lastSample->checksum != state->checksum || lastSample->turn != state->turn ||
        lastSample->group != state->group) {
        changed.emplace_back("the world");
    }
    if (lastSample && (lastSample->lookAtX != state->lookAtX || lastSample->lookAtY != state->lookAtY ||
                       lastSample->zoom != state->zoom)) {
        changed.emplace_back("the camera");
    }
    if (lastSample && lastSample->selected != state->selected) {
        changed.emplace_back("the selection");
    }
    if (lastSample && lastSample->reportShown != state->reportShown) {
        changed.emplace_back("the report");
    }
    if (lastSample && lastSample->buildingsShown != state->buildingsShown) {
        changed.emplace_back("the city's buildings panel");
    }
    std::string text = "changing";
    for (std::size_t index = 0; index < changed.size(); ++index) {
        text += (index == 0 ? " " : ", ") + changed[index];
    }
    return text;
}

void PlayReport::logPositions() const
{
    scene::Scene* scene = gui.getApplication().getScene();
    brennix::world::Player* player = world.findControlledPlayer();
    if (scene == nullptr || player == nullptr) {
        return;
    }
    for (const brennix::world::Unit* unit : player->getUnits()) {
        const brennix::world::Tile* tile = unit->findTile();
        if (tile == nullptr || !unit->isSelectable()) {
            continue;
        }
        const std::optional<ferun::core::Vector> at = findClickPoint(gui, *scene, *tile);
        if (!at) {
            // Said once per rest, so that a run that finds no unit to click can tell why.
            const ferun::core::Vector projected =
                scene->getSceneCamera().project(scene->getGround().getPosition(tile->getPosition()));
            const double scale = gui.getScale() > 0 ? gui.getScale() : 1.0;
            const ferun::core::Vector scaled(static_cast<float>(projected.x / scale), static_cast<float>(projected.y / scale), 0, 1);
            const world::WorldHUD* hud = gui.getWorldScreen() != nullptr ? gui.getWorldScreen()->getWorldHUD() : nullptr;
            const ferun::gui::Component* cover = hud != nullptr ? findCover(*hud, scaled) : nullptr;
            ferun::core::logger.log("Unit " + std::to_string(unit->getID()) + " on tile " + std::to_string(tile->getID()) +
                                    " has no point a click reaches at " + pointText(projected) +
                                    (cover != nullptr ? " (under \"" + cover->getName() + "\")" : "") + ".");
            continue;
        }
        std::string line =
            "Unit " + std::to_string(unit->getID()) + " on tile " + std::to_string(tile->getID()) + " at " + pointText(*at);
        // The first free neighbouring tile the unit can step onto, as a right click would order it.
        if (brennix::world::action::Action* move = unit->getActions().getMove()) {
            for (brennix::world::Tile* neighbor : tile->getNeighbors()) {
                if (neighbor == nullptr || neighbor->getUnit() != nullptr || neighbor->getCity() != nullptr ||
                    !move->canBegin(neighbor)) {
                    continue;
                }
                if (const std::optional<ferun::core::Vector> to = findClickPoint(gui, *scene, *neighbor)) {
                    line += " moves to tile " + std::to_string(neighbor->getID()) + " at " + pointText(*to);
                    break;
                }
            }
        }
        ferun::core::logger.log(line + ".");
    }
    // A report of the turn's news stands over the middle of the map until the player closes it.
    const world::WorldHUD* reportHUD = gui.getWorldScreen() != nullptr ? gui.getWorldScreen()->getWorldHUD() : nullptr;
    const world::ReportPanel* report = reportHUD != nullptr ? reportHUD->getReportPanel() : nullptr;
    if (report != nullptr && report->isShown() && report->getOKButton() != nullptr && report->getOKButton()->isShown()) {
        const ferun::core::Box box = report->getOKButton()->getBox();
        const double reportScale = gui.getScale() > 0 ? gui.getScale() : 1.0;
        const ferun::core::Vector at(static_cast<float>(std::round((box.getMin().x + box.getMax().x) / 2 * reportScale)),
                                     static_cast<float>(std::round((box.getMin().y + box.getMax().y) / 2 * reportScale)), 0, 1);
        ferun::core::logger.log("Report shown, its OK at " + pointText(at) + ".");
    }
    // A city is chosen through its banner over the map.
    const world::WorldScreen* screen = gui.getWorldScreen();
    const world::Overlay* overlay =
        screen != nullptr && screen->getWorldHUD() != nullptr ? screen->getWorldHUD()->getOverlay() : nullptr;
    for (const brennix::world::City* city : player->getCities()) {
        const ferun::gui::Container* banner = overlay != nullptr ? overlay->getCityContentContainer(*city) : nullptr;
        if (banner == nullptr || !banner->isShown() || city->findTile() == nullptr) {
            continue;
        }
        const ferun::core::Vector point = findBannerPoint(*overlay, *banner);
        const double scale = gui.getScale() > 0 ? gui.getScale() : 1.0;
        const ferun::core::Vector at(static_cast<float>(std::round(point.x * scale)),
                                     static_cast<float>(std::round(point.y * scale)), 0, 1);
        ferun::core::logger.log("City " + std::to_string(city->getID()) + " on tile " +
                                std::to_string(city->findTile()->getID()) + " at " + pointText(at) + ".");
    }
    logProductions();
}

void PlayReport::logProductions() const
{
    const world::WorldScreen* screen = gui.getWorldScreen();
    const world::WorldHUD* hud = screen != nullptr ? screen->getWorldHUD() : nullptr;
    const world::CityBuildingsPanel* panel = hud != nullptr ? hud->getCityBuildingsPanel() : nullptr;
    if (panel == nullptr || !panel->isShown() || panel->getList() == nullptr) {
        return;
    }
    const ferun::gui::List& list = *panel->getList();
    const double scale = gui.getScale() > 0 ? gui.getScale() : 1.0;
    for (const ferun::gui::ListItem* item : list.getItemsInView()) {
        const auto* row = dynamic_cast<const world::BuildingGroupListItem*>(item);
        if (row == nullptr || !row->isVisible()) {
            continue;
        }
        const brennix::world::BuildingGroup& group = row->getBuildingGroup();
        const std::string name = "Building group " + std::to_string(group.getID());
        for (const std::unique_ptr<world::ActionButton>& button : row->getActionButtons()) {
            if (button->getAction() == nullptr || !button->isVisible() || !button->isEnabled()) {
                continue;
            }
            const std::optional<ferun::core::Vector> middle = findListButtonPoint(gui, list, *button);
            if (!middle) {
                continue;
            }
            const ferun::core::Vector at(static_cast<float>(std::round(middle->x * scale)),
                                         static_cast<float>(std::round(middle->y * scale)), 0, 1);
            ferun::core::logger.log(name + " offers " + button->getAction()->getData().getName() + " at " +
                                    pointText(at) + ".");
        }
        // The row's first order button shows the current order and the turns it still needs.
        const brennix::world::Order* order = findOrderUnderWay(group);
        if (order != nullptr && !row->getOrderButtons().empty()) {
            const std::string turns = group.getTurnsToCompleteText();
            ferun::core::logger.log(name + " works on " + order->getAction().getData().getName() +
                                    (turns.empty() ? "" : ", turns to go: " + turns) + ".");
        }
    }
}

std::optional<ferun::core::Vector> PlayReport::findListButtonPoint(const GUI& gui, const ferun::gui::Component& list,
                                                                    const ferun::gui::Component& button)
{
    const ferun::core::Box box = button.getBox();
    const ferun::core::Vector middle((box.getMin().x + box.getMax().x) / 2, (box.getMin().y + box.getMax().y) / 2, 0, 1);
    if (!list.getBox().contains(middle) || !isPartOf(findCover(gui, middle), button)) {
        return std::nullopt;
    }
    return middle;
}

ferun::core::Vector PlayReport::findBannerPoint(const world::Overlay& overlay, const ferun::gui::Component& banner)
{
    const ferun::core::Box box = banner.getBox();
    const ferun::core::Vector& low = box.getMin();
    const ferun::core::Vector& high = box.getMax();
    for (const float row : {0.5f, 0.25f, 0.75f}) {
        for (const float column : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f, 0.08f, 0.92f}) {
            const ferun::core::Vector candidate(low.x + (high.x - low.x) * column, low.y + (high.y - low.y) * row, 0, 1);
            if (!isUnderUnitOverlay(overlay, candidate)) {
                return candidate;
            }
        }
    }
    return ferun::core::Vector((low.x + high.x) / 2, (low.y + high.y) / 2, 0, 1);
}

bool PlayReport::isUnderUnitOverlay(const world::Overlay& overlay, const ferun::core::Vector& point)
{
    const ferun::gui::Container* unitLayer = overlay.getUnitOverlayContainer();
    const ferun::gui::Container* floatingLayer = overlay.getUnitFloatingOverlayContainer();
    for (const ferun::gui::Container* layer : {unitLayer, floatingLayer}) {
        if (layer == nullptr) {
            continue;
        }
        if (takesClick(*layer, point)) {
            return true;
        }
    }
    return false;
}

bool PlayReport::isUnderOverlayWidget(const world::Overlay& overlay, const ferun::core::Vector& point)
{
    const std::vector<const ferun::gui::Container*> layers{
        overlay.getUnitOverlayContainer(),     overlay.getCityOverlayContainer(),
        overlay.getBuildingOverlayContainer(), overlay.getConstructionOverlayContainer(),
        overlay.getRegionOverlayContainer(),   overlay.getYieldOverlayContainer()};
    for (const ferun::gui::Container* layer : layers) {
        if (layer == nullptr) {
            continue;
        }
        if (takesClick(*layer, point)) {
            return true;
        }
    }
    return false;
}

bool PlayReport::takesClick(const ferun::gui::Component& component, const ferun::core::Vector& point)
{
    return findCover(component, point) != nullptr;
}

std::optional<ferun::core::Vector> PlayReport::findClickPoint(GUI& gui, scene::Scene& scene,
                                                              const brennix::world::Tile& tile)
{
    world::WorldScreen* screen = gui.getWorldScreen();
    if (screen == nullptr || screen->getWorldHUD() == nullptr) {
        return std::nullopt;
    }
    const world::WorldHUD& hud = *screen->getWorldHUD();
    const world::Overlay* overlay = hud.getOverlay();
    const ferun::core::Box area = hud.getBox();
    const double scale = gui.getScale() > 0 ? gui.getScale() : 1.0;
    const ferun::core::Vector projected = scene.getSceneCamera().project(scene.getGround().getPosition(tile.getPosition()));
    // A projection of its own: the scene's follows the cursor.
    scene::ScreenProjection projection(scene);
    const brennix::world::TileManager& tiles = gui.getWorld().getTileManager();
    for (int radius = 0; radius <= 40; radius += 4) {
        for (int dy = -radius; dy <= radius; dy += 4) {
            for (int dx = -radius; dx <= radius; dx += 4) {
                const ferun::core::Vector point(std::round(projected.x) + dx, std::round(projected.y) + dy, 0, 1);
                // The panels' boxes are in GUI units, the display's pixels over the GUI's scale.
                const ferun::core::Vector scaled(static_cast<float>(point.x / scale), static_cast<float>(point.y / scale), 0, 1);
                if (!area.contains(scaled) || takesClick(hud, scaled) ||
                    (overlay != nullptr && isUnderOverlayWidget(*overlay, scaled))) {
                    continue;
                }
                projection.update(point);
                if (tiles.getTileAt(projection.getGroundPoint(0.0f)) == &tile) {
                    return point;
                }
            }
        }
    }
    return std::nullopt;
}

} // namespace brennix::gui
