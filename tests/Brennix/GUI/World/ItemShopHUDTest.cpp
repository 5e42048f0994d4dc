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
#include "Brennix/World/Action/Action.h"
#include "Brennix/World/Action/Actions.h"
#include "Brennix/World/City/PlayerResources.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureListener.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/FeatureTypeManager.h"
#include "Brennix/World/Type/ItemType.h"
#include "Brennix/World/Type/ItemTypeManager.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/World.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/List.h"

#include "Brennix/GUI/Support/GUIGame.h"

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

// A new game of the whole program on a virtual display, started once for the suite. The hero is
// a unit of the controlled player with two item slots, standing at a ruin that sells a medkit
// (20 Influence) and a relic (60), where its own Shop action opens the shop.
class ItemShopHUDTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        brennix::test::GUIGame::Settings settings = {{"General/ShowCinematics", "0"}, {"General/AutoCycleUnits", "0"}};
        const brennix::test::GUIGame::Settings& smallGame = brennix::test::GUIGame::smallGame();
        settings.insert(settings.end(), smallGame.begin(), smallGame.end());
        started = std::make_unique<brennix::test::GUIGame>(brennix::test::GUIGame::Options{.settings = settings});
        ASSERT_TRUE(started->reachMenu(600));
        ASSERT_TRUE(started->startNewGame(brennix::test::GUIGame::Until::interactive));
        // The player may give orders once the computer players have thought.
        ASSERT_TRUE(started->frameUntil([] { return !world().getAI().isRunning() && player().canAct(); }, 600));
        for (bw::Unit* unit : player().getUnits()) {
            if (unit->getItemSlots() >= 2 && unit->findTile() != nullptr && unit->getActions().find("Shop") != nullptr) {
                hero = unit;
                break;
            }
        }
        ASSERT_NE(hero, nullptr) << "the faction starts with a unit that carries items and can shop";
        bw::Tile& tile = *hero->findTile();
        bw::FeatureManager& features = world().getFeatureManager();
        ruin = features.add(std::make_unique<bw::Feature>(tile, world().getFeatureTypeManager().get("Ruin"), nullptr));
        features.getListeners().send(bw::FeatureAddedMessage(*ruin, world()));
        shopAction = hero->getActions().find("Shop");
    }

    static void TearDownTestSuite() { started.reset(); }

    // Each test starts with the shop closed, the hero selected with empty slots and 100 Influence.
    void SetUp() override
    {
        ASSERT_TRUE(started);
        world().setAuthoritative(true);
        if (shop().isVisible()) {
            shop().close();
        }
        ASSERT_TRUE(frameUntil([] { return !shop().isVisible(); }));
        for (bw::Item* item : std::vector<bw::Item*>(hero->getItems().getSlots())) {
            if (item != nullptr) {
                hero->sellItem(*item);
            }
        }
        hero->getItems().setSlotCount(2);
        setInfluence(100.0);
        controller().selectUnit(*hero);
    }

    void TearDown() override { world().setAuthoritative(true); }

    static brennix::Application& application() { return started->getApplication(); }
    static brennix::gui::GUI& gui() { return *application().getGUI(); }
    static bw::World& world() { return *application().getWorld(); }
    static bw::Player& player() { return world().getControlledPlayer(); }
    static brennix::gui::world::WorldScreen& screen() { return *gui().getWorldScreen(); }
    static brennix::gui::world::SelectionController& controller() { return screen().getSelectionController(); }
    static ItemShopHUD& shop() { return *screen().getItemShopHUD(); }
    static double influence() { return player().getResources().getInfluence(); }
    static void setInfluence(double value) { player().getResources().setInfluence(value, true); }

    static bool frameUntil(const std::function<bool()>& done) { return started->frameUntil(done, 60); }

    static void open()
    {
        controller().selectAction(*shopAction);
        ASSERT_TRUE(shop().isVisible());
    }

    static std::vector<std::string> names(const ferun::gui::List& list)
    {
        std::vector<std::string> shown;
        for (std::uint32_t index = 0; index < list.getItemCount(); ++index) {
            shown.push_back(list.getItem(index).getName());
        }
        return shown;
    }

    static ItemListItem& row(const ferun::gui::List& list, const std::string& name)
    {
        auto* found = dynamic_cast<ItemListItem*>(list.findItem(name));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    static inline std::unique_ptr<brennix::test::GUIGame> started;
    static inline bw::Unit* hero = nullptr;
    static inline bw::Feature* ruin = nullptr;
    static inline bw::action::Action* shopAction = nullptr;
};

TEST_F(ItemShopHUDTest, TheShopActionOpensOnlyATileTraderInPlaceOfTheHUDAndAnotherSelectionClosesIt)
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

    open();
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

TEST_F(ItemShopHUDTest, BuyingTakesThePriceAndSellingGivesHalfBack)
{
    open();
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

TEST_F(ItemShopHUDTest, AWareTheHeroCannotTakeIsGreyedWithItsReasonAndCannotBeBought)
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
        open();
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
    open();
    EXPECT_NE(row(*shop().getShopItemList(), "Relic").getLabel()->getCaption().toUTF8().find("GUI/Red"),
              std::string::npos);
    EXPECT_EQ(row(*shop().getShopItemList(), "Medkit").getLabel()->getCaption().toUTF8().find("GUI/Red"),
              std::string::npos);
}

TEST_F(ItemShopHUDTest, AJoinedMachineOnlyAsksTheHost)
{
    bw::Item* held = hero->buyItem(world().getItemTypeManager().get("Medkit"));
    ASSERT_NE(held, nullptr);
    setInfluence(100.0);
    open();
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

} // namespace
