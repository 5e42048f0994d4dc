#pragma once

#include "Ferun/GUI/DropList.h"

namespace brennix::gui::menu {

// The look of a lobby row's drop lists: no arrow, a dim box with a small margin.
class PlayerContainerDropList : public ferun::gui::DropList {
public:
    explicit PlayerContainerDropList(ferun::gui::GUI& gui);
    ~PlayerContainerDropList() override;
};

} // namespace brennix::gui::menu
