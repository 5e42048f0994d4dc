#include "Ferun/Scene/ParticleSystem.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Scene/Factory.h"
#include "Ferun/Scene/Light.h"
#include "Ferun/Scene/ParticleAffector.h"
#include "Ferun/Scene/ParticleEmitter.h"
#include "Ferun/Scene/ParticleMath.h"
#include "Ferun/Scene/ParticleSystemUniforms.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Video/DeletionQueue.h"
#include "Ferun/Video/Material.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>

using ferun::core::Vector;
using ferun::scene::ParticleMath::getRow;
using ferun::scene::ParticleMath::normalized;

namespace ferun::scene {

namespace {

// Entries of a list element that are not items of the list: its attributes and comments.
bool isMarkup(const std::string& name) { return name == "<xmlattr>" || name == "<xmlcomment>"; }

} // namespace

ParticleSystem::ParticleSystem(Scene* scene) : Container(scene), view(scene)
{
    ferun::video::Video& video = getVideo();
    uniformBufferPool = &video.getUniformBufferManager().getPool<ParticleSystemUniforms>();
    auto owned = std::make_unique<ferun::video::Mesh>(video, std::string());
    // Rebuilt every frame: two host-visible buffers used in turn.
    owned->setUsage(ferun::video::Mesh::Usage::STREAMING);
    mesh = video.getMeshManager().add(std::move(owned));
    setParticleAlignment(ferun::core::Alignment::MiddleCenter);
}

ParticleSystem::~ParticleSystem()
{
    if (mesh != nullptr) {
        ferun::video::Video& video = getVideo();
        // Frames in flight may still draw it: the deletion queue destroys it after them.
        std::unique_ptr<ferun::video::Mesh> owned = video.getMeshManager().remove(mesh->getName());
        if (owned != nullptr) {
            video.getDeletionQueue().add(std::move(owned));
        }
        mesh = nullptr;
    }
    clearEmitters();
    clearAffectors();
}

void ParticleSystem::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    const std::string& text = node.second.data();
    if (key == "enabled") {
        setEnabled(node.second.get_value<bool>());
    } else if (key == "particleAlignment") {
        setParticleAlignment(ferun::core::Aligner::getAlignmentFromName(text));
    } else if (key == "particleOrientation") {
        if (text == "Billboarded") {
            particleOrientation = ParticleOrientation::Billboarded;
        } else if (text == "AxisBillboarded") {
            particleOrientation = ParticleOrientation::AxisBillboarded;
        } else if (text == "Self") {
            particleOrientation = ParticleOrientation::Self;
        } else {
            FERUN_LOG_WARNING("Invalid particle orientation \"" + text + "\".");
        }
    } else if (key == "relativeParticles") {
        relativeParticles = node.second.get_value<bool>();
    } else if (key == "variationCount") {
        Vector value(0, 0, 0, 1);
        value = text;
        setVariationCount(value);
    } else if (key == "affectors") {
        clearAffectors();
        for (const Node& child : node.second) {
            if (isMarkup(child.first)) {
                continue;
            }
            std::unique_ptr<ParticleAffector> affector = getFactory().createParticleAffector(child.first);
            if (affector == nullptr) {
                FERUN_LOG_WARNING("Invalid particle affector \"" + child.first + "\".");
                continue;
            }
            affector->deserialize(child);
            addAffector(std::move(affector));
        }
    } else if (key == "emitters") {
        clearEmitters();
        for (const Node& child : node.second) {
            if (isMarkup(child.first)) {
                continue;
            }
            std::unique_ptr<ParticleEmitter> emitter = getFactory().createParticleEmitter(child.first);
            if (emitter == nullptr) {
                FERUN_LOG_WARNING("Invalid particle emitter \"" + child.first + "\".");
                continue;
            }
            emitter->deserialize(child);
            addEmitter(std::move(emitter));
        }
    } else {
        Container::deserializeNode(node);
    }
}

