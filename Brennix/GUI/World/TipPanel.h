#pragma once

#include "Ferun/GUI/Panel.h"

namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

// The tutorial tip panel; the game GUI keeps it as its member "tipPanel". It starts hidden.
class TipPanel : public ferun::gui::Panel {
public:
    explicit TipPanel(GUI& gui);
    ~TipPanel() override;
};

} // namespace brennix::gui::world
