#include "Brennix/GUI/World/BuildingGroupListItem.h"
#include "Brennix/GUI/World/CityActionsPanel.h"
#include "Brennix/GUI/World/CityBuildingsPanel.h"
#include "Brennix/GUI/World/CityNameContainer.h"
#include "Brennix/GUI/World/CityResourcesPanel.h"
#include "Brennix/Network/CommunicatorListener.h"
#include "Brennix/Network/DisableBuildingMessage.h"
#include "Brennix/Network/EnableBuildingMessage.h"
#include "Brennix/Network/Network.h"
#include "Brennix/Network/SetUnitNameMessage.h"
#include "Brennix/World/Action/Action.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/Type/Faction.h"
#include "Brennix/World/Unit/Order.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/ImageButton.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/TextBox.h"
#include "Ferun/GUI/TextBoxListener.h"

#include "Brennix/GUI/Support/HUDPanels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace bw = brennix::world;
using brennix::gui::world::BuildingGroupListItem;
using brennix::gui::world::CityResourcesPanel;
using brennix::test::HUDPanels;

// What this machine asked the host to do with its cities.
class CityRequests : public brennix::network::CommunicatorListener {
public:
    using CommunicatorListener::onMessage;
    void onMessage(const brennix::network::SetUnitNameMessage& message) override
    {
        names.emplace_back(message.getUnit(), message.getName());
    }
    void onMessage(const brennix::network::EnableBuildingMessage& message) override
    {
        switched.emplace_back(message.getBuildingGroup(), true);
    }
    void onMessage(const brennix::network::DisableBuildingMessage& message) override
    {
        switched.emplace_back(message.getBuildingGroup(), false);
    }
    std::vector<std::pair<const bw::Unit*, std::string>> names;
    std::vector<std::pair<const bw::BuildingGroup*, bool>> switched;
};

bw::City& ownCity()
{
    EXPECT_FALSE(HUDPanels::player().getCities().empty());
    return *HUDPanels::player().getCities().front();
}

// The text box's edit ends as Enter or Escape ends it.
void typeCityName(const std::string& name)
{
    ferun::gui::TextBox& box = *HUDPanels::hud().getCityNameContainer()->getNameTextBox();
    box.setText(name);
    box.getTextBoxListeners().send(ferun::gui::TextBoxEditEndedMessage(box));
}

// The mark-up of the label outside its hint.
std::string shownPart(const ferun::gui::Label& label)
{
    const std::string caption = label.getCaption().toUTF8();
    const std::size_t end = caption.rfind("</hint>");
    return end == std::string::npos ? caption : caption.substr(end);
}

