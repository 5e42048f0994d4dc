#pragma once

#include "Brennix/GUI/Tip/Tip.h"

namespace brennix::gui::tip {

// Tip 41. The farewell, once the first lessons are read.
class GoodLuck : public Tip {
public:
    using Tip::Tip;

    bool isApplicable() const override;
};

} // namespace brennix::gui::tip
