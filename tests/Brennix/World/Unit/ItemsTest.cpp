#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Type/Unit/ItemType.h"
#include "Brennix/World/Type/Unit/ItemTypeManager.h"
#include "Brennix/World/Unit/ItemListener.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Ferun/Core/Packet.h"
#include "Support/LogCapture.h"
#include "Support/LogWarnings.h"

#include <boost/property_tree/ptree.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

// Counts the item removals the item listeners hear.
class ItemRemovals : public ItemListener {
public:
    explicit ItemRemovals(World& world) { world.getItemManager().getListeners().add(*this); }
    void onMessage(const ItemRemovedMessage& message) override { ids.push_back(message.getEntity().getID()); }
    std::vector<std::uint32_t> ids;
};

class ItemsTest : public testing::Test {
protected:
    ItemsTest()
        : world((data.write("Units/Carrier.xml", R"(<unit faction="Testers">
	<modifiers><modifier><effects><hitpointsMax add="9"/><itemSlots add="3"/></effects></modifier></modifiers>
</unit>)"),
                 data.write("Items/Toolkit.xml", R"(<item>
	<modifiers><modifier><effects><oreCost base="20"/></effects></modifier></modifiers>
</item>)"),
                 data.write("Units/Porter.xml", R"(<unit faction="Testers">
	<modifiers><modifier><effects><hitpointsMax add="9"/><itemSlots add="1"/></effects></modifier></modifiers>
</unit>)"),
                 TestMap::makeWorld(data))),
          map(getWorld(), 6, 6)
    {
        player = &map.addPlayer("Testers");
        enemy = &map.addPlayer("Growers");
        map.finish();
        carrier = &make("Carrier", 1, 1, *player);
    }

    World& getWorld() const { return world->get(); }
    Unit& make(const std::string& type, int column, int row, Player& owner) const
    {
        return *getWorld().getUnitManager().add(std::make_unique<Unit>(getWorld().getUnitTypeManager().get(type), owner,
                                                                       map.tile(column, row), nullptr));
    }
    Item& item() const
    {
        return *getWorld().getItemManager().add(std::make_unique<Item>(getWorld().getItemTypeManager().get("Medkit")));
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* player = nullptr;
    Player* enemy = nullptr;
    Unit* carrier = nullptr;
};

TEST_F(ItemsTest, ItemsFillTheFirstFreeSlotAndAFullHolderRefusesWithAWarning)
{
    Items& items = carrier->getItems();
    Item& first = item();
    Item& second = item();
    Item& third = item();
    items.add(first);
    items.add(second);
    items.add(third);
    items.remove(second);
    EXPECT_EQ(second.getHolder(), &static_cast<Itemizable&>(*carrier));
    Item& fourth = item();
    items.add(fourth);
    EXPECT_EQ(items.getSlots(), (std::vector<Item*>{&first, &fourth, &third}));
    EXPECT_EQ(fourth.getHolder(), &static_cast<Itemizable&>(*carrier));
    EXPECT_EQ(items.getItemCount(), 3u);

    Item& extra = item();
    ferun::test::LogCapture capture;
    items.add(extra);
    const std::vector<std::string> warnings = getWarnings(capture);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("No free item slot to add item \"Medkit\"."), std::string::npos);
    EXPECT_EQ(extra.getHolder(), nullptr);
    EXPECT_FALSE(items.contains(extra));
}

TEST_F(ItemsTest, MovesSwapItemsAndBadSlotsChangeNothing)
{
    Items& items = carrier->getItems();
    Item& first = item();
    Item& second = item();
    items.add(first);
    items.move(first, 0, 2);
    EXPECT_EQ(items.getSlots(), (std::vector<Item*>{nullptr, nullptr, &first}));
    items.add(second);
    items.move(second, 0, 2);
    EXPECT_EQ(items.getSlots(), (std::vector<Item*>{&first, nullptr, &second}));
    ferun::test::LogCapture capture;
    items.move(second, 9, 0);
    items.move(second, 2, 9);
    EXPECT_EQ(getWarnings(capture).size(), 2u);
    EXPECT_EQ(items.getSlots(), (std::vector<Item*>{&first, nullptr, &second}));
}

TEST_F(ItemsTest, AnItemIsInOneContainerAndTransfersCheckTheTargetFirst)
{
    Unit& porter = make("Porter", 2, 1, *player);
    Unit& distant = make("Porter", 4, 4, *player);
    Unit& foe = make("Porter", 1, 2, *enemy);
    Item& relic = item();
    carrier->getItems().add(relic);
    EXPECT_TRUE(relic.canBeTransferredTo(porter));
    EXPECT_FALSE(relic.canBeTransferredTo(distant));
    EXPECT_FALSE(relic.canBeTransferredTo(foe));

    // Added elsewhere, the item leaves its old holder.
    porter.getItems().add(relic);
    EXPECT_FALSE(carrier->getItems().contains(relic));
    EXPECT_TRUE(porter.getItems().contains(relic));
    EXPECT_EQ(relic.getHolder(), &static_cast<Itemizable&>(porter));

    // A full target keeps the item where it is.
    Item& kit = item();
    carrier->getItems().add(kit);
    EXPECT_FALSE(kit.canBeTransferredTo(porter));
    ferun::test::LogCapture capture;
    carrier->getItems().transfer(kit, porter);
    EXPECT_TRUE(carrier->getItems().contains(kit));
    EXPECT_EQ(kit.getHolder(), &static_cast<Itemizable&>(*carrier));
    EXPECT_FALSE(porter.getItems().contains(kit));
}

