#pragma once

#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace ferun::core {
class Configuration;
}
namespace ferun::gui {
class Component;
class Container;
} // namespace ferun::gui
namespace brennix::world {
class City;
class Player;
class Tile;
class Unit;
class World;
namespace action {
class Action;
}
} // namespace brennix::world

namespace brennix::gui {
class GUI;
namespace world {
class ActionButton;
class SelectionController;
class WorldHUD;
class WorldScreen;
} // namespace world
} // namespace brennix::gui

namespace brennix::gui::tip {

// The best tile for the action among the tiles, in their order: the valid tile with the highest
// score above -1, the first of equal scores; null when none is valid or scores above -1.
const brennix::world::Tile* getBestTarget(const brennix::world::action::Action& action,
                                          const std::vector<const brennix::world::Tile*>& tiles);
const brennix::world::Tile* getBestTarget(const brennix::world::action::Action& action,
                                          const std::unordered_set<const brennix::world::Tile*>& tiles);

// A tutorial tip: its number (0 to 56) picks its title and text in the string table and its
// entry among the shown tips. The kinds of tip say when they apply and what they point at; the
// plain tip applies nowhere and points at nothing, which is all the compendium needs of it.
// Nothing is remembered between calls: every answer is read from the world, the selection and
// the screens as they are.
class Tip {
public:
    Tip(GUI& gui, int id);
    Tip(const Tip&) = delete;
    Tip& operator=(const Tip&) = delete;
    virtual ~Tip();

    // The type name of the world action the tip is about; empty for none.
    virtual std::string getActionName() const;
    // What blinks while no action is selected, and while one is.
    virtual ferun::gui::Component* getTargetComponent(const world::SelectionController& selection) const;
    virtual ferun::gui::Component* getTargetComponentForAction(const world::SelectionController& selection) const;
    // The tile that blinks while no action is selected, and while one is: by default the best
    // target of the selected action when it is the tip's own.
    virtual const brennix::world::Tile* getTargetTile(const world::SelectionController& selection) const;
    virtual const brennix::world::Tile* getTargetTileForAction(const world::SelectionController& selection) const;
    virtual bool isApplicableToUnit(const brennix::world::Unit& unit) const;
    virtual bool isApplicableToCity(const brennix::world::City& city) const;
    virtual bool isApplicable() const;

    int getId() const { return id; }
    std::string getTitle() const;
    std::string getDescription() const;
    bool wasShown() const;

    // Only the tip panel calls these, on the tip it shows. The component to press blinks until
    // an action is chosen, then the one for the action; the tile follows the same choice.
    void updateComponentHighlights() const;
    void updateTileHighlights() const;
    void removeHighlights() const;
    // Every blinking mark a tip left on a component of the game GUI goes, whatever the tip and
    // whatever is selected now; the one component given keeps its own. The marks need no world:
    // the panel lets go of them also when a load or the way back to the menu ends the game.
    static void removeComponentHighlights(GUI& gui, const ferun::gui::Component* kept = nullptr);

protected:
    GUI& getGUI() const { return gui; }
    brennix::world::World& getWorld() const;
    ferun::core::Configuration& getConfiguration() const;
    world::WorldScreen& getWorldScreen() const;
    world::WorldHUD& getWorldHUD() const;
    world::SelectionController& getSelectionController() const;

    // A component the screen holds under that member name. The screens' blueprints come from
    // mods: a name the screen does not hold is warned about once per tip and answered with null,
    // and the condition that asked fails.
    ferun::gui::Component* findMember(const ferun::gui::Container& screen, const std::string& name) const;
    // The member exists and its visibility flag is set.
    bool isMemberVisible(const ferun::gui::Container& screen, const std::string& name) const;
    // The same for the members of the world HUD and of the world screen.
    ferun::gui::Component* findHUDMember(const std::string& name) const;
    bool isHUDMemberVisible(const std::string& name) const;
    bool isScreenMemberVisible(const std::string& name) const;
    // The member exists and is hidden.
    bool isHUDMemberHidden(const std::string& name) const;
    // A member of the world HUD's member panel of that name.
    ferun::gui::Component* findHUDMemberOf(const std::string& panel, const std::string& name) const;

    // The other tip of that number has been shown.
    bool isShown(int number) const;
    // The controlled player's faction has the name.
    bool isFaction(const std::string& name) const;
    int getTurn() const;
    bool isOwnUnit(const brennix::world::Unit& unit) const;
    bool isShakenOrBroken(const brennix::world::Unit& unit) const;

    // The tiles within the unit's sight, its own tile left out, in the map's search order.
    std::vector<brennix::world::Tile*> getTilesInSight(const brennix::world::Unit& unit) const;
    // The first unit within the largest maximum range of the unit's enabled weapons (its own
    // tile left out) that stands where the unit's player sees and whose player is its enemy.
    const brennix::world::Unit* findEnemyInRange(const brennix::world::Unit& unit) const;
    // The tiles the player sees now, by id.
    std::vector<const brennix::world::Tile*> getVisibleTiles(const brennix::world::Player& player) const;

    // The action button of that type name in the city buildings panel, the selection panel and
    // the player actions panel; null where the panel has none (the first two while hidden).
    world::ActionButton* findCityBuildingsButton(const std::string& actionName) const;
    world::ActionButton* findSelectionPanelButton(const std::string& actionName) const;
    world::ActionButton* findPlayerActionsButton(const std::string& actionName) const;

    // The best target of the selected action among the tiles its player sees now, when the
    // selected action is the tip's own; else null.
    const brennix::world::Tile* getVisibleSetTarget(const world::SelectionController& selection) const;
    // The selected action when its type name is the tip's action name; else null.
    brennix::world::action::Action* findOwnSelectedAction(const world::SelectionController& selection) const;

private:
    // The component's highlight with its lock: a locked highlight stays when other code switches
    // it off. Switched on, it fades in and then blinks.
    void setComponentHighlighted(ferun::gui::Component* component, bool on) const;
    static void clearComponentHighlight(ferun::gui::Component* component);
    void setTileHighlight(const brennix::world::Tile* tile) const;

    GUI& gui;
    int id;
    // The member names already warned about: one warning per tip and name.
    mutable std::set<std::string> missingMembers;
};

} // namespace brennix::gui::tip
