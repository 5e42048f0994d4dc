#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/ItemListItem.h"
#include "Brennix/GUI/World/ItemShopHUD.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Network/BuyItemMessage.h"
#include "Brennix/Network/CommunicatorListener.h"
#include "Brennix/Network/Network.h"
#include "Brennix/Network/SellItemMessage.h"
#include "Brennix/World/AI/AI.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureListener.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Type/Unit/ItemType.h"
#include "Brennix/World/Type/Unit/ItemTypeManager.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/World.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/List.h"

#include "Brennix/GUI/Support/HUDPanels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace bw = brennix::world;
using brennix::gui::world::ItemListItem;
using brennix::gui::world::ItemShopHUD;

// What the machine asked the host for.
class Requests : public brennix::network::CommunicatorListener {
public:
    using CommunicatorListener::onMessage;
    void onMessage(const brennix::network::BuyItemMessage& message) override
    {
        bought.push_back(message.getItemType());
        units.push_back(message.getUnit());
    }
    void onMessage(const brennix::network::SellItemMessage& message) override
    {
        sold.push_back(message.getItem());
        units.push_back(message.getUnit());
    }
    std::vector<const bw::ItemType*> bought;
    std::vector<const bw::Item*> sold;
    std::vector<const bw::Unit*> units;
};

using brennix::test::HUDPanels;

TEST_F(HUDPanels, TheShopActionOpensOnlyATileTraderInPlaceOfTheHUDAndAnotherSelectionClosesIt)
{
    // Without a trader on the tile the action is not usable, and choosing it opens nothing.
    bw::Tile& tile = *hero->findTile();
    tile.removeFeature(*ruin);
    EXPECT_FALSE(shopAction->isUsable());
    controller().selectAction(*shopAction);
    EXPECT_FALSE(shop().isVisible());
    EXPECT_TRUE(screen().getWorldHUD()->isVisible());
    tile.addFeature(*ruin);
    ASSERT_TRUE(shopAction->isUsable());

    openShop();
    EXPECT_EQ(shop().getFeature(), ruin);
    EXPECT_FALSE(screen().getWorldHUD()->isVisible());
    // Cheapest first.
    EXPECT_EQ(names(*shop().getShopItemList()), (std::vector<std::string>{"Medkit", "Relic"}));
    EXPECT_EQ(shop().getHeroItemList()->getItemCount(), 0u);
    const std::string hero = shop().getHeroLabel()->getCaption().toUTF8();
    EXPECT_NE(hero.find(" 0 / 2</hint>"), std::string::npos) << hero;
    EXPECT_NE(hero.find("InfluenceIcon'/> 100"), std::string::npos) << hero;

    controller().deselect();
    EXPECT_TRUE(screen().getWorldHUD()->isVisible());
    EXPECT_TRUE(frameUntil([] { return !shop().isVisible(); })) << "the shop goes once its content has faded";
}

TEST_F(HUDPanels, BuyingTakesThePriceAndSellingGivesHalfBack)
{
    openShop();
    ItemListItem& medkit = row(*shop().getShopItemList(), "Medkit");
    ASSERT_TRUE(medkit.isEnabled());
    const double price = medkit.getPrice();
    EXPECT_EQ(price, 20.0);
    shop().getShopItemList()->selectItem(&medkit, true);
    ASSERT_EQ(hero->getItems().getItemCount(), 1u);
    EXPECT_EQ(hero->getItems().getSlots()[0]->getType().getName(), "Medkit");
    EXPECT_EQ(influence(), 100.0 - price);
    // The world's update redraws the shop.
    ASSERT_TRUE(frameUntil([] { return shop().getHeroItemList()->getItemCount() == 1; }));
    ItemListItem& held = row(*shop().getHeroItemList(), "Medkit");
    EXPECT_EQ(held.getPrice(), price / 2);

    shop().getHeroItemList()->selectItem(&held, true);
    EXPECT_EQ(hero->getItems().getItemCount(), 0u);
    EXPECT_EQ(influence(), 100.0 - price / 2);
    EXPECT_TRUE(frameUntil([] { return shop().getHeroItemList()->getItemCount() == 0; }));
}

