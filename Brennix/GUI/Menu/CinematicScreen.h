#pragma once

#include "Brennix/GUI/Screen.h"

#include <string>

namespace ferun::gui {
class Cinematic;
}

namespace brennix::gui::menu {

// The screen that plays a clip full-window (a faction's intro) and then leads into the game.
class CinematicScreen : public Screen {
public:
    explicit CinematicScreen(GUI& gui);
    ~CinematicScreen() override;

    void update(double seconds) override;
    // Plays the clip; when it has ended the world screen and its HUD are shown.
    void play(const std::string& clipName);

    ferun::gui::Cinematic* getCinematic() const { return cinematic; }

private:
    ferun::gui::Cinematic* cinematic = nullptr;
    bool playing = false;
};

} // namespace brennix::gui::menu
