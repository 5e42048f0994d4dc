#include "Brennix/GUI/World/ItemListItem.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/Type/Unit/ItemType.h"
#include "Brennix/World/Unit/Actor.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/Itemizable.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"

namespace brennix::gui::world {

ItemListItem::ItemListItem(WorldScreen& worldScreen, brennix::world::Item& item)
    : ferun::gui::ListItem(worldScreen.getGameGUI(), WithoutBlueprint{}), item(&item), itemType(item.getType())
{
    FERUN_ASSERT(item.getHolder());
    setUp(item.getHolder()->getHoldingActor().getPlayer());
}

// The offer is priced from the type under the buyer's player's modifiers, as buying pays it: no
// item has to be made (and queued for removal) only to be looked at.
ItemListItem::ItemListItem(WorldScreen& worldScreen, const brennix::world::ItemType& type, brennix::world::Actor& buyer)
    : ferun::gui::ListItem(worldScreen.getGameGUI(), WithoutBlueprint{}), itemType(type)
{
    setUp(buyer.getPlayer());
}

ItemListItem::~ItemListItem() = default;

void ItemListItem::setUp(brennix::world::Player& player)
{
    setName(itemType.getName());
    registerComponent("image", image);
    registerComponent("label", label);
    applyOwnBlueprint(&getGUI().getBlueprintManager().get("World/ItemListItem", true));
    const brennix::world::ModifierParameters parameters(player);
    const double cost = itemType.getInfluenceCost(parameters);
    brennix::world::HintParameters hint(item != nullptr ? "Actions/SellHint" : "Actions/BuyHint");
    setHint(itemType.getHint(hint));
    std::string mark;
    if (item != nullptr) {
        price = cost * 0.5;
    } else {
        price = cost;
        if (price > player.getResources().getInfluence()) {
            mark = "<style color='GUI/Red'/>";
        }
    }
    label->setCaption(ferun::core::UTF32String(
        "<style name='Heading'/>" + itemType.getLocalizedName() +
        "<br/><style name='Default'/><icon height='20' texture='Icons/Attributes/Influence'/> " + mark +
        ferun::core::toString(price)));
}

void ItemListItem::onBlueprintBuilt()
{
    ferun::gui::ListItem::onBlueprintBuilt();
    // Hover and presses belong to the row.
    image->setInteractive(false);
    label->setInteractive(false);
    image->setTexture(itemType.getIcon());
}

void ItemListItem::setHint(const std::string& text)
{
    hintText = text;
    ferun::gui::ListItem::setHint(text);
}

void ItemListItem::setEnabled(bool value)
{
    ferun::gui::ListItem::setEnabled(value);
    const ferun::core::Color color =
        value ? ferun::core::Color(1, 1, 1, 1) : getCore().getColorManager().get("GUI/Gray", true);
    label->setColor(color);
    image->setColor(color);
}

} // namespace brennix::gui::world