TEST_F(HUDPanels, ACitysPanelsShowWhileItIsSelectedWithItsGroupsInOrderAndItsYieldsBrokenDown)
{
    bw::City& city = ownCity();
    auto& names = *hud().getCityNameContainer();
    auto& actions = *hud().getCityActionsPanel();
    auto& buildings = *hud().getCityBuildingsPanel();
    auto& resources = *hud().getCityResourcesPanel();
    controller().select(city);
    EXPECT_TRUE(names.isVisible());
    EXPECT_EQ(names.getNameTextBox()->getText(), city.getName());
    EXPECT_TRUE(names.getNameTextBox()->isInteractive());
    const bool several = player().getCities().size() >= 2;
    EXPECT_EQ(names.getNextButton()->isEnabled(), several);

    // One button per shown, unlocked action, in the city's order.
    std::vector<const bw::action::Action*> offered;
    for (const bw::action::Action* action : city.getActions().getActions()) {
        if (action->getData().visible && action->isUnlocked()) {
            offered.push_back(action);
        }
    }
    ASSERT_EQ(actions.getActionButtons().size(), offered.size());
    EXPECT_EQ(actions.isVisible(), !offered.empty());

    // Groups with a choice of actions first, each kind by name.
    ferun::gui::List& list = *buildings.getList();
    ASSERT_EQ(list.getItemCount(), city.getBuildingGroups().size());
    for (std::uint32_t index = 1; index < list.getItemCount(); ++index) {
        const bw::BuildingGroup& before = dynamic_cast<BuildingGroupListItem&>(list.getItem(index - 1)).getBuildingGroup();
        const bw::BuildingGroup& after = dynamic_cast<BuildingGroupListItem&>(list.getItem(index)).getBuildingGroup();
        EXPECT_FALSE(bw::BuildingGroup::isListedBefore(after, before)) << after.getName() << " after " << before.getName();
    }
    EXPECT_EQ(buildings.findBuildingGroupListItem(city.getBuildingGroups().front()->getType().getName()) != nullptr, true);

    // The rows of resources the faction lacks are hidden; totals carry a sign, red only below zero
    // on the label, coloured either way in the hint, whose sources that add nothing have no line.
    const bw::Faction& faction = player().getFaction();
    EXPECT_EQ(resources.getContainer(CityResourcesPanel::ore)->isVisible(), faction.usesOre());
    const double growth = bw::resource::get<bw::resource::GrowthPerTurn>(
        bw::resource::block<bw::resource::Resources>(city.getResources()));
    const std::string shownGrowth = shownPart(*resources.getValueLabel(CityResourcesPanel::growth));
    EXPECT_NE(shownGrowth.find("Icons/Attributes/Growth"), std::string::npos) << shownGrowth;
    EXPECT_NE(shownGrowth.find("(" + ferun::core::toString(static_cast<long long>(city.getResources().getTurnsToGrow())) +
                               " turns)"),
              std::string::npos)
        << shownGrowth;
    EXPECT_EQ(shownGrowth.find("GUI/Green"), std::string::npos) << shownGrowth;
    EXPECT_EQ(shownGrowth.find("GUI/Red") != std::string::npos, growth < 0.0) << shownGrowth;
    const std::string growthHint = resources.getValueLabel(CityResourcesPanel::growth)->getCaption().toUTF8();
    EXPECT_NE(growthHint.find("/32.0"), std::string::npos) << growthHint;
    EXPECT_NE(growthHint.find(growth < 0.0 ? "GUI/Red" : "GUI/Green"), std::string::npos) << growthHint;
    const double fromUnits = bw::resource::get<bw::resource::GrowthPerTurn>(
        bw::resource::block<bw::resource::ResourcesFromUnits>(city.getResources()));
    const std::string unitsLine = brennix::gui::getText(resources, "GUI/ResourceFromUnits").substr(4);
    EXPECT_EQ(growthHint.find(unitsLine) != std::string::npos, fromUnits != 0.0) << growthHint;
    const std::string population = shownPart(*resources.getValueLabel(CityResourcesPanel::population));
    EXPECT_NE(population.find(ferun::core::toString(city.getResources().getPopulation()) + "/"), std::string::npos)
        << population;
    EXPECT_EQ(population.find("ResourceShortage") != std::string::npos,
              city.getResources().getPopulation() < city.getPopulationRequired())
        << population;
    EXPECT_FALSE(resources.getAttributeLabel(CityResourcesPanel::research)->getHintComponent() == nullptr);

    // A unit selected, every city panel goes.
    controller().selectUnit(*hero);
    for (const ferun::gui::Component* panel : std::vector<const ferun::gui::Component*>{&names, &actions, &buildings, &resources}) {
        EXPECT_FALSE(panel->isVisible()) << panel->getName();
    }
    EXPECT_EQ(list.getItemCount(), 0u);
    EXPECT_EQ(buildings.findBuildingGroupListItem(city.getBuildingGroups().front()->getType().getName()), nullptr);
}

TEST_F(HUDPanels, ACityIsRenamedThroughItsHeadquartersAndItsBuildingsSwitchedOnTheHostOrAskedForOnAClient)
{
    bw::City& city = ownCity();
    const std::string old = city.getName();
    controller().select(city);
    typeCityName("Harbour Rock");
    EXPECT_EQ(city.getName(), "Harbour Rock");
    EXPECT_EQ(city.getHeadquartersUnit().getName(), "Harbour Rock");
    // A name with a control character is refused and the old one shown again.
    typeCityName(std::string("Bad\x01Name"));
    EXPECT_EQ(city.getName(), "Harbour Rock");
    EXPECT_EQ(hud().getCityNameContainer()->getNameTextBox()->getText(), "Harbour Rock");

    bw::BuildingGroup* switchable = nullptr;
    for (bw::BuildingGroup* group : city.getBuildingGroups()) {
        if (!group->getEnabledBuildings().empty()) {
            switchable = group;
            break;
        }
    }
    ASSERT_NE(switchable, nullptr);
    auto* item = hud().getCityBuildingsPanel()->findBuildingGroupListItem(switchable->getType().getName());
    ASSERT_NE(item, nullptr);
    const std::size_t enabled = switchable->getEnabledBuildings().size();
    click(*item->getDisableButton());
    EXPECT_EQ(switchable->getEnabledBuildings().size(), enabled - 1);
    click(*item->getEnableButton());
    EXPECT_EQ(switchable->getEnabledBuildings().size(), enabled);

    world().setAuthoritative(false);
    CityRequests requests;
    auto& listeners = application().getNetwork()->getClientListeners();
    listeners.add(requests);
    typeCityName(old);
    click(*item->getDisableButton());
    listeners.remove(requests);
    world().setAuthoritative(true);
    ASSERT_EQ(requests.names.size(), 1u);
    EXPECT_EQ(requests.names.front().first, &city.getHeadquartersUnit());
    EXPECT_EQ(requests.names.front().second, old);
    EXPECT_EQ(city.getName(), "Harbour Rock") << "the replica waits for the host";
    EXPECT_EQ(requests.switched, (std::vector<std::pair<const bw::BuildingGroup*, bool>>{{switchable, false}}));
    EXPECT_EQ(switchable->getEnabledBuildings().size(), enabled);
    typeCityName(old);
    EXPECT_EQ(city.getName(), old);
}

