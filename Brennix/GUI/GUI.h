#pragma once

#include "Ferun/GUI/GUI.h"

namespace brennix {
class Application;
}

namespace brennix::gui {

// The game's GUI: the load screen while the data loads, then the game's screens.
class GUI : public ferun::gui::GUI {
public:
    explicit GUI(Application* application);
    ~GUI() override;

    // Initialises the GUI root and shows the load screen.
    void initialize() override;
    bool areScreensCreated() const { return screensCreated; }

protected:
    void update(double frameTime) override;

private:
    void createScreens();

    Application* application;
    bool screensCreated = false;
};

} // namespace brennix::gui
