#include "Brennix/GUI/PlayReport.h"
#include "Brennix/GUI/StatusPanel.h"
#include "Brennix/GUI/World/CargoItem.h"
#include "Brennix/GUI/World/CargoPanel.h"
#include "Brennix/GUI/World/ItemButton.h"
#include "Brennix/GUI/World/ItemsPanel.h"
#include "Brennix/GUI/World/Overlay.h"
#include "Brennix/GUI/World/ReportPanel.h"
#include "Brennix/GUI/World/UnclaimedItemsPanel.h"
#include "Brennix/Network/ClaimItemMessage.h"
#include "Brennix/Network/CommunicatorListener.h"
#include "Brennix/Network/MoveCargoMessage.h"
#include "Brennix/Network/MoveItemMessage.h"
#include "Brennix/Network/Network.h"
#include "Brennix/Network/RemoveItemMessage.h"
#include "Brennix/Scene/CameraManager.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/ScreenProjection.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Entity/EntityMessage.h"
#include "Brennix/World/Type/Unit/ItemTypeManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Unit/Cargo.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/GUI/Texts.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Core/Color.h"
#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/ImageButton.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/ProgressBar.h"
#include "Ferun/Input/Mouse.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Input/Control.h"
#include "Ferun/Input/Keyboard.h"

#include "Brennix/GUI/Support/HUDPanels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace bw = brennix::world;
using brennix::gui::world::CargoPanel;
using brennix::gui::world::ItemsPanel;
using brennix::gui::world::UnclaimedItemsPanel;
using brennix::test::HUDPanels;

// What this machine asked the host to do with cargo and items.
class ItemRequests : public brennix::network::CommunicatorListener {
public:
    using CommunicatorListener::onMessage;
    void onMessage(const brennix::network::MoveCargoMessage& message) override
    {
        cargo.emplace_back(message.getFromSlot(), message.getToSlot(), message.getUnit());
    }
    void onMessage(const brennix::network::MoveItemMessage& message) override
    {
        moved.emplace_back(message.getItem(), message.getFromSlot(), message.getFromUnit(), message.getToSlot(),
                           message.getToUnit());
    }
    void onMessage(const brennix::network::RemoveItemMessage& message) override
    {
        removed.emplace_back(message.getItem(), message.getUnit());
    }
    void onMessage(const brennix::network::ClaimItemMessage& message) override
    {
        claimed.emplace_back(message.getItem(), message.getUnit());
    }
    std::vector<std::tuple<std::uint32_t, std::uint32_t, const bw::Unit*>> cargo;
    std::vector<std::tuple<const bw::Item*, std::uint32_t, const bw::Unit*, std::uint32_t, const bw::Unit*>> moved;
    std::vector<std::pair<const bw::Item*, const bw::Unit*>> removed;
    std::vector<std::pair<const bw::Item*, const bw::Unit*>> claimed;
};

// The requests of a joined machine while the scope lasts: the world is a replica meanwhile.
class Joined {
public:
    Joined() : listeners(HUDPanels::application().getNetwork()->getClientListeners())
    {
        HUDPanels::world().setAuthoritative(false);
        listeners.add(requests);
    }
    ~Joined()
    {
        listeners.remove(requests);
        HUDPanels::world().setAuthoritative(true);
    }
    Joined(const Joined&) = delete;
    Joined& operator=(const Joined&) = delete;
    ItemRequests requests;

private:
    ferun::core::Listeners<brennix::network::CommunicatorListener>& listeners;
};

// The helpers of these tests over the suite's shared game. Each test leaves the game as the
// suite's set-up expects it: no drag, no question open, no unclaimed item.
class Panels : public HUDPanels {
public:
    Panels() = delete;

    struct Tidy {
        Tidy() = default;
        Tidy(const Tidy&) = delete;
        Tidy& operator=(const Tidy&) = delete;
        ~Tidy()
        {
            gui().setDragComponent(nullptr, ferun::core::Vector(0, 0, 0, 1));
            if (brennix::gui::StatusPanel* status = gui().getStatusPanel(); status != nullptr && status->isVisible()) {
                click(*status->getCancelButton());
            }
            for (bw::Item* item : std::vector<bw::Item*>(player().getUnclaimedItems())) {
                player().removeUnclaimedItem(*item);
            }
            world().setAuthoritative(true);
        }
    };

