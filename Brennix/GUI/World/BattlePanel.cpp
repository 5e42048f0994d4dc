#include "Brennix/GUI/World/BattlePanel.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/SelectionControllerMessage.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Map/Path.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Unit/Combat.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Type/Hint/LanguageText.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/ProgressBar.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Keyboard.h"

#include <boost/format.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace brennix::gui::world {

namespace bw = brennix::world;

namespace {

// A format text of two arguments; a text whose placeholders do not match is shown as it
// stands, with one warning for its key however often the panel is drawn.
std::string formatTwo(const std::string& key, const std::string& format, int first, int second)
{
    try {
        return (boost::format(format) % first % second).str();
    } catch (const boost::io::format_error& error) {
        bw::warnUnfitText(key, "Format text \"" + key + "\" does not take two arguments: " + error.what());
        return format;
    }
}

// The copy's order of the forecast: the action on the target, as a record the world never
// numbers. An order made the usual way takes the next id of the world's counter, which the save
// keeps and every machine must count alike; a forecast gives no order.
bw::Order previewOrder(bw::action::Action& action, bw::Tile& target)
{
    bw::Order order;
    order.action = &action;
    order.target = &target;
    return order;
}

ferun::core::Color colorOf(const bw::Player& player)
{
    const ferun::core::Vector& color = player.getColor();
    return {color.x, color.y, color.z, color.w};
}

} // namespace

BattlePanel::BattlePanel(GUI& gui) : ferun::gui::Panel(gui, nullptr), worldHUD(*gui.getWorldScreen()->getWorldHUD())
{
    worldHUD.assignRegisteredComponent(*this, "battlePanel");
    registerComponent("attackerWeaponsLabel", attackerWeaponsLabel);
    registerComponent("defenderCasualtiesLabel", defenderCasualtiesLabel);
    registerComponent("defenderHealthBar", defenderHealthBar);
    registerComponent("defenderImage", defenderImage);
    registerComponent("defenderNameLabel", defenderNameLabel);
    registerComponent("defenderTraitsContainer", defenderTraitsContainer);
    registerComponent("holdKeyForMeleeAttackLabel", holdKeyForMeleeAttackLabel);
    registerComponent("holdKeyToKeepVisible", holdKeyToKeepVisible);
    registerComponent("holdKeyToShowOpponentAttack", holdKeyToShowOpponentAttack);
    applyOwnBlueprint(&gui.getBlueprintManager().get("World/BattlePanel", true));
    setVisible(false, false, false);
    bw::World& world = worldHUD.getWorld();
    world.getTileManager().getListeners().add(*this);
    world.getUnitManager().getListeners().add(*this);
    getSelectionController().getSelectionListeners().add(*this);
    // The keys that turn the forecast round or release it arrive wherever the mouse is.
    setForceHandle(true);
}

BattlePanel::~BattlePanel()
{
    getSelectionController().getSelectionListeners().remove(*this);
    bw::World& world = worldHUD.getWorld();
    world.getUnitManager().getListeners().remove(*this);
    world.getTileManager().getListeners().remove(*this);
}

SelectionController& BattlePanel::getSelectionController() const
{
    return worldHUD.getWorldScreen().getSelectionController();
}

bool BattlePanel::isModifierHeld(std::int32_t bit) const
{
    return (getInput().getKeyboard().getMods() & ~releasedModifier & bit) != 0;
}

bool BattlePanel::isPinned() const { return isVisible() && isModifierHeld(ferun::input::Keyboard::shift); }

bool BattlePanel::processInput()
{
    ferun::input::Keyboard& keyboard = getInput().getKeyboard();
    const bool altReleased = keyboard.isKeyReleased(keyboard.getKey("LeftAlt"));
    const bool shiftReleased =
        keyboard.isKeyReleased(keyboard.getKey("LeftShift")) || keyboard.isKeyReleased(keyboard.getKey("RightShift"));
    if (keyboard.isKeyPressed(keyboard.getKey("LeftAlt")) || altReleased || shiftReleased) {
        // A window may report the modifiers as they were before the event: a released key no
        // longer counts as held while its release is handled.
        releasedModifier = (altReleased ? ferun::input::Keyboard::alt : 0) |
                           (shiftReleased ? ferun::input::Keyboard::shift : 0);
        struct Clear {
            std::int32_t& bits;
            ~Clear() { bits = 0; }
        } clear{releasedModifier};
        SelectionController& controller = getSelectionController();
        if (controller.getMode() == SelectionController::SelectionMode::PreviewingPath) {
            // The controller's overlay drives the forecast of an aimed move.
            controller.refreshOverlay();
        } else {
            update();
        }
    }
    // Unpinned, the panel is only a picture over the map: the map takes the mouse.
    if (!isPinned()) {
        return false;
    }
    return ferun::gui::Panel::processInput();
}

