#pragma once

#include "Ferun/GUI/Panel.h"

namespace ferun::gui {
class Button;
}

namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class WorldHUD;

// A tool window for tuning the mixer while a game runs; its content is the blueprint's. Reload
// builds the mixer's own blueprint again, so the sounds' gains and the distance settings return
// to their definition; the volumes, which the settings own, stay as they are. The world screen's
// hot key shows and hides it.
class MixerPanel : public ferun::gui::Panel {
public:
    explicit MixerPanel(GUI& gui);
    ~MixerPanel() override;

    void onBlueprintBuilt() override;
    using ferun::gui::Panel::onMessage;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;

    ferun::gui::Container* getContentContainer() const { return contentContainer; }
    ferun::gui::Button* getReloadButton() const { return reloadButton; }
    ferun::gui::Button* getSaveButton() const { return saveButton; }

private:
    ferun::gui::Container* contentContainer = nullptr;
    GUI& gameGUI;
    ferun::gui::Button* reloadButton = nullptr;
    // Declared for the blueprint's layout; where the mixer's settings would be written is not
    // settled, so it does nothing yet.
    ferun::gui::Button* saveButton = nullptr;
    WorldHUD& worldHUD;
};

} // namespace brennix::gui::world
