#pragma once

#include "Ferun/GUI/Container.h"

#include <cstdint>

namespace ferun::video {
enum class ImageFormat : std::int32_t;
}

namespace brennix::gui {

class GUI;

// The base of the full-window screens: the hot keys of every screen (screenshots, display mode,
// frame-rate display, HUD, reloading changed resources) and the screen's HUD container.
class Screen : public ferun::gui::Container {
public:
    explicit Screen(GUI& gui);
    ~Screen() override;

    bool processInput() override;
    // The container of the screen's HUDs; none by default.
    virtual ferun::gui::Container* getHUD() const { return nullptr; }
    // Hides every HUD of the HUD container; the container stays.
    void hideHUD();
    // Flips the cursor, the hints and the HUD.
    void toggleHUD(bool withEffect);
    // Reads the English texts again and reloads every changed sound, audio effect, audio and
    // scene blueprint, GUI effect and GUI blueprint; the mixer is configured anew. A reload that
    // fails is shown on the status panel and the game goes on. Answers the number of resources
    // reloaded.
    unsigned reloadModifiedResources();
    // The English texts in place of the table's, unless the computer players are thinking (their
    // workers read the table); false when they are kept.
    bool reloadTexts();

    GUI& getGameGUI() const { return gameGUI; }

private:
    void captureScreenShot(ferun::video::ImageFormat format, bool withoutHUD);
    void toggleDisplayMode();
    void toggleFPSDisplay();

    GUI& gameGUI;
};

} // namespace brennix::gui