void ParticleSystem::update(double frameTime)
{
    for (const std::unique_ptr<ParticleEmitter>& emitter : emitters) {
        emitter->emit(particles, frameTime);
    }
    onParticlesEmitted(frameTime);
    const auto step = static_cast<float>(frameTime);
    for (std::size_t index = 0; index < particles.size();) {
        Particle& particle = particles[index];
        particle.age += step;
        if (particle.age > particle.lifetime) {
            // The last particle takes this place and is handled next.
            if (index + 1 != particles.size()) {
                particle = particles.back();
            }
            particles.pop_back();
            continue;
        }
        particle.position += particle.direction * (particle.speed * step);
        ++index;
    }
    for (const std::unique_ptr<ParticleAffector>& affector : affectors) {
        affector->affect(particles, frameTime);
    }
    onParticlesAffected(frameTime);
    if (sorted) {
        sortParticles();
    }
    updateMesh();
    // The next markUsed uploads the new quads into the buffer no frame in flight reads.
    mesh->invalidate();
}

void ParticleSystem::sortParticles()
{
    const Camera* camera = view != nullptr ? view->getCamera() : nullptr;
    if (camera == nullptr || particles.size() < 2) {
        return;
    }
    const Vector& eye = camera->getPosition();
    // Sorting the keys and gathering once moves each 136-byte record one time instead of
    // many; the index breaks ties, so equal distances keep their order on every library.
    sortKeys.resize(particles.size());
    for (std::size_t index = 0; index < particles.size(); ++index) {
        Particle& particle = particles[index];
        particle.distance = (eye - particle.position).getLengthSquared();
        sortKeys[index] = {particle.distance, static_cast<std::uint32_t>(index)};
    }
    std::sort(sortKeys.begin(), sortKeys.end(), [](const auto& left, const auto& right) {
        return left.first > right.first || (left.first == right.first && left.second < right.second);
    });
    sortedParticles.resize(particles.size());
    for (std::size_t index = 0; index < sortKeys.size(); ++index) {
        sortedParticles[index] = particles[sortKeys[index].second];
    }
    particles.swap(sortedParticles);
}

void ParticleSystem::render()
{
    if (!particles.empty()) {
        Component::render();
    }
    for (Component* child : getChildren()) {
        if (child->isVisible()) {
            child->render();
        }
    }
}

void ParticleSystem::bind(ferun::video::CommandBuffer& commandBuffer)
{
    if (particles.empty()) {
        return;
    }
    Container::bind(commandBuffer);
    if (material != nullptr) {
        material->bind(commandBuffer);
    }
}

void ParticleSystem::markUsed()
{
    Container::markUsed();
    if (material != nullptr) {
        material->markUsed();
    }
}

void ParticleSystem::render(ferun::video::CommandBuffer& commandBuffer)
{
    if (!particles.empty() && mesh != nullptr) {
        mesh->draw(commandBuffer);
    }
}

void ParticleSystem::updateUniforms(ferun::video::UniformBuffer& uniformBuffer)
{
    ParticleSystemUniforms uniforms;
    if (view != nullptr) {
        if (const Camera* camera = view->getCamera()) {
            uniforms.viewProjection = camera->getViewProjection();
        }
        if (const Light* light = view->getLight()) {
            uniforms.ambient = light->getAmbient();
            uniforms.diffuse = light->getDiffuse();
        }
    }
    uniformBuffer.update(uniforms);
}

void ParticleSystem::onParticlesEmitted(double frameTime) { static_cast<void>(frameTime); }

void ParticleSystem::onParticlesAffected(double frameTime) { static_cast<void>(frameTime); }

void ParticleSystem::addEmitter(std::unique_ptr<ParticleEmitter> emitter)
{
    FERUN_ASSERT(emitter != nullptr);
    emitter->setEnabled(enabled);
    emitter->restart();
    emitter->setSystem(this);
    emitter->setVariationCount(variationCount);
    add(*emitter);
    emitters.push_back(std::move(emitter));
}

std::unique_ptr<ParticleEmitter> ParticleSystem::removeEmitter(ParticleEmitter* emitter)
{
    const auto entry = std::find_if(emitters.begin(), emitters.end(),
                                    [emitter](const std::unique_ptr<ParticleEmitter>& item) { return item.get() == emitter; });
    if (entry == emitters.end()) {
        return nullptr;
    }
    std::unique_ptr<ParticleEmitter> removed = std::move(*entry);
    emitters.erase(entry);
    remove(*removed);
    removed->setSystem(nullptr);
    return removed;
}

void ParticleSystem::dropFinishedEmitters()
{
    std::vector<ParticleEmitter*> finished;
    for (const std::unique_ptr<ParticleEmitter>& emitter : emitters) {
        if (emitter->isFinished()) {
            finished.push_back(emitter.get());
        }
    }
    for (ParticleEmitter* emitter : finished) {
        static_cast<void>(removeEmitter(emitter));
    }
}

