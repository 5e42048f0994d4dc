#pragma once

#include "Ferun/Core/Color.h"
#include "Ferun/GUI/Component.h"
#include "Ferun/GUI/GUIMesh.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace ferun::video {
class Texture;
} // namespace ferun::video

namespace ferun::gui {

// One texture as a quad: which part of it shows (fitting), rotation, mirroring, a tint and an
// optional glow around it. A wrapping image takes its texture's size.
class Image : public Component {
public:
    enum class Fitting : std::int32_t { Center = 0, Scale = 1, ScaleAndCrop = 2 };
    enum class Flip : std::int32_t { None = 0, Horizontal = 1, Vertical = 2 };
    // Four vertices (x, y, u, v): top-left, bottom-left, bottom-right, top-right, drawn with the
    // indices 0, 1, 2, 2, 3, 0; x and y relative to the image's top-left corner.
    using Quad = std::array<float, 16>;
    static constexpr std::array<std::uint32_t, 6> indices{0, 1, 2, 2, 3, 0};
    // The glow reaches this far beyond each side.
    static constexpr float glowBorder = 2;

    explicit Image(GUI& gui);

    void deserializeNode(const Node& node) override;
    void refresh() override;
    void resizeForWrapContent() override;
    void onMessage(const ComponentResizedMessage& message) override;
    using ComponentListener::onMessage;
    // The quad with its texture, then the highlight. A texture that is not on the GPU yet is
    // left out of this frame: uploads cannot be recorded inside the GUI's render pass.
    void render(ferun::video::CommandBuffer& commandBuffer) override;
    // A texture drawn into on the GPU, or one not built yet, leaves it undescribed.
    bool describeDrawing(DrawingSurvey& survey) const override;

    // A texture size of 0 on an axis is no texture.
    static Quad buildQuad(const ferun::core::Vector& size, const ferun::core::Vector& textureSize, Fitting fitting,
                          float rotation, Flip flip, bool glowing);

    void setTexture(const std::string& name);
    void setTexture(ferun::video::Texture* value);
    // (-1, -1, -1, -1) is no glow.
    void setGlowColor(const ferun::core::Color& value);
    void setFitting(Fitting value);
    void setRotation(float degrees);
    void setFlip(Flip value);
    bool isGlowing() const;

    ferun::video::Texture* getTexture() const { return texture; }
    const ferun::core::Color& getColor() const { return color; }
    void setColor(const ferun::core::Color& value) { color = value; }
    const ferun::core::Color& getGlowColor() const { return glowColor; }
    Fitting getFitting() const { return fitting; }
    Flip getFlip() const { return flip; }
    float getRotation() const { return rotation; }
    bool isRefreshPending() const { return refreshPending; }
    const Quad& getQuad() const { return quad; }

protected:
    // The drawing of render, for the classes that draw as an image does.
    bool describeImageDrawing(DrawingSurvey& survey) const;

private:
    ferun::core::Color color{1, 1, 1, 1};
    Fitting fitting = Fitting::Scale;
    ferun::core::Color glowColor{-1, -1, -1, -1};
    float rotation = 0;
    ferun::video::Texture* texture = nullptr;
    Flip flip = Flip::None;
    bool refreshPending = true;
    Quad quad{};
    GUIMesh mesh;
};

} // namespace ferun::gui
