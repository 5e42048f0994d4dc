#include "Brennix/Scene/Unit/UnitGroup.h"

#include "Brennix/Scene/Unit/State/StateMachine.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitFactory.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Model/UnitModel.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/PresentationRandom.h"
#include "Ferun/Scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

using ferun::core::Random;
using ferun::scene::PresentationRandom;

namespace brennix::scene::unit {

namespace {


std::size_t getMemberCount(const world::Unit& unit)
{
    // A fractional maximum counts as the next whole member. Modifiers from a mod may raise the
    // maximum without bound: the models drawn stop at the most a squad may list.
    const double maximum = std::min(std::ceil(unit.getGroupSizeMax()), double(world::UnitType::Group::maxSize));
    return maximum > 0.0 ? static_cast<std::size_t>(maximum) : 0;
}

} // namespace

UnitGroup::UnitGroup(UnitScene& scene, world::Unit& unit)
    : ferun::scene::Container(&scene.getComponentScene()),
      ferun::core::Entity(unit.getID()),
      direction(unit.getFacingDirection()),
      aliveCount(static_cast<std::int32_t>(unit.getGroupSizeMax())),
      scene(scene),
      unit(unit)
{
    addUpdateQueue(scene.getComponentScene().getUpdateQueueManager().get("Parallel0"));
    while (members.size() < getMemberCount(unit) && addMember(true)) {
    }
    // Every member built here starts alive: the count says so, also for a fractional maximum
    // (counting its truncation would leave one alive member uncounted, and reviving it later
    // would find no dead member to pick).
    aliveCount = static_cast<std::int32_t>(members.size());
    setAliveCount(unit.getCurrentGroupSize());
    arrange();
    placeMembers();
    updateTile();
    refreshWeapons();
    refreshOrder();
}

UnitGroup::~UnitGroup()
{
    // The members go before the container part they hang in.
    members.clear();
}

bool UnitGroup::addMember(bool alive)
{
    if (unbuildable) {
        return false;
    }
    UnitFactory& factory = scene.getUnitGroupManager().getUnitFactory();
    std::unique_ptr<Unit> member;
    try {
        member = factory.build(unit);
    } catch (const std::exception& error) {
        // The world goes on without this unit's visuals: with no member, its timed orders are
        // over at once. One line per type, or every unit of it would log again.
        unbuildable = true;
        members.clear();
        aliveCount = 0;
        static std::mutex warnedMutex;
        static std::set<std::string> warned;
        const std::lock_guard<std::mutex> lock(warnedMutex);
        if (warned.insert(unit.getType().getName()).second) {
            FERUN_LOG_WARNING("Units of \"" + unit.getType().getName() + "\" are not shown: " + error.what());
        }
        return false;
    }
    member->setGroup(this);
    member->setAlive(alive);
    if (!alive) {
        member->setVisible(false);
    }
    add(*member);
    members.push_back(std::move(member));
    return true;
}

void UnitGroup::refreshOrder()
{
    while (members.size() < getMemberCount(unit) && addMember(false)) {
    }
    // A unit that has not begun any order yet (one just made or read) stands idle: there is
    // nothing to animate.
    world::action::Action* current = unit.getCurrentOrder().findAction();
    if (current == nullptr) {
        for (const auto& member : members) {
            member->getStateMachine().reset();
            member->setFinished(true);
        }
        waitingForAnimation = false;
        updateVisibility();
        return;
    }
    world::action::Action& action = *current;
    const bool timed = action.getDurationInSeconds() > 0.0;
    setTimeScale(timed ? static_cast<double>(unit.getWorld().getWorldParameters().animationSpeed) : 1.0);
    ferun::core::Vector next = unit.getFacingDirection();
    if (action.isMovement()) {
        // A movement without a path of two tiles cannot be shown: each member's handler drops
        // it below, and the squad keeps its facing meanwhile.
        const auto& path = unit.getPath();
        if (path.size() >= 2) {
            next = path[1]->getPosition() - path[0]->getPosition();
            next.normalize();
        }
    }
    // A squad that turns about keeps its members from crossing through one another.
    if (std::fabs(ferun::core::Math::getAngle(direction, next)) > 90.0f) {
        for (const auto& member : members) {
            member->mirrorOffset();
        }
    }
    direction = unit.getFacingDirection();
    waitingForAnimation = timed && unit.getWorld().isAuthoritative();
    {
        const std::lock_guard<std::mutex> lock(mutex);
        firstActingMember = nullptr;
        overlayRequested = false;
    }
    const std::int32_t previous = aliveCount;
    setAliveCount(unit.getCurrentGroupSize());
    if (aliveCount != previous) {
        arrange();
    }
    updateVisibility();
    if (action.isIdle()) {
        bool allFinished = true;
        for (const auto& member : members) {
            allFinished = allFinished && member->isFinished();
        }
        if (!allFinished || unit.getTransport() != nullptr) {
            placeMembers();
        }
    }
    for (const auto& member : members) {
        state::StateMachine& machine = member->getStateMachine();
        machine.reset();
        member->setWeaponsFiring(false, false, false);
        member->setMeleeWeaponsFiring(false);
        if (member->isAlive() || (member->isVisible() && !member->isDying())) {
            member->setFinished(false);
            try {
                if (timed) {
                    machine.pushIdle();
                    machine.animate(action);
                    machine.regroup();
                    machine.pushUpdateOverlay();
                } else {
                    machine.animate(action);
                }
            } catch (const std::exception& error) {
                // A visual that cannot be shown (no opponent, no path) is dropped; the member
                // counts as finished, so that the world's wait for the order still ends.
                FERUN_LOG_WARNING("Visual of " + unit.getName() + " dropped: " + error.what());
                machine.clear();
                member->setFinished(true);
            }
        } else {
            member->setFinished(true);
        }
    }
}

bool UnitGroup::isShowingTimedOrder() const
{
    const world::action::Action* current = unit.getCurrentOrder().findAction();
    if (current == nullptr || current->getDurationInSeconds() <= 0.0) {
        return false;
    }
    return std::any_of(members.begin(), members.end(), [](const std::unique_ptr<Unit>& member) {
        return !member->isFinished();
    });
}

void UnitGroup::setAliveCount(std::int32_t count)
{
    // More members than were built cannot live, nor fewer than none die.
    count = std::clamp(count, 0, static_cast<std::int32_t>(members.size()));
    while (aliveCount > count) {
        std::vector<Unit*> candidates;
        for (const auto& member : members) {
            if (member->isAlive()) {
                candidates.push_back(member.get());
            }
        }
        // Throws "!values.empty()" when asked for fewer than none.
        Unit* chosen = Random::getFromVector(PresentationRandom::getEngine(), candidates);
        chosen->setAlive(false);
        --aliveCount;
    }
    while (aliveCount < count) {
        std::vector<Unit*> candidates;
        for (const auto& member : members) {
            if (!member->isAlive()) {
                candidates.push_back(member.get());
            }
        }
        Unit* chosen = Random::getFromVector(PresentationRandom::getEngine(), candidates);
        chosen->setAlive(true);
        ++aliveCount;
    }
}

void UnitGroup::arrange()
{
    std::int32_t alive = 0;
    for (const auto& member : members) {
        alive += member->isAlive() ? 1 : 0;
    }
    std::vector<ferun::core::Vector> slots = computeFormation(alive);
    for (const auto& member : members) {
        if (member->isAlive() && !slots.empty()) {
            member->setFormationOffset(Random::getFromVector(PresentationRandom::getEngine(), slots));
        }
    }
}

std::vector<ferun::core::Vector> UnitGroup::computeFormation(std::int32_t count) const
{
    std::vector<ferun::core::Vector> slots;
    if (count <= 0) {
        return slots;
    }
    const world::UnitType::Group& group = unit.getType().getGroup();
    // The unit types refuse row and group sizes below 1 when they load.
    const std::int32_t rowSize = std::max(group.getRowSize(), 1);
    const std::int32_t size = std::max(group.getSize(), 1);
    const std::int32_t rowLength = count <= 3
        ? rowSize
        : std::max(static_cast<std::int32_t>(std::ceil(static_cast<double>(count) * rowSize / size)), 1);
    std::vector<std::int32_t> rows;
    std::int32_t left = count;
    while (left > rowLength) {
        rows.push_back(rowLength);
        left -= rowLength;
    }
    rows.push_back(left);
    const float bow = rowSize > 2 ? 25.0f : 0.0f;
    const float deltaX = group.getMemberDeltaX();
    const float deltaY = group.getMemberDeltaY();
    const float randomization = group.getMemberDeltaRandomization();
    float x0 = static_cast<float>(rows.size() - 1) * deltaX * 0.5f;
    for (const std::int32_t members : rows) {
        const float half = static_cast<float>(members - 1) * deltaY * 0.5f;
        float y = half;
        for (std::int32_t index = 0; index < members; ++index) {
            const float bend = members < 2 ? 0.0f : std::cos(1.5707964f * y / half) * bow - bow * 0.5f;
            const float jitterX = randomization != 0.0f
                ? Random::getReal(PresentationRandom::getEngine(), -deltaX * randomization, deltaX * randomization)
                : 0.0f;
            const float jitterY = randomization != 0.0f
                ? Random::getReal(PresentationRandom::getEngine(), -deltaY * randomization, deltaY * randomization)
                : 0.0f;
            slots.emplace_back(bend + x0 + jitterX, jitterY + y, 0.0f, 1.0f);
            y -= deltaY;
        }
        x0 -= deltaX;
    }
    return slots;
}

void UnitGroup::placeMembers()
{
    const world::action::Action* action = unit.getCurrentOrder().findAction();
    ferun::core::Vector base = unit.getTile().getPosition();
    if (action != nullptr && action->getDurationInSeconds() > 0.0 && action->isMovement() && !unit.getPath().empty()) {
        base = unit.getPath().front()->getPosition();
    }
    const ferun::core::Vector facing = unit.getFacingDirection();
    for (const auto& member : members) {
        ferun::core::Vector position = base + member->rotateOffset(facing);
        position.w = 1.0f;
        member->placeAt(position, facing, 2);
        member->setVisible(member->isAlive() && unit.getTransport() == nullptr);
    }
}

ferun::core::Vector UnitGroup::getCenter() const
{
    ferun::core::Vector sum(0.0f, 0.0f, 0.0f, 1.0f);
    int count = 0;
    for (const auto& member : members) {
        if (member->isAlive() && member->isVisible()) {
            sum += member->getPosition();
            ++count;
        }
    }
    if (count == 0) {
        const ferun::core::Vector& position = unit.getTile().getPosition();
        return scene.getPosition(position.x, position.y);
    }
    sum = sum / static_cast<float>(count);
    sum.w = 1.0f;
    return sum;
}

void UnitGroup::updateTile()
{
    const world::Tile* next = unit.getWorld().getTileManager().getTileAt(getCenter());
    if (next == nullptr || next == tile) {
        return;
    }
    // Detaching and attaching take the old and the new scene tile's mutex in turn.
    scene.addComponent(*next, *this, unit.isImmobile() ? 1 : 0, false);
    tile = next;
}

void UnitGroup::updateVisibility()
{
    if (unit.isImmobile()) {
        return;
    }
    const world::Player* controlled = unit.getWorld().findControlledPlayer();
    const world::action::Action* action = unit.getCurrentOrder().findAction();
    // A unit whose tile is held by a movement (another unit's jump or teleport that lands on or
    // takes it along) is shown as a moving one: its allies see it wherever the group stands.
    const world::Tile* standing = unit.findTile();
    const world::action::Action* held = standing != nullptr ? standing->getAffectingAction() : nullptr;
    bool shown = false;
    if ((action != nullptr && action->isMovement()) || (held != nullptr && held->isMovement())) {
        shown = controlled == nullptr || controlled->isAlly(unit.getPlayer())
            || (tile != nullptr && controlled->isVisible(*tile));
    } else if (unit.getTransport() == nullptr) {
        shown = controlled == nullptr || controlled->isVisible(unit.getTile());
    }
    setVisible(shown);
}

void UnitGroup::refreshWeapons()
{
    for (const auto& member : members) {
        member->refreshWeapons();
    }
    scene.refreshPortraitWeapons(unit);
}

void UnitGroup::refreshMembers()
{
    for (const auto& member : members) {
        member->onPlayerChanged();
    }
}

void UnitGroup::requestOverlayUpdate()
{
    const std::lock_guard<std::mutex> lock(mutex);
    if (!overlayRequested) {
        overlayRequested = true;
        scene.getUnitGroupManager().queueOverlayUpdate(unit);
    }
}

bool UnitGroup::isFirstActingMember(const Unit& member)
{
    const std::lock_guard<std::mutex> lock(mutex);
    if (firstActingMember == nullptr) {
        firstActingMember = &member;
    }
    return firstActingMember == &member;
}

void UnitGroup::walkUpdate(ferun::scene::UpdateWalk& walk)
{
    const world::action::Action* action = unit.getCurrentOrder().findAction();
    const bool timed = action != nullptr && action->getDurationInSeconds() > 0.0;
    // A timed action always plays on, so that the world's wait for its visuals ends.
    if (tile != nullptr && !timed && !scene.isTileInView(*tile)) {
        return;
    }
    Container::walkUpdate(walk);
}

void UnitGroup::update(double frameTime)
{
    static_cast<void>(frameTime);
    updateTile();
    updateVisibility();
    if (waitingForAnimation) {
        bool allFinished = true;
        for (const auto& member : members) {
            allFinished = allFinished && member->isFinished();
        }
        if (allFinished) {
            unit.finishOrderSoon();
            waitingForAnimation = false;
        }
    }
}

} // namespace brennix::scene::unit
