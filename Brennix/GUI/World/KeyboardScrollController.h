#pragma once

#include "Ferun/GUI/Component.h"

namespace ferun::input {
class Control;
}

namespace brennix::gui::world {

class WorldScreen;

// Scrolls the map while the scroll keys are held: each key's press sets its input of the
// camera manager and its release clears that input alone. While the world HUD is hidden (a
// full-screen view over it) every keyboard and edge scroll input is cleared.
class KeyboardScrollController : public ferun::gui::Component {
public:
    explicit KeyboardScrollController(WorldScreen& worldScreen);
    ~KeyboardScrollController() override;

    bool processInput() override;

private:
    WorldScreen& worldScreen;
    ferun::input::Control* scrollDown = nullptr;
    ferun::input::Control* scrollLeft = nullptr;
    ferun::input::Control* scrollRight = nullptr;
    ferun::input::Control* scrollUp = nullptr;
};

} // namespace brennix::gui::world
