#pragma once

#include "Brennix/GUI/Tip/Tip.h"

namespace brennix::gui::tip {

// Tip 3. The end-turn button, once the map shows.
class EndTurnButton : public Tip {
public:
    using Tip::Tip;

    bool isApplicable() const override;
};

} // namespace brennix::gui::tip
