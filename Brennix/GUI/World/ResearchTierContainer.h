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

// One column of the research screen: the title of a tier over its technologies, laid out in
// columns of at most six. A tier the player has not opened yet is greyed with all its items.
class ResearchTierContainer : public ferun::gui::ContentContainer {
public:
    static constexpr std::uint32_t itemsPerColumn = 6;

    // The tier's number counts from 0; its title counts from 1.
    ResearchTierContainer(GUI& gui, std::uint32_t tier);
    ~ResearchTierContainer() override;

    // The item stays owned by the caller.
    void addTechnology(TechnologyListItem& item);
    void setUnlocked(bool unlocked);

    std::uint32_t getTier() const { return tier; }
    bool isUnlocked() const { return unlocked; }
    const std::vector<TechnologyListItem*>& getTechnologies() const { return technologies; }
    ferun::gui::Label* getTitleLabel() const { return titleLabel; }
    ferun::gui::Container* getContentContainer() const { return contentContainer; }

private:
    std::uint32_t tier;
    bool unlocked = true;
    std::vector<TechnologyListItem*> technologies;
    ferun::gui::Container* contentContainer = nullptr;
    ferun::gui::Label* titleLabel = nullptr;
};

} // namespace brennix::gui::world
