#pragma once

#include "Ferun/Scene/SimpleModel.h"

#include <string>

namespace brennix::scene::overlay {

class Overlay;

// A model drawn over the map with the plain uniforms (its transformation and its colour). A flat
// one lies in the map plane and is drawn with the overlay root's camera into the overlay layer;
// the others stand in the scene and are drawn with the scene camera.
class OverlayModel : public ferun::scene::SimpleModel {
public:
    OverlayModel(Overlay& root, bool flat);

    // Model-view-projection = world then the camera's view-projection; the model colour.
    void updateUniforms(ferun::video::UniformBuffer& uniformBuffer) override;

    // The material and pipeline of those names; a name the data lacks leaves null after a warning.
    void setMaterialByName(const std::string& name);
    void setPipelineByName(const std::string& name);

    Overlay& getRoot() const { return root; }
    bool isFlat() const { return flat; }

protected:
    Overlay& root;

private:
    bool flat;
};

} // namespace brennix::scene::overlay
