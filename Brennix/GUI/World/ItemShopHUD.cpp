#include "Brennix/GUI/World/ItemShopHUD.h"

#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Menu/FormatText.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/ItemListItem.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/SelectionControllerMessage.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Network/BuyItemMessage.h"
#include "Brennix/Network/Network.h"
#include "Brennix/Network/SellItemMessage.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Notification/Notification.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Unit/ItemType.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/List.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace brennix::gui::world {

ItemShopHUD::ItemShopHUD(GUI& gui) : FullScreenView(gui), world(gui.getWorld())
{
    worldScreen.assignRegisteredComponent(*this, "itemShopHUD");
    registerComponent("heroItemList", heroItemList);
    registerComponent("heroLabel", heroLabel);
    registerComponent("okButton", okButton);
    registerComponent("shopItemList", shopItemList);
    setBlueprint(&gui.getBlueprintManager().get("World/ItemShopHUD", true));
    hideAtOnce();
}

ItemShopHUD::~ItemShopHUD() { listen(false); }

void ItemShopHUD::onBlueprintBuilt()
{
    FullScreenView::onBlueprintBuilt();
    okButton->getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
    heroItemList->getListListeners().add(*this);
    shopItemList->getListListeners().add(*this);
}

std::string ItemShopHUD::text(const std::string& key) const { return getText(*this, key); }

brennix::world::Unit* ItemShopHUD::getHero() const { return worldScreen.getSelectionController().getSelectedUnit(); }

void ItemShopHUD::listen(bool on)
{
    if (on == listening) {
        return;
    }
    listening = on;
    auto& selection = worldScreen.getSelectionController().getSelectionListeners();
    auto& players = world.getPlayerManager().getListeners();
    auto& units = world.getUnitManager().getListeners();
    if (on) {
        selection.add(*this);
        players.add(*this);
        units.add(*this);
    } else {
        units.remove(*this);
        players.remove(*this);
        selection.remove(*this);
    }
}

std::vector<const brennix::world::ItemType*> ItemShopHUD::sortForSale(const brennix::world::Feature& feature,
                                                                      brennix::world::Player& player)
{
    const brennix::world::ModifierParameters parameters(player);
    std::vector<std::pair<double, const brennix::world::ItemType*>> priced;
    for (const brennix::world::ItemType* type : feature.getType().getItems()) {
        priced.emplace_back(type->getInfluenceCost(parameters), type);
    }
    std::stable_sort(priced.begin(), priced.end(), [](const auto& left, const auto& right) {
        if (left.first != right.first) {
            return left.first < right.first;
        }
        return left.second->getLocalizedName() < right.second->getLocalizedName();
    });
    std::vector<const brennix::world::ItemType*> types;
    types.reserve(priced.size());
    for (const auto& entry : priced) {
        types.push_back(entry.second);
    }
    return types;
}

