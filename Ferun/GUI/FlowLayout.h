#pragma once

#include "Ferun/GUI/RelativeLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ferun::gui {

// Places the counted children one after another in rows (or columns) and starts a new line
// when the next child would cross the container's edge. The block of lines is aligned in the
// container, each line along the flow on its own, each child inside its line. Every
// container's default.
class FlowLayout : public RelativeLayout {
public:
    enum class Direction : std::int32_t { LeftToRight = 0, TopToBottom = 1 };

    // Per line, the extent across the flow (heights of rows, widths of columns) and along it.
    struct Sizes {
        std::vector<std::uint32_t> lineHeights;
        std::uint32_t height = 0;
        std::uint32_t width = 0;
        std::vector<std::uint32_t> lineWidths;
    };

    static Direction getDirectionFromName(const std::string& name);

    void deserializeNode(const Node& node) override;
    void repositionChildren() override;
    void resizeForWrapContent() override;

    Sizes getSizes(bool withMargins) const;
    Direction getDirection() const { return direction; }
    void setDirection(Direction value) { direction = value; }
    const ferun::core::Vector& getWrapContentMode() const { return wrapContentMode; }
    void setWrapContentMode(const ferun::core::Vector& value) { wrapContentMode = value; }

    // How a WrapContent container is measured on an axis.
    static constexpr float wrapMax = 0;
    static constexpr float wrapTotal = 1;

protected:
    Direction direction = Direction::LeftToRight;
    ferun::core::Vector wrapContentMode{wrapTotal, wrapTotal, 0, 1};
};

} // namespace ferun::gui
