#include "Brennix/GUI/Tip/Tip.h"

#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Tip/ShownTips.h"
#include "Brennix/GUI/World/ActionButton.h"
#include "Brennix/GUI/World/CityBuildingsPanel.h"
#include "Brennix/GUI/World/PlayerActionsPanel.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/SelectionPanel.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Scene/Overlay/Overlay.h"
#include "Brennix/Scene/Overlay/TipHighlights.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/Effect/EffectManager.h"

#include <algorithm>
#include <deque>

namespace bw = brennix::world;

namespace brennix::gui::tip {

namespace {

// The name a tip gives the highlight it makes blink, which tells it from the highlights a list
// or a hovered button keeps.
constexpr const char* blinkingHighlightName = "tipHighlight";

void removeBlinkingHighlights(ferun::gui::Component& component, const ferun::gui::Component* kept)
{
    const ferun::gui::Component* highlight = component.getHighlight();
    if (&component != kept && highlight != nullptr && highlight->getName() == blinkingHighlightName) {
        component.setKeepHighlighted(false);
        component.setHighlighted(false);
    }
    if (const auto* container = dynamic_cast<const ferun::gui::Container*>(&component)) {
        for (ferun::gui::Component* child : container->getChildren()) {
            removeBlinkingHighlights(*child, kept);
        }
    }
}

template <typename Tiles>
const bw::Tile* bestTarget(const bw::action::Action& action, const Tiles& tiles)
{
    double bestScore = -1.0;
    const bw::Tile* best = nullptr;
    for (const bw::Tile* tile : tiles) {
        if (!action.isValid(tile)) {
            continue;
        }
        const double score = action.getScore(tile);
        if (score > bestScore) {
            bestScore = score;
            best = tile;
        }
    }
    return best;
}

} // namespace

const bw::Tile* getBestTarget(const bw::action::Action& action, const std::vector<const bw::Tile*>& tiles)
{
    return bestTarget(action, tiles);
}

const bw::Tile* getBestTarget(const bw::action::Action& action, const std::unordered_set<const bw::Tile*>& tiles)
{
    return bestTarget(action, tiles);
}

Tip::Tip(GUI& gui, int id) : gui(gui), id(id) {}

Tip::~Tip() = default;

std::string Tip::getActionName() const { return {}; }

ferun::gui::Component* Tip::getTargetComponent(const world::SelectionController&) const { return nullptr; }

ferun::gui::Component* Tip::getTargetComponentForAction(const world::SelectionController&) const { return nullptr; }

const bw::Tile* Tip::getTargetTile(const world::SelectionController&) const { return nullptr; }

const bw::Tile* Tip::getTargetTileForAction(const world::SelectionController& selection) const
{
    const bw::action::Action* action = findOwnSelectedAction(selection);
    if (action == nullptr) {
        return nullptr;
    }
    const std::vector<bw::Tile*> candidates = action->getTargetTiles();
    return getBestTarget(*action, std::vector<const bw::Tile*>(candidates.begin(), candidates.end()));
}

bool Tip::isApplicableToUnit(const bw::Unit&) const { return false; }

bool Tip::isApplicableToCity(const bw::City&) const { return false; }

bool Tip::isApplicable() const { return false; }

std::string Tip::getTitle() const
{
    return getGUI().getApplication().getCore()->getLanguage().get("Tips/Tip" + std::to_string(id), true);
}

std::string Tip::getDescription() const
{
    return getGUI().getApplication().getCore()->getLanguage().get("Tips/Tip" + std::to_string(id) + "Description",
                                                                   true);
}

bool Tip::wasShown() const { return isTipShown(getConfiguration(), id); }

// -- Highlights --

void Tip::clearComponentHighlight(ferun::gui::Component* component)
{
    if (component != nullptr && component->isKeepHighlighted()) {
        component->setKeepHighlighted(false);
        component->setHighlighted(false);
    }
}

void Tip::setComponentHighlighted(ferun::gui::Component* component, bool on) const
{
    if (component == nullptr || component->isKeepHighlighted() == on) {
        return;
    }
    component->setKeepHighlighted(on);
    component->setHighlighted(on);
    if (!on) {
        return;
    }
    ferun::gui::Component* highlight = component->getHighlight();
    if (highlight == nullptr) {
        return;
    }
    highlight->setName(blinkingHighlightName);
    highlight->setVisible(false, false, false);
    ferun::gui::effect::EffectManager& effects = gui.getEffectManager();
    highlight->setShowEffect(&effects.get("BlinkHighlightFadeIn", true));
    highlight->setEffect(&effects.get("BlinkHighlight", true));
    highlight->setVisible(true, true, true);
}

void Tip::setTileHighlight(const bw::Tile* tile) const
{
    scene::Scene* scene = getWorldScreen().getScene();
    if (scene == nullptr) {
        return;
    }
    std::vector<const bw::Tile*> tiles;
    if (tile != nullptr) {
        tiles.push_back(tile);
    }
    scene->getOverlay().getTipHighlights().set(tiles);
}

void Tip::updateComponentHighlights() const
{
    const world::SelectionController& selection = getSelectionController();
    ferun::gui::Component* target = nullptr;
    if (selection.getSelectedAction() != nullptr) {
        clearComponentHighlight(getTargetComponent(selection));
        target = getTargetComponentForAction(selection);
    } else {
        clearComponentHighlight(getTargetComponentForAction(selection));
        target = getTargetComponent(selection);
    }
    // What the tip pointed at for an earlier selection (another unit's button, a panel that has
    // closed) stops blinking: only the target of this moment does.
    removeComponentHighlights(gui, target);
    setComponentHighlighted(target, true);
}

void Tip::updateTileHighlights() const
{
    const world::SelectionController& selection = getSelectionController();
    setTileHighlight(selection.getSelectedAction() == nullptr ? getTargetTile(selection)
                                                               : getTargetTileForAction(selection));
}

void Tip::removeHighlights() const
{
    const world::SelectionController& selection = getSelectionController();
    clearComponentHighlight(getTargetComponent(selection));
    clearComponentHighlight(getTargetComponentForAction(selection));
    removeComponentHighlights(gui);
    setTileHighlight(nullptr);
}

void Tip::removeComponentHighlights(GUI& gui, const ferun::gui::Component* kept)
{
    removeBlinkingHighlights(gui, kept);
}

// -- What the tips read --

bw::World& Tip::getWorld() const { return gui.getWorld(); }

ferun::core::Configuration& Tip::getConfiguration() const
{
    return gui.getApplication().getCore()->getConfiguration();
}

world::WorldScreen& Tip::getWorldScreen() const { return *gui.getWorldScreen(); }

world::WorldHUD& Tip::getWorldHUD() const { return *getWorldScreen().getWorldHUD(); }

world::SelectionController& Tip::getSelectionController() const { return getWorldScreen().getSelectionController(); }

ferun::gui::Component* Tip::findMember(const ferun::gui::Container& screen, const std::string& name) const
{
    // Breadth first: a screen's members sit near its top, far above the rows of its lists.
    std::deque<const ferun::gui::Container*> open{&screen};
    while (!open.empty()) {
        const ferun::gui::Container* container = open.front();
        open.pop_front();
        for (ferun::gui::Component* child : container->getChildren()) {
            if (child->getName() == name) {
                return child;
            }
            if (const auto* inner = dynamic_cast<const ferun::gui::Container*>(child)) {
                open.push_back(inner);
            }
        }
    }
    if (missingMembers.insert(name).second) {
        FERUN_LOG_WARNING("Tip " + std::to_string(id) + " is skipped: \"" + screen.getName() + "\" has no \"" + name +
                          "\".");
    }
    return nullptr;
}

bool Tip::isMemberVisible(const ferun::gui::Container& screen, const std::string& name) const
{
    const ferun::gui::Component* member = findMember(screen, name);
    return member != nullptr && member->isVisible();
}

ferun::gui::Component* Tip::findHUDMember(const std::string& name) const { return findMember(getWorldHUD(), name); }

bool Tip::isHUDMemberVisible(const std::string& name) const { return isMemberVisible(getWorldHUD(), name); }

bool Tip::isScreenMemberVisible(const std::string& name) const { return isMemberVisible(getWorldScreen(), name); }

bool Tip::isHUDMemberHidden(const std::string& name) const
{
    const ferun::gui::Component* member = findHUDMember(name);
    return member != nullptr && !member->isVisible();
}

ferun::gui::Component* Tip::findHUDMemberOf(const std::string& panel, const std::string& name) const
{
    const auto* container = dynamic_cast<const ferun::gui::Container*>(findHUDMember(panel));
    return container != nullptr ? findMember(*container, name) : nullptr;
}

bool Tip::isShown(int number) const { return isTipShown(getConfiguration(), number); }

bool Tip::isFaction(const std::string& name) const
{
    const bw::Player* player = getWorld().findControlledPlayer();
    return player != nullptr && player->findFaction() != nullptr && player->findFaction()->getName() == name;
}

int Tip::getTurn() const { return static_cast<int>(getWorld().getWorldParameters().getTurn()); }

bool Tip::isOwnUnit(const bw::Unit& unit) const { return unit.getPlayer().isControlledPlayer(); }

bool Tip::isShakenOrBroken(const bw::Unit& unit) const { return unit.isShaken() || unit.isBroken(); }

std::vector<bw::Tile*> Tip::getTilesInSight(const bw::Unit& unit) const
{
    const bw::Tile* tile = unit.findTile();
    const int sight = unit.getSight();
    if (tile == nullptr || sight <= 0) {
        return {};
    }
    return tile->getTilesInRange(static_cast<std::uint32_t>(sight), 0);
}

const bw::Unit* Tip::findEnemyInRange(const bw::Unit& unit) const
{
    const bw::Tile* tile = unit.findTile();
    if (tile == nullptr) {
        return nullptr;
    }
    std::uint32_t range = 0;
    for (const bw::Weapon* weapon : unit.getEnabledWeapons()) {
        range = std::max(range, weapon->getRangeMax());
    }
    if (range == 0) {
        return nullptr;
    }
    const bw::Player& player = unit.getPlayer();
    for (const bw::Tile* near : tile->getTilesInRange(range, 0)) {
        const bw::Unit* other = near->getUnit();
        if (other != nullptr && player.isVisible(*near) && other->getPlayer().isEnemy(player)) {
            return other;
        }
    }
    return nullptr;
}

std::vector<const bw::Tile*> Tip::getVisibleTiles(const bw::Player& player) const
{
    std::vector<const bw::Tile*> tiles;
    const std::vector<std::uint8_t>& visible = player.getVisibleTiles();
    const bw::TileManager& manager = getWorld().getTileManager();
    for (std::size_t id = 0; id < visible.size(); ++id) {
        if (visible[id] != 0) {
            if (const bw::Tile* tile = manager.find(static_cast<std::uint32_t>(id))) {
                tiles.push_back(tile);
            }
        }
    }
    return tiles;
}

world::ActionButton* Tip::findCityBuildingsButton(const std::string& actionName) const
{
    world::CityBuildingsPanel* panel = getWorldHUD().getCityBuildingsPanel();
    return panel != nullptr ? panel->findActionButton(actionName) : nullptr;
}

world::ActionButton* Tip::findSelectionPanelButton(const std::string& actionName) const
{
    world::SelectionPanel* panel = getWorldHUD().getSelectionPanel();
    return panel != nullptr ? panel->findActionButton(actionName) : nullptr;
}

world::ActionButton* Tip::findPlayerActionsButton(const std::string& actionName) const
{
    world::PlayerActionsPanel* panel = getWorldHUD().getPlayerActionsPanel();
    return panel != nullptr ? panel->findActionButton(actionName) : nullptr;
}

bw::action::Action* Tip::findOwnSelectedAction(const world::SelectionController& selection) const
{
    bw::action::Action* action = selection.getSelectedAction();
    if (action == nullptr) {
        return nullptr;
    }
    const std::string name = getActionName();
    return !name.empty() && action->getData().getName() == name ? action : nullptr;
}

const bw::Tile* Tip::getVisibleSetTarget(const world::SelectionController& selection) const
{
    const bw::action::Action* action = findOwnSelectedAction(selection);
    return action != nullptr ? getBestTarget(*action, getVisibleTiles(action->getPlayer())) : nullptr;
}

} // namespace brennix::gui::tip