    static ItemsPanel& itemsPanel() { return *hud().getItemsPanel(); }
    static CargoPanel& cargoPanel() { return *hud().getCargoPanel(); }
    static UnclaimedItemsPanel& unclaimedPanel() { return *hud().getUnclaimedItemsPanel(); }

    // A new item of the type, announced as the world announces items, held by nobody.
    static bw::Item& makeItem(const std::string& type)
    {
        bw::ItemManager& items = world().getItemManager();
        bw::Item& item = *items.add(std::make_unique<bw::Item>(world().getItemTypeManager().get(type)));
        items.getListeners().send(bw::ItemAddedMessage(item, world()));
        return item;
    }

    static bw::Unit& spawnNearHero(const std::string& type)
    {
        for (bw::Tile* tile : hero->getTile().getTilesInRange(3, 0)) {
            if (tile->getUnit() == nullptr && tile->getCity() == nullptr) {
                bw::Unit& unit = *world().getUnitManager().add(
                    std::make_unique<bw::Unit>(world().getUnitTypeManager().get(type), player(), *tile, nullptr));
                world().getUnitManager().getListeners().send(bw::UnitAddedMessage(unit, world()));
                return unit;
            }
        }
        ADD_FAILURE() << "no free tile near the hero";
        return *hero;
    }

    // The panels' show effects run out and the layout places the new buttons.
    static void settle()
    {
        for (int step = 0; step < 20; ++step) {
            frame();
        }
        gui().rearrange();
    }

    // A press on the component, a pull of more than the drag distance, and the pointer over the
    // drop point, as the window reports them; the release is the caller's.
    static void pressAndDrag(const ferun::gui::Component& from, const ferun::core::Vector& to)
    {
        const ferun::core::Vector at = centreOf(from);
        mouse(ferun::input::Event::CursorMoved, at);
        mouse(ferun::input::Event::ButtonPressed, at, 0);
        mouse(ferun::input::Event::CursorMoved, ferun::core::Vector(at.x + 12, at.y - 12, 0, 1));
        mouse(ferun::input::Event::CursorMoved, to);
    }

    // The pointer over a point of the map whose tile the test wants, clear of the panels over
    // the map: the camera brought over the tile near it, the point found through the scene's own
    // projection, then one movement there as the window reports it.
    static bool pointAt(const std::function<bool(const bw::Tile*)>& wanted, const bw::Tile& near)
    {
        screen().getWorldHUD()->getReportPanel()->dismissAllReports();
        brennix::scene::Scene& scene = *application().getScene();
        scene.getCameraManager().moveTo(near.getPosition(), 0.0);
        for (int step = 0; step < 2; ++step) {
            screen().updateScene(1.0 / 30.0);
        }
        brennix::gui::world::Overlay& overlay = *hud().getOverlay();
        overlay.update(0.0);
        gui().rearrangeIfRequired();
        const auto scale = static_cast<float>(gui().getScale() > 0 ? gui().getScale() : 1.0);
        brennix::scene::ScreenProjection& projection = scene.getScreenProjection();
        const ferun::core::Vector centre = scene.getSceneCamera().project(near.getPosition());
        for (int radius = 0; radius <= 160; radius += 8) {
            for (int dy = -radius; dy <= radius; dy += 8) {
                for (int dx = -radius; dx <= radius; dx += 8) {
                    if (std::abs(dx) != radius && std::abs(dy) != radius) {
                        continue;
                    }
                    const ferun::core::Vector point(centre.x + dx, centre.y + dy, 0, 1);
                    if (brennix::gui::PlayReport::isUnderOverlayWidget(
                            overlay, ferun::core::Vector(point.x / scale, point.y / scale, 0, 1))) {
                        continue;
                    }
                    projection.update(point);
                    if (!wanted(world().getTileManager().getTileAt(projection.getGroundPoint(0.0f)))) {
                        continue;
                    }
                    mouse(ferun::input::Event::CursorMoved, point);
                    return wanted(controller().getHoveredTile());
                }
            }
        }
        return false;
    }