TEST_F(ItemsTest, ItemsChangingHandsWaitATurnAndRemovalsHappenOnce)
{
    Item& kit = item();
    for (action::Action* action : kit.getActions().getActions()) {
        action->setCooldownRemaining(0.0);
    }
    carrier->getItems().add(kit);
    for (const action::Action* action : kit.getActions().getActions()) {
        EXPECT_EQ(action->getCooldownRemaining(), 1.0);
        EXPECT_EQ(action->findActor(), carrier);
        EXPECT_TRUE(action->isEnabled());
    }
    ItemRemovals removals(getWorld());
    kit.destroy();
    kit.destroy();
    EXPECT_FALSE(carrier->getItems().contains(kit));
    getWorld().getItemManager().update(0.0);
    EXPECT_EQ(removals.ids.size(), 1u);

    // The items of a removed unit go with it.
    Item& left = item();
    carrier->getItems().add(left);
    getWorld().getUnitManager().remove(*carrier);
    getWorld().getUnitManager().update(0.0);
    getWorld().getItemManager().update(0.0);
    EXPECT_EQ(removals.ids.size(), 2u);
}

// The additions of items the item and player listeners hear.
class ItemAdditions : public ItemListener, public PlayerListener {
public:
    explicit ItemAdditions(World& world)
    {
        world.getItemManager().getListeners().add(static_cast<ItemListener&>(*this));
        world.getPlayerManager().getListeners().add(static_cast<PlayerListener&>(*this));
    }
    void onMessage(const ItemAddedMessage& message) override { items.push_back(&message.getEntity()); }
    void onMessage(const PlayerItemAddedMessage& message) override { players.push_back(&message.getEntity()); }
    std::vector<const Item*> items;
    std::vector<const Player*> players;
};

TEST_F(ItemsTest, ABoughtItemIsPaidForAndAnnouncedAndAReturnedOneWaitsUnclaimed)
{
    const ItemType& toolkit = getWorld().getItemTypeManager().get("Toolkit");
    const double price = toolkit.getOreCost(ModifierParameters(*player));
    ASSERT_GT(price, 0.0);
    resource::PlayerResources& stock = player->getResources();
    stock.setOre(price * 1.5, false);
    ItemAdditions additions(getWorld());

    Item* bought = carrier->buyItem(toolkit);
    ASSERT_NE(bought, nullptr);
    EXPECT_TRUE(carrier->getItems().contains(*bought));
    EXPECT_DOUBLE_EQ(stock.getOre(), price * 0.5);
    EXPECT_EQ(additions.items, std::vector<const Item*>{bought});
    EXPECT_EQ(additions.players, std::vector<const Player*>{player});

    // Short of the price, or without a free slot: nothing is paid, made or announced.
    EXPECT_EQ(carrier->buyItem(toolkit), nullptr);
    EXPECT_DOUBLE_EQ(stock.getOre(), price * 0.5);
    Unit& porter = make("Porter", 2, 1, *player);
    porter.getItems().add(item());
    stock.setOre(price * 10.0, false);
    EXPECT_EQ(porter.buyItem(toolkit), nullptr);
    EXPECT_DOUBLE_EQ(stock.getOre(), price * 10.0);
    EXPECT_EQ(additions.items.size(), 1u);
    EXPECT_EQ(carrier->getItems().getItemCount(), 1u);

    // Returned, it leaves the unit for the player's unclaimed items, from which another unit
    // may claim it.
    bought->returnToPlayer(*player);
    EXPECT_EQ(bought->getHolder(), nullptr);
    EXPECT_FALSE(carrier->getItems().contains(*bought));
    EXPECT_EQ(player->getUnclaimedItems(), std::vector<Item*>{bought});
    Unit& heir = make("Carrier", 3, 3, *player);
    heir.addItem(*bought);
    EXPECT_TRUE(heir.getItems().contains(*bought));
    EXPECT_TRUE(player->getUnclaimedItems().empty());
}

TEST_F(ItemsTest, SlotRecordsResolveIdsAndRefuseCountsBeyondTheBytes)
{
    Item& kit = item();
    carrier->getItems().add(kit);
    carrier->getItems().move(kit, 0, 1);
    ferun::core::Packet packet;
    carrier->getItems().serialize(packet);
    Unit& reader = make("Carrier", 3, 3, *player);
    reader.getItems().deserialize(packet);
    EXPECT_EQ(reader.getItems().getSlots(), (std::vector<Item*>{nullptr, &kit, nullptr}));
    EXPECT_EQ(kit.getHolder(), &static_cast<Itemizable&>(reader));

    ferun::core::Packet hostile;
    hostile.encode(std::uint32_t{1000000});
    hostile.encode(std::int32_t{-1});
    ferun::test::LogCapture capture;
    reader.getItems().deserialize(hostile);
    EXPECT_FALSE(hostile.isValid());
    EXPECT_EQ(reader.getItems().getSlots().size(), 3u);
}

} // namespace
