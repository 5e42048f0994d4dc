#include "Brennix/GUI/World/CityNameContainer.h"

#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/SelectionControllerMessage.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Network/Network.h"
#include "Brennix/Network/SetUnitNameMessage.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/TextBox.h"

namespace brennix::gui::world {

namespace bw = brennix::world;

CityNameContainer::CityNameContainer(GUI& gui)
    : ferun::gui::ContentContainer(gui, WithoutBlueprint{}), worldHUD(*gui.getWorldScreen()->getWorldHUD())
{
    worldHUD.assignRegisteredComponent(*this, "cityNameContainer");
    registerComponent("nameTextBox", nameTextBox);
    registerComponent("nextButton", nextButton);
    registerComponent("previousButton", previousButton);
    applyOwnBlueprint(&gui.getBlueprintManager().get("World/CityNameContainer", true));
    setVisible(false, false, false);
    worldHUD.getWorld().getCityManager().getListeners().add(*this);
    getSelectionController().getSelectionListeners().add(*this);
}

CityNameContainer::~CityNameContainer()
{
    getSelectionController().getSelectionListeners().remove(*this);
    worldHUD.getWorld().getCityManager().getListeners().remove(*this);
}

SelectionController& CityNameContainer::getSelectionController() const
{
    return worldHUD.getWorldScreen().getSelectionController();
}

void CityNameContainer::onBlueprintBuilt()
{
    ferun::gui::ContentContainer::onBlueprintBuilt();
    nameTextBox->getTextBoxListeners().add(*this);
    nextButton->getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
    previousButton->getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
}

void CityNameContainer::refresh(const bw::City& city)
{
    const bw::Player& owner = city.getPlayer();
    const bool several = owner.getCities().size() >= 2;
    nextButton->setEnabled(several);
    previousButton->setEnabled(several);
    nameTextBox->setInteractive(owner.isCommandable());
    nameTextBox->setText(city.getName());
}

// The name is the headquarters unit's, and goes through the same test as a unit's new name: no
// control characters, nothing too long. A refused name shows the old one again.
void CityNameContainer::rename()
{
    bw::City* city = getSelectionController().getSelectedCity();
    if (city == nullptr) {
        return;
    }
    bw::Unit& headquarters = city->getHeadquartersUnit();
    const std::string name = nameTextBox->getText();
    // Another player's city keeps its name: its box takes no typing, and an edit that ends
    // there all the same changes nothing.
    if (!city->getPlayer().isCommandable() || !bw::Unit::isAcceptableName(name)) {
        nameTextBox->setText(city->getName());
        return;
    }
    bw::World& world = worldHUD.getWorld();
    if (world.isAuthoritative()) {
        headquarters.setName(name);
        headquarters.setUpdated();
        return;
    }
    if (network::Network* network = worldHUD.getGameGUI().getApplication().getNetwork()) {
        network->getClientListeners().send(network::SetUnitNameMessage(0, &headquarters, name));
    }
}

void CityNameContainer::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component == nextButton) {
        getSelectionController().selectNextCity();
    } else if (&message.component == previousButton) {
        getSelectionController().selectPreviousCity();
    }
}

void CityNameContainer::onMessage(const bw::CityUpdatedMessage& message)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    bw::City* city = message.findEntity();
    if (city != nullptr && city == getSelectionController().getSelectedCity() && !nameTextBox->isEditing()) {
        refresh(*city);
    }
}

void CityNameContainer::onMessage(const UnitSelectedMessage&) { setVisible(false, true, true); }

void CityNameContainer::onMessage(const NothingSelectedMessage&) { setVisible(false, true, true); }

void CityNameContainer::onMessage(const CitySelectedMessage& message)
{
    refresh(message.selected);
    setVisible(true, true, true);
}

void CityNameContainer::onMessage(const ferun::gui::TextBoxEditEndedMessage& message)
{
    if (&message.textBox == nameTextBox) {
        rename();
    }
}

} // namespace brennix::gui::world
