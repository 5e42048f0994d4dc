#include "Brennix/GUI/World/TipPanel.h"

#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/LoadScreen.h"
#include "Brennix/GUI/Menu/CinematicScreen.h"
#include "Brennix/GUI/Tip/Catalogue.h"
#include "Brennix/GUI/Tip/ItemShopScreen.h"
#include "Brennix/GUI/Tip/ResearchScreen.h"
#include "Brennix/GUI/Tip/ShownTips.h"
#include "Brennix/GUI/Tip/Tip.h"
#include "Brennix/GUI/World/ItemShopHUD.h"
#include "Brennix/GUI/World/ResearchHUD.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Aligner.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Label.h"

#include <algorithm>

namespace bw = brennix::world;

namespace brennix::gui::world {

TipPanel::TipPanel(GUI& gui) : ferun::gui::Panel(gui, nullptr), gameGUI(gui)
{
    registerComponent("disableTipsButton", disableTipsButton);
    registerComponent("label", label);
    registerComponent("okButton", okButton);
    applyOwnBlueprint(&gui.getBlueprintManager().get("World/TipPanel", true));
    setVisible(false, false, false);
    refreshTimer.setDuration(refreshSeconds);
    setProgressive(true);
    tips = tip::createCatalogue(gui);
    getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
    if (menu::CinematicScreen* cinematic = gui.getCinematicScreen()) {
        cinematic->getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
    }
    // The world lives for the whole run of the program, longer than the panel.
    gui.getWorld().getListeners().add(static_cast<bw::WorldListener&>(*this));
}

TipPanel::~TipPanel()
{
    gameGUI.getWorld().getListeners().remove(static_cast<bw::WorldListener&>(*this));
    if (menu::CinematicScreen* cinematic = gameGUI.getCinematicScreen()) {
        cinematic->getListeners().remove(static_cast<ferun::gui::ComponentListener&>(*this));
    }
}

void TipPanel::onBlueprintBuilt()
{
    ferun::gui::Panel::onBlueprintBuilt();
    disableTipsButton->getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
    okButton->getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
}

void TipPanel::update(double elapsedTime)
{
    ferun::gui::Panel::update(elapsedTime);
    if (isVisible()) {
        keepInFront();
    }
    refreshTimer.update(elapsedTime);
    if (!refreshTimer.isTriggered()) {
        return;
    }
    // A tip whose moment has passed (the unit it spoke of no longer selected, the panel or view it
    // explained closed) leaves; the next one comes at the following evaluation.
    if (activeTip != nullptr && isVisible() && gameGUI.getWorld().isGameLoaded() &&
        (!isInPlace(*activeTip) || !isApplicableNow(*activeTip))) {
        setVisible(false, true, true);
        refreshTimer.reset();
        return;
    }
    showNextTip();
    if (activeTip != nullptr) {
        activeTip->updateComponentHighlights();
        activeTip->updateTileHighlights();
    }
    refreshTimer.reset();
}

void TipPanel::showNextTip()
{
    ferun::core::Configuration& configuration = gameGUI.getApplication().getCore()->getConfiguration();
    const bw::World& world = gameGUI.getWorld();
    const menu::CinematicScreen* cinematic = gameGUI.getCinematicScreen();
    const LoadScreen* loadScreen = gameGUI.getLoadScreen();
    WorldScreen* screen = gameGUI.getWorldScreen();
    if (!configuration.getBool("General/ShowTips") || isVisible() || (cinematic != nullptr && cinematic->isVisible()) ||
        (loadScreen != nullptr && loadScreen->isVisible()) || !world.isGameLoaded() ||
        world.isSendingCreationMessages() || screen == nullptr) {
        return;
    }
    for (const std::unique_ptr<tip::Tip>& candidate : tips) {
        if (tip::isTipShown(configuration, candidate->getId())) {
            continue;
        }
        if (isInPlace(*candidate) && isApplicableNow(*candidate)) {
            showTip(*candidate);
            return;
        }
    }
}

bool TipPanel::isApplicableNow(const tip::Tip& tip) const
{
    WorldScreen* screen = gameGUI.getWorldScreen();
    if (screen == nullptr) {
        return false;
    }
    const SelectionController& selection = screen->getSelectionController();
    const bw::City* city = selection.getSelectedCity();
    const bw::Unit* unit = selection.getSelectedUnit();
    return tip.isApplicable() || (city != nullptr && tip.isApplicableToCity(*city)) ||
           (unit != nullptr && tip.isApplicableToUnit(*unit));
}

bool TipPanel::isInPlace(const tip::Tip& tip) const
{
    const WorldScreen* screen = gameGUI.getWorldScreen();
    if (screen == nullptr) {
        return false;
    }
    if (screen->getWorldHUD() != nullptr && screen->getWorldHUD()->isVisible()) {
        return true;
    }
    const auto shown = [](const ferun::gui::Component* view) { return view != nullptr && view->isVisible(); };
    return (dynamic_cast<const tip::ResearchScreen*>(&tip) != nullptr && shown(screen->getResearchHUD())) ||
           (dynamic_cast<const tip::ItemShopScreen*>(&tip) != nullptr && shown(screen->getItemShopHUD()));
}

void TipPanel::keepInFront()
{
    const ferun::gui::Container* parent = getParent();
    if (parent == nullptr) {
        return;
    }
    const std::vector<ferun::gui::Component*>& siblings = parent->getChildren();
    const auto self = std::find(siblings.begin(), siblings.end(), this);
    // The status panel and the hints stay on top of everything, the tip among them.
    if (std::any_of(self, siblings.end(), [this](const ferun::gui::Component* sibling) {
            return sibling != this && !sibling->isStayOnTop() && sibling->isVisible();
        })) {
        bringToFront();
    }
}

void TipPanel::showTip(tip::Tip& tip)
{
    activeTip = &tip;
    // Shown from here on, even when the player closes the panel at once or the game ends.
    ferun::core::Configuration& configuration = gameGUI.getApplication().getCore()->getConfiguration();
    tip::setTipShown(configuration, tip.getId());
    configuration.save();
    const std::string heading = gameGUI.getApplication().getCore()->getLanguage().get("GUI/Tip", true);
    getTitleLabel()->setCaption(ferun::core::UTF32String(heading + ": " + tip.getTitle()));
    label->setCaption(ferun::core::UTF32String(tip.getDescription()));
    // The root places nothing by itself: the panel measures the tip and, the first time, stands
    // at the left of the window, away from the news and the end-turn button; once the player
    // has dragged it elsewhere it stays there.
    setRearrangeRequired(true);
    rearrange();
    if (!placed) {
        alignInParent(ferun::core::Alignment::MiddleLeft);
        placed = true;
    }
    keepInFront();
    setVisible(true, true, true);
}

void TipPanel::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component == disableTipsButton) {
        ferun::core::Configuration& configuration = gameGUI.getApplication().getCore()->getConfiguration();
        configuration.setBool("General/ShowTips", false);
        configuration.save();
        setVisible(false, true, true);
    } else if (&message.component == okButton) {
        setVisible(false, true, true);
    }
}

void TipPanel::onMessage(const ferun::gui::ComponentShownMessage& message)
{
    if (&message.component == gameGUI.getCinematicScreen()) {
        setVisible(false, true, true);
    }
}

void TipPanel::onMessage(const ferun::gui::ComponentHiddenMessage& message)
{
    if (&message.component != this) {
        return;
    }
    FERUN_ASSERT(activeTip);
    // Once the world holds no game (a load, the way back to the menu) the tip cannot ask for its
    // targets, and the scene takes its tile marks down itself; the panels stay for the next game,
    // so the marks the tip left on them go here, whichever components they are.
    if (gameGUI.getWorld().isGameLoaded()) {
        activeTip->removeHighlights();
    } else {
        tip::Tip::removeComponentHighlights(gameGUI);
    }
    activeTip = nullptr;
}

void TipPanel::onMessage(const bw::WorldDestroyedMessage&) { setVisible(false, true, true); }

} // namespace brennix::gui::world
