#pragma once

#include "Brennix/GUI/World/SelectionControllerListener.h"
#include "Brennix/World/City/BuildingListener.h"
#include "Brennix/World/City/CityListener.h"
#include "Ferun/GUI/Panel.h"

#include <array>
#include <cstddef>

namespace ferun::gui {
class Container;
class Label;
} // namespace ferun::gui
namespace brennix::world {
class City;
}
namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class SelectionController;
class WorldHUD;

// The selected city's yields, one row per resource: the resource's name with its explanation,
// and its icon and total per turn whose hint breaks the total down by source. Growth adds the
// turns until the population changes, and population the limit and what the city's buildings
// need. A resource the faction does not use has its row hidden and left as it was.
class CityResourcesPanel : public ferun::gui::Panel,
                           public brennix::world::BuildingListener,
                           public brennix::world::CityListener,
                           public SelectionControllerListener {
public:
    // The rows, in the order they are written.
    enum Row : std::size_t {
        biomass,
        energy,
        food,
        growth,
        loyalty,
        influence,
        ore,
        population,
        requisitions,
        research,
        rowCount,
    };

    explicit CityResourcesPanel(GUI& gui);
    ~CityResourcesPanel() override;

    using brennix::world::CityListener::onMessage;
    void onMessage(const brennix::world::CityUpdatedMessage& message) override;
    using SelectionControllerListener::onMessage;
    void onMessage(const UnitSelectedMessage& message) override;
    void onMessage(const NothingSelectedMessage& message) override;
    void onMessage(const CitySelectedMessage& message) override;

    void refresh(const brennix::world::City& city);

    ferun::gui::Label* getAttributeLabel(Row row) const { return attributeLabels[row]; }
    ferun::gui::Label* getValueLabel(Row row) const { return valueLabels[row]; }
    // Null for the rows every faction has.
    ferun::gui::Container* getContainer(Row row) const { return containers[row]; }

private:
    SelectionController& getSelectionController() const;

    WorldHUD& worldHUD;
    std::array<ferun::gui::Label*, rowCount> attributeLabels{};
    std::array<ferun::gui::Container*, rowCount> containers{};
    std::array<ferun::gui::Label*, rowCount> valueLabels{};
};

} // namespace brennix::gui::world
