#include "Brennix/GUI/PlayReport.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/ActionButton.h"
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
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingGroupResources.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Unit/Order.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/ImageButton.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/TextBox.h"
#include "Ferun/GUI/TextBoxListener.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

#include "Brennix/GUI/Support/HUDPanels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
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

// A scripted run clicks a production where the play report places it: the press and release of
// the pointer there reach the row's button and queue the order; a hidden HUD takes no click.
TEST_F(HUDPanels, AProductionIsQueuedByAClickWhereThePlayReportPlacesItsButton)
{
    bw::City& city = ownCity();
    auto& buildings = *hud().getCityBuildingsPanel();
    controller().select(city);
    // Its show effect over, as the report waits for, and the layout done, as drawn frames do it.
    ASSERT_TRUE(frameUntil([&] { return buildings.isShown(); }));
    gui().rearrange();
    BuildingGroupListItem* row = nullptr;
    brennix::gui::world::ActionButton* button = nullptr;
    for (ferun::gui::ListItem* item : buildings.getList()->getItemsInView()) {
        auto* each = dynamic_cast<BuildingGroupListItem*>(item);
        if (each == nullptr || button != nullptr) {
            continue;
        }
        for (const auto& candidate : each->getActionButtons()) {
            if (button == nullptr && candidate->isEnabled() &&
                candidate->getAction()->getData().getName().rfind("ProduceUnit/", 0) == 0) {
                row = each;
                button = candidate.get();
            }
        }
    }
    ASSERT_NE(button, nullptr) << "the city's panel offers a unit";
    const std::optional<ferun::core::Vector> point =
        brennix::gui::PlayReport::findListButtonPoint(gui(), *buildings.getList(), *button);
    ASSERT_TRUE(point.has_value());
    EXPECT_TRUE(button->getBox().contains(*point));

    hud().setVisible(false, false, false);
    EXPECT_FALSE(brennix::gui::PlayReport::findListButtonPoint(gui(), *buildings.getList(), *button).has_value());
    hud().setVisible(true, false, false);

    bw::BuildingGroup& group = row->getBuildingGroup();
    bw::action::Action* action = button->getAction();
    const std::size_t before = group.getOrders().size();
    const auto scale = static_cast<float>(gui().getScale());
    const ferun::core::Vector at(point->x * scale, point->y * scale, 0, 1);
    mouse(ferun::input::Event::CursorMoved, at);
    mouse(ferun::input::Event::ButtonPressed, at, 0);
    mouse(ferun::input::Event::ButtonReleased, at, 0);
    ASSERT_EQ(group.getOrders().size(), before + 1);
    EXPECT_EQ(&group.getOrders().back().getAction(), action);
    group.cancelOrder(group.getOrders().back().id);
    controller().selectUnit(*hero);
}

namespace {

// An order's action that tells how its hint was asked for, and fails to give one on request.
class HintProbe : public bw::action::Action {
public:
    struct Asked {
        std::int32_t paymentDepth;
        std::string format;
        const bw::Tile* tile;
    };

    explicit HintProbe(bw::World& world) : Action(world)
    {
        data->baseName = "HintProbe";
        updateTypeName();
    }
    HintProbe(const HintProbe& other) = default;

    std::unique_ptr<Action> clone() const override { return std::make_unique<HintProbe>(*this); }
    void accept(bw::action::ActionListener&) override {}
    std::string getHint(const bw::HintParameters& parameters) const override
    {
        asked.push_back({getPaymentDepth(), parameters.format, parameters.tile});
        if (fails) {
            throw std::runtime_error("no hint");
        }
        return "probe hint";
    }

    mutable std::vector<Asked> asked;
    bool fails = false;
};

// Whatever a test queued on the group leaves it again, also when the test stops half-way.
class QueueCleared {
public:
    explicit QueueCleared(bw::BuildingGroup& group) : group(group) {}
    QueueCleared(const QueueCleared&) = delete;
    QueueCleared& operator=(const QueueCleared&) = delete;
    ~QueueCleared() { group.cancelAllOrders(); }

private:
    bw::BuildingGroup& group;
};

} // namespace

