#pragma once

#include "Brennix/GUI/Screen.h"

#include <cstdint>
#include <set>
#include <string>

namespace ferun::gui {
class Cinematic;
}

namespace brennix::gui::menu {

// The full-window player of a new game's intro: first the logo clip, then the intro with its
// sound and, when wanted, the subtitles of the player's language. While a clip runs the GUI's
// frame rate follows the clip's. Cancel skips the clip that runs; when the intro ends the world
// screen shows. A clip the data lacks is skipped with one warning.
class CinematicScreen : public Screen {
public:
    explicit CinematicScreen(GUI& gui);
    ~CinematicScreen() override;

    void onBlueprintBuilt() override;
    bool processInput() override;
    ferun::gui::Container* getHUD() const override { return nullptr; }
    void update(double seconds) override;

    // Starts the logo, then the intro clip of that name.
    void play(const std::string& clipName);
    // The three frame-rate caps follow the cinematic's clip; with none, the configuration's.
    void applyTickrate(const ferun::gui::Cinematic* source);
    // Skips what plays: the logo, or the intro.
    void skip();

    ferun::gui::Cinematic* getCinematic() const { return cinematic; }
    ferun::gui::Cinematic* getLogoCinematic() const { return logoCinematic; }

private:
    // Whether the data holds the clip; a missing one is reported once.
    bool hasClip(const std::string& name);
    void endIntro();

    ferun::gui::Cinematic* cinematic = nullptr;
    ferun::gui::Cinematic* logoCinematic = nullptr;
    std::set<std::string> missingClips;
    // The cinematic whose rate the caps follow, and the rate applied: a clip opens on the
    // cinematics worker and tells its rate only then.
    const ferun::gui::Cinematic* pacingCinematic = nullptr;
    std::uint32_t appliedTickrate = 0;
};

} // namespace brennix::gui::menu
