#pragma once

#include "Brennix/GUI/World/FullScreenView.h"
#include "Brennix/GUI/World/SelectionControllerListener.h"
#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Ferun/GUI/ListListener.h"

#include <string>
#include <vector>

namespace ferun::gui {
class Button;
class Label;
class List;
} // namespace ferun::gui
namespace brennix::world {
class Feature;
class Item;
class ItemType;
class Player;
class Unit;
class World;
} // namespace brennix::world
namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class WorldScreen;

// The trader of a map feature, over the whole screen: the selected unit (the hero) with its item
// slots and its player's Influence, the hero's items (choosing one sells it at once) and the
// feature's wares, cheapest first (choosing one buys it). On the host the world changes here;
// a joined client asks the host, and either way the world's update redraws the lists. It
// follows the world only while open; another selection or OK closes it.
class ItemShopHUD : public FullScreenView,
                    public ferun::gui::ListListener,
                    public brennix::world::PlayerListener,
                    public SelectionControllerListener,
                    public brennix::world::UnitListener {
public:
    explicit ItemShopHUD(GUI& gui);
    ~ItemShopHUD() override;

    void onBlueprintBuilt() override;

    using FullScreenView::onMessage;
    void onMessage(const ferun::gui::ComponentShownMessage& message) override;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
    using ferun::gui::ListListener::onMessage;
    void onMessage(const ferun::gui::ListItemSelectedMessage& message) override;
    using brennix::world::PlayerListener::onMessage;
    void onMessage(const brennix::world::PlayerUpdatedMessage& message) override;
    using SelectionControllerListener::onMessage;
    void onMessage(const UnitSelectedMessage& message) override;
    void onMessage(const NothingSelectedMessage& message) override;
    using brennix::world::UnitListener::onMessage;
    void onMessage(const brennix::world::UnitUpdatedMessage& message) override;

    // The feature whose wares are offered; set before the shop is shown.
    void setFeature(brennix::world::Feature* next) { feature = next; }
    brennix::world::Feature* getFeature() const { return feature; }
    // Redraws the hero and both lists; asserts "feature".
    void refresh() override;
    // Hides the content, stops following the world and brings the world HUD back.
    void close() override;

    // The feature's wares in the order the shop lists them: cheapest in Influence for the player
    // first, equal prices by shown name.
    static std::vector<const brennix::world::ItemType*> sortForSale(const brennix::world::Feature& feature,
                                                                    brennix::world::Player& player);

    ferun::gui::Label* getHeroLabel() const { return heroLabel; }
    ferun::gui::List* getHeroItemList() const { return heroItemList; }
    ferun::gui::List* getShopItemList() const { return shopItemList; }
    ferun::gui::Button* getOKButton() const { return okButton; }

private:
    brennix::world::Unit* getHero() const;
    void listen(bool on);
    void sell(brennix::world::Item& item);
    void buy(const brennix::world::ItemType& type);
    std::string text(const std::string& key) const;

    brennix::world::World& world;
    brennix::world::Feature* feature = nullptr;
    bool listening = false;
    ferun::gui::List* heroItemList = nullptr;
    ferun::gui::Label* heroLabel = nullptr;
    ferun::gui::Button* okButton = nullptr;
    ferun::gui::List* shopItemList = nullptr;
};

} // namespace brennix::gui::world