void ParticleSystem::clearEmitters() { emitters.clear(); }

void ParticleSystem::addAffector(std::unique_ptr<ParticleAffector> affector)
{
    FERUN_ASSERT(affector != nullptr);
    affectors.push_back(std::move(affector));
}

void ParticleSystem::clearAffectors() { affectors.clear(); }

bool ParticleSystem::isFinished() const
{
    if (!particles.empty()) {
        return false;
    }
    return std::all_of(emitters.begin(), emitters.end(),
                       [](const std::unique_ptr<ParticleEmitter>& emitter) { return emitter->isFinished(); });
}

void ParticleSystem::setEnabled(bool value)
{
    enabled = value;
    for (const std::unique_ptr<ParticleEmitter>& emitter : emitters) {
        emitter->restart();
        emitter->setEnabled(value);
    }
}

void ParticleSystem::setParticleAlignment(ferun::core::Alignment value)
{
    particleAlignment = value;
    const int index = static_cast<int>(value);
    static constexpr float leftExtents[3] = {0, 0.5f, 1};
    static constexpr float bottomExtents[3] = {1, 0.5f, 0};
    // Columns Left, Center, Right; rows Top, Middle, Bottom.
    leftExtent = leftExtents[index % 3];
    bottomExtent = bottomExtents[index / 3];
    rightExtent = 1 - leftExtent;
    topExtent = 1 - bottomExtent;
}

void ParticleSystem::setVariationCount(const Vector& value)
{
    // A cell count below 1 divides by zero when the cells are placed and draws a column from
    // an empty range; scene files come from mods, so it is refused where it is read.
    if (!(value.x >= 1 && value.y >= 1)) {
        FERUN_THROW("Invalid variation count \"" + value.toString() + "\".");
    }
    variationCount = value;
    variationCell = Vector(1 / value.x, 1 / value.y, 0, 1);
}

ParticleSystem::QuadAxes ParticleSystem::getBillboardAxes() const
{
    const Camera* camera = view != nullptr ? view->getCamera() : nullptr;
    if (camera == nullptr) {
        return {Vector(0, 0, 0, 1), Vector(0, 0, 0, 1)};
    }
    // The camera's y and z axes: its x axis is the viewing direction.
    const ferun::core::Matrix& local = camera->getLocalTransformation();
    return {-normalized(getRow(local, 1)), normalized(getRow(local, 2))};
}

Vector ParticleSystem::getMeshPosition(const Particle& particle) const
{
    if (relativeParticles) {
        return ParticleMath::transformPoint(worldTransformation, particle.position);
    }
    return particle.position;
}

ParticleSystem::QuadAxes ParticleSystem::getQuadAxes(const Particle& particle, const Vector& position,
                                                     const QuadAxes& billboard) const
{
    switch (particleOrientation) {
    case ParticleOrientation::AxisBillboarded: {
        const Camera* camera = view != nullptr ? view->getCamera() : nullptr;
        const Vector along = normalized(relativeParticles
                                            ? ParticleMath::transformDirection(worldTransformation, particle.direction)
                                            : particle.direction);
        const Vector toCamera = camera != nullptr ? normalized(camera->getPosition() - position) : Vector(0, 0, 0, 1);
        return {along, normalized(toCamera.cross(along))};
    }
    case ParticleOrientation::Self:
        if (relativeParticles) {
            return {normalized(ParticleMath::transformDirection(worldTransformation, particle.secondAxis)),
                    normalized(ParticleMath::transformDirection(worldTransformation, particle.thirdAxis))};
        }
        return {particle.secondAxis, particle.thirdAxis};
    case ParticleOrientation::Billboarded:
    default:
        return billboard;
    }
}

void ParticleSystem::getCorners(const Particle& particle, const Vector& position, const QuadAxes& axes,
                                Vector corners[4]) const
{
    const float width = particle.size.x * particle.size.z;
    const float height = particle.size.y * particle.size.w;
    const Vector left = axes.horizontal * (width * leftExtent);
    const Vector right = axes.horizontal * (width * rightExtent);
    const Vector bottom = axes.vertical * (height * bottomExtent);
    const Vector top = axes.vertical * (height * topExtent);
    corners[0] = position - left - bottom;
    corners[1] = position + right - bottom;
    corners[2] = position + right + top;
    corners[3] = position - left + top;
}

} // namespace ferun::scene
