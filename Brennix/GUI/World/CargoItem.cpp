#include "Brennix/GUI/World/CargoItem.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/CargoPanel.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Color.h"
#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/ProgressBar.h"
#include "Ferun/Input/Control.h"

namespace brennix::gui::world {

namespace bw = brennix::world;

namespace {

ferun::core::Color toColor(const ferun::core::Vector& value) { return {value.x, value.y, value.z, value.w}; }

} // namespace

CargoItem::CargoItem(GUI& gui, CargoPanel& panel) : ferun::gui::ContentContainer(gui, WithoutBlueprint{}), panel(panel)
{
    registerComponent("healthBar", healthBar);
    registerComponent("icon", icon);
    registerComponent("moraleBar", moraleBar);
    applyOwnBlueprint(&gui.getBlueprintManager().get("World/CargoItem", true));
    panel.getWorld().getUnitManager().getListeners().add(*this);
}

CargoItem::~CargoItem() { stopListening(); }

void CargoItem::stopListening()
{
    if (listening) {
        panel.getWorld().getUnitManager().getListeners().remove(*this);
        listening = false;
    }
}

void CargoItem::onBlueprintBuilt()
{
    ferun::gui::ContentContainer::onBlueprintBuilt();
    getListeners().add(*this);
}

std::string CargoItem::getBindingName(std::size_t index) const
{
    const ferun::input::Control* control = getControl();
    return control != nullptr ? control->getBindingName(static_cast<std::uint32_t>(index)) : std::string();
}

void CargoItem::refresh()
{
    // The bars belong to a passenger: an empty or blocked slot shows none.
    healthBar->setVisible(unit != nullptr, false, false);
    if (unit == nullptr) {
        moraleBar->setVisible(false, false, false);
    }
    if (blocked) {
        icon->setTexture("Icons/None");
        setHint(getText(*this, "GUI/NotUsable"));
        return;
    }
    if (unit == nullptr) {
        setOpacity(0.5);
        return;
    }
    setOpacity(1.0);
    ferun::core::ColorManager& colors = getCore().getColorManager();
    const ferun::core::Color own = toColor(unit->getPlayer().getColor());
    healthBar->setStartColor(own);
    healthBar->setEndColor(own);
    const double hitpointsMax = unit->getHitpointsMax();
    healthBar->setProgressInstantly(hitpointsMax > 0.0 ? unit->getHitpoints() / hitpointsMax : 0.0);
    const double moraleMax = unit->getMoraleMax();
    if (moraleMax > 0.0) {
        moraleBar->setProgressInstantly(unit->getMorale() / moraleMax);
        const char* key = unit->isBroken() ? "GUI/Broken" : unit->isShaken() ? "GUI/Shaken" : "GUI/Morale";
        const ferun::core::Color& color = colors.get(key, true);
        moraleBar->setStartColor(color);
        moraleBar->setEndColor(color);
    }
    if (moraleBar->isVisible() != (moraleMax > 0.0)) {
        moraleBar->setVisible(moraleMax > 0.0, true, false);
        setRearrangeRequired(true);
    }
    icon->setTexture(unit->getType().getIcon());
    std::string reason;
    if (unit->getMovement() == 0.0) {
        icon->setColor(colors.get("GUI/Gray", true));
        reason = getText(*this, "GUI/CannotDisembarkThisTurn");
    } else {
        icon->setColor(ferun::core::Color(1, 1, 1, 1));
    }
    bw::HintParameters parameters("GUI/Hint");
    parameters.control = getControl() != nullptr ? this : nullptr;
    parameters.reason = reason;
    setHint(unit->getHint(parameters));
}

void CargoItem::setPressed(bool value, bool notify)
{
    // Only a carried unit can be picked up or clicked.
    if (unit == nullptr) {
        return;
    }
    ferun::gui::ContentContainer::setPressed(value, notify);
}

void CargoItem::setHighlighted(bool value)
{
    highlighted = value;
    ferun::gui::ContentContainer::setHighlighted(value);
}

void CargoItem::onMessage(const ferun::gui::ComponentHoveredMessage& message)
{
    if (&message.component == this && unit != nullptr) {
        setHighlighted(true);
    }
}

void CargoItem::onMessage(const ferun::gui::ComponentUnhoveredMessage& message)
{
    if (&message.component == this) {
        setHighlighted(false);
    }
}

void CargoItem::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component == this && unit != nullptr) {
        panel.getSelectionController().selectUnit(*unit);
    }
}

void CargoItem::onMessage(const bw::UnitUpdatedMessage& message)
{
    if (unit != nullptr && message.findEntity() == unit && isOnMainThread(*this)) {
        refresh();
    }
}

} // namespace brennix::gui::world