// The current order stands out and shows the turns its production still needs, the next one is
// plain; each order's hint is its action's for its target, asked while the payment is in
// progress and never left raised, also when asking fails; the order row shows only while orders
// are queued.
TEST_F(HUDPanels, ABuildingGroupsCurrentOrderStandsOutAndEachOrderIsHintedAtItsTargetAsPaid)
{
    bw::City& city = ownCity();
    bw::BuildingGroup* group = nullptr;
    bw::action::Action* producing = nullptr;
    for (bw::BuildingGroup* each : city.getBuildingGroups()) {
        for (bw::action::Action* action : each->getActions().getActions()) {
            if (producing == nullptr && each->getOrders().empty() && action != nullptr && action->getData().visible &&
                !action->getData().selectableTarget && action->isUsable() && action->isAffordable() &&
                !action->refusesQueue() && action->getProductionCost(action->getModifierParameters()) > 0.0) {
                group = each;
                producing = action;
            }
        }
    }
    ASSERT_NE(producing, nullptr) << "a group of the player's city can produce something";
    controller().select(city);
    // Every row: the name, with the buildings switched on of all where buildings can be switched,
    // over the yields; the switches follow the counts alone.
    for (bw::BuildingGroup* each : city.getBuildingGroups()) {
        auto* row = hud().getCityBuildingsPanel()->findBuildingGroupListItem(each->getType().getName());
        ASSERT_NE(row, nullptr) << each->getName();
        const auto* type = dynamic_cast<const bw::BuildingType*>(&each->getType());
        const bool switchable = type == nullptr || type->isDisablable();
        const auto enabled = static_cast<unsigned long long>(each->getEnabledBuildings().size());
        const auto total = static_cast<unsigned long long>(each->getBuildings().size());
        const std::string count =
            switchable ? " (" + ferun::core::toString(enabled) + "/" + ferun::core::toString(total) + ")" : "";
        EXPECT_EQ(row->getLabel()->getCaption().toUTF8(), "<style name='Heading'/>" + each->getName() + count +
                                                              "<br/><style name='Default'/>" +
                                                              each->getResources().getSummary());
        EXPECT_EQ(row->getEnableButton()->isVisible(), switchable) << each->getName();
        EXPECT_EQ(row->getDisableButton()->isVisible(), switchable) << each->getName();
        EXPECT_EQ(row->getEnableButton()->isEnabled(), enabled < total) << each->getName();
        EXPECT_EQ(row->getDisableButton()->isEnabled(), enabled != 0) << each->getName();
        // Beside the actions, the rush of production where the group has one.
        bw::action::Action* rush = each->getActions().getRushProduction();
        EXPECT_EQ(row->getSideActionButton()->isVisible(), rush != nullptr) << each->getName();
        EXPECT_EQ(row->getSideActionButton()->getAction(), rush) << each->getName();
    }
    auto* item = hud().getCityBuildingsPanel()->findBuildingGroupListItem(group->getType().getName());
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->getOrderButtons().empty());
    EXPECT_FALSE(item->getOrderRow()->isVisible());
    EXPECT_FALSE(item->getOrderRowSeperator()->isVisible());

    // The probe outlives the queue that refers to it.
    HintProbe probe(world());
    probe.setActor(group);
    const QueueCleared cleared(*group);
    group->enqueueOrder(bw::Order(*producing, nullptr));
    group->updateOrder(0.0);
    ASSERT_EQ(group->getCurrentOrder().action, producing) << "the order begins at once";
    bw::Tile* target = hero->findTile();
    group->enqueueOrder(bw::Order(probe, target));
    ASSERT_EQ(group->getOrders().size(), 2u);
    probe.asked.clear();
    item->refresh();

    const auto& buttons = item->getOrderButtons();
    ASSERT_EQ(buttons.size(), 2u);
    const ferun::gui::ImageButton& current = *buttons[0].first;
    const ferun::gui::ImageButton& next = *buttons[1].first;
    ferun::video::Texture* emphasized = &current.getVideo().getTextureManager().get("GUI/EmphasizedButton", true);
    const std::string turns = group->getTurnsToCompleteText();
    EXPECT_FALSE(turns.empty()) << "the current order costs production";
    EXPECT_EQ(current.getLabel()->getCaption().toUTF8(), "<style name='Shadowed'/>" + turns);
    EXPECT_EQ(current.getLabel()->alignment, ferun::core::Alignment::BottomRight);
    // The count is drawn after the icon, over it, and spans the button, so that its alignment
    // puts the turns in the button's bottom right corner and nowhere else.
    gui().rearrange();
    const ferun::gui::Label& count = *current.getLabel();
    const std::vector<ferun::gui::Component*>& layers = current.getChildren();
    const auto layer = [&layers](const ferun::gui::Component* part) {
        return std::find(layers.begin(), layers.end(), part) - layers.begin();
    };
    ASSERT_EQ(count.getParent(), &current) << "the count lies on the button, not in its content";
    EXPECT_GT(layer(&count), layer(current.getImage())) << "the count is drawn over the icon";
    EXPECT_EQ(count.getBox(), current.getBox());
    const ferun::core::Vector corner = count.getSize();
    EXPECT_LT(count.getTextWidth(), corner.x);
    EXPECT_NE(count.getLineItemAt(ferun::core::Vector(corner.x - 1, corner.y - 1, 0, 1)), nullptr);
    EXPECT_EQ(count.getLineItemAt(ferun::core::Vector(1, 1, 0, 1)), nullptr);
    EXPECT_EQ(current.getUnpressedTexture(), emphasized);
    EXPECT_EQ(current.getPressedTexture(), emphasized);
    EXPECT_EQ(next.getLabel()->getCaption().toUTF8(), "");
    EXPECT_NE(next.getUnpressedTexture(), emphasized);
    EXPECT_TRUE(item->getOrderRow()->isVisible());
    EXPECT_TRUE(item->getOrderRowSeperator()->isVisible());

    ASSERT_EQ(probe.asked.size(), 1u);
    EXPECT_EQ(probe.asked.front().paymentDepth, 1);
    EXPECT_EQ(probe.asked.front().format, "GUI/Hint");
    EXPECT_EQ(probe.asked.front().tile, target);
    EXPECT_EQ(probe.getPaymentDepth(), 0);
    const auto* hint = dynamic_cast<const ferun::gui::Label*>(next.getHintComponent());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getCaption().toUTF8(), "probe hint");

    probe.fails = true;
    EXPECT_THROW(item->refresh(), std::runtime_error);
    EXPECT_EQ(probe.getPaymentDepth(), 0) << "a failed hint leaves the payment as it was";
    probe.fails = false;

    group->cancelAllOrders();
    item->refresh();
    EXPECT_TRUE(item->getOrderButtons().empty());
    EXPECT_FALSE(item->getOrderRow()->isVisible());
    EXPECT_FALSE(item->getOrderRowSeperator()->isVisible());
    controller().selectUnit(*hero);
}
