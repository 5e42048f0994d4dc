#include "Brennix/GUI/World/EndTurnButton.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/NotificationList.h"
#include "Brennix/GUI/World/ReportPanel.h"
#include "Brennix/GUI/World/ResearchHUD.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/SelectionControllerMessage.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Application.h"
#include "Brennix/Network/ExecuteQueuedOrdersMessage.h"
#include "Brennix/Network/Network.h"
#include "Brennix/Network/ReadyMessage.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingGroupManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/City/Research.h"
#include "Brennix/World/Unit/ResourceBlocks.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Message/WorldMessage.h"
#include "Brennix/World/Type/Hint/LanguageText.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/CachedSource.h"
#include "Ferun/Audio/CachedSoundManager.h"
#include "Ferun/Audio/SourceFactory.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Effect/EffectManager.h"
#include "Ferun/GUI/Label.h"

#include <boost/format.hpp>

namespace brennix::gui::world {

namespace {


// A text of one count; a text whose placeholders do not match shows as it stands, with one
// warning for its key however often the caption is refreshed, never an exception in the middle
// of a game.
std::string formatCount(const std::string& key, const std::string& format, unsigned count)
{
    try {
        return (boost::format(format) % count).str();
    } catch (const boost::io::format_error& error) {
        brennix::world::warnUnfitText(key, "Format text \"" + key + "\" does not take one count: " + error.what());
        return format;
    }
}

} // namespace

EndTurnButton::EndTurnButton(GUI& gui)
    : ferun::gui::Button(gui, nullptr), world(gui.getWorld()), worldHUD(*gui.getWorldScreen()->getWorldHUD())
{
    worldHUD.assignRegisteredComponent(*this, "endTurnButton");
    setBlueprint(&gui.getBlueprintManager().get("World/EndTurnButton", true));
    ferun::gui::Button::getListeners().add(*this);
    world.getListeners().add(*this);
    world.getBuildingGroupManager().getListeners().add(*this);
    world.getPlayerManager().getListeners().add(*this);
    world.getUnitManager().getListeners().add(*this);
    gui.getWorldScreen()->getSelectionController().getSelectionListeners().add(*this);
}

EndTurnButton::~EndTurnButton()
{
    worldHUD.getWorldScreen().getSelectionController().getSelectionListeners().remove(*this);
    world.getUnitManager().getListeners().remove(*this);
    world.getPlayerManager().getListeners().remove(*this);
    world.getBuildingGroupManager().getListeners().remove(*this);
    world.getListeners().remove(*this);
}

bool EndTurnButton::isControlled(const brennix::world::Player& player) const
{
    return &player == world.findControlledPlayer();
}

void EndTurnButton::setCaption(const std::string& key, const std::string& hintKey, State next, unsigned count,
                               bool withCount)
{
    const std::string caption = withCount ? formatCount(key, getText(*this, key), count) : getText(*this, key);
    getLabel()->setCaption(ferun::core::UTF32String(caption));
    setHint(hintKey.empty() ? std::string() : getText(*this, hintKey));
    state = next;
}

void EndTurnButton::refresh()
{
    brennix::world::Player* player = world.findControlledPlayer();
    if (player == nullptr) {
        return;
    }
    if (player->isTurnEnded()) {
        if (player->isSpectator()) {
            setCaption("GUI/Spectating", std::string(), State::Waiting, 0, false);
        } else {
            setCaption("GUI/PleaseWait", "GUI/PleaseWaitHint", State::Waiting, 0, false);
        }
        setEnabled(false);
        setKeepHighlighted(false);
        setHighlighted(false);
        return;
    }
    setEnabled(true);
    setKeepHighlighted(true);
    setHighlighted(true);
    if (ferun::gui::Component* highlight = getHighlight()) {
        highlight->setEffect(getGUI().getEffectManager().find("BlinkEndTurnButtonHighlight"));
    }
    SelectionController& selection = worldHUD.getWorldScreen().getSelectionController();
    if (const unsigned pending = world.getUnitManager().countUnitsWithPendingOrders(*player); pending > 0) {
        setCaption("GUI/ExecuteQueuedOrders", "GUI/ExecuteQueuedOrdersHint", State::ExecuteQueuedOrders, pending, true);
        return;
    }
    if (const auto units = static_cast<unsigned>(player->getUnitsNeedingOrders().size()); units > 0) {
        const brennix::world::Unit* selected = selection.getSelectedUnit();
        if (selected != nullptr && selected->canAct() && selected->needsOrders()) {
            setCaption("GUI/SkipUnit", "GUI/SkipUnitHint", State::SkipUnit, units, true);
        } else {
            setCaption("GUI/OrderUnits", "GUI/OrderUnitsHint", State::OrderUnits, units, true);
        }
        return;
    }
    if (const auto cities = static_cast<unsigned>(player->getCitiesNeedingOrders().size()); cities > 0) {
        const brennix::world::City* selected = selection.getSelectedCity();
        if (selected != nullptr && selected->needsOrders()) {
            setCaption("GUI/SkipCity", "GUI/SkipCityHint", State::SkipCity, cities, true);
        } else {
            setCaption("GUI/OrderCity", "GUI/OrderCityHint", State::OrderCity, cities, true);
        }
        return;
    }
    const brennix::world::Research& research = player->getResearch();
    const double researchPerTurn = brennix::world::resource::get<brennix::world::resource::ResearchPerTurn>(
        brennix::world::resource::block<brennix::world::resource::Resources>(player->getResources()));
    if (!researchOffered && research.getQueue().empty() && researchPerTurn > 0.0 &&
        research.getResearched().size() < research.getResearchableCount()) {
        setCaption("GUI/ChooseResearch", "GUI/ChooseResearchHint", State::ChooseResearch, 0, false);
        return;
    }
    if (selection.getSelectedCity() != nullptr) {
        setCaption("GUI/ExitCity", "GUI/ExitCityHint", State::ExitCity, 0, false);
        return;
    }
    setCaption("GUI/EndTurn", "GUI/EndTurnHint", State::EndTurn, 0, false);
}

void EndTurnButton::endTurn()
{
    brennix::world::Player* player = world.findControlledPlayer();
    if (player == nullptr) {
        return;
    }
    if (NotificationList* notifications = worldHUD.getNotificationList()) {
        notifications->clear();
    }
    if (ReportPanel* reports = worldHUD.getReportPanel()) {
        reports->dismissAllReports();
    }
    if (world.isAuthoritative()) {
        player->setTurnEnded(true);
        player->setUpdated();
    } else if (network::Network* network = getNetwork()) {
        // The host flips the seat's ready flag and sends the player back: the button waits for
        // that update before it shows the waiting state.
        network->getClientListeners().send(network::ReadyMessage(0));
    }
    refresh();
}

network::Network* EndTurnButton::getNetwork() const { return worldHUD.getGameGUI().getApplication().getNetwork(); }

void EndTurnButton::skip(brennix::world::Actor& actor)
{
    // The skip comes from data: an actor whose type lacks it is passed over, not a click that
    // ends in an exception.
    if (brennix::world::action::Action* action = actor.getActions().find("Skip")) {
        actor.enqueueOrder(brennix::world::Order(*action, nullptr));
    }
}

void EndTurnButton::click()
{
    brennix::world::Player* player = world.findControlledPlayer();
    SelectionController& selection = worldHUD.getWorldScreen().getSelectionController();
    switch (state) {
    case State::EndTurn:
        endTurn();
        break;
    case State::ExecuteQueuedOrders:
        if (player != nullptr && world.isAuthoritative()) {
            world.getUnitManager().executeQueuedOrders(*player);
            // The orders now count as this turn's: the button names what is left.
            refresh();
        } else if (network::Network* network = getNetwork(); player != nullptr && network != nullptr) {
            network->getClientListeners().send(network::ExecuteQueuedOrdersMessage(0));
        }
        break;
    case State::ExitCity:
        selection.deselect();
        break;
    case State::OrderCity:
        selection.selectNextCityNeedingOrders();
        break;
    case State::OrderUnits:
        selection.selectNextUnit();
        break;
    case State::SkipCity:
        if (brennix::world::City* city = selection.getSelectedCity()) {
            for (brennix::world::BuildingGroup* group : city->getBuildingGroups()) {
                if (group->needsOrders()) {
                    skip(*group);
                }
            }
        }
        selection.selectNextCityNeedingOrders();
        break;
    case State::SkipUnit:
        if (brennix::world::Unit* unit = selection.getSelectedUnit()) {
            skip(*unit);
        }
        selection.selectNextUnit();
        break;
    case State::ChooseResearch:
        if (ResearchHUD* research = worldHUD.getWorldScreen().getResearchHUD()) {
            researchOffered = true;
            worldHUD.setVisible(false, true, true);
            research->setVisible(true, true, true);
            research->bringToFront();
        }
        break;
    case State::Waiting:
        break;
    }
}

void EndTurnButton::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component == this) {
        click();
    }
}

