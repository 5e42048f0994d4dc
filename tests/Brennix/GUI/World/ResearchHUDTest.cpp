#include "Brennix/GUI/World/EndTurnButton.h"
#include "Brennix/GUI/World/NotificationList.h"
#include "Brennix/GUI/World/ReportPanel.h"
#include "Brennix/GUI/World/ResearchHUD.h"
#include "Brennix/GUI/World/ResearchTierContainer.h"
#include "Brennix/GUI/World/ResearchingTechnologyContainer.h"
#include "Brennix/GUI/World/TechnologyListItem.h"
#include "Brennix/Network/CommunicatorListener.h"
#include "Brennix/Network/Network.h"
#include "Brennix/Network/SetResearchQueueMessage.h"
#include "Brennix/Scene/PostEffect/DepthOfField.h"
#include "Brennix/Scene/PostEffect/PostEffects.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/Research.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/City/Technology.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Unit/Order.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/HintContainer.h"
#include "Ferun/GUI/ScrollBar.h"
#include "Ferun/GUI/ScrollableContainer.h"
#include "Ferun/GUI/Surface.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

#include "Brennix/GUI/Support/HUDPanels.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace bw = brennix::world;
using brennix::gui::world::ResearchHUD;
using brennix::gui::world::TechnologyListItem;
using brennix::test::HUDPanels;
using State = TechnologyListItem::State;

// The queues this machine asked the host for.
class QueueRequests : public brennix::network::CommunicatorListener {
public:
    using CommunicatorListener::onMessage;
    void onMessage(const brennix::network::SetResearchQueueMessage& message) override { queues.push_back(message.getQueue()); }
    std::vector<std::vector<bw::Technology*>> queues;
};

ResearchHUD& researchScreen() { return *HUDPanels::screen().getResearchHUD(); }

TechnologyListItem& technologyItem(const std::string& upgrade)
{
    TechnologyListItem* item = researchScreen().findTechnologyListItem(upgrade);
    EXPECT_NE(item, nullptr) << upgrade;
    return *item;
}

// The technology done at once, as its research completes at a turn's end.
void completeResearch(bw::Player& player, const std::string& upgrade)
{
    bw::Research& research = player.getResearch();
    bw::Technology* technology = research.findTechnology(upgrade);
    ASSERT_NE(technology, nullptr) << upgrade;
    research.setQueue({technology});
    player.getResources().setResearch(1.0e9, false);
    research.processTurn();
    player.getResources().setResearch(0.0, false);
    ASSERT_TRUE(research.isResearched(*technology));
}

// A technology the open screen offers now, other than the one named.
TechnologyListItem& availableTechnology(const std::string& other = {})
{
    for (const auto& item : researchScreen().getTechnologyListItems()) {
        if (item->getState() == State::available && item->getName() != other) {
            return *item;
        }
    }
    ADD_FAILURE() << "no technology is available";
    return *researchScreen().getTechnologyListItems().front();
}

// The first tier researched by nobody, so that its technologies stand open at the tree's left.
void unresearchFirstTier(bw::Player& player)
{
    bw::Research& research = player.getResearch();
    ASSERT_FALSE(research.getTiers().empty());
    for (bw::Technology* technology : research.getTiers().front().technologies) {
        research.unresearch(technology->getUpgrade());
    }
    research.setQueue({});
}

void closeResearchScreen()
{
    HUDPanels::click(*researchScreen().getOKButton());
    ASSERT_TRUE(HUDPanels::frameUntil([] { return !researchScreen().isVisible(); }));
}