void BattlePanel::onMessage(const UnitSelectedMessage&) { reset(); }

void BattlePanel::onMessage(const PlayerSelectedMessage&) { reset(); }

void BattlePanel::onMessage(const NothingSelectedMessage&) { reset(); }

void BattlePanel::onMessage(const CitySelectedMessage&) { reset(); }

void BattlePanel::onMessage(const TileHoveredMessage&) { update(); }

void BattlePanel::onMessage(const ActionSelectedMessage&) { update(); }

void BattlePanel::onMessage(const SelectTargetCanceledMessage&) { update(); }

void BattlePanel::onMessage(const bw::TileUpdatedMessage& message)
{
    if (isOnMainThread(*this) && message.findEntity() != nullptr &&
        message.findEntity() == getSelectionController().getHoveredTile()) {
        update();
    }
}

void BattlePanel::onMessage(const bw::UnitUpdatedMessage& message)
{
    const bw::Unit* unit = message.findEntity();
    if (!isOnMainThread(*this) || unit == nullptr) {
        return;
    }
    if (isVisible() && (unit == request.attacker || unit == request.defender)) {
        const Request kept = request;
        refresh(kept.attacker, kept.attackerTile, kept.defender, kept.defenderTile, kept.action, kept.movement);
    } else if (unit == getSelectionController().getSelectedUnit()) {
        update();
    }
}

void BattlePanel::onMessage(const bw::UnitRemovedMessage& message)
{
    const bw::Unit* unit = message.findEntity();
    if (isOnMainThread(*this) && unit != nullptr && (unit == request.attacker || unit == request.defender)) {
        reset();
    }
}

void BattlePanel::update()
{
    SelectionController& controller = getSelectionController();
    if (isPinned() || controller.getMode() == SelectionController::SelectionMode::PreviewingPath) {
        return;
    }
    bw::World& world = worldHUD.getWorld();
    bw::Tile* hovered = controller.getHoveredTile();
    const bw::Player* controlled = world.findControlledPlayer();
    bw::Actor* selected = controller.getSelectedActor();
    bw::Unit* target = nullptr;
    if (hovered != nullptr && controlled != nullptr && controlled->canAct() && controlled->isVisible(*hovered) &&
        selected != nullptr) {
        target = hovered->getAttackableUnit(selected->getPlayer(), true);
    }
    if (target == nullptr) {
        reset();
        return;
    }
    bw::Unit* unit = controller.getSelectedUnit();
    refresh(unit, unit != nullptr ? unit->findTile() : nullptr, target, hovered,
            controller.isSelectingTarget() ? controller.getSelectedAction() : nullptr, -1.0);
}

void BattlePanel::refreshAimedAttack()
{
    SelectionController& controller = getSelectionController();
    bw::Unit* unit = controller.getSelectedUnit();
    bw::Tile* hovered = controller.getHoveredTile();
    if (isPinned()) {
        return;
    }
    if (unit == nullptr || hovered == nullptr) {
        reset();
        return;
    }
    const bw::Path& path = controller.getPathToHoveredTile();
    if (path.isEmpty()) {
        reset();
        return;
    }
    // The path ends where the unit strikes from; a path of its own tile alone means it strikes
    // where it stands, with what it has now.
    bw::PathNode& last = *path.nodes.back();
    bw::Tile* from = last.tile;
    const double movement = from == unit->findTile() ? -1.0 : static_cast<double>(last.movementLeft);
    refresh(unit, from, hovered->getUnit(), hovered, nullptr, movement);
}

void BattlePanel::reset()
{
    request = Request{};
    setVisible(false, true, true);
}

