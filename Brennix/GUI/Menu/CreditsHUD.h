#pragma once

#include "Ferun/GUI/Container.h"

#include <string>

namespace ferun::gui {
class Button;
class Label;
} // namespace ferun::gui

namespace brennix::gui {
class GUI;
}

namespace brennix::gui::menu {

class MenuScreen;

// The credits behind the extras: one long marked-up label in a scrolling container, built once
// from the localised headings and the program's own list of names; OK returns to the extras.
class CreditsHUD : public ferun::gui::Container {
public:
    explicit CreditsHUD(GUI& gui);
    ~CreditsHUD() override;

    void onBlueprintBuilt() override;
    using ferun::gui::Container::onMessage;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;

    // The whole credits text in label mark-up.
    std::string buildText() const;

    ferun::gui::Label* getCreditsLabel() const { return creditsLabel; }
    ferun::gui::Button* getOKButton() const { return okButton; }

private:
    ferun::gui::Container* creditsContainer = nullptr;
    ferun::gui::Label* creditsLabel = nullptr;
    MenuScreen* menuScreen;
    ferun::gui::Button* okButton = nullptr;
};

} // namespace brennix::gui::menu