    // The first key of the control's configured bindings pressed and let go, its modifiers held
    // with it as the window reports them.
    static void pressBinding(const std::string& control)
    {
        const std::string bindings = application().getCore()->getConfiguration().get(control);
        const std::string first = bindings.substr(0, bindings.find(' '));
        std::int32_t mods = 0;
        for (const auto& [name, bit] : {std::pair<const char*, std::int32_t>{"Alt+", ferun::input::Keyboard::alt},
                                        {"Control+", ferun::input::Keyboard::control},
                                        {"Shift+", ferun::input::Keyboard::shift}}) {
            mods |= first.find(name) != std::string::npos ? bit : 0;
        }
        const std::size_t plus = first.rfind('+');
        const std::string key = plus == std::string::npos ? first : first.substr(plus + 1);
        ferun::input::Input& input = *application().getInput();
        for (const std::int32_t type : {ferun::input::Event::KeyPressed, ferun::input::Event::KeyReleased}) {
            ferun::input::Event event;
            event.type = type;
            event.key = input.getKeyboard().getKey(key);
            event.mods = mods;
            input.getEventQueue().push(event);
            while (input.getEventQueue().next()) {
                gui().processInput();
            }
        }
        input.getKeyboard().setMods(0);
    }

    static void release()
    {
        const ferun::core::Vector& at = application().getInput()->getMouse().getCursorPosition();
        mouse(ferun::input::Event::ButtonReleased, at, 0);
    }
};

// Three slots with one item in the middle: two empty, half-transparent, disabled slots around
// the item's, which is bound to the second item key.
TEST_F(HUDPanels, TheItemsPanelShowsEverySlotAndBindsTheItemsKeyToItsSlot)
{
    const Panels::Tidy tidy;
    hero->getItems().setSlotCount(3);
    bw::Item& item = Panels::makeItem("Medkit");
    hero->getItems().add(item);
    hero->getItems().move(item, 0, 1);
    Panels::itemsPanel().refresh(*hero);
    EXPECT_TRUE(Panels::itemsPanel().isVisible());
    const auto& buttons = Panels::itemsPanel().getItemButtons();
    ASSERT_EQ(buttons.size(), 3u);
    for (const std::size_t empty : {0u, 2u}) {
        SCOPED_TRACE(empty);
        EXPECT_EQ(buttons[empty]->getItem(), nullptr);
        EXPECT_FALSE(buttons[empty]->isEnabled());
        EXPECT_DOUBLE_EQ(buttons[empty]->getOwnOpacity(), 0.5);
        EXPECT_EQ(buttons[empty]->getControl(), nullptr);
    }
    EXPECT_EQ(buttons[1]->getItem(), &item);
    ASSERT_NE(buttons[1]->getControl(), nullptr);
    EXPECT_EQ(buttons[1]->getControl()->getName(), "Controls/UnitItem1");

    // Nothing but a unit shows the row.
    controller().deselect();
    EXPECT_FALSE(Panels::itemsPanel().isVisible());
}

// Dragging an item onto another slot moves it on the world that keeps the game; a joined machine
// only asks, with the pressed slot and the slot under the pointer. A short pull is no drag.
TEST_F(HUDPanels, AnItemDraggedOntoAnotherSlotMovesThereOrIsAskedFor)
{
    const Panels::Tidy tidy;
    hero->getItems().setSlotCount(3);
    bw::Item& item = Panels::makeItem("Medkit");
    hero->getItems().add(item);
    Panels::itemsPanel().refresh(*hero);
    Panels::settle();
    const auto& buttons = Panels::itemsPanel().getItemButtons();
    ASSERT_EQ(buttons.size(), 3u);

    // Less than the drag distance: the press stays a press.
    const ferun::core::Vector at = centreOf(*buttons[0]);
    mouse(ferun::input::Event::CursorMoved, at);
    mouse(ferun::input::Event::ButtonPressed, at, 0);
    mouse(ferun::input::Event::CursorMoved, ferun::core::Vector(at.x + 3, at.y, 0, 1));
    EXPECT_EQ(Panels::itemsPanel().getPressedSlot(), 0);
    EXPECT_EQ(Panels::itemsPanel().getDraggedItem(), nullptr);
    Panels::release();
    EXPECT_EQ(Panels::itemsPanel().getPressedSlot(), -1);
    EXPECT_EQ(hero->getItems().getSlots()[0], &item);

    {
        Joined joined;
        Panels::pressAndDrag(*buttons[0], centreOf(*buttons[2]));
        EXPECT_EQ(Panels::itemsPanel().getDraggedItem(), &item);
        ASSERT_NE(gui().getDragComponent(), nullptr);
        Panels::release();
        using Moved = decltype(joined.requests.moved);
        EXPECT_EQ(joined.requests.moved, (Moved{{&item, 0u, hero, 2u, hero}}));
        EXPECT_EQ(hero->getItems().getSlots()[0], &item);
    }
    EXPECT_EQ(Panels::itemsPanel().getDraggedItem(), nullptr);
    EXPECT_EQ(gui().getDragComponent(), nullptr);

    Panels::pressAndDrag(*buttons[0], centreOf(*buttons[2]));
    Panels::release();
    EXPECT_EQ(hero->getItems().getSlots()[2], &item);
    EXPECT_EQ(hero->getItems().getSlots()[0], nullptr);
}

