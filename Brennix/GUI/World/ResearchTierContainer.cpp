#include "Brennix/GUI/World/ResearchTierContainer.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/TechnologyListItem.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/Surface.h"

namespace brennix::gui::world {

ResearchTierContainer::ResearchTierContainer(GUI& gui, std::uint32_t tier)
    : ferun::gui::ContentContainer(gui, WithoutBlueprint{}), tier(tier)
{
    registerComponent("contentContainer", contentContainer);
    registerComponent("titleLabel", titleLabel);
    applyOwnBlueprint(&gui.getBlueprintManager().get("World/ResearchTierContainer", true));
    titleLabel->setCaption(
        ferun::core::UTF32String(getText(*this, "GUI/Tier") + " " + ferun::core::toString(tier + 1)));
}

ResearchTierContainer::~ResearchTierContainer() = default;

void ResearchTierContainer::addTechnology(TechnologyListItem& item)
{
    contentContainer->addChild(item);
    technologies.push_back(&item);
    // The items run down a column and on into the next: the content is as wide as the columns
    // its items need and as high as the fullest of them.
    const auto count = static_cast<std::uint32_t>(technologies.size());
    const std::uint32_t columns = (count + itemsPerColumn - 1) / itemsPerColumn;
    const std::uint32_t rows = count < itemsPerColumn ? count : itemsPerColumn;
    const ferun::core::Vector itemSize = item.getPreferredSize();
    const float width = itemSize.x > 0 ? itemSize.x : 0.0f;
    const float height = itemSize.y > 0 ? itemSize.y : 0.0f;
    contentContainer->setPreferredSize(ferun::core::Vector(width * static_cast<float>(columns),
                                                           height * static_cast<float>(rows), 0, 1));
}

void ResearchTierContainer::setUnlocked(bool value)
{
    unlocked = value;
    const ferun::core::Color color = value ? ferun::core::Color(1, 1, 1, 1) : ferun::core::Color(0.5f, 0.5f, 0.5f, 1);
    titleLabel->setColor(color);
    if (ferun::gui::Surface* surface = getSurface()) {
        surface->setColor(value ? surface->getColor() : color);
    }
    if (!value) {
        for (TechnologyListItem* item : technologies) {
            item->setState(TechnologyListItem::State::locked);
        }
    }
}

} // namespace brennix::gui::world
