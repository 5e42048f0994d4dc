#pragma once

#include "Ferun/Core/Box.h"
#include "Ferun/Core/Color.h"
#include "Ferun/GUI/Component.h"
#include "Ferun/GUI/GUIMesh.h"

#include <cstdint>
#include <vector>

namespace ferun::core {
class Blueprint;
}
namespace ferun::video {
class Texture;
}

namespace ferun::gui {

// The textured background of containers, drawn as nine slices: the texture's border keeps its
// size in pixels (delta inside the rectangle, padding outside it) while the middle stretches.
class Surface : public Component {
public:
    // Four floats per vertex (x, y, u, v), x and y relative to the surface's top-left corner.
    struct Slices {
        std::vector<float> vertices;
        std::vector<std::uint32_t> indices;
    };

    explicit Surface(GUI& gui);
    Surface(GUI& gui, ferun::core::Blueprint* blueprint);

    void deserializeNode(const Node& node) override;
    void refresh() override;
    void onMessage(const ComponentResizedMessage& message) override;
    using ComponentListener::onMessage;
    // The slices with the texture tinted by the colour and faded by the opacity, then the
    // children. A texture not on the GPU yet is left out: uploads cannot be recorded inside the
    // GUI's render pass.
    void render(ferun::video::CommandBuffer& commandBuffer) override;

    // The nine quads row by row from the top, each row from the left; empty without a texture.
    static Slices buildSlices(const ferun::core::Vector& size, const ferun::core::Vector& textureSize,
                              const ferun::core::Box& delta, const ferun::core::Box& padding);

    void setTexture(ferun::video::Texture* value);
    ferun::video::Texture* getTexture() const { return texture; }
    const ferun::core::Color& getColor() const { return color; }
    void setColor(const ferun::core::Color& value) { color = value; }
    const ferun::core::Box& getDelta() const { return delta; }
    const ferun::core::Box& getPadding() const { return padding; }
    bool isRefreshRequired() const { return refreshRequired; }
    // The quads of the last refresh.
    const Slices& getSlices() const { return slices; }

private:
    ferun::core::Color color{1, 1, 1, 1};
    ferun::core::Box delta{ferun::core::Vector(0, 0, 0, 1)};
    ferun::core::Box padding{ferun::core::Vector(0, 0, 0, 1)};
    ferun::video::Texture* texture = nullptr;
    bool refreshRequired = true;
    Slices slices;
    GUIMesh mesh;
};

} // namespace ferun::gui
