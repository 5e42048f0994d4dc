#pragma once

#include "Brennix/GUI/Tip/Tip.h"

namespace brennix::gui::tip {

// Tip 14. The item shop is open.
class ItemShopScreen : public Tip {
public:
    using Tip::Tip;

    bool isApplicable() const override;
};

} // namespace brennix::gui::tip
