#pragma once

#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/Vector.h"
#include "Ferun/Scene/Container.h"
#include "Ferun/Scene/SimpleModel.h"
#include "Ferun/Video/Renderable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace brennix::scene {

class Scene;

// The map's one water surface, the plane z = -16. It is no mesh over the map: every frame its
// model lays one quad over exactly what the camera sees of the plane, which the queues "Water",
// "WaterMask" and "WaterDepth" draw; the terrain's depth leaves it showing only where the ground
// lies lower.
class Water : public ferun::scene::Container {
public:
    // Draws the model's quad with the camera's view-projection alone: the water's mask and its
    // depth.
    class ModelProxy : public ferun::video::Renderable {
    public:
        struct Uniforms {
            ferun::core::Matrix viewProjection;
            std::uint8_t unused = 0;
            static constexpr std::uint64_t getVertexUniformsSize() { return 64; }
            static constexpr std::uint64_t getFragmentUniformsSize() { return 1; }
        };

        explicit ModelProxy(ferun::scene::SimpleModel& model);

        void bind(ferun::video::CommandBuffer& commandBuffer) override;
        void markUsed() override;
        void render(ferun::video::CommandBuffer& commandBuffer) override;
        void updateUniforms(ferun::video::UniformBuffer& uniformBuffer) override;

    private:
        ferun::scene::SimpleModel& model;
    };

    // The quad, its two flow phases and its queue registrations.
    class Model : public ferun::scene::SimpleModel {
    public:
        // The simple model's vertex part; the fragment part the bounds (the model's position,
        // the quad's low and high corners and its centre) and the two phases.
        struct Uniforms {
            ferun::core::Matrix inverseModelView;
            ferun::core::Vector lightPosition{0, 0, 0, 1};
            ferun::core::Matrix modelView;
            ferun::core::Matrix modelViewProjection;
            ferun::core::Matrix shadowMatrix;
            ferun::core::Vector bounds[4];
            float flowPhase1 = 0;
            float flowPhase2 = 0;
            static constexpr std::uint64_t getVertexUniformsSize() { return 272; }
            static constexpr std::uint64_t getFragmentUniformsSize() { return 72; }
        };

        static constexpr float height = -16.0f;

        explicit Model(Scene& scene);
        // The mesh leaves the mesh manager and dies after the frames that may still draw it.
        ~Model() override;

        // The phases flow on; the quad follows the screen's footprint on the plane.
        void update(double frameTime) override;
        void updateUniforms(ferun::video::UniformBuffer& uniformBuffer) override;

        // phase + step, less 1 as long as that exceeds 1: a phase of exactly 1 stays.
        static float advance(float phase, double step);

        float getFlowPhase1() const { return flowPhase1; }
        float getFlowPhase2() const { return flowPhase2; }

    private:
        float flowPhase1 = 0;
        float flowPhase2 = 0;
        Scene& gameScene;
    };

    explicit Water(Scene& scene);
    ~Water() override;

    Model& getModel() const { return *model; }

private:
    std::unique_ptr<Model> model;
    Scene& gameScene;
};

} // namespace brennix::scene