void EndTurnButton::onMessage(const brennix::world::BuildingGroupUpdatedMessage& message)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    if (message.findEntity() != nullptr && isControlled(message.getEntity().getPlayer())) {
        refresh();
    }
}

void EndTurnButton::onMessage(const brennix::world::PlayerUpdatedMessage& message)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    if (message.findEntity() != nullptr && isControlled(message.getEntity())) {
        refresh();
    }
}

void EndTurnButton::onMessage(const UnitSelectedMessage&) { refresh(); }
void EndTurnButton::onMessage(const PlayerSelectedMessage&) { refresh(); }
void EndTurnButton::onMessage(const NothingSelectedMessage&) { refresh(); }
void EndTurnButton::onMessage(const CitySelectedMessage&) { refresh(); }

void EndTurnButton::onMessage(const brennix::world::UnitUpdatedMessage& message)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    if (message.findEntity() != nullptr && isControlled(message.getEntity().getPlayer())) {
        refresh();
    }
}

void EndTurnButton::onMessage(const brennix::world::UnitRemovedMessage& message)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    if (message.findEntity() != nullptr && isControlled(message.getEntity().getPlayer())) {
        refresh();
    }
}

void EndTurnButton::onMessage(const brennix::world::WorldCreatedMessage&)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    researchOffered = false;
    refresh();
}

void EndTurnButton::onMessage(const brennix::world::TurnStartedMessage&)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    researchOffered = false;
    brennix::world::Player* player = world.findControlledPlayer();
    if (player == nullptr || !player->canAct()) {
        return;
    }
    refresh();
    if (ferun::audio::Audio* audio = getAudio()) {
        if (ferun::audio::CachedSound* sound = audio->getCachedSoundManager().find("Interface/Turn")) {
            if (ferun::audio::CachedSource* source = audio->getSourceFactory().createOneShotSource("Interface", sound)) {
                source->play();
            }
        }
    }
}

} // namespace brennix::gui::world
