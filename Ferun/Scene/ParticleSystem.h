#pragma once

#include "Ferun/Core/Aligner.h"
#include "Ferun/Scene/Container.h"
#include "Ferun/Scene/Particle.h"
#include "Ferun/Scene/ParticleOrientation.h"

#include <memory>
#include <vector>

namespace ferun::scene {

class ParticleAffector;
class ParticleEmitter;
class View;

// A container of particle emitters (its children) and affectors that keeps its live particles
// in one flat list, advances them every frame and rebuilds one streaming mesh of quads from
// them, drawn with one call. The derived classes choose what a quad's vertices carry. A
// finished effect goes to the scene's deletion list and is deleted once its last particle has
// died.
class ParticleSystem : public Container {
public:
    explicit ParticleSystem(Scene* scene);
    // The mesh leaves the mesh manager and dies after the frames that may still draw it; then
    // the emitters and affectors go.
    ~ParticleSystem() override;

    void deserializeNode(const Node& node) override;
    // Emits, ages and moves the particles, runs the affectors, sorts and rebuilds the mesh.
    void update(double frameTime) override;
    // Into its render queues only while it has particles, then the visible children.
    void render() override;
    // The Renderable's binding and the material as set 1, only while there are particles.
    void bind(ferun::video::CommandBuffer& commandBuffer) override;
    void markUsed() override;
    void render(ferun::video::CommandBuffer& commandBuffer) override;
    void updateUniforms(ferun::video::UniformBuffer& uniformBuffer) override;
    bool isDeletable() const override { return isFinished(); }

    // After the emitters have emitted, before the particles age.
    virtual void onParticlesEmitted(double frameTime);
    // After the affectors.
    virtual void onParticlesAffected(double frameTime);
    // Writes the quads of the particles, in list order, into the mesh.
    virtual void updateMesh() = 0;

    // Adopts the emitter as a child with the system's enabled flag and variation count; it
    // bursts at its first emit.
    void addEmitter(std::unique_ptr<ParticleEmitter> emitter);
    // Hands the emitter back; null when it is not this system's.
    std::unique_ptr<ParticleEmitter> removeEmitter(ParticleEmitter* emitter);
    // Removes and destroys every emitter that has finished, keeping the others in their order.
    void dropFinishedEmitters();
    void clearEmitters();
    void addAffector(std::unique_ptr<ParticleAffector> affector);
    void clearAffectors();

    // No particle left and every emitter finished.
    bool isFinished() const;

    // Disabling stops emission at once; the live particles run out their lives.
    void setEnabled(bool value);
    // Which point of a quad sits at its particle's position.
    void setParticleAlignment(ferun::core::Alignment value);
    // Columns (x) and rows (y) of the texture sheet's variation grid, each at least 1.
    void setVariationCount(const ferun::core::Vector& value);
    void setParticleOrientation(ParticleOrientation value) { particleOrientation = value; }
    void setRelativeParticles(bool value) { relativeParticles = value; }
    void setSorted(bool value) { sorted = value; }
    void setView(View* value) { view = value; }

    const std::vector<std::unique_ptr<ParticleAffector>>& getAffectors() const { return affectors; }
    const std::vector<std::unique_ptr<ParticleEmitter>>& getEmitters() const { return emitters; }
    std::vector<Particle>& getParticles() { return particles; }
    const std::vector<Particle>& getParticles() const { return particles; }
    bool isEnabled() const { return enabled; }
    ferun::core::Alignment getParticleAlignment() const { return particleAlignment; }
    ParticleOrientation getParticleOrientation() const { return particleOrientation; }
    bool hasRelativeParticles() const { return relativeParticles; }
    bool isSorted() const { return sorted; }
    const ferun::core::Vector& getVariationCount() const { return variationCount; }
    const ferun::core::Vector& getVariationCell() const { return variationCell; }
    View* getView() const { return view; }

protected:
    // The horizontal axis A and the vertical axis B of a particle's quad.
    struct QuadAxes {
        ferun::core::Vector horizontal;
        ferun::core::Vector vertical;
    };

    // Billboarded axes, from the camera once per frame (zero without camera).
    QuadAxes getBillboardAxes() const;
    // The particle's position for the mesh: in world space when the particles live in the
    // system's space.
    ferun::core::Vector getMeshPosition(const Particle& particle) const;
    // The axes of one particle's quad at the position P.
    QuadAxes getQuadAxes(const Particle& particle, const ferun::core::Vector& position, const QuadAxes& billboard) const;
    // Corners 0 to 3 (bottom left, bottom right, top right, top left) of a particle's quad.
    void getCorners(const Particle& particle, const ferun::core::Vector& position, const QuadAxes& axes,
                    ferun::core::Vector corners[4]) const;

    std::vector<std::unique_ptr<ParticleAffector>> affectors;
    float leftExtent = 0.5f;
    float bottomExtent = 0.5f;
    float rightExtent = 0.5f;
    float topExtent = 0.5f;
    std::vector<std::unique_ptr<ParticleEmitter>> emitters;
    bool enabled = true;
    std::vector<Particle> particles;
    ferun::core::Alignment particleAlignment = ferun::core::Alignment::MiddleCenter;
    ParticleOrientation particleOrientation = ParticleOrientation::Billboarded;
    bool relativeParticles = false;
    bool sorted = true;
    ferun::core::Vector variationCount{1, 1, 0, 1};
    ferun::core::Vector variationCell{1, 1, 0, 1};
    View* view;

private:
    void sortParticles();

    // The sort's scratch space, kept between frames so a frame allocates nothing.
    std::vector<std::pair<float, std::uint32_t>> sortKeys;
    std::vector<Particle> sortedParticles;
};

} // namespace ferun::scene
