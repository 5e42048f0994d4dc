#include "Brennix/Scene/Water.h"

#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/ScreenProjection.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Scene/SimpleModelUniforms.h"
#include "Ferun/Scene/View.h"
#include "Ferun/Video/DeletionQueue.h"
#include "Ferun/Video/Indices.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/VertexLayout.h"
#include "Ferun/Video/Vertices.h"
#include "Ferun/Video/Video.h"

#include <algorithm>
#include <limits>

namespace brennix::scene {

using ferun::core::Vector;

Water::ModelProxy::ModelProxy(ferun::scene::SimpleModel& model) : model(model)
{
    mesh = model.getMesh();
    uniformBufferPool = &model.getVideo().getUniformBufferManager().getPool<Uniforms>();
}

void Water::ModelProxy::bind(ferun::video::CommandBuffer& commandBuffer)
{
    // The quad is made anew every frame: the proxy draws the mesh the model holds now.
    mesh = model.getMesh();
    ferun::video::Renderable::bind(commandBuffer);
}

void Water::ModelProxy::markUsed()
{
    mesh = model.getMesh();
    ferun::video::Renderable::markUsed();
}

void Water::ModelProxy::render(ferun::video::CommandBuffer& commandBuffer)
{
    static_cast<ferun::video::Renderable&>(model).render(commandBuffer);
}

void Water::ModelProxy::updateUniforms(ferun::video::UniformBuffer& uniformBuffer)
{
    Uniforms uniforms;
    const ferun::scene::View* view = model.getView();
    if (view != nullptr && view->getCamera() != nullptr) {
        uniforms.viewProjection = view->getCamera()->getViewProjection();
    }
    uniformBuffer.update(uniforms);
}

Water::Model::Model(Scene& scene) : ferun::scene::SimpleModel(&scene), gameScene(scene)
{
    ferun::video::Video& video = scene.getVideo();
    auto made = std::make_unique<ferun::video::Mesh>(video, "");
    ferun::video::VertexLayout& layout = made->getVertices().getLayout();
    layout.clear();
    layout.addAttribute("vertexPosition", 3);
    made->getIndices()->getData() = {0, 1, 2, 2, 3, 0};
    // Written every frame: two host-visible buffers in turn.
    made->setUsage(ferun::video::Mesh::Usage::STREAMING);
    made->setEvictable(false);
    mesh = video.getMeshManager().add(std::move(made));
    uniformBufferPool = &video.getUniformBufferManager().getPool<Uniforms>();

    addUpdateQueue(scene.getUpdateQueueManager().get("Parallel0"));
    addRenderQueue("WaterMask", std::make_unique<ModelProxy>(*this));
    addRenderQueue("Water", nullptr);
    addRenderQueue("WaterDepth", std::make_unique<ModelProxy>(*this));
}

Water::Model::~Model()
{
    ferun::video::Video& video = getVideo();
    if (mesh != nullptr && video.getMeshManager().find(mesh->getName()) == mesh) {
        if (std::unique_ptr<ferun::video::Mesh> removed = video.getMeshManager().remove(mesh->getName())) {
            video.getDeletionQueue().add(std::move(removed));
        }
    }
}

float Water::Model::advance(float phase, double step)
{
    auto next = static_cast<float>(double(phase) + step);
    while (next > 1.0f) {
        next -= 1.0f;
    }
    return next;
}

void Water::Model::update(double frameTime)
{
    flowPhase1 = advance(flowPhase1, frameTime * 0.005);
    flowPhase2 = advance(flowPhase2, frameTime * 0.01);
    const std::vector<Vector> corners = gameScene.getScreenProjection().getGroundArea(height, 128.0f);
    std::vector<float>& data = mesh->getVertices().getData();
    data.clear();
    for (auto corner = corners.rbegin(); corner != corners.rend(); ++corner) {
        data.insert(data.end(), {corner->x, corner->y, corner->z});
    }
    mesh->invalidate();
}

void Water::Model::updateUniforms(ferun::video::UniformBuffer& uniformBuffer)
{
    ferun::scene::SimpleModelUniforms simple;
    computeMatrices(simple);
    Uniforms uniforms;
    uniforms.inverseModelView = simple.inverseModelView;
    uniforms.lightPosition = simple.lightPosition;
    uniforms.modelView = simple.modelView;
    uniforms.modelViewProjection = simple.modelViewProjection;
    uniforms.shadowMatrix = simple.shadowMatrix;
    Vector low(0, 0, 0, 1);
    Vector high(0, 0, 0, 1);
    const std::vector<float>& data = mesh->getVertices().getData();
    if (data.size() >= 3) {
        low = Vector(data[0], data[1], data[2], 1);
        high = low;
        for (std::size_t index = 0; index + 2 < data.size(); index += 3) {
            low = Vector(std::min(low.x, data[index]), std::min(low.y, data[index + 1]), std::min(low.z, data[index + 2]), 1);
            high = Vector(std::max(high.x, data[index]), std::max(high.y, data[index + 1]),
                          std::max(high.z, data[index + 2]), 1);
        }
    }
    uniforms.bounds[0] = getPosition();
    uniforms.bounds[1] = low;
    uniforms.bounds[2] = high;
    uniforms.bounds[3] = Vector((low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2, 1);
    uniforms.flowPhase1 = flowPhase1;
    uniforms.flowPhase2 = flowPhase2;
    uniformBuffer.update(uniforms);
}

Water::Water(Scene& scene) : ferun::scene::Container(&scene), gameScene(scene)
{
    model = std::make_unique<Model>(scene);
    add(*model);
}

Water::~Water() { model.reset(); }

} // namespace brennix::scene
