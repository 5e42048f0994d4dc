#pragma once

#include "Ferun/GUI/Panel.h"

namespace ferun::gui {
class Image;
}

namespace brennix::scene {
class Minimap;
}

namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class WorldHUD;

// The frame of the scene's minimap on the world screen. A press on the map and a drag move the
// camera to the point under the cursor, also past the map's edge (the camera keeps to the map),
// until the left button is released; the map below gets none of those events. The minimap is
// drawn at the size of the panel's image. The panel stays where the blueprint puts it.
class MinimapPanel : public ferun::gui::Panel {
public:
    explicit MinimapPanel(GUI& gui);
    ~MinimapPanel() override;

    void onBlueprintBuilt() override;
    bool processInput() override;
    using ferun::gui::Panel::onMessage;
    void onMessage(const ferun::gui::ComponentPressedMessage& message) override;
    void onMessage(const ferun::gui::ComponentResizedMessage& message) override;

    bool isDragging() const { return dragging; }
    ferun::gui::Image* getImage() const { return image; }

private:
    // The scene's minimap; null in a program without a scene.
    brennix::scene::Minimap* findMinimap() const;

    bool dragging = false;
    GUI& gameGUI;
    ferun::gui::Image* image = nullptr;
    WorldHUD& worldHUD;
};

} // namespace brennix::gui::world
