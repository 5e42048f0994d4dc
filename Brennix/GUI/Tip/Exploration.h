#pragma once

#include "Brennix/GUI/Tip/Tip.h"

namespace brennix::gui::tip {

// Tip 4. News in the notification list.
class Exploration : public Tip {
public:
    using Tip::Tip;

    ferun::gui::Component* getTargetComponent(const world::SelectionController& selection) const override;
    bool isApplicable() const override;
};

} // namespace brennix::gui::tip
