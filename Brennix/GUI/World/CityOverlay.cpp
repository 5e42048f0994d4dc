#include "Brennix/GUI/World/CityOverlay.h"

#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/Unit/ResourceBlocks.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Color.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/Core/XMLParser.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/ImageButton.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

namespace brennix::gui::world {

namespace {

std::string getOwnerIconMarkup(const brennix::world::Player& player)
{
    if (player.findFaction() == nullptr) {
        return {};
    }
    const ferun::core::Vector& color = player.getColor();
    return player.getFaction().getIconText(20, ferun::core::Color(color.x, color.y, color.z, color.w).toString());
}

} // namespace

Overlay::CityOverlay::CityOverlay(Overlay& overlay, brennix::world::City& city)
    : OverlayEntity(overlay, city.getID()), city(city)
{
    registerComponent("contentContainer", contentContainer);
    registerComponent("growthContainer", growthContainer);
    registerComponent("nameLabel", nameLabel);
    registerComponent("populationLabel", populationLabel);
    registerComponent("productionContainer", productionContainer);
    setBlueprint(&gui.getBlueprintManager().get("World/CityOverlay", true));
}

Overlay::CityOverlay::~CityOverlay()
{
    // The buttons go before the container that lists them.
    for (std::unique_ptr<ferun::gui::ImageButton>& button : productionButtons) {
        button->removeFromParent();
    }
}

void Overlay::CityOverlay::dropProductionButtons()
{
    // Through the deletion queue: a hint or a press may still refer to them in this frame.
    for (std::unique_ptr<ferun::gui::ImageButton>& button : productionButtons) {
        button->removeFromParent();
        gui.addToDeletionQueue(std::move(button));
    }
    productionButtons.clear();
}

void Overlay::CityOverlay::onBlueprintBuilt()
{
    dropProductionButtons();
    growthContainer->setInteractive(false);
    nameLabel->setInteractive(false);
    contentContainer->getListeners().add(*this);
    OverlayEntity::onBlueprintBuilt();
}

bool Overlay::CityOverlay::isShown() const
{
    const brennix::world::Player* player = overlay.getWorld().findControlledPlayer();
    return player != nullptr && player->hasExplored(city.getTile());
}

ferun::gui::Container* Overlay::CityOverlay::getContainer() const { return overlay.getCityOverlayContainer(); }

brennix::world::Tile& Overlay::CityOverlay::getTile() const { return city.getTile(); }

void Overlay::CityOverlay::updateScreenPosition() { placeAt(city.getTile().getPosition(), true, false, 0); }

void Overlay::CityOverlay::onMessage(const ferun::gui::ComponentReleasedMessage& message)
{
    if (&message.component == contentContainer) {
        overlay.getSelectionController().selectCity(city);
    }
}

std::string Overlay::CityOverlay::getPopulationCaption(std::uint32_t population, std::uint32_t required, double limit,
                                                       bool ownerVisible)
{
    if (!ownerVisible) {
        return "(" + ferun::core::toString(population) + ")";
    }
    // The limit is a double written with six decimals and stripped of its trailing zeros.
    std::string limitText = ferun::core::toString(limit);
    if (limitText.find('.') != std::string::npos) {
        limitText.erase(limitText.find_last_not_of('0') + 1);
        if (limitText.back() == '.') {
            limitText.pop_back();
        }
    }
    return "(" + std::string(required > population ? "<style color='GUI/Red'/>" : "") +
           ferun::core::toString(population) + "<style color='Default'/>/" + limitText + ")";
}

void Overlay::CityOverlay::refresh()
{
    dropProductionButtons();

    brennix::world::Player& owner = city.getOwner();
    nameLabel->setCaption(
        ferun::core::UTF32String(getOwnerIconMarkup(owner) + " " + ferun::core::XMLParser::escape(city.getName())));
    const bool ownerVisible = owner.isVisibleToControlledPlayer();
    const auto& totals = brennix::world::resource::block<brennix::world::resource::Resources>(city.getResources());
    populationLabel->setCaption(ferun::core::UTF32String(getPopulationCaption(
        city.getResources().getPopulation(), city.getPopulationRequired(),
        brennix::world::resource::get<brennix::world::resource::PopulationLimit>(totals), ownerVisible)));
    if (!ownerVisible) {
        return;
    }
    for (brennix::world::BuildingGroup* group : city.getBuildingGroups()) {
        bool producing = false;
        for (brennix::world::action::Action* action : group->getActions().getActions()) {
            producing = producing || (action->isVisible() && action->isUnlocked());
        }
        if (!producing) {
            continue;
        }
        auto button = std::make_unique<ferun::gui::ImageButton>(gui);
        ferun::video::Texture& texture = getVideo().getTextureManager().get("GUI/ShadowedButton", true);
        button->setTexture(&texture);
        button->setEnabled(false);
        button->getLabel()->setColor(ferun::core::Color(1, 1, 1, 1));
        button->setPreferredSize(ferun::core::Vector(24, 24, 0, 1));
        if (!group->getOrders().empty()) {
            const brennix::world::Order& order = group->getOrders().front();
            button->getLabel()->setCaption(
                ferun::core::UTF32String("<style name='Shadowed'/>" + group->getTurnsToCompleteText()));
            button->getImage()->setTexture(order.getAction().getIcon());
            brennix::world::HintParameters parameters("GUI/Hint");
            parameters.tile = order.target;
            button->setHint(order.getAction().getHint(parameters));
        }
        productionContainer->addChild(*button);
        productionButtons.push_back(std::move(button));
    }
}

} // namespace brennix::gui::world
