#pragma once

#include "Brennix/GUI/Tip/Tip.h"

namespace brennix::gui::tip {

// Tip 15. Cities on the map and none open: the first city's overlay.
class OpenCityScreen : public Tip {
public:
    using Tip::Tip;

    ferun::gui::Component* getTargetComponent(const world::SelectionController& selection) const override;
    bool isApplicable() const override;
};

} // namespace brennix::gui::tip