void BattlePanel::refresh(bw::Unit* attacker, bw::Tile* attackerTile, bw::Unit* defender, bw::Tile* defenderTile,
                          bw::action::Action* action, double movement)
{
    request = Request{attacker, attackerTile, defender, defenderTile, action, movement};
    const bool reversed = isModifierHeld(ferun::input::Keyboard::alt);
    if (reversed) {
        // The other direction: the target acts with its own attack on the selected unit.
        std::swap(attacker, defender);
        std::swap(attackerTile, defenderTile);
        action = nullptr;
        movement = -1.0;
    }
    if (defender == nullptr || defenderTile == nullptr) {
        reset();
        return;
    }
    if (!forecast(attacker, attackerTile, *defender, *defenderTile, action, movement, reversed)) {
        reset();
        return;
    }
    holdKeyToShowOpponentAttack->setVisible(attacker != nullptr, true, false);
    holdKeyForMeleeAttackLabel->setVisible(
        attacker != nullptr && getSelectionController().getMode() == SelectionController::SelectionMode::PreviewingPath,
        true, false);
    setVisible(true, true, true);
}

bool BattlePanel::forecast(bw::Unit* attacker, bw::Tile* attackerTile, bw::Unit& defender, bw::Tile& defenderTile,
                           bw::action::Action* action, double movement, bool reversed)
{
    bw::World& world = worldHUD.getWorld();
    // Everything made below is a preview: it joins no list of the world and announces nothing,
    // and what it parks goes when the scope ends, on every way out of here. The weapons the
    // action's effects would fire outlive the copies that fire them.
    bw::World::TemporaryScope scope(world);
    std::vector<std::unique_ptr<bw::Weapon>> effectWeapons;
    std::optional<bw::Unit> attackerCopy;
    std::optional<bw::Actor> actorCopy;
    if (attacker != nullptr) {
        FERUN_ASSERT(attackerTile);
        attackerCopy.emplace(world, nullptr, nullptr);
        attackerCopy->copyForPreview(*attacker, *attackerTile);
    }
    std::vector<bw::Weapon*> weapons;
    if (action != nullptr) {
        const std::string& name = action->getData().getName();
        bw::action::Action* own = nullptr;
        bw::Actor* acting = nullptr;
        if (attackerCopy) {
            acting = &*attackerCopy;
            own = attackerCopy->getActions().find(name);
            if (own == nullptr) {
                // An action the unit holds through no list of its own (an item's): a clone for
                // the copy, parked with the preview.
                std::unique_ptr<bw::action::Action> clone = action->clone();
                clone->setItem(nullptr);
                clone->setActor(&*attackerCopy);
                own = clone.get();
                attackerCopy->getActions().add(std::move(clone));
            }
        } else {
            // A city, a building group or a player acts: a copy of it holds the action.
            bw::Actor& source = action->getActor();
            actorCopy.emplace(world, source.findPlayer());
            actorCopy->copyFrom(source);
            acting = &*actorCopy;
            own = actorCopy->getActions().find(name);
        }
        if (own == nullptr) {
            return false;
        }
        acting->setOrder(previewOrder(*own, defenderTile));
        if (bw::Weapon* weapon = own->getWeapon()) {
            weapon->setAction(own);
            weapons.push_back(weapon);
        }
        effectWeapons = own->createAreaWeapons();
        for (const std::unique_ptr<bw::Weapon>& weapon : effectWeapons) {
            FERUN_ASSERT(weapon);
            weapons.push_back(weapon.get());
        }
    } else if (attackerCopy) {
        bw::action::Action* attack = attackerCopy->getActions().getAttack();
        if (attack != nullptr) {
            attackerCopy->setOrder(previewOrder(*attack, defenderTile));
        } else if (!reversed) {
            return false;
        }
        // Without an attack of its own a unit still strikes back at its attacker with what it
        // carries (a headquarters' claws): that is what the other direction shows.
        weapons = attackerCopy->getEnabledWeapons();
    } else {
        return false;
    }
    if (weapons.empty()) {
        return false;
    }
    if (attackerTile != nullptr) {
        const bool inReach = std::any_of(weapons.begin(), weapons.end(), [&](const bw::Weapon* weapon) {
            FERUN_ASSERT(weapon);
            return weapon->canAttack(*attackerTile, &defender, defenderTile, false, true);
        });
        if (!inReach) {
            return false;
        }
    }
    bw::Unit defenderCopy(world, nullptr, nullptr);
    defenderCopy.copyForPreview(defender, defenderTile);
    // A unit that has acted this turn, or one that would arrive with movement to spare, still
    // gets the forecast of a fresh strike.
    if (attackerCopy && (movement > -1.0 || attackerCopy->getActionPoints() <= 0.0)) {
        attackerCopy->setActionPoints(1.0);
        attackerCopy->setMovement(movement > -1.0 ? movement : attackerCopy->getMovementMax());
        defenderCopy.setActionPoints(1.0);
        defenderCopy.setMovement(defenderCopy.getMovementMax());
    }
    refreshTemporary(attackerCopy ? &*attackerCopy : nullptr, defenderCopy, weapons);
    return true;
}

