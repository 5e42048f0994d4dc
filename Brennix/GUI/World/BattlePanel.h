#pragma once

#include "Brennix/GUI/World/SelectionControllerListener.h"
#include "Brennix/World/Map/TileListener.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Ferun/GUI/Panel.h"

#include <cstdint>
#include <vector>

namespace ferun::gui {
class Component;
class Container;
class Image;
class Label;
class ProgressBar;
} // namespace ferun::gui
namespace brennix::world {
class Tile;
class Unit;
class Weapon;
namespace action {
class Action;
}
} // namespace brennix::world
namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class SelectionController;
class WorldHUD;

// The forecast of an attack while the player points at an enemy: the attacker's weapons with
// the damage each would deal, and the defender's name, picture, traits, health with the
// expected loss and the members it would lose. The numbers come from the real combat rules run
// in preview mode on copies of the two units inside a temporary scope of the world, so the
// world never changes for a forecast. Alt shows the other direction (what the target would do
// to the selected unit); Shift pins the panel so that the mouse may go over it and drag it.
class BattlePanel : public ferun::gui::Panel,
                    public brennix::world::TileListener,
                    public brennix::world::UnitListener,
                    public SelectionControllerListener {
public:
    explicit BattlePanel(GUI& gui);
    ~BattlePanel() override;

    bool processInput() override;

    using ferun::gui::Panel::onMessage;
    using SelectionControllerListener::onMessage;
    void onMessage(const UnitSelectedMessage& message) override;
    void onMessage(const PlayerSelectedMessage& message) override;
    void onMessage(const NothingSelectedMessage& message) override;
    void onMessage(const CitySelectedMessage& message) override;
    void onMessage(const TileHoveredMessage& message) override;
    void onMessage(const ActionSelectedMessage& message) override;
    void onMessage(const SelectTargetCanceledMessage& message) override;
    using brennix::world::TileListener::onMessage;
    void onMessage(const brennix::world::TileUpdatedMessage& message) override;
    using brennix::world::UnitListener::onMessage;
    void onMessage(const brennix::world::UnitUpdatedMessage& message) override;
    void onMessage(const brennix::world::UnitRemovedMessage& message) override;

    // Stores the request and shows its forecast, or hides the panel when there is none. A
    // movement above -1 is what the attacker would have left where it attacks from.
    void refresh(brennix::world::Unit* attacker, brennix::world::Tile* attackerTile, brennix::world::Unit* defender,
                 brennix::world::Tile* defenderTile, brennix::world::action::Action* action, double movement);
    // Fills the widgets from the temporary units (the attacker may be none).
    void refreshTemporary(brennix::world::Unit* attacker, brennix::world::Unit& defender,
                          const std::vector<brennix::world::Weapon*>& weapons);
    // While a move order is aimed: the forecast of the attack its path ends with, from the tile
    // the unit would attack from with the movement it would have left there.
    void refreshAimedAttack();
    // Shift is held while the panel shows: the forecast stays as it is.
    bool isPinned() const;
    // The forecast for the selection and the hovered tile, or none.
    void update();
    // Forgets the request and hides the panel.
    void reset();

    ferun::gui::Label* getAttackerWeaponsLabel() const { return attackerWeaponsLabel; }
    ferun::gui::Label* getDefenderCasualtiesLabel() const { return defenderCasualtiesLabel; }
    ferun::gui::ProgressBar* getDefenderHealthBar() const { return defenderHealthBar; }
    ferun::gui::Image* getDefenderImage() const { return defenderImage; }
    ferun::gui::Label* getDefenderNameLabel() const { return defenderNameLabel; }
    ferun::gui::Container* getDefenderTraitsContainer() const { return defenderTraitsContainer; }
    ferun::gui::Component* getHoldKeyForMeleeAttackLabel() const { return holdKeyForMeleeAttackLabel; }
    ferun::gui::Component* getHoldKeyToShowOpponentAttack() const { return holdKeyToShowOpponentAttack; }

private:
    // The last request, kept so that updates of its units recompute it.
    struct Request {
        brennix::world::Unit* attacker = nullptr;
        brennix::world::Tile* attackerTile = nullptr;
        brennix::world::Unit* defender = nullptr;
        brennix::world::Tile* defenderTile = nullptr;
        brennix::world::action::Action* action = nullptr;
        double movement = -1.0;
    };

    SelectionController& getSelectionController() const;
    bool isModifierHeld(std::int32_t bit) const;
    // The forecast of the request with the roles as given (reversed: the pointed-at unit acts);
    // false when there is none.
    bool forecast(brennix::world::Unit* attacker, brennix::world::Tile* attackerTile, brennix::world::Unit& defender,
                  brennix::world::Tile& defenderTile, brennix::world::action::Action* action, double movement,
                  bool reversed);

    WorldHUD& worldHUD;
    Request request;
    // The modifier whose release is being handled.
    std::int32_t releasedModifier = 0;
    ferun::gui::Label* attackerWeaponsLabel = nullptr;
    ferun::gui::Label* defenderCasualtiesLabel = nullptr;
    ferun::gui::ProgressBar* defenderHealthBar = nullptr;
    ferun::gui::Image* defenderImage = nullptr;
    ferun::gui::Label* defenderNameLabel = nullptr;
    ferun::gui::Container* defenderTraitsContainer = nullptr;
    ferun::gui::Component* holdKeyForMeleeAttackLabel = nullptr;
    ferun::gui::Component* holdKeyToKeepVisible = nullptr;
    ferun::gui::Component* holdKeyToShowOpponentAttack = nullptr;
};

} // namespace brennix::gui::world
