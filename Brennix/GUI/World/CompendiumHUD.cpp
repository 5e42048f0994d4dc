#include "Brennix/GUI/World/CompendiumHUD.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/Tip/Tip.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Type/Unit/ItemType.h"
#include "Brennix/World/Type/Unit/ItemTypeManager.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Type/Unit/WeaponType.h"
#include "Brennix/World/Type/Unit/WeaponTypeManager.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/List.h"
#include "Ferun/GUI/ListListener.h"
#include "Ferun/GUI/ScrollBar.h"
#include "Ferun/GUI/ScrollableContainer.h"

#include <map>
#include <memory>

namespace brennix::gui::world {

namespace bw = brennix::world;

namespace {

constexpr float compendiumIndent = 20.0f;

std::string compendiumEntryLabel(const bw::Resource& resource)
{
    return resource.getIconText(20, std::string()) + " " + resource.getLocalizedName();
}

// The unit that holds an item or carries a weapon while the entry describes it: the named type,
// or, where the game's data lacks it and the registry has no fallback, the first unit type of the
// registry, so that the description is shown rather than the page failing.
const bw::UnitType& compendiumBearer(bw::World& world, const std::string& name)
{
    bw::UnitTypeManager& types = world.getUnitTypeManager();
    if (bw::UnitType* named = types.find(name)) {
        return *named;
    }
    if (!types.getFallbackName().empty() || types.getAll().empty()) {
        return types.get(name, true);
    }
    return *types.getAll().front();
}

} // namespace

// -- Entries --

CompendiumHUD::CompendiumListItem::CompendiumListItem(CompendiumHUD& compendium, FolderListItem* parentFolder)
    : ferun::gui::LabeledListItem(compendium.getGUI(), compendium.getGUI().getBlueprintManager().find("World/CompendiumListItem")),
      compendium(compendium), parentFolder(parentFolder)
{
}

void CompendiumHUD::CompendiumListItem::setIndent(float units)
{
    if (ferun::gui::Label* label = getLabel()) {
        label->setMargin(ferun::core::Vector(units, 0, 0, 1), label->getFarMargin());
    }
}

CompendiumHUD::FolderListItem::FolderListItem(CompendiumHUD& compendium, FolderListItem* parentFolder)
    : CompendiumListItem(compendium, parentFolder)
{
    getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
}

void CompendiumHUD::FolderListItem::onBlueprintBuilt()
{
    CompendiumListItem::onBlueprintBuilt();
    refreshLabel();
}

void CompendiumHUD::FolderListItem::setCaption(const std::string& next)
{
    caption = next;
    refreshLabel();
}

void CompendiumHUD::FolderListItem::refreshLabel()
{
    if (ferun::gui::Label* label = getLabel()) {
        label->setCaption(ferun::core::UTF32String(
            std::string(folded ? "<icon texture='GUI/Folded'/>" : "<icon texture='GUI/Unfolded'/>") +
            " <style name='Heading'/>" + caption));
    }
}

void CompendiumHUD::FolderListItem::setFolded(bool next)
{
    if (!next && parentFolder != nullptr) {
        parentFolder->setFolded(false);
    }
    if (folded != next) {
        folded = next;
        applyFolded();
    }
}

void CompendiumHUD::FolderListItem::applyFolded()
{
    refreshLabel();
    if (!folded) {
        setVisible(true, true, true);
    }
    for (CompendiumListItem* child : children) {
        child->setVisible(!folded, true, true);
    }
    ferun::gui::List& list = *compendium.getList();
    if (ferun::gui::ScrollBar* bar = list.getVerticalScrollBar()) {
        bar->setPosition(0);
    }
    list.updateScrollBars();
    list.scrollToSelectedItem();
}

void CompendiumHUD::FolderListItem::onMessage(const ferun::gui::ComponentHiddenMessage& message)
{
    // A folder that goes folds itself, so its own folders and entries go with it.
    if (&message.component == this && !folded) {
        folded = true;
        applyFolded();
    }
}

void CompendiumHUD::FolderListItem::showDetails()
{
    if (folded && parentFolder != nullptr) {
        parentFolder->setFolded(false);
    }
    folded = !folded;
    applyFolded();
    compendium.getHeadingLabel()->setCaption(ferun::core::UTF32String(caption));
    compendium.getIcon()->setVisible(false, true, true);
    compendium.getInfoLabel()->setCaption(ferun::core::UTF32String(info));
    if (ferun::gui::ScrollBar* bar = compendium.getInfoContainer()->getVerticalScrollBar()) {
        bar->setPosition(0);
    }
}

CompendiumHUD::ResourceListItem::ResourceListItem(CompendiumHUD& compendium, FolderListItem& parentFolder,
                                                  const bw::Resource& resource, Kind kind)
    : CompendiumListItem(compendium, &parentFolder), resource(resource), kind(kind)
{
    setName(resource.getKeyPrefix() + resource.getName());
    getLabel()->setCaption(ferun::core::UTF32String(compendiumEntryLabel(resource)));
}

// The objects made here stand in a temporary scope: no manager, listener or action of the
// world learns of them, and they go before the scope ends.
std::string CompendiumHUD::ResourceListItem::getDescription() const
{
    bw::World& world = compendium.getWorldScreen().getWorld();
    bw::Player* player = world.findControlledPlayer();
    if (kind == Kind::plain || player == nullptr) {
        return resource.getInfo();
    }
    bw::World::TemporaryScope scope(world);
    auto tile = std::make_unique<bw::Tile>(world);
    switch (kind) {
    case Kind::building: {
        const auto& type = static_cast<const bw::BuildingType&>(resource);
        auto city = std::make_unique<bw::City>(world, player);
        auto building = std::make_unique<bw::Building>(world);
        // Made last, the group goes first, while the building it lists still stands.
        auto group = std::make_unique<bw::BuildingGroup>(world, player);
        city->setPreview(type.getFaction(), *tile, *player);
        building->setPreview(type, *tile, *city);
        group->addBuilding(*building);
        return group->getInfo();
    }
    case Kind::unit: {
        auto unit = std::make_unique<bw::Unit>(world, nullptr, nullptr);
        unit->initialize(static_cast<const bw::UnitType&>(resource), *player, tile.get(), nullptr);
        return unit->getInfo();
    }
    case Kind::weapon: {
        const bw::UnitType& bearer = compendiumBearer(world, "Brannockhelder/Guardsman");
        auto unit = std::make_unique<bw::Unit>(world, nullptr, nullptr);
        unit->initialize(bearer, *player, tile.get(), nullptr);
        unit->setHitpoints(unit->getHitpointsMaxForGroupSize(1));
        auto weapon = std::make_unique<bw::Weapon>(world);
        weapon->setPreview(static_cast<const bw::WeaponType&>(resource), unit.get());
        return weapon->getInfo();
    }
    case Kind::item: {
        // Held by a unit of the game, the item's actions and costs read as they would in play.
        const bw::UnitType& bearer = compendiumBearer(world, "Brannockhelder/HighDiscipler");
        auto unit = std::make_unique<bw::Unit>(world, nullptr, nullptr);
        unit->initialize(bearer, *player, tile.get(), nullptr);
        auto item = std::make_unique<bw::Item>(static_cast<const bw::ItemType&>(resource));
        item->setHolder(unit.get());
        item->getActions().setActor(unit.get());
        return item->getInfo();
    }
    case Kind::plain:
        break;
    }
    return resource.getInfo();
}

void CompendiumHUD::ResourceListItem::showDetails()
{
    compendium.showEntry(resource.getLocalizedName(), resource.getIcon(), getDescription(), resource.getImage());
    setVisible(true, true, true);
    if (parentFolder != nullptr) {
        if (FolderListItem* grand = parentFolder->getParentFolder()) {
            grand->setFolded(false);
        }
        if (parentFolder->isFolded()) {
            parentFolder->setFolded(false);
        }
    }
}

CompendiumHUD::TipListItem::TipListItem(CompendiumHUD& compendium, FolderListItem& parentFolder, int index)
    : CompendiumListItem(compendium, &parentFolder),
      tip(std::make_unique<tip::Tip>(static_cast<GUI&>(compendium.getGUI()), index))
{
    setName("Tips/Tip" + ferun::core::toString(index));
    getLabel()->setCaption(ferun::core::UTF32String(std::string("<icon texture='Icons/Compendium' ") +
                                                    (tip->wasShown() ? "" : "color='GUI/Red' ") + "height='20'/> " +
                                                    tip->getTitle()));
}

CompendiumHUD::TipListItem::~TipListItem() = default;

int CompendiumHUD::TipListItem::getIndex() const { return tip->getId(); }

void CompendiumHUD::TipListItem::showDetails()
{
    compendium.showEntry(tip->getTitle(), std::string(), tip->getDescription(), "Images/Compendium");
    setVisible(true, true, true);
    if (parentFolder != nullptr && parentFolder->isFolded()) {
        parentFolder->setFolded(false);
    }
}

// -- The compendium --

CompendiumHUD::CompendiumHUD(GUI& gui) : FullScreenView(gui)
{
    worldScreen.assignRegisteredComponent(*this, "compendiumHUD");
    registerComponent("headingLabel", headingLabel);
    registerComponent("icon", icon);
    registerComponent("image", image);
    registerComponent("infoContainer", infoContainer);
    registerComponent("infoLabel", infoLabel);
    registerComponent("list", list);
    registerComponent("okButton", okButton);
    setBlueprint(&gui.getBlueprintManager().get("World/CompendiumHUD", true));
    hideAtOnce();
}

CompendiumHUD::~CompendiumHUD() = default;

void CompendiumHUD::onBlueprintBuilt()
{
    FullScreenView::onBlueprintBuilt();
    okButton->getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
    list->getListListeners().add(*this);
}

void CompendiumHUD::onMessage(const ferun::gui::ListItemSelectedMessage& message)
{
    if (auto* entry = dynamic_cast<CompendiumListItem*>(&message.item); entry != nullptr && &message.list == list) {
        entry->showDetails();
    }
}

CompendiumHUD::FolderListItem& CompendiumHUD::addFolder(const std::string& name, const std::string& title)
{
    auto folder = std::make_unique<FolderListItem>(*this, nullptr);
    FolderListItem& added = *folder;
    added.setName(name);
    added.setCaption(getText(*this, "GUI/" + title));
    added.setInfo(getText(*this, name + "CompendiumFlavor"));
    list->addItem(std::move(folder));
    return added;
}

void CompendiumHUD::rebuild()
{
    const ferun::gui::ListItem* selected = list->getSelectedItem();
    const std::uint32_t remembered = selected != nullptr ? selected->getID() : ferun::gui::ListItem::noID;
    list->clear();
    bw::World& world = worldScreen.getWorld();
    using Kind = ResourceListItem::Kind;

    auto addEntry = [this](FolderListItem& folder, const bw::Resource& resource, Kind kind, float indent) {
        auto entry = std::make_unique<ResourceListItem>(*this, folder, resource, kind);
        entry->setIndent(indent);
        entry->setVisible(false, false, false);
        folder.addChild(*entry);
        list->addItem(std::move(entry));
    };
    // Buildings and units stand in a folder per faction, in the byte order of the factions' names.
    auto addGrouped = [&](FolderListItem& top, const std::map<std::string, std::vector<const bw::Resource*>>& groups,
                          Kind kind) {
        for (const auto& [factionName, entries] : groups) {
            const bw::Faction& faction = world.getFactionManager().get(factionName, true);
            auto folder = std::make_unique<FolderListItem>(*this, &top);
            FolderListItem& sub = *folder;
            sub.setName(factionName);
            sub.setCaption(faction.getLocalizedName());
            sub.setInfo(faction.getFlavor());
            sub.setIndent(compendiumIndent);
            sub.setVisible(false, false, false);
            top.addChild(sub);
            list->addItem(std::move(folder));
            for (const bw::Resource* resource : entries) {
                addEntry(sub, *resource, kind, 2 * compendiumIndent);
            }
        }
    };

    FolderListItem& buildings = addFolder("Buildings/", "Buildings");
    std::map<std::string, std::vector<const bw::Resource*>> byFaction;
    for (const bw::BuildingType* type : world.getBuildingTypeManager().getAll()) {
        if (type->isVisible()) {
            const std::string& name = type->getName();
            const std::string prefix = name.substr(0, name.find('/'));
            byFaction[world.getFactionManager().get(prefix, true).getName()].push_back(type);
        }
    }
    addGrouped(buildings, byFaction, Kind::building);

    FolderListItem& factions = addFolder("Factions/", "Factions");
    for (const bw::Faction* faction : world.getFactionManager().getAll()) {
        if (faction->isVisible()) {
            addEntry(factions, *faction, Kind::plain, compendiumIndent);
        }
    }
    FolderListItem& features = addFolder("Features/", "Features");
    for (const bw::FeatureType* type : world.getFeatureTypeManager().getAll()) {
        if (type->isVisible()) {
            addEntry(features, *type, Kind::plain, compendiumIndent);
        }
    }
    FolderListItem& itemsFolder = addFolder("Items/", "Items");
    for (const bw::ItemType* type : world.getItemTypeManager().getAll()) {
        if (type->isVisible()) {
            addEntry(itemsFolder, *type, Kind::item, compendiumIndent);
        }
    }
    FolderListItem& tips = addFolder("Tips/", "Tips");
    for (int index = 0; index < tipCount; ++index) {
        auto entry = std::make_unique<TipListItem>(*this, tips, index);
        entry->setIndent(compendiumIndent);
        entry->setVisible(false, false, false);
        tips.addChild(*entry);
        list->addItem(std::move(entry));
    }
    FolderListItem& traits = addFolder("Traits/", "Traits");
    for (const bw::TraitType* type : world.getTraitTypeManager().getAll()) {
        if (type->isVisible()) {
            addEntry(traits, *type, Kind::plain, compendiumIndent);
        }
    }
    FolderListItem& units = addFolder("Units/", "Units");
    byFaction.clear();
    for (const bw::UnitType* type : world.getUnitTypeManager().getAll()) {
        if (type->isVisible()) {
            byFaction[type->getFaction().getName()].push_back(type);
        }
    }
    addGrouped(units, byFaction, Kind::unit);
    FolderListItem& weapons = addFolder("Weapons/", "Weapons");
    for (const bw::WeaponType* type : world.getWeaponTypeManager().getAll()) {
        if (type->isVisible()) {
            addEntry(weapons, *type, Kind::weapon, compendiumIndent);
        }
    }
    if (remembered != ferun::gui::ListItem::noID && remembered < list->getItemCount()) {
        list->selectItem(remembered, true);
    }
}

void CompendiumHUD::showEntry(const std::string& heading, const std::string& iconName, const std::string& text,
                              const std::string& imageName)
{
    headingLabel->setCaption(ferun::core::UTF32String(heading));
    if (!iconName.empty()) {
        icon->setTexture(iconName);
    }
    icon->setVisible(!iconName.empty(), true, true);
    infoLabel->setCaption(ferun::core::UTF32String(text));
    if (ferun::gui::ScrollBar* bar = infoContainer->getVerticalScrollBar()) {
        bar->setPosition(0);
    }
    image->setTexture(imageName);
}

void CompendiumHUD::close() { closeView(); }

void CompendiumHUD::onMessage(const ferun::gui::ComponentShownMessage& message)
{
    if (&message.component == this) {
        rebuild();
    }
}

void CompendiumHUD::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component == okButton) {
        close();
    }
}

} // namespace brennix::gui::world
