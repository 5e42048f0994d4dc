#include "Brennix/GUI/World/MixerPanel.h"

#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/ComponentMessage.h"

namespace brennix::gui::world {

MixerPanel::MixerPanel(GUI& gui)
    : ferun::gui::Panel(gui, nullptr), gameGUI(gui), worldHUD(*gui.getWorldScreen()->getWorldHUD())
{
    worldHUD.assignRegisteredComponent(*this, "mixerPanel");
    registerComponent("contentContainer", contentContainer);
    registerComponent("reloadButton", reloadButton);
    registerComponent("saveButton", saveButton);
    applyOwnBlueprint(&gui.getBlueprintManager().get("World/MixerPanel", true));
    setVisible(false, false, false);
}

MixerPanel::~MixerPanel() = default;

void MixerPanel::onBlueprintBuilt()
{
    ferun::gui::Panel::onBlueprintBuilt();
    reloadButton->getListeners().add(*this);
    saveButton->getListeners().add(*this);
}

void MixerPanel::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component != reloadButton) {
        return;
    }
    if (ferun::audio::Audio* audio = gameGUI.getApplication().getAudio()) {
        ferun::audio::Mixer& mixer = audio->getMixer();
        if (ferun::core::Blueprint* blueprint = mixer.getBlueprint()) {
            blueprint->build(mixer);
        }
    }
}

} // namespace brennix::gui::world
