#pragma once

#include "Ferun/GUI/ContentContainer.h"

#include <cstdint>
#include <vector>

namespace ferun::gui {
class Label;
}
namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class TechnologyListItem;

// One column of the research screen: the title of a tier over its technologies, which run down
// in balanced columns of at most six (seven make columns of four and three, thirteen of five,
// five and three). A tier the player has not opened yet is greyed with all its items.
class ResearchTierContainer : public ferun::gui::ContentContainer {
public:
    static constexpr std::uint32_t maxItemsPerColumn = 6;

    // The tier's number counts from 0; its title counts from 1.
    ResearchTierContainer(GUI& gui, std::uint32_t tier);
    ~ResearchTierContainer() override;

    void onBlueprintBuilt() override;

    // The item stays owned by the caller.
    void addTechnologyListItem(TechnologyListItem& item);
    // False greys the tier and locks every item in it; true changes nothing.
    void setAvailable(bool available);

    // The items in a column for that many in the tier.
    static std::uint32_t getItemsPerColumn(std::uint32_t count);

    std::uint32_t getTier() const { return tier; }
    bool isAvailable() const { return available; }
    const std::vector<TechnologyListItem*>& getTechnologyListItems() const { return technologyListItems; }
    ferun::gui::Label* getTitleLabel() const { return titleLabel; }
    ferun::gui::Container* getContentContainer() const { return contentContainer; }

private:
    std::uint32_t tier;
    bool available = true;
    std::vector<TechnologyListItem*> technologyListItems;
    ferun::gui::Container* contentContainer = nullptr;
    ferun::gui::Label* titleLabel = nullptr;
};

} // namespace brennix::gui::world