void BattlePanel::refreshTemporary(bw::Unit* attacker, bw::Unit& defender, const std::vector<bw::Weapon*>& weapons)
{
    defenderNameLabel->setCaption(ferun::core::UTF32String(defender.getName()));
    const ferun::core::Color color = colorOf(defender.getPlayer());
    defenderImage->setColor(color);
    defenderImage->setTexture(defender.getType().getIcon());
    defenderImage->setHint(defender.getHint(bw::HintParameters("GUI/Hint")));
    defenderHealthBar->setStartColor(color);
    defenderHealthBar->setEndColor(color);

    const double before = defender.getHitpoints();
    bw::Combat combat(defender.getTile());
    combat.attacker = attacker;
    combat.defender = &defender;
    combat.weapons = weapons;
    combat.preview = true;
    combat.execute();
    const auto defenderNewHitpointsIt =
        std::find_if(combat.previewHitpoints.begin(), combat.previewHitpoints.end(),
                     [&defender](const auto& entry) { return entry.first == &defender; });
    FERUN_ASSERT(defenderNewHitpointsIt != combat.previewHitpoints.end());
    const double after = defenderNewHitpointsIt->second;

    const std::string damageIcon = getText(*this, "Attributes/DamageIcon");
    std::string lines;
    for (const bw::Damage& damage : combat.damages) {
        if (damage.unit == attacker || damage.sourceWeapon == nullptr) {
            continue;
        }
        if (!lines.empty()) {
            lines += "<br/>";
        }
        lines += damage.sourceWeapon->getLabel(&defender) + ": " + damageIcon + " " +
                 ferun::core::formatDecimal(damage.amount, 1, false);
    }
    attackerWeaponsLabel->setCaption(ferun::core::UTF32String(lines));

    defenderTraitsContainer->onBlueprintBuild();
    const bw::ModifierParameters parameters(defender, nullptr, attacker);
    for (const std::string& line : defender.getTraitIconHints(parameters, false)) {
        auto label = std::make_unique<ferun::gui::Label>(getGUI());
        label->setCaption(ferun::core::UTF32String(line));
        label->setPreferredSize(ferun::core::Vector(-2, 24, 0, 1));
        defenderTraitsContainer->addOwnedChild(std::move(label));
    }

    ferun::gui::Label* healthLabel = defenderHealthBar->getLabel();
    if (healthLabel != nullptr) {
        healthLabel->setCaption(
            ferun::core::UTF32String(damageIcon + " " + ferun::core::formatDecimal(before - after, 1, false)));
    }
    const double maximum = defender.getHitpointsMax();
    defenderHealthBar->setProgressInstantly(maximum > 0.0 ? before / maximum : 0.0);
    defenderHealthBar->setProgress(bw::Unit::isDead(after) || maximum <= 0.0 ? 0.0 : after / maximum);
    // The bar stays where it is and the fade bar marks the expected loss.
    defenderHealthBar->setProgressive(false);

    const int membersBefore = defender.getGroupSize(before);
    const int membersLost = membersBefore - defender.getGroupSize(after);
    defenderCasualtiesLabel->setCaption(ferun::core::UTF32String(
        formatTwo("GUI/EstimatedCasualties", getText(*this, "GUI/EstimatedCasualties"), membersLost, membersBefore)));
}

} // namespace brennix::gui::world
