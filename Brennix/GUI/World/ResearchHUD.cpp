#include "Brennix/GUI/World/ResearchHUD.h"

#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Menu/FormatText.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/ResearchTierContainer.h"
#include "Brennix/GUI/World/TechnologyListItem.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Network/Network.h"
#include "Brennix/Network/SetResearchQueueMessage.h"
#include "Brennix/World/City/Research.h"
#include "Brennix/World/City/Technology.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/ScrollBar.h"
#include "Ferun/GUI/ScrollableContainer.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Mouse.h"

#include <algorithm>
#include <cmath>

namespace brennix::gui::world {

namespace bw = brennix::world;

ResearchHUD::ResearchHUD(GUI& gui) : FullScreenView(gui), world(gui.getWorld())
{
    worldScreen.assignRegisteredComponent(*this, "researchHUD");
    registerComponent("headlineBarImage", headlineBarImage);
    registerComponent("okButton", okButton);
    setBlueprint(&gui.getBlueprintManager().get("World/ResearchHUD", true));
    hideAtOnce();
    world.getListeners().add(*this);
}

ResearchHUD::~ResearchHUD()
{
    world.getListeners().remove(*this);
    destroyTree();
}

void ResearchHUD::onBlueprintBuilt()
{
    FullScreenView::onBlueprintBuilt();
    treeContainer = dynamic_cast<ferun::gui::ScrollableContainer*>(contentContainer);
    FERUN_ASSERT_MSG(treeContainer, "the research screen's content scrolls");
    okButton->getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
}

void ResearchHUD::destroyTree()
{
    queue.clear();
    tiers.clear();
    // The items hang in the tier columns: both leave the tree before either goes.
    for (std::unique_ptr<TechnologyListItem>& item : items) {
        item->removeFromParent();
    }
    for (std::unique_ptr<ferun::gui::Component>& column : columns) {
        column->removeFromParent();
    }
    items.clear();
    columns.clear();
}

void ResearchHUD::rebuild()
{
    destroyTree();
    bw::Player* player = world.findControlledPlayer();
    if (player == nullptr) {
        return;
    }
    bw::Research& research = player->getResearch();
    const int unlockedTier = research.getUnlockedTier();
    ferun::gui::Container& content = *treeContainer->getScrollableContent();
    auto append = [&](std::unique_ptr<ferun::gui::Component> column) {
        content.addChild(*column);
        columns.push_back(std::move(column));
    };
    append(std::make_unique<ferun::gui::Component>(gameGUI));
    for (const bw::Research::Tier& tier : research.getTiers()) {
        if (tier.technologies.empty()) {
            continue;
        }
        if (tier.index != 0) {
            auto arrow = std::make_unique<ferun::gui::Image>(gameGUI);
            arrow->setTexture("GUI/ResearchArrow");
            if (unlockedTier < tier.index) {
                arrow->setColor(ferun::core::Color(0.5f, 0.5f, 0.5f, 1.0f));
            }
            append(std::move(arrow));
        }
        auto column = std::make_unique<ResearchTierContainer>(gameGUI, tier.technologies.front()->getTier());
        for (bw::Technology* technology : tier.technologies) {
            auto item = std::make_unique<TechnologyListItem>(gameGUI, *technology);
            const bw::Upgrade& upgrade = technology->getUpgrade();
            if (!upgrade.isSupplementEnabled()) {
                item->setState(TechnologyListItem::State::locked);
                bw::HintParameters parameters;
                parameters.reason = menu::formatText(getText(*this, "GUI/DLCNotEnabled"),
                                                     getText(*this, "WorldParameters/" + upgrade.getSupplement()));
                item->setHint(technology->getHint(parameters));
            } else if (research.isResearched(*technology)) {
                item->setState(TechnologyListItem::State::researched);
            } else {
                // The required upgrades are alternatives: one of them researched is enough.
                const std::vector<const bw::Upgrade*>& required = upgrade.getRequiredUpgradeList();
                const bool open = required.empty() ||
                                  std::any_of(required.begin(), required.end(), [&research](const bw::Upgrade* need) {
                                      const bw::Technology* known = need != nullptr ? research.findTechnology(need->getName())
                                                                                    : nullptr;
                                      return known != nullptr && research.isResearched(*known);
                                  });
                if (!open) {
                    item->setState(TechnologyListItem::State::locked);
                }
            }
            column->addTechnologyListItem(*item);
            item->getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
            items.push_back(std::move(item));
        }
        column->setAvailable(unlockedTier >= tier.index);
        tiers.push_back(column.get());
        append(std::move(column));
    }
    append(std::make_unique<ferun::gui::Component>(gameGUI));
    for (bw::Technology* technology : research.getQueue()) {
        for (const std::unique_ptr<TechnologyListItem>& item : items) {
            if (&item->getTechnology() == technology) {
                item->setState(TechnologyListItem::State::queued);
                queue.push_back(item.get());
            }
        }
    }
}

void ResearchHUD::select(TechnologyListItem& item)
{
    bw::Player* player = world.findControlledPlayer();
    if (player == nullptr) {
        return;
    }
    if (!player->canAct()) {
        worldScreen.showMessage(getText(*this, "Messages/PleaseWait"));
        return;
    }
    bw::Technology& technology = item.getTechnology();
    if (item.getState() == TechnologyListItem::State::locked || technology.getResearch().isResearched(technology) ||
        static_cast<int>(technology.getTier()) > technology.getResearch().getUnlockedTier()) {
        return;
    }
    for (TechnologyListItem* queued : queue) {
        queued->setState(TechnologyListItem::State::available);
    }
    queue.clear();
    item.setState(TechnologyListItem::State::queued);
    queue.push_back(&item);
}

void ResearchHUD::confirm()
{
    bw::Player* player = world.findControlledPlayer();
    if (player != nullptr && player->canAct()) {
        std::vector<bw::Technology*> chosen;
        chosen.reserve(queue.size());
        for (TechnologyListItem* item : queue) {
            chosen.push_back(&item->getTechnology());
        }
        if (world.isAuthoritative()) {
            player->getResearch().setQueue(chosen);
            player->setUpdated();
        } else if (network::Network* network = gameGUI.getApplication().getNetwork()) {
            network->getClientListeners().send(network::SetResearchQueueMessage(0, &player->getResearch(), chosen));
        }
    } else {
        worldScreen.showMessage(getText(*this, "Messages/PleaseWait"));
    }
    closeView();
}

bool ResearchHUD::processInput()
{
    // The cancel key leaves without the choice; the key that leads through the turn's tasks
    // confirms here, as OK does.
    if (isControlPressed(*this, "Controls/Cancel")) {
        return FullScreenView::processInput();
    }
    if (isControlPressed(*this, "Controls/NextTask")) {
        confirm();
        return true;
    }
    const ferun::input::Mouse& mouse = getInput().getMouse();
    ferun::gui::ScrollBar* bar = treeContainer->getHorizontalScrollBar();
    if (bar != nullptr && !bar->isDragging() && mouse.isMoved() && dragDistance >= 0.0f) {
        const float movement = mouse.getMovement().x;
        dragDistance += std::fabs(movement);
        if (dragDistance > dragThreshold && movement != 0.0f) {
            const float next = static_cast<float>(bar->getPosition()) - movement;
            bar->setPosition(static_cast<std::uint32_t>(std::max(0.0f, std::round(next))));
        }
    }
    const bool dragged = dragDistance > dragThreshold;
    if (mouse.isButtonPressed(0)) {
        dragDistance = 0.0f;
    } else if (mouse.isButtonReleased(0)) {
        dragDistance = -1.0f;
    }
    bool taken = false;
    if (!dragged) {
        taken = ferun::gui::Container::processInput();
    }
    // The view covers the map: where none of its parts takes the pointer the view holds it, so
    // that a technology's hint goes once the pointer has left the technology.
    if (!taken && mouse.isMouseEvent()) {
        gui.setFocusedComponent(this);
    }
    return true;
}

TechnologyListItem* ResearchHUD::findTechnologyListItem(const std::string& upgradeName) const
{
    for (const std::unique_ptr<TechnologyListItem>& item : items) {
        if (item->getTechnology().getUpgrade().getName() == upgradeName) {
            return item.get();
        }
    }
    return nullptr;
}

void ResearchHUD::onMessage(const ferun::gui::ComponentShownMessage& message)
{
    if (&message.component == this) {
        rebuild();
    }
}

void ResearchHUD::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component == okButton) {
        confirm();
        return;
    }
    for (const std::unique_ptr<TechnologyListItem>& item : items) {
        if (&message.component == item.get()) {
            select(*item);
            return;
        }
    }
}

void ResearchHUD::onMessage(const bw::SendingCreationMessagesCompleteMessage&)
{
    if (!isOnMainThread(*this)) {
        scrollResetWanted = true;
        return;
    }
    scrollResetWanted = false;
    if (ferun::gui::ScrollBar* bar = treeContainer->getHorizontalScrollBar()) {
        bar->setPosition(0);
    }
}

void ResearchHUD::onMessage(const bw::WorldDestroyedMessage&)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    if (isVisible()) {
        closeView();
    }
    destroyTree();
}

void ResearchHUD::refresh()
{
    if (scrollResetWanted.exchange(false)) {
        if (ferun::gui::ScrollBar* bar = treeContainer->getHorizontalScrollBar()) {
            bar->setPosition(0);
        }
    }
}

} // namespace brennix::gui::world
