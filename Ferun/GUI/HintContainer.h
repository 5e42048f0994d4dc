#pragma once

#include "Ferun/Core/Timer.h"
#include "Ferun/Core/Vector.h"
#include "Ferun/GUI/Container.h"

namespace ferun::gui {

class Surface;

// The tooltip: shows the hint component of the focused component after a delay, next to the
// cursor on a surface of its own, and follows the cursor every frame, kept on the screen. The
// hint belongs to whoever made it.
class HintContainer : public Container {
public:
    explicit HintContainer(GUI& gui);
    ~HintContainer() override;

    void deserializeNode(const Node& node) override;
    void onEffectEnded(effect::Effect& ended) override;
    void setHintComponent(Component* component) override;
    void update(double seconds) override;

    void setEnabled(bool value);
    bool isEnabled() const { return enabled; }
    // A component that goes away while it is the hint in view stops being shown first.
    void forget(Component& component);
    Container& getContent() const { return *content; }
    // Under the content, as large as the whole container; blueprints reach it through keys such
    // as "surface.texture".
    Surface& getSurface() const { return *surface; }
    const ferun::core::Vector& getDisplacement() const { return displacement; }
    double getShowDelay() const { return showDelay; }
    void setShowDelay(double seconds);
    const ferun::core::Timer& getTimer() const { return timer; }

private:
    void followCursor();

    std::unique_ptr<Surface> surface;
    std::unique_ptr<Container> content;
    ferun::core::Vector displacement{0, 0, 0, 1};
    bool enabled = true;
    double showDelay = 0.0;
    ferun::core::Timer timer{0.0};
};

} // namespace ferun::gui
