#pragma once

#include "Brennix/GUI/World/SelectionControllerListener.h"
#include "Brennix/World/Action/ActionManagerListener.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Ferun/GUI/Panel.h"
#include "Ferun/GUI/TextBoxListener.h"

#include <memory>
#include <string>
#include <vector>

namespace ferun::gui {
class Container;
class Label;
class ScrollableContainer;
class TextBox;
} // namespace ferun::gui
namespace ferun::gui::effect {
class Effect;
}
namespace brennix::world {
class Unit;
}
namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class ActionButton;
class SelectionController;
class SelectionPortrait;
class WorldHUD;

// The panel of the selected unit: its name as the title, which the unit's owner may edit; its
// picture with its next order; its properties, weapons and traits; and the grid of its action
// buttons, the first fifteen bound to the keys of "Controls/UnitAction0" onwards. The grid has
// at least fifteen slots, the empty ones disabled; more actions scroll. Selecting anything but a
// unit, or nothing, hides the panel. The selected unit is always the selection controller's.
class SelectionPanel : public ferun::gui::Panel,
                       public SelectionControllerListener,
                       public brennix::world::action::ActionManagerListener,
                       public ferun::gui::TextBoxListener,
                       public brennix::world::UnitListener {
public:
    // The grid holds at least this many slots.
    static constexpr std::size_t minimumSlots = 15;

    explicit SelectionPanel(GUI& gui);
    ~SelectionPanel() override;

    void onBlueprintBuilt() override;

    // Everything the panel shows, rebuilt for the unit.
    void refresh(brennix::world::Unit& unit);
    // While the panel shows, the first button whose action's type has the name; else none.
    ActionButton* findActionButton(const std::string& name) const;

    using ferun::gui::Panel::onMessage;
    void onMessage(const ferun::gui::ComponentResizedMessage& message) override;
    // The scene's portrait view is drawn while the panel shows: once as it appears, then every
    // frame from the end of its show effect to the end of its hide effect.
    void onMessage(const ferun::gui::ComponentShownMessage& message) override;
    void onMessage(const ferun::gui::ComponentHiddenMessage& message) override;
    void onEffectEnded(ferun::gui::effect::Effect& ended) override;
    using SelectionControllerListener::onMessage;
    void onMessage(const UnitSelectedMessage& message) override;
    void onMessage(const PlayerSelectedMessage& message) override;
    void onMessage(const NothingSelectedMessage& message) override;
    void onMessage(const CitySelectedMessage& message) override;
    void onMessage(const LevelingUpModeSelectedMessage& message) override;
    void onMessage(const LevelingUpModeDeselectedMessage& message) override;
    using brennix::world::action::ActionManagerListener::onMessage;
    void onMessage(const brennix::world::action::ActionUpdatedMessage& message) override;
    using ferun::gui::TextBoxListener::onMessage;
    void onMessage(const ferun::gui::TextBoxEditEndedMessage& message) override;
    using brennix::world::UnitListener::onMessage;
    void onMessage(const brennix::world::UnitUpdatedMessage& message) override;

    const std::vector<std::unique_ptr<ActionButton>>& getActionButtons() const { return actionButtons; }
    ferun::gui::ScrollableContainer* getActionsContainer() const { return actionsContainer; }
    ferun::gui::Label* getAttributesLabel() const { return attributesLabel; }
    SelectionPortrait* getPortrait() const { return portrait; }
    ferun::gui::TextBox* getRenameTextBox() const { return renameTextBox; }
    ferun::gui::Container* getRightSideContainer() const { return rightSideContainer; }
    ferun::gui::Container* getTraitsContainer() const { return traitsContainer; }
    ferun::gui::Label* getWeaponsLabel() const { return weaponsLabel; }

private:
    SelectionController& getSelectionController() const;
    void refreshActions(brennix::world::Unit& unit);
    // The name typed into the box goes to the selected unit, or to the host on a joined machine.
    void rename();
    // The portrait view takes part in the scene's updates and drawing, or stays out of them.
    void setPortraitViewEnabled(bool enabled);

    WorldHUD& worldHUD;
    std::vector<std::unique_ptr<ActionButton>> actionButtons;
    ferun::gui::ScrollableContainer* actionsContainer = nullptr;
    ferun::gui::Label* attributesLabel = nullptr;
    SelectionPortrait* portrait = nullptr;
    ferun::gui::TextBox* renameTextBox = nullptr;
    ferun::gui::Container* rightSideContainer = nullptr;
    ferun::gui::Container* traitsContainer = nullptr;
    ferun::gui::Label* weaponsLabel = nullptr;
};

} // namespace brennix::gui::world