TEST_F(HUDPanels, TheResearchScreenMarksEachTechnologyAndAChoiceReplacesTheQueueOnlyOnOK)
{
    bw::Research& research = player().getResearch();
    ASSERT_NE(research.findTechnology("Alpha/Drill"), nullptr) << "the controlled faction of the suite's seed";
    const std::vector<std::string> firstTiers = {"Alpha/CropRotation", "Alpha/Drill",      "Alpha/Masonry",
                                                 "Alpha/Smelting",     "Alpha/Irrigation", "Alpha/Logistics"};
    for (const std::string& name : firstTiers) {
        research.unresearch(research.findTechnology(name)->getUpgrade());
    }
    research.setQueue({});
    // Two technologies of a tier open the next.
    world().getWorldParameters().getModifierOptions("requiredTechnologiesPerTierOptions").setActiveByID(0);

    // The map blurs in behind the full-screen panel and comes back into focus after it.
    const brennix::scene::posteffect::DepthOfField& blur =
        hud().getWorldScreen().getScene()->getPostEffects().getDepthOfField();
    EXPECT_TRUE(blur.isFadingOut());
    click(*hud().getResearchButton());
    ASSERT_TRUE(researchScreen().isVisible());
    EXPECT_FALSE(hud().isVisible());
    EXPECT_FALSE(blur.isFadingOut());
    ASSERT_GE(researchScreen().getTierContainers().size(), 2u);
    EXPECT_EQ(technologyItem("Alpha/Drill").getState(), State::available);
    EXPECT_FALSE(technologyItem("Alpha/Drill").getCostLabel()->getCaption().toUTF8().empty());
    // With nothing of the first tier researched, the second stays shut when the game asks for
    // technologies per tier: greyed, and nothing in it can be chosen.
    ASSERT_EQ(research.getUnlockedTier(), 0);
    {
        EXPECT_FALSE(researchScreen().getTierContainers()[1]->isAvailable());
        EXPECT_EQ(technologyItem("Alpha/Irrigation").getState(), State::locked);
        click(technologyItem("Alpha/Irrigation"));
        EXPECT_TRUE(researchScreen().getQueue().empty());
    }

    // Each choice replaces the one before.
    click(technologyItem("Alpha/Drill"));
    click(technologyItem("Alpha/Smelting"));
    EXPECT_EQ(technologyItem("Alpha/Drill").getState(), State::available);
    EXPECT_EQ(technologyItem("Alpha/Smelting").getState(), State::queued);
    ASSERT_EQ(researchScreen().getQueue().size(), 1u);
    EXPECT_TRUE(research.getQueue().empty()) << "nothing is handed over before OK";

    closeResearchScreen();
    ASSERT_EQ(research.getQueue().size(), 1u);
    EXPECT_EQ(research.getQueue().front()->getUpgrade().getName(), "Alpha/Smelting");
    EXPECT_TRUE(hud().isVisible());
    EXPECT_TRUE(blur.isFadingOut());
    // The HUD's box follows at the player's next update.
    const std::string smelting = research.getQueue().front()->getUpgrade().getLocalizedName();
    EXPECT_TRUE(frameUntil([&] {
        return hud().getResearchingTechnologyContainer()->getLabel()->getCaption().toUTF8().find(smelting) !=
               std::string::npos;
    }));
    EXPECT_TRUE(hud().getResearchingTechnologyContainer()->getImage()->isVisible());

    // The first tier done but drill, the second opens, except logistics, which needs drill.
    for (const char* name : {"Alpha/CropRotation", "Alpha/Masonry", "Alpha/Smelting"}) {
        completeResearch(player(), name);
    }
    if (research.getUnlockedTier() >= 1) {
        click(*hud().getResearchButton());
        EXPECT_EQ(technologyItem("Alpha/Smelting").getState(), State::researched);
        EXPECT_EQ(technologyItem("Alpha/Irrigation").getState(), State::available);
        EXPECT_EQ(technologyItem("Alpha/Logistics").getState(), State::locked);
        click(technologyItem("Alpha/Logistics"));
        EXPECT_TRUE(researchScreen().getQueue().empty());
        closeResearchScreen();
        completeResearch(player(), "Alpha/Drill");
        research.setQueue({research.findTechnology("Alpha/Irrigation")});
        click(*hud().getResearchButton());
        EXPECT_EQ(technologyItem("Alpha/Logistics").getState(), State::available);
        EXPECT_EQ(technologyItem("Alpha/Irrigation").getState(), State::queued) << "the screen shows the queue";
        closeResearchScreen();
    } else {
        ADD_FAILURE() << "two technologies of the first tier open the second";
    }

    research.setQueue({});
    player().setUpdated();
    EXPECT_TRUE(frameUntil([] { return !hud().getResearchingTechnologyContainer()->getImage()->isVisible(); }));
    EXPECT_NE(hud().getResearchingTechnologyContainer()->getLabel()->getCaption().toUTF8().find(
                  brennix::gui::getText(hud(), "GUI/NoResearchSelected")),
              std::string::npos);
    EXPECT_TRUE(hud().getResearchingTechnologyContainer()->getHintText().empty());
    hud().getReportPanel()->dismissAllReports();
}