// Dropped on ground where no unit can take it, the item is only thrown away once the question
// is answered: cancelling keeps it; on a joined machine the answer is a request.
TEST_F(HUDPanels, AnItemDroppedOnEmptyGroundIsThrownAwayOnlyAfterTheQuestion)
{
    const Panels::Tidy tidy;
    bw::Item& item = Panels::makeItem("Medkit");
    hero->getItems().add(item);
    Panels::itemsPanel().refresh(*hero);
    Panels::settle();
    brennix::gui::StatusPanel& status = *gui().getStatusPanel();
    const auto emptyGround = [](const bw::Tile* tile) {
        return tile != nullptr && tile->getUnit() == nullptr && tile->getCity() == nullptr;
    };
    const auto dropOnGround = [&] {
        const ferun::gui::Component& first = *Panels::itemsPanel().getItemButtons()[0];
        Panels::pressAndDrag(first, centreOf(first));
        ASSERT_NE(Panels::itemsPanel().getDraggedItem(), nullptr);
        ASSERT_TRUE(Panels::pointAt(emptyGround, hero->getTile()));
        Panels::release();
        ASSERT_TRUE(status.isVisible());
        EXPECT_NE(status.getInfoLabel()->getCaption().toUTF8().find(item.getType().getName()), std::string::npos);
    };

    dropOnGround();
    EXPECT_EQ(Panels::itemsPanel().getItemToRemove(), &item);
    click(*status.getCancelButton());
    EXPECT_EQ(Panels::itemsPanel().getItemToRemove(), nullptr);
    EXPECT_TRUE(hero->getItems().contains(item));

    {
        Joined joined;
        dropOnGround();
        click(*status.getOKButton());
        using Removed = decltype(joined.requests.removed);
        EXPECT_EQ(joined.requests.removed, (Removed{{&item, hero}}));
        EXPECT_TRUE(hero->getItems().contains(item));
    }

    dropOnGround();
    click(*status.getOKButton());
    EXPECT_FALSE(hero->getItems().contains(item));
}

