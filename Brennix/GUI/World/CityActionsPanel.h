#pragma once

#include "Brennix/GUI/World/SelectionControllerListener.h"
#include "Brennix/World/City/CityListener.h"
#include "Ferun/GUI/Panel.h"

#include <memory>
#include <vector>

namespace ferun::gui {
class Container;
}
namespace brennix::world {
class City;
}
namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class ActionButton;
class SelectionController;
class WorldHUD;

// The selected city's own actions, one button each in the order of the city's list, under the
// title its type gives them. Shown while a city with a shown, unlocked action is selected.
class CityActionsPanel : public ferun::gui::Panel,
                         public brennix::world::CityListener,
                         public SelectionControllerListener {
public:
    explicit CityActionsPanel(GUI& gui);
    ~CityActionsPanel() override;

    using brennix::world::CityListener::onMessage;
    void onMessage(const brennix::world::CityUpdatedMessage& message) override;
    using SelectionControllerListener::onMessage;
    void onMessage(const UnitSelectedMessage& message) override;
    void onMessage(const NothingSelectedMessage& message) override;
    void onMessage(const CitySelectedMessage& message) override;

    // The buttons made anew; shown with at least one, else hidden.
    void refresh(brennix::world::City& city);

    const std::vector<std::unique_ptr<ActionButton>>& getActionButtons() const { return actionButtons; }

private:
    SelectionController& getSelectionController() const;

    WorldHUD& worldHUD;
    std::vector<std::unique_ptr<ActionButton>> actionButtons;
    ferun::gui::Container* contentContainer = nullptr;
};

} // namespace brennix::gui::world