TEST_F(HUDPanels, AJoinedMachineAsksTheHostForTheChosenQueueOnce)
{
    bw::Research& research = player().getResearch();
    research.setQueue({});
    click(*hud().getResearchButton());
    bw::Technology& chosen = availableTechnology().getTechnology();
    click(availableTechnology());
    world().setAuthoritative(false);
    QueueRequests requests;
    auto& listeners = application().getNetwork()->getClientListeners();
    listeners.add(requests);
    closeResearchScreen();
    listeners.remove(requests);
    world().setAuthoritative(true);
    ASSERT_EQ(requests.queues.size(), 1u);
    EXPECT_EQ(requests.queues.front(),
              (std::vector<bw::Technology*>{&chosen}));
    EXPECT_TRUE(research.getQueue().empty()) << "the replica waits for the host";
}

TEST_F(HUDPanels, DraggingTheTreeScrollsItAndChoosesNothing)
{
    unresearchFirstTier(player());
    click(*hud().getResearchButton());
    // The pointer reaches the tree once it has faded in.
    ASSERT_TRUE(frameUntil([] { return researchScreen().getTreeContainer()->isShown(); }));
    // The tree in a box narrower than itself.
    researchScreen().getTreeContainer()->setPreferredSize(ferun::core::Vector(300, 460, 0, 1));
    gui().rearrange();
    researchScreen().getTreeContainer()->updateScrollBars();
    ferun::gui::ScrollBar& bar = *researchScreen().getTreeContainer()->getHorizontalScrollBar();
    ASSERT_GT(bar.getRange(), 40u) << "the tree is wider than its box";
    // An available technology wholly in view.
    const ferun::core::Box box = researchScreen().getTreeContainer()->getBox();
    TechnologyListItem* target = nullptr;
    for (const auto& item : researchScreen().getTechnologyListItems()) {
        const ferun::core::Box own = item->getBox();
        if (item->getState() == State::available && own.getMin().x >= box.getMin().x &&
            own.getMax().x <= box.getMax().x) {
            target = item.get();
            break;
        }
    }
    ASSERT_NE(target, nullptr);
    const auto pressAndRelease = [](ferun::core::Vector at, float dragged) {
        mouse(ferun::input::Event::CursorMoved, at);
        mouse(ferun::input::Event::ButtonPressed, at, 0);
        for (int step = 0; step < 4; ++step) {
            at.x += dragged / 4;
            mouse(ferun::input::Event::CursorMoved, at);
        }
        mouse(ferun::input::Event::ButtonReleased, at, 0);
    };
    // Pressed and released in place, it is chosen.
    pressAndRelease(centreOf(*target), 0.0f);
    EXPECT_EQ(target->getState(), State::queued);
    // Its hint goes with the pointer that leaves it for the screen's empty part.
    EXPECT_EQ(gui().getFocusedComponent(), target);
    const auto scale = static_cast<float>(gui().getScale());
    mouse(ferun::input::Event::CursorMoved, ferun::core::Vector((box.getMax().x + 40) * scale, centreOf(*target).y, 0, 1));
    EXPECT_NE(gui().getFocusedComponent(), target);
    EXPECT_EQ(gui().getHintContainer()->getHintComponent(), nullptr);

    const std::string chosen = target->getName();
    researchScreen().rebuild();
    gui().rearrange();
    target = researchScreen().findTechnologyListItem(chosen);
    ASSERT_NE(target, nullptr);
    bar.setPosition(40);
    gui().rearrange();
    const ferun::core::Vector from = centreOf(*target);
    ASSERT_GT(from.x, box.getMin().x * static_cast<float>(gui().getScale())) << "the technology stays in view";
    pressAndRelease(from, 20.0f);
    EXPECT_LT(bar.getPosition(), 40u) << "the tree follows the pointer";
    EXPECT_EQ(target->getState(), State::available) << "a drag chooses nothing";
    EXPECT_TRUE(researchScreen().getQueue().empty());
    researchScreen().getTreeContainer()->setPreferredSize(
        ferun::core::Vector(ferun::gui::Component::fillParent, 460, 0, 1));
    closeResearchScreen();
    player().getResearch().setQueue({});
}

