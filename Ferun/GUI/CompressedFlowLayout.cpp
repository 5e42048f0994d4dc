#include "Ferun/GUI/CompressedFlowLayout.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/GUI/Component.h"
#include "Ferun/GUI/Container.h"

#include <algorithm>
#include <cmath>

namespace ferun::gui {

namespace {

// Sizes are never negative; the running sum stays a whole number.
std::uint64_t whole(float value) { return value > 0 ? static_cast<std::uint64_t>(value) : 0; }

} // namespace

void CompressedFlowLayout::resizeForWrapContent()
{
    FERUN_ASSERT(container);
    const bool rows = direction == Direction::LeftToRight;
    if (!rows && direction != Direction::TopToBottom) {
        FERUN_THROW("Unknown direction \"" + std::to_string(static_cast<std::int32_t>(direction)) + "\".");
    }
    std::uint64_t count = 0;
    std::uint64_t sum = 0;
    for (const Component* child : children) {
        if (isCounted(*child)) {
            ++count;
            sum += whole(rows ? child->getSize().x : child->getSize().y);
        }
    }
    double spacing = 0;
    if (count >= 2) {
        const double length = std::trunc(static_cast<double>(rows ? container->getSize().x : container->getSize().y));
        const double spread = std::floor((length - static_cast<double>(sum)) / static_cast<double>(count - 1));
        spacing = std::trunc(std::min(std::trunc(static_cast<double>(rows ? maxGap.x : maxGap.y)), spread));
    }
    const float value = static_cast<float>(spacing);
    gap = rows ? ferun::core::Vector(value, 0, 0, 1) : ferun::core::Vector(0, value, 0, 1);
    FlowLayout::resizeForWrapContent();
}

} // namespace ferun::gui
