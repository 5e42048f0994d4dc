#pragma once

#include "Ferun/GUI/FlowLayout.h"

namespace ferun::gui {

// A flow whose gap along the flow is recomputed before each WrapContent measure so that the
// children fill the container's length exactly: never wider than the maximum gap, negative
// (the children overlap) when they do not fit. getGap and setGap address the maximum gap.
class CompressedFlowLayout : public FlowLayout {
public:
    const ferun::core::Vector& getGap() const override { return maxGap; }
    void setGap(const ferun::core::Vector& value) override { maxGap = value; }
    void resizeForWrapContent() override;

    // The gap the children are placed with.
    const ferun::core::Vector& getEffectiveGap() const { return gap; }

private:
    ferun::core::Vector maxGap{0, 0, 0, 1};
};

} // namespace ferun::gui
