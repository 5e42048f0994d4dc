#pragma once

namespace ferun::video {

class CommandBuffer;
class Mesh;
class Pipeline;
class UniformBuffer;
class UniformBufferPool;

// The base of everything that draws: it binds its pipeline, a uniform buffer from its pool that
// the subclass fills, and its mesh. Subclasses set the references (none owned) and override
// render and updateUniforms; a reference left null skips its step.
class Renderable {
public:
    virtual ~Renderable() = default;

    // Pipeline (skipped when bound already), the pool's next uniform buffer filled by
    // updateUniforms and bound, then the mesh's buffers.
    virtual void bind(CommandBuffer& commandBuffer);
    // Builds the mesh on first use (with the frame's command buffer while one records), else
    // stamps it with the frame, so the budget keeps it.
    virtual void markUsed();
    virtual void render(CommandBuffer& commandBuffer);
    virtual void updateUniforms(UniformBuffer& uniformBuffer);

    Mesh* getMesh() const { return mesh; }
    void setMesh(Mesh* value) { mesh = value; }
    Pipeline* getPipeline() const { return pipeline; }
    void setPipeline(Pipeline* value) { pipeline = value; }
    UniformBufferPool* getUniformBufferPool() const { return uniformBufferPool; }
    void setUniformBufferPool(UniformBufferPool* value) { uniformBufferPool = value; }

protected:
    Mesh* mesh = nullptr;
    Pipeline* pipeline = nullptr;
    UniformBufferPool* uniformBufferPool = nullptr;
};

} // namespace ferun::video
