#pragma once

#include "Brennix/GUI/World/OverlayEntity.h"

#include <string>

namespace ferun::gui {
class Image;
class Label;
class ProgressBar;
} // namespace ferun::gui
namespace brennix::world {
class Unit;
}

namespace brennix::gui::world {

// The panel over a unit: its owner's colours, its type's icon, health and morale bars, its
// level, the number of units it carries and the name the player gave it. Releasing the mouse
// on it selects the unit. While the unit plays a timed action it is held hidden until the
// animation reaches the moment its results show.
class Overlay::UnitOverlay : public Overlay::OverlayEntity {
public:
    UnitOverlay(Overlay& overlay, brennix::world::Unit& unit);
    ~UnitOverlay() override;

    void onBlueprintBuilt() override;
    bool isShown() const override;
    ferun::gui::Container* getContainer() const override;
    brennix::world::Tile& getTile() const override;
    void updateScreenPosition() override;
    // The centre of the unit's models in the scene; null without a scene or a model group.
    virtual bool getAnchorPosition(ferun::core::Vector& position) const;
    using ferun::gui::Container::onMessage;
    void onMessage(const ferun::gui::ComponentReleasedMessage& message) override;

    // Every member read again from the unit.
    void refresh() override;

    // The level as the player counts it (from 1), empty for the first level, which shows none.
    static std::string getLevelCaption(int level);

    brennix::world::Unit& getUnit() const { return unit; }
    bool isSuppressed() const { return suppressed; }
    void setSuppressed(bool value) { suppressed = value; }
    ferun::gui::Image* getBackground() const { return background; }
    ferun::gui::Label* getCargoLabel() const { return cargoLabel; }
    ferun::gui::ProgressBar* getHealthBar() const { return healthBar; }
    ferun::gui::Image* getIcon() const { return icon; }
    ferun::gui::Label* getLevelLabel() const { return levelLabel; }
    ferun::gui::ProgressBar* getMoraleBar() const { return moraleBar; }
    ferun::gui::Label* getNameLabel() const { return nameLabel; }

private:
    brennix::world::Unit& unit;
    ferun::gui::Image* background = nullptr;
    ferun::gui::Label* cargoLabel = nullptr;
    ferun::gui::Container* contentContainer = nullptr;
    ferun::gui::ProgressBar* healthBar = nullptr;
    ferun::gui::Image* icon = nullptr;
    ferun::gui::Label* levelLabel = nullptr;
    ferun::gui::ProgressBar* moraleBar = nullptr;
    ferun::gui::Label* nameLabel = nullptr;
    bool suppressed = false;
};

} // namespace brennix::gui::world
