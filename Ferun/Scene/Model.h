#pragma once

#include "Ferun/Scene/Container.h"

namespace ferun::scene {

class View;

// A container that draws one mesh with a colour, lit by the light and shadowed by the shadow
// map of its View (the scene's unless the owner points it at another).
class Model : public Container {
public:
    explicit Model(Scene* scene);

    // "mesh": the mesh manager's entry of that name, or its fallback.
    void deserializeNode(const Node& node) override;
    // The Renderable's binding, then the material as set 1 when there is one.
    void bind(ferun::video::CommandBuffer& commandBuffer) override;
    void markUsed() override;
    // Draws the mesh bound before; nothing without mesh.
    void render(ferun::video::CommandBuffer& commandBuffer) override;
    using Container::render;

    // The model colour, then the light's ambient, diffuse and specular colours when the view
    // has a light (otherwise those three keep what the caller put there).
    void getColors(ferun::core::Vector colors[4]) const;

    void setColor(const ferun::core::Vector& value) { color = value; }
    const ferun::core::Vector& getColor() const { return color; }
    void setView(View* value) { view = value; }
    View* getView() const { return view; }

protected:
    // Fills the matrices every model block has: model-view, its inverse and the projection
    // from the view's camera, the shadow matrix and the light position; what the view lacks
    // keeps its default.
    template<class Uniforms>
    void computeMatrices(Uniforms& uniforms) const;

    ferun::core::Vector color{1, 1, 1, 1};
    View* view;
};

} // namespace ferun::scene