// A tier's technologies run down balanced columns of at most six, each column as wide as its
// items, side by side inside the tier's box: none is cut off or drawn over another.
TEST_F(HUDPanels, ATierLaysItsTechnologiesOutInBalancedColumnsOfAtMostSix)
{
    using brennix::gui::world::ResearchTierContainer;
    for (const auto& [count, perColumn] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{
             {1, 1}, {5, 5}, {6, 6}, {7, 4}, {12, 6}, {13, 5}}) {
        EXPECT_EQ(ResearchTierContainer::getItemsPerColumn(count), perColumn) << count;
    }
    const std::vector<bw::Technology*>& technologies = player().getResearch().getTechnologies();
    ASSERT_FALSE(technologies.empty());
    ResearchTierContainer tier(gui(), 0);
    EXPECT_EQ(tier.getTitleLabel()->getCaption().toUTF8(), brennix::gui::getText(tier, "GUI/Tier") + " 1");
    std::vector<std::unique_ptr<TechnologyListItem>> items;
    for (std::size_t index = 0; index < 13; ++index) {
        // The faction's few technologies, over again: a tier as full as a mod's may be.
        items.push_back(std::make_unique<TechnologyListItem>(gui(), *technologies[index % technologies.size()]));
        tier.addTechnologyListItem(*items.back());
    }
    const float step = items.front()->getSize().y + 6.0f;
    EXPECT_FLOAT_EQ(tier.getContentContainer()->getMaxSize().y, 5 * step) << "columns of 5, 5 and 3";
    tier.rearrange();
    std::map<float, std::vector<ferun::core::Box>> columns;
    for (const auto& item : items) {
        columns[item->getBox().getMin().x].push_back(item->getBox());
    }
    std::vector<std::size_t> counts;
    for (const auto& [x, boxes] : columns) {
        counts.push_back(boxes.size());
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{5, 5, 3}));
    const ferun::core::Box outer = tier.getBox();
    for (std::size_t first = 0; first < items.size(); ++first) {
        const ferun::core::Box box = items[first]->getBox();
        EXPECT_TRUE(box.getMin().x >= outer.getMin().x && box.getMax().x <= outer.getMax().x &&
                    box.getMin().y >= outer.getMin().y && box.getMax().y <= outer.getMax().y)
            << items[first]->getName() << " lies outside its tier";
        for (std::size_t second = first + 1; second < items.size(); ++second) {
            const ferun::core::Box other = items[second]->getBox();
            EXPECT_FALSE(box.getMin().x < other.getMax().x && other.getMin().x < box.getMax().x &&
                         box.getMin().y < other.getMax().y && other.getMin().y < box.getMax().y)
                << items[first]->getName() << " overlaps " << items[second]->getName();
        }
    }
}

