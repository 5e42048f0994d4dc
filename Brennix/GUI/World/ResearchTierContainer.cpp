#include "Brennix/GUI/World/ResearchTierContainer.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/TechnologyListItem.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/AbsoluteLayout.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/Surface.h"

#include <cmath>

namespace brennix::gui::world {

ResearchTierContainer::ResearchTierContainer(GUI& gui, std::uint32_t tier)
    : ferun::gui::ContentContainer(gui, WithoutBlueprint{}), tier(tier)
{
    registerComponent("contentContainer", contentContainer);
    registerComponent("titleLabel", titleLabel);
    applyOwnBlueprint(&gui.getBlueprintManager().get("World/ResearchTierContainer", true));
}

ResearchTierContainer::~ResearchTierContainer() = default;

void ResearchTierContainer::onBlueprintBuilt()
{
    ferun::gui::ContentContainer::onBlueprintBuilt();
    technologyListItems.clear();
    titleLabel->setCaption(
        ferun::core::UTF32String(getText(*this, "GUI/Tier") + " " + ferun::core::toString(tier + 1)));
    contentContainer->setMaxSize(ferun::core::Vector(0, 0, 0, 1));
}

std::uint32_t ResearchTierContainer::getItemsPerColumn(std::uint32_t count)
{
    if (count == 0) {
        return 0;
    }
    const double columns = std::ceil(static_cast<double>(count) / maxItemsPerColumn);
    return static_cast<std::uint32_t>(std::ceil(static_cast<double>(count) / columns));
}

void ResearchTierContainer::addTechnologyListItem(TechnologyListItem& item)
{
    item.rearrange();
    contentContainer->addChild(item);
    technologyListItems.push_back(&item);
    const auto* layout = dynamic_cast<const ferun::gui::AbsoluteLayout*>(&contentContainer->getLayout());
    const float spacing = layout != nullptr ? layout->getGap().y : 0.0f;
    const float height = std::max(item.getSize().y, 0.0f);
    const float columnHeight =
        static_cast<float>(getItemsPerColumn(static_cast<std::uint32_t>(technologyListItems.size()))) * (spacing + height);
    contentContainer->setMaxSize(ferun::core::Vector(0, columnHeight, 0, 1));
    // A flow that wraps its content measures its width without breaking into columns: held to
    // the column's height as well, it breaks there and is as wide as its columns.
    contentContainer->setPreferredSize(ferun::core::Vector(ferun::gui::Component::wrapContent, columnHeight, 0, 1));
}

void ResearchTierContainer::setAvailable(bool value)
{
    if (value) {
        return;
    }
    available = false;
    const ferun::core::Color grey(0.5f, 0.5f, 0.5f, 1.0f);
    titleLabel->setColor(grey);
    if (ferun::gui::Surface* surface = getSurface()) {
        surface->setColor(grey);
    }
    for (TechnologyListItem* item : technologyListItems) {
        item->setState(TechnologyListItem::State::locked);
    }
}

} // namespace brennix::gui::world