// Over an allied unit beside the holder with room for it, the dragged item shows green and goes
// over when dropped; a joined machine asks with the other unit as the target.
TEST_F(HUDPanels, AnItemDroppedOnAnAlliedNeighbourGoesOverToIt)
{
    const Panels::Tidy tidy;
    bw::Item& item = Panels::makeItem("Medkit");
    hero->getItems().add(item);
    bw::Unit* neighbour = nullptr;
    for (bw::Tile* tile : hero->getTile().getTilesInRange(1, 0)) {
        if (tile->getUnit() == nullptr && tile->getCity() == nullptr && player().isVisible(*tile)) {
            neighbour = world().getUnitManager().add(
                std::make_unique<bw::Unit>(hero->getType(), player(), *tile, nullptr));
            world().getUnitManager().getListeners().send(bw::UnitAddedMessage(*neighbour, world()));
            break;
        }
    }
    ASSERT_NE(neighbour, nullptr);
    neighbour->getItems().setSlotCount(2);
    controller().selectUnit(*hero);
    Panels::settle();
    const auto onNeighbour = [&](const bw::Tile* tile) { return tile == &neighbour->getTile(); };
    const ferun::core::Color green = application().getCore()->getColorManager().get("GUI/Green", true);

    {
        Joined joined;
        const ferun::gui::Component& first = *Panels::itemsPanel().getItemButtons()[0];
        Panels::pressAndDrag(first, centreOf(first));
        ASSERT_TRUE(Panels::pointAt(onNeighbour, neighbour->getTile()));
        auto* picture = dynamic_cast<ferun::gui::Image*>(gui().getDragComponent());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getColor().g, green.g);
        EXPECT_EQ(picture->getColor().r, green.r);
        Panels::release();
        ASSERT_EQ(joined.requests.moved.size(), 1u);
        EXPECT_EQ(std::get<0>(joined.requests.moved[0]), &item);
        EXPECT_EQ(std::get<2>(joined.requests.moved[0]), hero);
        EXPECT_EQ(std::get<4>(joined.requests.moved[0]), neighbour);
        EXPECT_TRUE(hero->getItems().contains(item));
    }

    const ferun::gui::Component& first = *Panels::itemsPanel().getItemButtons()[0];
    Panels::pressAndDrag(first, centreOf(first));
    ASSERT_TRUE(Panels::pointAt(onNeighbour, neighbour->getTile()));
    Panels::release();
    EXPECT_TRUE(neighbour->getItems().contains(item));
    EXPECT_FALSE(hero->getItems().contains(item));
    world().getUnitManager().remove(*neighbour);
    frame();
}

// A carried unit's panel shows its transport's slots with its own marked, each bound to its
// cargo key; a click on a passenger selects it, and a drag onto another slot moves it there or,
// on a joined machine, asks the host.
TEST_F(HUDPanels, TheCargoPanelShowsTheTransportsSlotsAndPassengersChangePlaces)
{
    const Panels::Tidy tidy;
    bw::Unit& transport = Panels::spawnNearHero("Alpha/Transport");
    bw::Unit& passenger = Panels::spawnNearHero("Beta/Swarmling");
    // As a move onto the transport boards it: the passenger's own tile lets it go first.
    passenger.getTile().setUnit(nullptr);
    passenger.embark(transport);
    const std::size_t slots = transport.getCargo().getSlotCount();
    ASSERT_GE(slots, 2u);
    controller().selectUnit(passenger);
    Panels::settle();
    ASSERT_TRUE(Panels::cargoPanel().isVisible());
    const auto& shown = Panels::cargoPanel().getItems();
    ASSERT_EQ(shown.size(), slots);
    EXPECT_EQ(shown[0]->getUnit(), &passenger);
    EXPECT_TRUE(shown[0]->isHighlighted());
    EXPECT_DOUBLE_EQ(shown[0]->getHealthBar()->getProgress(), passenger.getHitpoints() / passenger.getHitpointsMax());
    EXPECT_EQ(shown[0]->getMoraleBar()->isVisible(), passenger.getMoraleMax() > 0.0);
    for (std::size_t slot = 0; slot < slots; ++slot) {
        SCOPED_TRACE(slot);
        ASSERT_NE(shown[slot]->getControl(), nullptr);
        EXPECT_EQ(shown[slot]->getControl()->getName(), "Controls/Cargo" + std::to_string(slot));
        if (slot > 0) {
            EXPECT_EQ(shown[slot]->getUnit(), nullptr);
            EXPECT_DOUBLE_EQ(shown[slot]->getOwnOpacity(), 0.5);
        }
    }

    {
        Joined joined;
        Panels::pressAndDrag(*shown[0], centreOf(*shown[1]));
        EXPECT_EQ(Panels::cargoPanel().getDraggedUnit(), &passenger);
        Panels::release();
        using Asked = decltype(joined.requests.cargo);
        EXPECT_EQ(joined.requests.cargo, (Asked{{0u, 1u, &passenger}}));
        EXPECT_EQ(transport.getCargo().getSlots()[0], &passenger);
    }
    EXPECT_EQ(Panels::cargoPanel().getDraggedUnit(), nullptr);
    Panels::pressAndDrag(*shown[0], centreOf(*shown[1]));
    Panels::release();
    EXPECT_EQ(transport.getCargo().getSlots()[1], &passenger);

    // A click on the passenger's slot from the transport selects the passenger.
    controller().selectUnit(transport);
    Panels::settle();
    ASSERT_TRUE(Panels::cargoPanel().isVisible());
    ASSERT_EQ(Panels::cargoPanel().getItems()[1]->getUnit(), &passenger);
    EXPECT_FALSE(Panels::cargoPanel().getItems()[1]->isHighlighted());
    const ferun::core::Vector at = centreOf(*Panels::cargoPanel().getItems()[1]);
    mouse(ferun::input::Event::CursorMoved, at);
    mouse(ferun::input::Event::ButtonPressed, at, 0);
    mouse(ferun::input::Event::ButtonReleased, at, 0);
    EXPECT_EQ(controller().getSelectedUnit(), &passenger);

    // The slot's key does what a click does.
    controller().selectUnit(transport);
    Panels::settle();
    ASSERT_EQ(Panels::cargoPanel().getItems()[1]->getUnit(), &passenger);
    Panels::pressBinding("Controls/Cargo1");
    EXPECT_EQ(controller().getSelectedUnit(), &passenger);

    controller().selectUnit(*hero);
    EXPECT_EQ(Panels::cargoPanel().isVisible(), hero->getCargoSlots() > 0 || hero->getTransport() != nullptr);
    world().getUnitManager().remove(transport);
    frame();
}