TEST_F(HUDPanels, AWareTheHeroCannotTakeIsGreyedWithItsReasonAndCannotBeBought)
{
    struct Case {
        const char* name;
        double influence;
        unsigned slots;
        const char* ware;
        const char* reason;
    };
    const Case cases[] = {
        {"too dear", 50.0, 2, "Relic", "GUI/ShopCannotAfford"},
        {"every slot taken", 100.0, 0, "Medkit", "GUI/ShopNoFreeSlot"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        setInfluence(entry.influence);
        hero->getItems().setSlotCount(entry.slots);
        openShop();
        ItemListItem& ware = row(*shop().getShopItemList(), entry.ware);
        EXPECT_FALSE(ware.isEnabled());
        EXPECT_NE(ware.getHintText().find(brennix::gui::getText(ware, entry.reason)), std::string::npos)
            << ware.getHintText();
        shop().getShopItemList()->selectItem(&ware, true);
        EXPECT_EQ(hero->getItems().getItemCount(), 0u);
        EXPECT_EQ(influence(), entry.influence);
        shop().close();
        ASSERT_TRUE(frameUntil([] { return !shop().isVisible(); }));
        hero->getItems().setSlotCount(2);
    }
    // Only the price that is out of reach is marked.
    setInfluence(50.0);
    openShop();
    EXPECT_NE(row(*shop().getShopItemList(), "Relic").getLabel()->getCaption().toUTF8().find("GUI/Red"),
              std::string::npos);
    EXPECT_EQ(row(*shop().getShopItemList(), "Medkit").getLabel()->getCaption().toUTF8().find("GUI/Red"),
              std::string::npos);
}

TEST_F(HUDPanels, AJoinedMachineOnlyAsksTheHost)
{
    bw::Item* held = hero->buyItem(world().getItemTypeManager().get("Medkit"));
    ASSERT_NE(held, nullptr);
    setInfluence(100.0);
    openShop();
    ASSERT_TRUE(frameUntil([] { return shop().getHeroItemList()->getItemCount() == 1; }));
    world().setAuthoritative(false);
    Requests requests;
    auto& listeners = application().getNetwork()->getClientListeners();
    listeners.add(requests);
    shop().getShopItemList()->selectItem(&row(*shop().getShopItemList(), "Medkit"), true);
    shop().getHeroItemList()->selectItem(&row(*shop().getHeroItemList(), "Medkit"), true);
    listeners.remove(requests);
    world().setAuthoritative(true);

    EXPECT_EQ(requests.bought, (std::vector<const bw::ItemType*>{&world().getItemTypeManager().get("Medkit")}));
    EXPECT_EQ(requests.sold, (std::vector<const bw::Item*>{held}));
    EXPECT_EQ(requests.units, (std::vector<const bw::Unit*>{hero, hero}));
    // The replica waits for the host's word.
    EXPECT_EQ(hero->getItems().getItemCount(), 1u);
    EXPECT_EQ(influence(), 100.0);
}

TEST_F(HUDPanels, AChoiceTheWorldHasOvertakenChangesNothingAndSaysWhy)
{
    bw::Item* held = hero->buyItem(world().getItemTypeManager().get("Medkit"));
    ASSERT_NE(held, nullptr);
    setInfluence(100.0);
    openShop();
    ASSERT_TRUE(frameUntil([] { return shop().getHeroItemList()->getItemCount() == 1; }));
    // The money spent before the rows were drawn again: the relic's row still offers it.
    ItemListItem& ware = row(*shop().getShopItemList(), "Relic");
    ASSERT_TRUE(ware.isEnabled());
    setInfluence(10.0);
    shop().getShopItemList()->selectItem(&ware, true);
    EXPECT_EQ(hero->getItems().getItemCount(), 1u);
    EXPECT_EQ(influence(), 10.0);
    EXPECT_EQ(screen().getMessageLabel()->getCaption().toUTF8(),
              brennix::gui::getText(shop(), "GUI/ShopCannotAfford"));
    EXPECT_FALSE(row(*shop().getShopItemList(), "Relic").isEnabled()) << "the rows follow the world";

    // Sold elsewhere before the rows were drawn again.
    ItemListItem& stale = row(*shop().getHeroItemList(), "Medkit");
    ASSERT_TRUE(hero->sellItem(*held));
    const double before = influence();
    shop().getHeroItemList()->selectItem(&stale, true);
    EXPECT_EQ(influence(), before);
    EXPECT_EQ(screen().getMessageLabel()->getCaption().toUTF8(), brennix::gui::getText(shop(), "GUI/ShopItemGone"));
    EXPECT_EQ(shop().getHeroItemList()->getItemCount(), 0u);
}

} // namespace
