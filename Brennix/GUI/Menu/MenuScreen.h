#pragma once

#include "Brennix/GUI/Screen.h"

namespace ferun::gui {
class Button;
class Cinematic;
} // namespace ferun::gui

namespace ferun::gui::effect {
class Effect;
}

namespace brennix::gui::menu {

// The main menu: its background clip, the start page with its buttons, and the way into a new
// game behind the load screen.
class MenuScreen : public Screen {
public:
    explicit MenuScreen(GUI& gui);
    ~MenuScreen() override;

    void onBlueprintBuilt() override;
    ferun::gui::Container* getHUD() const override { return hudContainer; }
    using Screen::onMessage;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;

    // The multiplayer page for a multiplayer game's parameters, else the main page, with the
    // menu's music.
    void showStartPage(bool withEffect);
    // A single-player game against computer players, made behind the load screen.
    void startNewGame();

    ferun::gui::Cinematic* getCinematic() const { return cinematic; }
    ferun::gui::Container* getMainMenuHUD() const { return mainMenuHUD; }
    ferun::gui::Button* getNewGameButton() const { return newGameButton; }
    ferun::gui::Button* getQuitButton() const { return quitButton; }

private:
    ferun::gui::Cinematic* cinematic = nullptr;
    ferun::gui::Container* hudContainer = nullptr;
    ferun::gui::Container* mainMenuHUD = nullptr;
    ferun::gui::Button* newGameButton = nullptr;
    ferun::gui::Button* quitButton = nullptr;
};

} // namespace brennix::gui::menu
