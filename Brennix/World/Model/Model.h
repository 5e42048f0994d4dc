#pragma once

#include "Ferun/Core/Serializable.h"
#include "Ferun/Core/Vector.h"

#include <memory>
#include <string>

namespace brennix::world {

class ModelFactory;

// How a unit or feature looks, as its type describes it: blueprint, mesh, materials and
// offsets. The world only stores these names; the scene resolves them when it visits the model
// with its factory (accept), which builds the scene object of the model's concrete kind.
class Model : public ferun::core::Serializable {
public:
    Model() = default;
    Model(const Model&) = default;
    Model& operator=(const Model&) = delete;
    ~Model() override = default;

    // Each key overwrites what an earlier one set; any other key fails the type's load.
    void deserializeNode(const Node& node) override;

    virtual std::unique_ptr<Model> clone() const = 0;
    virtual void accept(ModelFactory& factory) const = 0;

    const std::string& getBlueprint() const { return blueprint; }
    const std::string& getDepthMaterial() const { return depthMaterial; }
    bool isFlow() const { return flow; }
    const std::string& getMaterial() const { return material; }
    const std::string& getMesh() const { return mesh; }
    const ferun::core::Vector& getPosition() const { return position; }
    const ferun::core::Vector& getScale() const { return scale; }

    // A vector text read into a fresh (0, 0, 0, 1): components the text leaves out are 0, w 1.
    static ferun::core::Vector readVector(const std::string& text);

private:
    std::string blueprint;
    std::string depthMaterial;
    bool flow = false;
    std::string material;
    std::string mesh;
    ferun::core::Vector position{0.0f, 0.0f, 0.0f, 1.0f};
    ferun::core::Vector scale{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace brennix::world
