#pragma once

#include "Brennix/GUI/Tip/Tip.h"

namespace brennix::gui::tip {

// Tip 0. Always: how to look around.
class Camera : public Tip {
public:
    using Tip::Tip;

    bool isApplicable() const override;
};

} // namespace brennix::gui::tip
