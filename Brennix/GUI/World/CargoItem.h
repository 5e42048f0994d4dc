#pragma once

#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Ferun/GUI/ContentContainer.h"

namespace ferun::gui {
class Image;
class ProgressBar;
} // namespace ferun::gui
namespace brennix::world {
class Unit;
}
namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class CargoPanel;

// One transport slot of the cargo panel: the carried unit's icon with its health and morale
// bars, a half-transparent empty slot, or a slot a large passenger's extra size blocks. A click
// on a carried unit selects it; an empty or blocked slot takes no press at all.
class CargoItem : public ferun::gui::ContentContainer,
                  public brennix::world::UnitListener,
                  public brennix::world::HintControl {
public:
    CargoItem(GUI& gui, CargoPanel& panel);
    ~CargoItem() override;

    void onBlueprintBuilt() override;
    void refresh() override;
    void setPressed(bool value, bool notify) override;
    void setHighlighted(bool value) override;

    using ferun::gui::ContentContainer::onMessage;
    void onMessage(const ferun::gui::ComponentHoveredMessage& message) override;
    void onMessage(const ferun::gui::ComponentUnhoveredMessage& message) override;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
    using brennix::world::UnitListener::onMessage;
    void onMessage(const brennix::world::UnitUpdatedMessage& message) override;

    // The slot leaves the world's lists before it waits in the GUI's deletion queue, which may
    // outlive the panel and the world.
    void stopListening();

    // The key of the slot's control as the tooltip names it; empty without a control.
    std::string getBindingName(std::size_t index) const override;

    brennix::world::Unit* getUnit() const { return unit; }
    void setUnit(brennix::world::Unit* value) { unit = value; }
    bool isBlocked() const { return blocked; }
    void setBlocked(bool value) { blocked = value; }
    bool isHighlighted() const { return highlighted; }
    ferun::gui::ProgressBar* getHealthBar() const { return healthBar; }
    ferun::gui::Image* getIcon() const { return icon; }
    ferun::gui::ProgressBar* getMoraleBar() const { return moraleBar; }

private:
    CargoPanel& panel;
    brennix::world::Unit* unit = nullptr;
    bool blocked = false;
    bool highlighted = false;
    bool listening = true;
    ferun::gui::ProgressBar* healthBar = nullptr;
    ferun::gui::Image* icon = nullptr;
    ferun::gui::ProgressBar* moraleBar = nullptr;
};

} // namespace brennix::gui::world
