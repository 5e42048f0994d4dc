#pragma once

#include "Ferun/Core/Aligner.h"
#include "Ferun/Core/Color.h"
#include "Ferun/GUI/Button.h"

namespace ferun::core {
class Blueprint;
}

namespace ferun::gui {

class Image;

// A button with an image centred in it: the image sinks by one unit while the button is held
// and turns grey while it is disabled.
class ImageButton : public Button {
public:
    explicit ImageButton(GUI& gui);
    ImageButton(GUI& gui, ferun::core::Blueprint* blueprint);
    ~ImageButton() override;

    void deserializeNode(const Node& node) override;
    void onRepositioned() override;
    void setPressed(bool value, bool notify) override;
    void setEnabled(bool value) override;

    Image* getImage() const { return image; }
    // The image is drawn over the content, where the label lies: a caption meant to show over the
    // image (a count, a cooldown) moves onto the button after the image and spans the button, its
    // text placed by the alignment. Nothing happens without a label or once it stands there.
    void placeLabelOverImage(ferun::core::Alignment alignment);
    const ferun::core::Color& getSavedImageColor() const { return savedImageColor; }

protected:
    // For derived widgets: registers the image and applies no blueprint.
    ImageButton(GUI& gui, WithoutBlueprint);

    Image* image = nullptr;
    ferun::core::Color savedImageColor{1, 1, 1, 1};
};

} // namespace ferun::gui
