#pragma once

#include "Ferun/Core/Color.h"
#include "Ferun/GUI/ContentContainer.h"

namespace ferun::video {
class Texture;
}

namespace ferun::gui {

class Label;

// A content container with a caption, an enabled state and its own surface look while pressed.
// The caption moves one unit down and right while the button is held.
class Button : public ContentContainer {
public:
    explicit Button(GUI& gui);
    Button(GUI& gui, ferun::core::Blueprint* blueprint);
    ~Button() override;

    void deserializeNode(const Node& node) override;
    void setHovered(bool value) override;
    void setPressed(bool value, bool notify) override;
    virtual void setEnabled(bool value);

    void setTexture(ferun::video::Texture* texture);
    // The surface's picture while the button is held; shown from the next press.
    void setPressedTexture(ferun::video::Texture* texture) { pressedTexture = texture; }
    bool isEnabled() const { return enabled; }
    Label* getLabel() const { return label; }
    const ferun::core::Color& getPressedColor() const { return pressedColor; }
    const ferun::core::Color& getUnpressedColor() const { return unpressedColor; }
    ferun::video::Texture* getPressedTexture() const { return pressedTexture; }
    ferun::video::Texture* getUnpressedTexture() const { return unpressedTexture; }

private:
    bool enabled = true;
    Label* label = nullptr;
    ferun::core::Color pressedColor{1, 1, 1, 1};
    ferun::video::Texture* pressedTexture = nullptr;
    ferun::core::Color unpressedColor{1, 1, 1, 1};
    ferun::video::Texture* unpressedTexture = nullptr;
};

} // namespace ferun::gui