// Another player's city shows its name, editable only while debugging and never renamed from
// here otherwise; an update of a city not selected leaves the strip alone.
TEST_F(HUDPanels, AnotherPlayersCityKeepsItsNameOutsideDebugAndOnlyTheSelectedCitysNewsRewriteTheStrip)
{
    ferun::core::Configuration& configuration = application().getCore()->getConfiguration();
    bw::City* foreign = nullptr;
    for (bw::City* city : world().getCityManager().getEntities()) {
        if (city != nullptr && city->findPlayer() != &player() && foreign == nullptr) {
            foreign = city;
        }
    }
    ASSERT_NE(foreign, nullptr);
    auto& names = *hud().getCityNameContainer();
    ferun::gui::TextBox& box = *names.getNameTextBox();
    const std::string name = foreign->getName();
    // Only while debugging may another player's city be seen and named.
    configuration.setBool("General/Debug", true);
    controller().select(*foreign);
    ASSERT_EQ(controller().getSelectedCity(), foreign);
    EXPECT_EQ(box.getText(), name);
    EXPECT_TRUE(box.isInteractive());
    configuration.setBool("General/Debug", false);
    world().getCityManager().getListeners().send(bw::CityUpdatedMessage(*foreign, world()));
    EXPECT_FALSE(box.isInteractive());
    typeCityName("Taken Over");
    EXPECT_EQ(foreign->getName(), name);
    EXPECT_EQ(box.getText(), name);

    // The selected city's strip is not rewritten by the news of another city.
    bw::City& own = ownCity();
    controller().select(own);
    ASSERT_EQ(controller().getSelectedCity(), &own);
    box.setText("typed");
    world().getCityManager().getListeners().send(bw::CityUpdatedMessage(*foreign, world()));
    EXPECT_EQ(box.getText(), "typed");
    world().getCityManager().getListeners().send(bw::CityUpdatedMessage(own, world()));
    EXPECT_EQ(box.getText(), own.getName());
    controller().selectUnit(*hero);
}

} // namespace

// A row's order buttons name their orders by id: after the queue changed under the row (an order
// cancelled elsewhere), a button cancels its own order or, once that is gone, nothing; a second
// press before the row refreshes cancels nothing either.
TEST_F(HUDPanels, ABuildingGroupsOrderButtonsCancelTheirOwnOrderByIdAfterTheQueueChanged)
{
    bw::City& city = ownCity();
    bw::BuildingGroup* group = nullptr;
    bw::action::Action* queueable = nullptr;
    for (bw::BuildingGroup* each : city.getBuildingGroups()) {
        for (bw::action::Action* action : each->getActions().getActions()) {
            if (queueable == nullptr && action != nullptr && action->getData().visible && action->isUsable() &&
                action->isAffordable() && !action->refusesQueue()) {
                group = each;
                queueable = action;
            }
        }
    }
    ASSERT_NE(queueable, nullptr) << "a group of the player's city can queue an order";
    controller().select(city);
    auto* item = hud().getCityBuildingsPanel()->findBuildingGroupListItem(group->getType().getName());
    ASSERT_NE(item, nullptr);
    const std::size_t before = group->getOrders().size();
    for (int count = 0; count < 3; ++count) {
        group->enqueueOrder(bw::Order(*queueable, nullptr));
    }
    ASSERT_EQ(group->getOrders().size(), before + 3) << "the player can pay for three";
    item->refresh();
    const auto& buttons = item->getOrderButtons();
    ASSERT_EQ(buttons.size(), before + 3);
    const auto idAt = [&buttons](std::size_t index) { return buttons[index].second; };
    const std::uint32_t first = idAt(before);
    const std::uint32_t second = idAt(before + 1);
    const std::uint32_t third = idAt(before + 2);
    const auto queued = [group](std::uint32_t id) {
        const auto& orders = group->getOrders();
        return std::any_of(orders.begin(), orders.end(), [id](const bw::Order& order) { return order.id == id; });
    };

    // The first is cancelled elsewhere; the row has not refreshed.
    group->cancelOrder(first);
    ASSERT_FALSE(queued(first));
    click(*buttons[before + 2].first);
    EXPECT_FALSE(queued(third)) << "the third button cancels the third order, wherever it now stands";
    EXPECT_TRUE(queued(second));
    EXPECT_EQ(controller().getSelectedBuildingGroup(), group);
    click(*buttons[before + 2].first);
    click(*buttons[before].first);
    EXPECT_TRUE(queued(second)) << "a spent button and one of a gone order cancel nothing";
    EXPECT_EQ(group->getOrders().size(), before + 1);
    click(*buttons[before + 1].first);
    EXPECT_FALSE(queued(second));
    EXPECT_EQ(group->getOrders().size(), before);
    controller().selectUnit(*hero);
}
