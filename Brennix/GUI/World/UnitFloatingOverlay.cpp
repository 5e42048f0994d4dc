#include "Brennix/GUI/World/UnitFloatingOverlay.h"

#include "Brennix/Constants.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/Unit/UnitGroup.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Random.h"

#include <cmath>

namespace brennix::gui::world {

Overlay::UnitFloatingOverlay::UnitFloatingOverlay(Overlay& overlay, brennix::world::Unit& unit)
    : FloatingOverlay(overlay, unit.getID()), unit(unit), last(record(unit))
{
}

Overlay::UnitFloatingOverlay::~UnitFloatingOverlay() = default;

Overlay::UnitFloatingOverlay::Record Overlay::UnitFloatingOverlay::record(const brennix::world::Unit& unit)
{
    return {unit.getHitpoints(), unit.getExperience(), unit.isBroken(), unit.isShaken()};
}

bool Overlay::UnitFloatingOverlay::isShown() const
{
    return overlay.isUnitShown(unit);
}

ferun::gui::Container* Overlay::UnitFloatingOverlay::getContainer() const
{
    return overlay.getUnitFloatingOverlayContainer();
}

brennix::world::Tile& Overlay::UnitFloatingOverlay::getTile() const { return unit.getTile(); }

void Overlay::UnitFloatingOverlay::updateScreenPosition()
{
    scene::Scene* scene = overlay.getScene();
    const scene::unit::UnitGroup* group =
        scene != nullptr ? scene->getUnitGroupManager().find(unit.getID()) : nullptr;
    if (group == nullptr) {
        return;
    }
    // Clear of the name label while the unit has a name of its own.
    const float offset = unit.getOwnName().empty() ? -16.0f : -36.0f;
    placeAt(group->getCenter(), true, true, offset);
}

std::vector<std::pair<std::string, std::string>> Overlay::UnitFloatingOverlay::describeChanges(
    const Record& last, const Record& now, const std::string& levelUpText, const std::string& ralliedText)
{
    std::vector<std::pair<std::string, std::string>> texts;
    const double hitpoints = now.hitpoints - last.hitpoints;
    if (std::abs(hitpoints) >= 0.05) {
        texts.emplace_back("<style name='ShadowedHeading'/>" + formatChange(hitpoints, true), "FloatingOverlay");
    }
    const double experience = now.experience - last.experience;
    if (std::abs(experience) >= 0.05) {
        texts.emplace_back("<style name='ShadowedHeading' color='GUI/Purple'/>" + formatChange(experience, false) + " xp",
                           "FloatingOverlay");
    }
    if (brennix::world::Unit::getLevelForExperience(now.experience) >
        brennix::world::Unit::getLevelForExperience(last.experience)) {
        texts.emplace_back(levelUpText, "FloatingOverlay");
    }
    if (!now.broken && !now.shaken && (last.broken || last.shaken)) {
        texts.emplace_back(ralliedText, "FloatingOverlay");
    }
    return texts;
}

void Overlay::UnitFloatingOverlay::showChanges()
{
    const Record now = record(unit);
    const std::vector<std::pair<std::string, std::string>> texts =
        describeChanges(last, now, getText(*this, "Overlay/LevelUp"), getText(*this, "Overlay/Rallied"));
    auto next = texts.begin();
    const auto pushNext = [&] {
        if (next != texts.end()) {
            push(next->first, next->second);
            ++next;
        }
    };
    // The texts come in describeChanges' order; each bark follows the text it remarks on.
    if (std::abs(now.hitpoints - last.hitpoints) >= 0.05) {
        pushNext();
        const double quarter = 0.25 * unit.getHitpointsMax();
        if (overlay.drawBarkChance() && now.hitpoints <= quarter && last.hitpoints > quarter) {
            showBark(unit.getBarkText("Hurt", 1));
        }
    }
    if (std::abs(now.experience - last.experience) >= 0.05) {
        pushNext();
        if (overlay.drawBarkChance()) {
            showBark(unit.getBarkText("Victory", 1));
        }
    }
    if (brennix::world::Unit::getLevelForExperience(now.experience) >
        brennix::world::Unit::getLevelForExperience(last.experience)) {
        pushNext();
    }
    if (!now.broken && !now.shaken && (last.broken || last.shaken)) {
        pushNext();
        if (overlay.drawBarkChance()) {
            showBark(unit.getBark());
        }
    }
    last = now;
}

bool Overlay::UnitFloatingOverlay::showBark(const std::string& text)
{
    if (text.empty() || overlay.getBarkCooldown() > 0 || unit.hasTrait(brennix::trait::artefact) ||
        !getCore().getConfiguration().getBool("General/ShowBarks")) {
        return false;
    }
    if (!push("<style name='Shadowed'/>" + text, "FloatingOverlayLong")) {
        return false;
    }
    overlay.setBarkCooldown(barkCooldownSeconds);
    return true;
}

double Overlay::UnitFloatingOverlay::drawBarkDelay(ferun::core::MersenneTwister& random, bool broken, bool shaken)
{
    const double longest = broken ? 60.0 : shaken ? 180.0 : 300.0;
    return ferun::core::Random::getReal(random, 60.0, longest);
}

void Overlay::UnitFloatingOverlay::update(double seconds)
{
    FloatingOverlay::update(seconds);
    if (!isVisible() || unit.findPlayer() == nullptr || unit.getPlayer().isNeutral()) {
        return;
    }
    const auto drawDelay = [this] {
        return drawBarkDelay(overlay.getBarkRandom(), unit.hasTrait(brennix::trait::broken),
                             unit.hasTrait(brennix::trait::shaken));
    };
    if (barkTimer < 0) {
        barkTimer = drawDelay();
    } else if (seconds < barkTimer) {
        barkTimer -= seconds;
    } else {
        showBark(unit.getBark());
        barkTimer = drawDelay();
    }
}

} // namespace brennix::gui::world
