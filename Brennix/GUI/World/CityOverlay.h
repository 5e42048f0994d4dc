#pragma once

#include "Brennix/GUI/World/OverlayEntity.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ferun::gui {
class ImageButton;
class Label;
} // namespace ferun::gui
namespace brennix::world {
class City;
}

namespace brennix::gui::world {

// A city's owner icon and name, its population against its limit and one small button per
// producing building group, over the city's tile for every player who has explored it.
// Releasing the mouse on its body selects the city.
class Overlay::CityOverlay : public Overlay::OverlayEntity {
public:
    CityOverlay(Overlay& overlay, brennix::world::City& city);
    ~CityOverlay() override;

    void onBlueprintBuilt() override;
    bool isShown() const override;
    ferun::gui::Container* getContainer() const override;
    brennix::world::Tile& getTile() const override;
    void updateScreenPosition() override;
    using ferun::gui::Container::onMessage;
    void onMessage(const ferun::gui::ComponentReleasedMessage& message) override;

    // Name, population and production buttons read again from the city.
    void refresh() override;

    // "(population)" for a city whose owner the player may not look into; otherwise
    // "(population/limit)" with the population in red while the buildings need more.
    static std::string getPopulationCaption(std::uint32_t population, std::uint32_t required, double limit,
                                            bool ownerVisible);

    brennix::world::City& getCity() const { return city; }
    ferun::gui::Container* getContentContainer() const { return contentContainer; }
    ferun::gui::Label* getNameLabel() const { return nameLabel; }
    ferun::gui::Label* getPopulationLabel() const { return populationLabel; }
    const std::vector<std::unique_ptr<ferun::gui::ImageButton>>& getProductionButtons() const
    {
        return productionButtons;
    }

private:
    void dropProductionButtons();

    brennix::world::City& city;
    ferun::gui::Container* contentContainer = nullptr;
    ferun::gui::Container* growthContainer = nullptr;
    ferun::gui::Label* nameLabel = nullptr;
    ferun::gui::Label* populationLabel = nullptr;
    ferun::gui::Container* productionContainer = nullptr;
    // Children of the production container while they show.
    std::vector<std::unique_ptr<ferun::gui::ImageButton>> productionButtons;
};

} // namespace brennix::gui::world
