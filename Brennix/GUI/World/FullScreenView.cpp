#include "Brennix/GUI/World/FullScreenView.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Ferun/GUI/ComponentMessage.h"

namespace brennix::gui::world {

FullScreenView::FullScreenView(GUI& gui) : ferun::gui::Container(gui), gameGUI(gui), worldScreen(*gui.getWorldScreen())
{
    registerComponent("bottomContainer", bottomContainer);
    registerComponent("contentContainer", contentContainer);
    registerComponent("topContainer", topContainer);
    getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
}

FullScreenView::~FullScreenView() = default;

void FullScreenView::onBlueprintBuilt()
{
    ferun::gui::Container::onBlueprintBuilt();
    // A blueprint built again while the view is away leaves its parts away too.
    if (!isVisible()) {
        for (ferun::gui::Container* part : {bottomContainer, contentContainer, topContainer}) {
            part->setVisible(false, false, false);
        }
    }
    contentContainer->getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
}

void FullScreenView::hideAtOnce()
{
    ferun::gui::Container::setVisible(false, false, false);
    for (ferun::gui::Container* part : {bottomContainer, contentContainer, topContainer}) {
        if (part != nullptr) {
            part->setVisible(false, false, false);
        }
    }
}

void FullScreenView::setVisible(bool value, bool notify, bool withEffects)
{
    ferun::gui::Container::setVisible(value, notify, withEffects);
    for (ferun::gui::Container* part : {bottomContainer, contentContainer, topContainer}) {
        if (part != nullptr) {
            part->setVisible(value, notify, withEffects);
        }
    }
}

bool FullScreenView::processInput()
{
    if (isVisible() && contentContainer != nullptr && contentContainer->isVisible() &&
        isControlPressed(*this, "Controls/Cancel")) {
        close();
        return true;
    }
    return ferun::gui::Container::processInput();
}

void FullScreenView::close() { closeView(); }

void FullScreenView::closeView()
{
    for (ferun::gui::Container* part : {bottomContainer, contentContainer, topContainer}) {
        part->setVisible(false, true, true);
    }
    if (WorldHUD* hud = worldScreen.getWorldHUD()) {
        hud->setVisible(true, true, true);
    }
    if (contentContainer->getHideEffect() == nullptr) {
        ferun::gui::Container::setVisible(false, true, true);
    }
}

void FullScreenView::onMessage(const ferun::gui::ComponentEffectEndedMessage& message)
{
    if (&message.component == contentContainer && !contentContainer->isVisible()) {
        setVisible(false, true, true);
    }
}

} // namespace brennix::gui::world
