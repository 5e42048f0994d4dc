#pragma once

#include "Ferun/GUI/ListItem.h"

#include <string>

namespace ferun::gui {
class Image;
class Label;
} // namespace ferun::gui
namespace brennix::world {
class Actor;
class Item;
class ItemType;
class Player;
} // namespace brennix::world

namespace brennix::gui::world {

class WorldScreen;

// One row of the item shop: an item the hero holds, offered back at half its price, or an item
// type the shop sells, priced for the buyer's player. It shows the type's icon, name and price in
// Influence and carries the type's hint; a row that cannot be chosen now is greyed.
class ItemListItem : public ferun::gui::ListItem {
public:
    // A selling row; the item must have a holder, whose player it is priced for.
    ItemListItem(WorldScreen& worldScreen, brennix::world::Item& item);
    // A buying row, priced for the buyer's player.
    ItemListItem(WorldScreen& worldScreen, const brennix::world::ItemType& type, brennix::world::Actor& buyer);
    ~ItemListItem() override;

    void onBlueprintBuilt() override;
    // Stores the flag and shows the row white when enabled, in "GUI/Gray" when not.
    void setEnabled(bool value) override;
    // Kept as text too, so that the shop can put a reason above it.
    void setHint(const std::string& text) override;
    const std::string& getHintText() const { return hintText; }

    // Null for a buying row.
    brennix::world::Item* getItem() const { return item; }
    const brennix::world::ItemType& getItemType() const { return itemType; }
    // What the row's player pays, or gets back for a sold item.
    double getPrice() const { return price; }
    ferun::gui::Image* getImage() const { return image; }
    ferun::gui::Label* getLabel() const { return label; }

private:
    void setUp(brennix::world::Player& player);

    brennix::world::Item* item = nullptr;
    const brennix::world::ItemType& itemType;
    ferun::gui::Image* image = nullptr;
    ferun::gui::Label* label = nullptr;
    std::string hintText;
    double price = 0.0;
};

} // namespace brennix::gui::world
