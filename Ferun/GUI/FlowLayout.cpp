#include "Ferun/GUI/FlowLayout.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/GUI/Component.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/WholeSize.h"

#include <algorithm>
#include <cmath>

namespace ferun::gui {

namespace {

constexpr float wrapContentSize = Component::wrapContent;

// The entry of a line list, or 0 past its end: placement may find more lines than the
// measure did when the container is held below its flow size.
float lineEntry(const std::vector<std::uint32_t>& lines, std::size_t index)
{
    return index < lines.size() ? static_cast<float>(lines[index]) : 0.0f;
}

std::string directionNumber(FlowLayout::Direction direction)
{
    return std::to_string(static_cast<std::int32_t>(direction));
}

} // namespace

FlowLayout::Direction FlowLayout::getDirectionFromName(const std::string& name)
{
    if (name == "LeftToRight") {
        return Direction::LeftToRight;
    }
    if (name == "TopToBottom") {
        return Direction::TopToBottom;
    }
    FERUN_THROW("Unknown direction \"" + name + "\".");
}

void FlowLayout::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (key == "direction") {
        direction = getDirectionFromName(getNodeText(node));
    } else if (key == "wrapContentMode") {
        std::string text = getNodeText(node);
        for (const auto& [word, number] : {std::pair<std::string, std::string>{"Max", "0"}, {"Total", "1"}}) {
            for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at)) {
                text.replace(at, word.size(), number);
            }
        }
        ferun::core::Vector mode(0, 0, 0, 1);
        mode = text;
        wrapContentMode = mode;
    } else {
        RelativeLayout::deserializeNode(node);
    }
}

FlowLayout::Sizes FlowLayout::getSizes(bool withMargins) const
{
    Sizes sizes;
    if (children.empty() || container == nullptr) {
        return sizes;
    }
    const bool rows = direction == Direction::LeftToRight;
    if (!rows && direction != Direction::TopToBottom) {
        FERUN_THROW("Invalid direction \"" + directionNumber(direction) + "\".");
    }
    const ferun::core::Vector& preferred = container->getPreferredSize();
    const bool breaks = rows ? preferred.x != wrapContentSize : preferred.y != wrapContentSize;
    const float limit = rows ? container->getSize().x : container->getSize().y;
    const float gapAlong = rows ? gap.x : gap.y;
    const float gapAcross = rows ? gap.y : gap.x;
    // Along: the running length of the line; across: the line's depth.
    std::vector<std::uint32_t>& alongLines = rows ? sizes.lineWidths : sizes.lineHeights;
    std::vector<std::uint32_t>& acrossLines = rows ? sizes.lineHeights : sizes.lineWidths;
    float length = 0;
    float depth = 0;
    float total = 0;
    float longest = 0;
    const auto closeLine = [&](bool last) {
        const float lineLength = std::max(length - gapAlong, 0.0f);
        alongLines.push_back(toWholeSize(lineLength));
        longest = std::max(longest, lineLength);
        acrossLines.push_back(toWholeSize(depth));
        total += last ? depth : depth + gapAcross;
        length = 0;
        depth = 0;
    };
    for (const Component* child : children) {
        if (!isCounted(*child)) {
            continue;
        }
        float width = child->getSize().x;
        float height = child->getSize().y;
        if (withMargins) {
            if (child->getPreferredSize().x == wrapContentSize) {
                width += child->getNearMargin().x + child->getFarMargin().x;
            }
            if (child->getPreferredSize().y == wrapContentSize) {
                height += child->getNearMargin().y + child->getFarMargin().y;
            }
        }
        const float along = rows ? width : height;
        const float across = rows ? height : width;
        if (breaks && length + along > limit) {
            closeLine(false);
        }
        length += gapAlong + along;
        depth = std::max(depth, across);
    }
    closeLine(true);
    if (rows) {
        sizes.width = toWholeSize(longest);
        sizes.height = toWholeSize(total);
    } else {
        sizes.height = toWholeSize(longest);
        sizes.width = toWholeSize(total);
    }
    return sizes;
}

void FlowLayout::repositionChildren()
{
    FERUN_ASSERT(container);
    if (children.empty()) {
        return;
    }
    const Sizes sizes = getSizes(false);
    const ferun::core::Vector& area = container->getSize();
    std::size_t line = 0;
    if (direction == Direction::LeftToRight) {
        ferun::core::Vector cursor = ferun::core::Aligner::getOffset(
            ferun::core::Vector(lineEntry(sizes.lineWidths, 0), static_cast<float>(sizes.height), 0, 1), area,
            alignment);
        for (Component* child : children) {
            if (!isCounted(*child)) {
                continue;
            }
            const ferun::core::Vector& size = child->getSize();
            if (cursor.x + size.x > area.x) {
                cursor.y += lineEntry(sizes.lineHeights, line) + gap.y;
                ++line;
                cursor.x = ferun::core::Aligner::getHorizontalOffset(lineEntry(sizes.lineWidths, line), area.x,
                                                                     alignment);
            }
            const float inLine =
                ferun::core::Aligner::getVerticalOffset(size.y, lineEntry(sizes.lineHeights, line), alignment);
            child->setPreferredPosition(ferun::core::Vector(cursor.x, cursor.y + inLine, 0, 1));
            child->updatePosition();
            cursor.x += size.x + gap.x;
        }
    } else if (direction == Direction::TopToBottom) {
        ferun::core::Vector cursor = ferun::core::Aligner::getOffset(
            ferun::core::Vector(static_cast<float>(sizes.width), lineEntry(sizes.lineHeights, 0), 0, 1), area,
            alignment);
        for (Component* child : children) {
            if (!isCounted(*child)) {
                continue;
            }
            const ferun::core::Vector& size = child->getSize();
            if (cursor.y + size.y > area.y) {
                cursor.x += lineEntry(sizes.lineWidths, line) + gap.x;
                ++line;
                cursor.y = ferun::core::Aligner::getVerticalOffset(lineEntry(sizes.lineHeights, line), area.y,
                                                                   alignment);
            }
            const float inLine =
                ferun::core::Aligner::getHorizontalOffset(size.x, lineEntry(sizes.lineWidths, line), alignment);
            child->setPreferredPosition(ferun::core::Vector(cursor.x + inLine, cursor.y, 0, 1));
            child->updatePosition();
            cursor.y += size.y + gap.y;
        }
    } else {
        FERUN_THROW("Invalid direction \"" + directionNumber(direction) + "\".");
    }
}

void FlowLayout::resizeForWrapContent()
{
    FERUN_ASSERT(container);
    const ferun::core::Vector& preferred = container->getPreferredSize();
    const bool wrapWidth = preferred.x == wrapContentSize;
    const bool wrapHeight = preferred.y == wrapContentSize;
    if (!wrapWidth && !wrapHeight) {
        return;
    }
    ferun::core::Vector size = container->getSize();
    Sizes sizes;
    if (wrapContentMode.x == wrapTotal || wrapContentMode.y == wrapTotal) {
        sizes = getSizes(true);
    }
    if (wrapWidth) {
        if (wrapContentMode.x == wrapMax) {
            size.x = getMaxChildWidth();
        } else if (wrapContentMode.x == wrapTotal) {
            size.x = static_cast<float>(sizes.width);
        }
    }
    if (wrapHeight) {
        if (wrapContentMode.y == wrapMax) {
            size.y = getMaxChildHeight();
        } else if (wrapContentMode.y == wrapTotal) {
            size.y = static_cast<float>(sizes.height);
        }
    }
    container->setSize(size);
}

} // namespace ferun::gui
