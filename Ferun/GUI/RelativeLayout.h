#pragma once

#include "Ferun/GUI/AbsoluteLayout.h"

namespace ferun::gui {

// Places every counted child by one alignment inside the container (the children overlap).
class RelativeLayout : public AbsoluteLayout {
public:
    void deserializeNode(const Node& node) override;

    ferun::core::Alignment getAlignment() const override { return alignment; }
    void repositionChildren() override;

    void setAlignment(ferun::core::Alignment value) { alignment = value; }

protected:
    ferun::core::Alignment alignment = ferun::core::Alignment::TopLeft;
};

} // namespace ferun::gui
