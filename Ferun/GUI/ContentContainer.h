#pragma once

#include "Ferun/GUI/Container.h"

namespace ferun::core {
class Blueprint;
}

namespace ferun::gui {

class Surface;

// A container with a background surface kept at its size and an inner content container that
// receives the blueprint's children while "addToContent" is on: the base of buttons, list
// items, panels, text boxes and scrollable containers.
class ContentContainer : public Container {
public:
    explicit ContentContainer(GUI& gui);
    ContentContainer(GUI& gui, ferun::core::Blueprint* blueprint);

    void deserializeNode(const Node& node) override;
    bool deserializeChild(const Node& node) override;
    void onBlueprintBuilt() override;
    void onResized() override;
    void setMaxSize(const ferun::core::Vector& value) override;
    void setPreferredSize(const ferun::core::Vector& value) override;

    Container* getContent() const { return content; }
    Surface* getSurface() const { return surface; }

protected:
    // For derived widgets: registers the members and applies no blueprint; the derived
    // constructor applies its own once its members are registered.
    struct WithoutBlueprint {};
    ContentContainer(GUI& gui, WithoutBlueprint);
    void applyOwnBlueprint(ferun::core::Blueprint* blueprint);

    Container* content = nullptr;
    Surface* surface = nullptr;
};

} // namespace ferun::gui
