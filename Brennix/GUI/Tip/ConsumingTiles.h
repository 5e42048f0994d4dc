#pragma once

#include "Brennix/GUI/Tip/Tip.h"

namespace brennix::gui::tip {

// Tip 51. A city of the faction that consumes its tiles.
class ConsumingTiles : public Tip {
public:
    using Tip::Tip;

    bool isApplicable() const override;
};

} // namespace brennix::gui::tip