// The player's unclaimed items show only while there are some; a hero with a free slot claims
// one with a click, a full hero's buttons say why they are off, and a joined machine asks.
TEST_F(HUDPanels, UnclaimedItemsGoToTheSelectedHeroWithAFreeSlot)
{
    const Panels::Tidy tidy;
    controller().deselect();
    Panels::unclaimedPanel().refresh(player());
    EXPECT_FALSE(Panels::unclaimedPanel().isVisible());

    bw::Item& item = Panels::makeItem("Medkit");
    player().addUnclaimedItem(item);
    controller().selectUnit(*hero);
    ASSERT_TRUE(Panels::unclaimedPanel().isVisible());
    ASSERT_EQ(Panels::unclaimedPanel().getEntries().size(), 1u);
    EXPECT_EQ(Panels::unclaimedPanel().getEntries()[0].second, &item);
    EXPECT_TRUE(Panels::unclaimedPanel().getEntries()[0].first->isEnabled());

    // Full slots: off, with the reason in the tooltip.
    for (int held = 0; held < 2; ++held) {
        hero->getItems().add(Panels::makeItem("Relic"));
    }
    Panels::unclaimedPanel().refresh(player());
    ferun::gui::ImageButton& full = *Panels::unclaimedPanel().getEntries()[0].first;
    EXPECT_FALSE(full.isEnabled());
    const auto* hint = dynamic_cast<const ferun::gui::Label*>(full.getHintComponent());
    ASSERT_NE(hint, nullptr);
    const std::string reason =
        brennix::gui::getText(full, hero->isHero() ? "GUI/NoFreeItemSlots" : "GUI/ClaimItemOnlyWithHero");
    EXPECT_NE(hint->getCaption().toUTF8().find(reason), std::string::npos) << hint->getCaption().toUTF8();
    hero->getItems().setSlotCount(3);
    Panels::unclaimedPanel().refresh(player());

    {
        Joined joined;
        click(*Panels::unclaimedPanel().getEntries()[0].first);
        using Claimed = decltype(joined.requests.claimed);
        EXPECT_EQ(joined.requests.claimed, (Claimed{{&item, hero}}));
        EXPECT_FALSE(hero->getItems().contains(item));
    }
    click(*Panels::unclaimedPanel().getEntries()[0].first);
    EXPECT_TRUE(hero->getItems().contains(item));
    EXPECT_TRUE(player().getUnclaimedItems().empty());
    // The player's update empties the row, and the row goes.
    EXPECT_TRUE(frameUntil([] { return !Panels::unclaimedPanel().isVisible(); }));
    EXPECT_TRUE(Panels::unclaimedPanel().getEntries().empty());
}

} // namespace
