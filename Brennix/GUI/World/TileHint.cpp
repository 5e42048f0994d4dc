#include "Brennix/GUI/World/TileHint.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/BattlePanel.h"
#include "Brennix/GUI/World/ReportPanel.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/SelectionControllerMessage.h"
#include "Brennix/GUI/World/StatsPanel.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/ComponentMessage.h"

namespace brennix::gui::world {

TileHint::TileHint(WorldHUD& worldHUD) : ferun::gui::Label(worldHUD.getGameGUI()), worldHUD(worldHUD)
{
    setBlueprint(&worldHUD.getGameGUI().getBlueprintManager().get("World/TileHint", true));
    worldHUD.getWorld().getTileManager().getListeners().add(*this);
    worldHUD.getWorldScreen().getSelectionController().getSelectionListeners().add(*this);
}

TileHint::~TileHint()
{
    worldHUD.getWorldScreen().getSelectionController().getSelectionListeners().remove(*this);
    worldHUD.getWorld().getTileManager().getListeners().remove(*this);
}

void TileHint::onMessage(const TileHoveredMessage&)
{
    // The controller has taken the new tile already.
    refreshHint();
}

void TileHint::onMessage(const ActionSelectedMessage&) { refreshHint(); }

void TileHint::onMessage(const SelectTargetCanceledMessage&) { refreshHint(); }

void TileHint::onMessage(const brennix::world::TileUpdatedMessage& message)
{
    if (isOnMainThread(*this) &&
        &message.getEntity() == worldHUD.getWorldScreen().getSelectionController().getHoveredTile()) {
        refreshHint();
    }
}

bool TileHint::isForecastShown() const
{
    const BattlePanel* forecast = worldHUD.getBattlePanel();
    return forecast != nullptr && forecast->isVisible();
}

bool TileHint::isReadingShown() const
{
    const ferun::gui::Component* report = worldHUD.getReportPanel();
    const ferun::gui::Component* statistics = worldHUD.getStatsPanel();
    return (report != nullptr && report->isVisible()) || (statistics != nullptr && statistics->isVisible());
}

void TileHint::onMessage(const ferun::gui::ComponentShownMessage& message)
{
    if (&message.component == worldHUD.getBattlePanel() || &message.component == worldHUD.getReportPanel() ||
        &message.component == worldHUD.getStatsPanel()) {
        refreshHint();
    }
}

void TileHint::onMessage(const ferun::gui::ComponentHiddenMessage& message)
{
    if (&message.component == worldHUD.getBattlePanel() || &message.component == worldHUD.getReportPanel() ||
        &message.component == worldHUD.getStatsPanel()) {
        refreshHint();
    }
}

void TileHint::refreshHint()
{
    SelectionController& controller = worldHUD.getWorldScreen().getSelectionController();
    const brennix::world::Tile* hoveredTile = controller.getHoveredTile();
    if (hoveredTile == nullptr) {
        controller.setHint("<style color='GUI/Red'/>" + getText(*this, "GUI/Inaccessible"));
        return;
    }
    std::string text = hoveredTile->getHint();
    // While an order is aimed, a tile it would be refused on says why before what it holds.
    std::string reason;
    if (const brennix::world::action::Action* action = controller.getSelectedAction();
        action != nullptr && controller.isSelectingTarget()) {
        reason = action->getInvalidTargetReason(hoveredTile);
    } else if (const std::string refusal = controller.getOrderRefusal(); !refusal.empty()) {
        reason = getText(*this, refusal);
    }
    if (!reason.empty()) {
        text = "<style color='GUI/Red'/>" + reason + "<style color='Default'/>" + (text.empty() ? "" : "<br/>" + text);
    }
    if (text.empty() || isForecastShown() || isReadingShown() || controller.isHintHeld()) {
        controller.setHintComponent(nullptr);
        return;
    }
    setCaption(ferun::core::UTF32String(text));
    controller.setHintComponent(this);
}

} // namespace brennix::gui::world
