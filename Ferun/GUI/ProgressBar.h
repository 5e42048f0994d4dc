#pragma once

#include "Ferun/Core/Color.h"
#include "Ferun/GUI/Container.h"

#include <cstdint>
#include <string>

namespace ferun::core {
class Blueprint;
}

namespace ferun::gui {

class Image;
class Label;

// A fraction between a minimum and 1 shown as a coloured bar inside a frame, in one of four
// directions, coloured between a start and an end colour by the fraction. A fading change
// moves the bar to the new value over a second while a translucent fade bar already shows the
// larger of the old and the new extent.
class ProgressBar : public Container {
public:
    enum class Direction : std::int32_t { BottomToTop = 0, LeftToRight = 1, RightToLeft = 2, TopToBottom = 3 };
    // Closer than this to the target, a fade is over.
    static constexpr double fadeEpsilon = 0.001;

    explicit ProgressBar(GUI& gui);
    ProgressBar(GUI& gui, ferun::core::Blueprint* blueprint);
    ~ProgressBar() override;

    static Direction getDirectionFromName(const std::string& name);

    void deserializeNode(const Node& node) override;
    void onResized() override;
    void update(double seconds) override;

    void setProgress(double value);
    void setProgressInstantly(double value);
    void setStartColor(const ferun::core::Color& value);
    void setEndColor(const ferun::core::Color& value);
    void updateBars();
    void updateColors();

    double getProgress() const { return progress; }
    double getShownProgress() const { return shownProgress; }
    double getPercentageMin() const { return percentageMin; }
    void setPercentageMin(double value) { percentageMin = value; }
    Direction getDirection() const { return direction; }
    void setDirection(Direction value) { direction = value; }
    float getFadeAlpha() const { return fadeAlpha; }
    const ferun::core::Color& getStartColor() const { return startColor; }
    const ferun::core::Color& getEndColor() const { return endColor; }
    Component* getBackground() const { return background; }
    Image* getBar() const { return bar; }
    Image* getFadeBar() const { return fadeBar; }
    Label* getLabel() const { return label; }

private:
    double clamp(double value) const;
    bool isShownWithAncestors() const;
    ferun::core::Color colorAt(double fraction, float alpha) const;

    Component* background = nullptr;
    Image* bar = nullptr;
    Direction direction = Direction::LeftToRight;
    double fadeDuration = 1.0;
    double fadeTime = 0;
    ferun::core::Color endColor{1, 1, 1, 1};
    float fadeAlpha = 0.5f;
    Image* fadeBar = nullptr;
    Label* label = nullptr;
    double shownProgress = 0;
    double percentageMin = 0;
    ferun::core::Color startColor{1, 1, 1, 1};
    double fadeStart = 0;
    double progress = 0;
};

} // namespace ferun::gui