// A locked technology stays grey whatever state it is given later, and lights up under the
// pointer only while it can be chosen; a tier that is opened keeps its looks.
TEST_F(HUDPanels, ALockedTechnologyKeepsItsGreyAndOnlyAChoosableOneLightsUp)
{
    using brennix::gui::world::ResearchTierContainer;
    bw::Technology& technology = *player().getResearch().getTechnologies().front();
    ResearchTierContainer tier(gui(), 2);
    TechnologyListItem item(gui(), technology);
    tier.addTechnologyListItem(item);
    const ferun::video::Texture* button = &gui().getVideo().getTextureManager().get("GUI/Button", true);
    EXPECT_EQ(item.getSurface()->getTexture(), button);
    const ferun::core::Color white(1, 1, 1, 1);
    const ferun::core::Color grey(0.5f, 0.5f, 0.5f, 1);
    tier.setAvailable(true);
    EXPECT_EQ(item.getState(), State::available);
    EXPECT_EQ(tier.getTitleLabel()->getColor(), white);

    tier.setAvailable(false);
    EXPECT_EQ(item.getState(), State::locked);
    EXPECT_EQ(tier.getTitleLabel()->getColor(), grey);
    EXPECT_FALSE(item.getCostLabel()->isVisible());
    item.setState(State::available);
    EXPECT_EQ(item.getNameLabel()->getColor(), grey);
    EXPECT_EQ(item.getImage()->getColor(), grey);
    EXPECT_EQ(item.getCostLabel()->getColor(), grey);
    EXPECT_TRUE(item.getCostLabel()->isVisible());
    EXPECT_EQ(item.getSurface()->getTexture(), button);

    for (const State state : {State::available, State::locked, State::researched, State::queued}) {
        item.setState(state);
        item.setHovered(true);
        EXPECT_EQ(item.getHighlight() != nullptr, state == State::available) << static_cast<int>(state);
        item.setHovered(false);
        EXPECT_EQ(item.getHighlight(), nullptr);
    }
    item.setState(State::queued);
    EXPECT_EQ(item.getSurface()->getTexture(), &gui().getVideo().getTextureManager().get("GUI/EmphasizedButton", true));
    item.setState(State::researched);
    EXPECT_FALSE(item.getCostLabel()->isVisible());
}

TEST_F(HUDPanels, WithNothingElseToDoTheEndTurnButtonAsksForResearchAndOpensTheScreen)
{
    // Everything that needs orders is skipped for the turn.
    std::vector<bw::Actor*> skipped;
    for (bw::Unit* unit : player().getUnitsNeedingOrders()) {
        if (bw::action::Action* skip = unit->getActions().find("Skip")) {
            unit->enqueueOrder(bw::Order(*skip, nullptr));
            skipped.push_back(unit);
        }
    }
    for (bw::City* city : player().getCitiesNeedingOrders()) {
        for (bw::BuildingGroup* group : city->getBuildingGroups()) {
            if (bw::action::Action* skip = group->getActions().find("Skip"); skip != nullptr && group->needsOrders()) {
                group->enqueueOrder(bw::Order(*skip, nullptr));
                skipped.push_back(group);
            }
        }
    }
    controller().deselect();
    player().getResearch().setQueue({});
    brennix::gui::world::EndTurnButton& button = *hud().getEndTurnButton();
    button.refresh();
    ASSERT_EQ(button.getState(), brennix::gui::world::EndTurnButton::State::ChooseResearch);
    click(button);
    EXPECT_TRUE(researchScreen().isVisible());
    EXPECT_FALSE(hud().isVisible());
    click(availableTechnology());
    closeResearchScreen();
    button.refresh();
    EXPECT_EQ(button.getState(), brennix::gui::world::EndTurnButton::State::EndTurn);
    for (bw::Actor* actor : skipped) {
        actor->cancelAllOrders();
    }
    player().getResearch().setQueue({});
}

} // namespace
