#include "Ferun/GUI/ProgressBar.h"

#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"

#include <algorithm>
#include <cmath>

namespace ferun::gui {

namespace {

// Half away from zero, in double precision.
float roundLength(double length, double fraction)
{
    const double rounded = std::round(length);
    // Any progress above nothing shows at least one unit.
    if (rounded <= 0) {
        return fraction > 0 ? 1.0f : 0.0f;
    }
    return static_cast<float>(rounded);
}

} // namespace

ProgressBar::ProgressBar(GUI& gui) : ProgressBar(gui, gui.getBlueprintManager().find("ProgressBar")) {}

ProgressBar::ProgressBar(GUI& gui, ferun::core::Blueprint* blueprint) : Container(gui)
{
    registerComponent("background", background);
    registerComponent("bar", bar);
    registerComponent("fadeBar", fadeBar);
    registerComponent("label", label);
    if (blueprint != nullptr) {
        setBlueprint(blueprint);
    }
}

ProgressBar::~ProgressBar() { setProgressive(false); }

ProgressBar::Direction ProgressBar::getDirectionFromName(const std::string& name)
{
    if (name == "LeftToRight") {
        return Direction::LeftToRight;
    }
    if (name == "RightToLeft") {
        return Direction::RightToLeft;
    }
    if (name == "TopToBottom") {
        return Direction::TopToBottom;
    }
    if (name == "BottomToTop") {
        return Direction::BottomToTop;
    }
    FERUN_THROW("Invalid direction \"" + name + "\".");
}

void ProgressBar::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    const std::string& value = getNodeText(node);
    if (deserializeMemberNode(node, background)) {
    } else if (key == "direction") {
        direction = getDirectionFromName(value);
    } else if (key == "endColor") {
        setEndColor(ferun::core::Color(getCore(), value));
    } else if (deserializeMemberNode(node, label)) {
    } else if (key == "fadeAlpha") {
        fadeAlpha = ferun::core::toFloat(value);
    } else if (key == "percentageMin") {
        percentageMin = ferun::core::toDouble(value);
    } else if (key == "startColor") {
        setStartColor(ferun::core::Color(getCore(), value));
    } else {
        Container::deserializeNode(node);
    }
}

double ProgressBar::clamp(double value) const { return value < percentageMin ? percentageMin : std::min(value, 1.0); }

void ProgressBar::setProgress(double value)
{
    const double target = clamp(value);
    if (target == shownProgress || target == progress) {
        return;
    }
    fadeStart = shownProgress;
    progress = target;
    fadeTime = 0;
    setProgressive(true);
    updateBars();
}

void ProgressBar::setProgressInstantly(double value)
{
    shownProgress = progress = clamp(value);
    updateBars();
}

bool ProgressBar::isShownWithAncestors() const
{
    for (const Component* current = this; current != nullptr; current = current->getParent()) {
        if (!current->isVisible()) {
            return false;
        }
    }
    return true;
}

void ProgressBar::update(double seconds)
{
    // A hidden bar keeps its fade for when it is shown again.
    if (!isShownWithAncestors()) {
        return;
    }
    if (std::abs(progress - shownProgress) > fadeEpsilon) {
        fadeTime += seconds;
        shownProgress = std::min(fadeTime / fadeDuration, 1.0) * (progress - fadeStart) + fadeStart;
        updateBars();
    } else {
        shownProgress = progress;
        updateBars();
        setProgressive(false);
    }
}

void ProgressBar::onResized()
{
    Container::onResized();
    updateBars();
}

void ProgressBar::updateBars()
{
    if (bar == nullptr || fadeBar == nullptr) {
        return;
    }
    const double low = std::min(shownProgress, progress);
    const double high = std::max(shownProgress, progress);
    const double width = getSize().x;
    const double height = getSize().y;
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const auto place = [&](Image& image, double fraction) {
        const ferun::core::Vector before = image.getSize();
        if (horizontal) {
            image.setSize(ferun::core::Vector(roundLength(width * fraction - 2, fraction),
                                              static_cast<float>(height - 2), 0, 1));
        } else {
            image.setSize(ferun::core::Vector(static_cast<float>(width - 2),
                                              roundLength(height * fraction - 2, fraction), 0, 1));
        }
        switch (direction) {
        case Direction::LeftToRight:
            image.alignInParent(ferun::core::Alignment::MiddleLeft);
            image.move(ferun::core::Vector(1, 0, 0, 1));
            break;
        case Direction::RightToLeft:
            image.alignInParent(ferun::core::Alignment::MiddleRight);
            image.move(ferun::core::Vector(-1, 0, 0, 1));
            break;
        case Direction::TopToBottom:
            image.alignInParent(ferun::core::Alignment::TopCenter);
            image.move(ferun::core::Vector(0, 1, 0, 1));
            break;
        case Direction::BottomToTop:
            image.alignInParent(ferun::core::Alignment::BottomCenter);
            image.move(ferun::core::Vector(0, -1, 0, 1));
            break;
        }
        if (!(image.getSize() == before)) {
            image.onResized();
        }
    };
    place(*bar, low);
    place(*fadeBar, high);
    updateColors();
}

ferun::core::Color ProgressBar::colorAt(double fraction, float alpha) const
{
    const auto t = static_cast<float>(fraction);
    return {(1 - t) * startColor.r + t * endColor.r, (1 - t) * startColor.g + t * endColor.g,
            (1 - t) * startColor.b + t * endColor.b, alpha};
}

void ProgressBar::updateColors()
{
    if (bar == nullptr || fadeBar == nullptr) {
        return;
    }
    fadeBar->setColor(colorAt(std::max(shownProgress, progress), fadeAlpha));
    bar->setColor(colorAt(std::min(shownProgress, progress), 1));
}

void ProgressBar::setStartColor(const ferun::core::Color& value)
{
    startColor = value;
    updateColors();
}

void ProgressBar::setEndColor(const ferun::core::Color& value)
{
    endColor = value;
    updateColors();
}

} // namespace ferun::gui
