#include "Brennix/GUI/World/UnitOverlay.h"

#include "Brennix/GUI/World/OverlayContainer.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/Unit/UnitGroup.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Unit/Cargo.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Color.h"
#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/ProgressBar.h"

namespace brennix::gui::world {

namespace {

ferun::core::Color toColor(const ferun::core::Vector& value) { return {value.x, value.y, value.z, value.w}; }

} // namespace

Overlay::UnitOverlay::UnitOverlay(Overlay& overlay, brennix::world::Unit& unit)
    : OverlayEntity(overlay, unit.getID()), unit(unit)
{
    registerComponent("background", background);
    registerComponent("cargoLabel", cargoLabel);
    registerComponent("contentContainer", contentContainer);
    registerComponent("healthBar", healthBar);
    registerComponent("icon", icon);
    registerComponent("levelLabel", levelLabel);
    registerComponent("moraleBar", moraleBar);
    registerComponent("nameLabel", nameLabel);
    setBlueprint(&gui.getBlueprintManager().get("World/UnitOverlay", true));
}

Overlay::UnitOverlay::~UnitOverlay() = default;

void Overlay::UnitOverlay::onBlueprintBuilt()
{
    healthBar->setInteractive(false);
    moraleBar->setInteractive(false);
    background->setInteractive(false);
    icon->setTexture(unit.getType().getOverlayIcon());
    icon->setInteractive(false);
    // A name is the player's own text, never mark-up.
    nameLabel->setParse(false);
    contentContainer->getListeners().add(*this);
    OverlayEntity::onBlueprintBuilt();
}

bool Overlay::UnitOverlay::isShown() const
{
    if (suppressed) {
        return false;
    }
    return overlay.isUnitShown(unit);
}

ferun::gui::Container* Overlay::UnitOverlay::getContainer() const { return overlay.getUnitOverlayContainer(); }

brennix::world::Tile& Overlay::UnitOverlay::getTile() const { return unit.getTile(); }

bool Overlay::UnitOverlay::getAnchorPosition(ferun::core::Vector& position) const
{
    scene::Scene* scene = overlay.getScene();
    const scene::unit::UnitGroup* group =
        scene != nullptr ? scene->getUnitGroupManager().find(unit.getID()) : nullptr;
    if (group == nullptr) {
        return false;
    }
    position = group->getCenter();
    return true;
}

void Overlay::UnitOverlay::updateScreenPosition()
{
    ferun::core::Vector anchor;
    if (getAnchorPosition(anchor)) {
        placeAt(anchor, false, true, -10);
    }
}

void Overlay::UnitOverlay::onMessage(const ferun::gui::ComponentReleasedMessage& message)
{
    if (&message.component == contentContainer) {
        overlay.getSelectionController().selectUnit(unit);
    }
}

std::string Overlay::UnitOverlay::getLevelCaption(int level)
{
    return level != 0 ? ferun::core::toString(static_cast<unsigned int>(level + 1)) : std::string();
}

void Overlay::UnitOverlay::refresh()
{
    ferun::core::ColorManager& colors = getCore().getColorManager();
    const brennix::world::Player& owner = unit.getOwner();
    const ferun::core::Color display = toColor(owner.getDisplayColor());
    healthBar->setStartColor(display);
    healthBar->setEndColor(display);
    icon->setColor(display);

    if (unit.getActionPoints() > 0) {
        background->setTexture("GUI/ShadowedHardSurface");
        background->setColor(toColor(owner.getColor()));
    } else {
        background->setTexture("GUI/ShadowedBorderlessSurface");
        background->setColor(colors.get("GUI/White", true));
    }

    const double hitpointsMax = unit.getHitpointsMax();
    healthBar->setProgress(hitpointsMax > 0 ? unit.getHitpoints() / hitpointsMax : 0.0);

    const double moraleMax = unit.getMoraleMax();
    if (moraleMax > 0) {
        moraleBar->setProgress(unit.getMorale() / moraleMax);
        const char* key = unit.isBroken() ? "GUI/Broken" : unit.isShaken() ? "GUI/Shaken" : "GUI/Morale";
        const ferun::core::Color& color = colors.get(key, true);
        moraleBar->setStartColor(color);
        moraleBar->setEndColor(color);
        if (!moraleBar->isVisible()) {
            moraleBar->setVisible(true, true, true);
            setRearrangeRequired(true);
        }
        levelLabel->setMargin(ferun::core::Vector(41, -8, 0, 1), ferun::core::Vector(0, 0, 0, 1));
        cargoLabel->setMargin(ferun::core::Vector(41, 12, 0, 1), ferun::core::Vector(0, 0, 0, 1));
    } else {
        if (moraleBar->isVisible()) {
            moraleBar->setVisible(false, true, true);
            setRearrangeRequired(true);
        }
        levelLabel->setMargin(ferun::core::Vector(38, -8, 0, 1), ferun::core::Vector(0, 0, 0, 1));
        cargoLabel->setMargin(ferun::core::Vector(38, 12, 0, 1), ferun::core::Vector(0, 0, 0, 1));
    }

    unsigned int carried = 0;
    bool anyCanMove = false;
    for (const brennix::world::Unit* passenger : unit.getCargo().getSlots()) {
        if (passenger != nullptr) {
            ++carried;
            anyCanMove = anyCanMove || passenger->getMovement() > 0;
        }
    }
    if (carried > 0) {
        cargoLabel->setCaption(ferun::core::UTF32String(ferun::core::toString(carried)));
        cargoLabel->setColor(anyCanMove ? ferun::core::Color(1, 1, 1, 1) : colors.get("GUI/Disabled", true));
        cargoLabel->setVisible(true, true, true);
    } else {
        cargoLabel->setVisible(false, true, true);
    }

    const std::string level = getLevelCaption(unit.getLevel());
    if (!level.empty()) {
        levelLabel->setCaption(ferun::core::UTF32String(level));
        levelLabel->setVisible(true, true, true);
    } else {
        levelLabel->setVisible(false, true, true);
    }

    if (!unit.getOwnName().empty() && !unit.isHeadquarters()) {
        nameLabel->setCaption(ferun::core::UTF32String(unit.getName()));
        nameLabel->setVisible(true, true, true);
    } else {
        nameLabel->setVisible(false, true, true);
    }
}

} // namespace brennix::gui::world