void ItemShopHUD::refresh()
{
    brennix::world::Unit* hero = getHero();
    if (hero == nullptr) {
        return;
    }
    brennix::world::Player& player = hero->getPlayer();
    const brennix::world::Items& items = hero->getItems();
    const std::string influence =
        ferun::core::toString(static_cast<long long>(std::trunc(player.getResources().getInfluence())));
    heroLabel->setCaption(ferun::core::UTF32String(
        brennix::world::Notification::getIconMarkup(&player) + " " + menu::escapeMarkup(hero->getName()) +
        "<br/><style name='Default'/><hint><string name='Attributes/ItemSlotsHint'/></hint>"
        "<string name='Attributes/ItemSlotsIcon'/> " +
        ferun::core::toString(items.getItemCount()) + " / " + ferun::core::toString(hero->getItemSlots()) +
        "</hint>  <hint>" + player.getFaction().getAttributeHint("Influence") +
        "</hint><string name='Attributes/InfluenceIcon'/> " + influence));

    heroItemList->clear();
    for (brennix::world::Item* item : items.getSlots()) {
        if (item != nullptr) {
            heroItemList->addItem(std::make_unique<ItemListItem>(worldScreen, *item));
        }
    }

    shopItemList->clear();
    FERUN_ASSERT(feature);
    const brennix::world::ModifierParameters parameters(player);
    const bool freeSlot = items.hasFreeSlot();
    for (const brennix::world::ItemType* type : sortForSale(*feature, player)) {
        auto row = std::make_unique<ItemListItem>(worldScreen, *type, *hero);
        if (!type->isSupplementEnabled()) {
            row->setEnabled(false);
            row->setHint(menu::formatText(text("GUI/DLCNotEnabled"), text("WorldParameters/" + type->getSupplement())));
        } else {
            const bool affordable = player.canAfford(*type, parameters);
            row->setEnabled(freeSlot && affordable);
            // A ware the hero cannot take says why at the top of its hint, as an unusable action does.
            const char* reason = !freeSlot ? "GUI/ShopNoFreeSlot" : !affordable ? "GUI/ShopCannotAfford" : nullptr;
            if (reason != nullptr) {
                row->setHint("<style color='GUI/Red'/>" + text(reason) + "<style color='Default'/><br/>" +
                             row->getHintText());
            }
        }
        shopItemList->addItem(std::move(row));
    }
}

void ItemShopHUD::close()
{
    listen(false);
    closeView();
}

// The world refuses what the hero may not do (no free slot, too dear, an item held elsewhere):
// then nothing changes and no update comes back.
void ItemShopHUD::sell(brennix::world::Item& item)
{
    brennix::world::Unit* hero = getHero();
    if (hero == nullptr) {
        return;
    }
    if (world.isAuthoritative()) {
        // The row may be older than the world: the item went elsewhere before the choice.
        if (!hero->sellItem(item)) {
            worldScreen.showMessage(text("GUI/ShopItemGone"));
            refresh();
        }
        return;
    }
    if (network::Network* network = gameGUI.getApplication().getNetwork()) {
        network->getClientListeners().send(network::SellItemMessage(0, &item, hero));
    }
}

void ItemShopHUD::buy(const brennix::world::ItemType& type)
{
    brennix::world::Unit* hero = getHero();
    if (hero == nullptr) {
        return;
    }
    if (world.isAuthoritative()) {
        if (hero->buyItem(type) == nullptr) {
            const bool freeSlot = hero->getItems().hasFreeSlot();
            worldScreen.showMessage(text(freeSlot ? "GUI/ShopCannotAfford" : "GUI/ShopNoFreeSlot"));
            refresh();
        }
        return;
    }
    if (network::Network* network = gameGUI.getApplication().getNetwork()) {
        network->getClientListeners().send(network::BuyItemMessage(0, &type, hero));
    }
}

void ItemShopHUD::onMessage(const ferun::gui::ComponentShownMessage& message)
{
    if (&message.component != this) {
        return;
    }
    refresh();
    listen(true);
}

void ItemShopHUD::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component == okButton) {
        close();
    }
}

void ItemShopHUD::onMessage(const ferun::gui::ListItemSelectedMessage& message)
{
    auto* row = dynamic_cast<ItemListItem*>(&message.item);
    if (row == nullptr) {
        return;
    }
    if (&message.list == heroItemList && row->getItem() != nullptr) {
        sell(*row->getItem());
    } else if (&message.list == shopItemList) {
        buy(row->getItemType());
    }
}

void ItemShopHUD::onMessage(const brennix::world::PlayerUpdatedMessage& message)
{
    const brennix::world::Unit* hero = getHero();
    if (hero != nullptr && message.findEntity() == hero->findPlayer()) {
        refresh();
    }
}

void ItemShopHUD::onMessage(const UnitSelectedMessage&) { close(); }

void ItemShopHUD::onMessage(const NothingSelectedMessage&) { close(); }

void ItemShopHUD::onMessage(const brennix::world::UnitUpdatedMessage& message)
{
    const brennix::world::Unit* hero = getHero();
    if (hero != nullptr && message.findEntity() == hero) {
        refresh();
    }
}

} // namespace brennix::gui::world
