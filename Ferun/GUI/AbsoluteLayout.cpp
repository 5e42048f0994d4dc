#include "Ferun/GUI/AbsoluteLayout.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/GUI/Component.h"
#include "Ferun/GUI/Container.h"

#include <algorithm>
#include <cmath>

namespace ferun::gui {

namespace {

constexpr float fillParent = Component::fillParent;
constexpr float wrapContent = Component::wrapContent;

} // namespace

void AbsoluteLayout::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (key == "collapseInvisible") {
        collapseInvisible = ferun::core::toBool(getNodeText(node));
    } else if (key == "gap") {
        ferun::core::Vector value;
        value = getNodeText(node);
        setGap(value);
    } else {
        warnInvalidNode(key);
    }
}

void AbsoluteLayout::addChild(Component& child) { children.push_back(&child); }

void AbsoluteLayout::clearChildren() { children.clear(); }

void AbsoluteLayout::removeChild(Component& child)
{
    const auto entry = std::find(children.begin(), children.end(), &child);
    if (entry != children.end()) {
        children.erase(entry);
    }
}

void AbsoluteLayout::setChildren(const Children& list) { children = list; }

bool AbsoluteLayout::isCounted(const Component& child) const { return !collapseInvisible || child.isVisible(); }

void AbsoluteLayout::resizeChildrenForFillParent(unsigned pass)
{
    FERUN_ASSERT(container);
    ferun::core::Vector available = container->getSize();
    const ferun::core::Vector& preferred = container->getPreferredSize();
    if (pass == 1) {
        // In the first pass the container's size still includes its own margins.
        if (preferred.x != wrapContent) {
            available.x -= container->getNearMargin().x + container->getFarMargin().x;
        }
        if (preferred.y != wrapContent) {
            available.y -= container->getNearMargin().y + container->getFarMargin().y;
        }
    }
    if (children.empty()) {
        return;
    }
    float remainingX = available.x;
    float remainingY = available.y;
    float totalWeightX = 0;
    float totalWeightY = 0;
    for (const Component* child : children) {
        if (!isCounted(*child)) {
            continue;
        }
        remainingX -= gap.x;
        remainingY -= gap.y;
        if (child->getWeights().x == 0) {
            remainingX -= child->getSize().x;
        }
        if (child->getWeights().y == 0) {
            remainingY -= child->getSize().y;
        }
        if (child->getPreferredSize().x == fillParent) {
            totalWeightX += child->getWeights().x;
        }
        if (child->getPreferredSize().y == fillParent) {
            totalWeightY += child->getWeights().y;
        }
    }
    remainingX += gap.x;
    remainingY += gap.y;

    // Rounding each share alone would lose pixels; the fractions carry on to the next child.
    float carryX = 0;
    float carryY = 0;
    const auto share = [](float remaining, float& carry, float weight, float totalWeight) {
        const float exact = (remaining + carry) * weight / totalWeight;
        const double rounded = std::round(static_cast<double>(exact));
        carry = (exact - static_cast<float>(rounded)) + carry;
        return static_cast<float>(rounded);
    };
    for (Component* child : children) {
        ferun::core::Vector size = child->getSize();
        const ferun::core::Vector& childPreferred = child->getPreferredSize();
        const ferun::core::Vector& weights = child->getWeights();
        if (childPreferred.x == fillParent) {
            size.x = weights.x == 0 || totalWeightX == 0 ? available.x
                                                         : share(remainingX, carryX, weights.x, totalWeightX);
        }
        if (childPreferred.y == fillParent) {
            size.y = weights.y == 0 || totalWeightY == 0 ? available.y
                                                         : share(remainingY, carryY, weights.y, totalWeightY);
        }
        if (pass == 2) {
            // A fixed or filled size includes the margins; the child itself gets what is inside.
            if (childPreferred.x != wrapContent) {
                size.x -= child->getNearMargin().x + child->getFarMargin().x;
            }
            if (childPreferred.y != wrapContent) {
                size.y -= child->getNearMargin().y + child->getFarMargin().y;
            }
        }
        child->setSize(size);
    }
}

float AbsoluteLayout::getMaxChildWidth() const
{
    float widest = 0;
    for (const Component* child : children) {
        if (!isCounted(*child)) {
            continue;
        }
        float extent = child->getSize().x;
        if (child->getPreferredSize().x == wrapContent) {
            extent += child->getNearMargin().x + child->getFarMargin().x;
        }
        widest = std::max(widest, extent);
    }
    return widest;
}

float AbsoluteLayout::getMaxChildHeight() const
{
    float tallest = 0;
    for (const Component* child : children) {
        if (!isCounted(*child)) {
            continue;
        }
        float extent = child->getSize().y;
        if (child->getPreferredSize().y == wrapContent) {
            extent += child->getNearMargin().y + child->getFarMargin().y;
        }
        tallest = std::max(tallest, extent);
    }
    return tallest;
}

void AbsoluteLayout::resizeForWrapContent()
{
    FERUN_ASSERT(container);
    ferun::core::Vector size = container->getSize();
    const ferun::core::Vector& preferred = container->getPreferredSize();
    if (preferred.x == wrapContent) {
        size.x = getMaxChildWidth();
    }
    if (preferred.y == wrapContent) {
        size.y = getMaxChildHeight();
    }
    container->setSize(size);
}

} // namespace ferun::gui
