#include "Brennix/Scene/Unit/Unit.h"

#include "Brennix/Scene/Unit/Effect/Effects.h"
#include "Brennix/Scene/Unit/State/StateMachine.h"
#include "Brennix/Scene/Unit/UnitGroup.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/Scene/Unit/UVAnimatedUnitUniforms.h"
#include "Brennix/Scene/Weapon/Weapon.h"
#include "Brennix/Scene/Weapon/WeaponFactory.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Model/UnitModel.h"
#include "Brennix/World/Model/WeaponModel.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/AnimatedModelOccluder.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SphereParticleEmitter.h"
#include "Ferun/Video/Animation.h"
#include "Ferun/Video/AnimationManager.h"
#include "Ferun/Video/BoundingVolumes.h"
#include "Ferun/Video/Bones.h"
#include "Ferun/Video/MaterialManager.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace brennix::scene::unit {

namespace {

const ferun::core::Vector up(0.0f, 0.0f, 1.0f, 0.0f);

ferun::core::Vector normalized(ferun::core::Vector vector)
{
    vector.normalize();
    return vector;
}

// The traits that keep a unit off the ground's slopes: fliers, skimmers and those that float.
bool isHovering(const world::Unit& unit)
{
    const world::Traits& traits = unit.getTraits();
    for (const char* name : {"Flyer", "Ossurns/ImmuneToNaturalLaw", "JetPack", "Jetbike", "Skimmer",
                             "Ossurns/Phasedrifter"}) {
        if (traits.get(name) != nullptr) {
            return true;
        }
    }
    return false;
}

} // namespace

Unit::Lock::Lock(const Unit* unit) : unit(unit)
{
    if (unit != nullptr) {
        unit->mutex.lock();
    }
}

Unit::Lock::~Lock()
{
    if (unit != nullptr) {
        unit->mutex.unlock();
    }
}

Unit::Unit(UnitScene& scene, world::Unit& unit, const world::UnitModel& model)
    : ferun::scene::AnimatedModel(&scene.getComponentScene()),
      modelPosition(model.getPosition()),
      model(model),
      normalWeight(model.getNormalWeight()),
      scene(scene),
      unit(unit)
{
    stateMachine = std::make_unique<state::StateMachine>(*this);
    const bool portrait = scene.isBuildingPortrait();
    const std::string prefix = portrait ? "Portrait" : "";
    // A member follows its group in the tree but is placed in world space; the portrait's turns
    // with the portrait's ground and is drawn with the portrait's camera and light.
    setAbsoluteCoordinates(!portrait);
    if (portrait && scene.getPortraitView() != nullptr) {
        setView(scene.getPortraitView());
    }
    ferun::video::Video& video = getVideo();
    setMesh(&video.getMeshManager().get(model.getMesh(), true));
    resetBones();
    // The game's material manager keeps no fallback (a material of the wrong textures would fail
    // only when bound): a member whose material is missing is not drawn at all, after one warning.
    ferun::video::Material* found = findMaterial(video, model.getMaterial(), "Units");
    setMaterial(found);
    setPosition(modelPosition);
    setScale(model.getScale());
    // The weapons take the member's material and colour as they are built.
    setColor(unit.getPlayer().getColor());
    // Bones the model names but the mesh lacks fail the member here, before it is shown.
    effects = std::make_unique<effect::Effects>(*this);
    scene::weapon::WeaponFactory factory;
    for (const world::Weapon* worldWeapon : unit.getWeapons()) {
        if (worldWeapon == nullptr || worldWeapon->getModel() == nullptr) {
            continue;
        }
        std::unique_ptr<scene::weapon::Weapon> visual = factory.build(*this, *worldWeapon);
        const std::uint32_t bone = findBone(worldWeapon->getModel()->getBone());
        visual->setAttachmentBoneID(bone == static_cast<std::uint32_t>(-1) ? -1 : static_cast<std::int32_t>(bone));
        // A muzzle the skeleton lacks fails the member here.
        visual->addMuzzles();
        add(*visual);
        weapons.push_back(std::move(visual));
    }
    refreshWeapons();
    attachWeapons();
    addUpdateQueue(scene.getComponentScene().getUpdateQueueManager().get("Parallel1"));
    if (found == nullptr) {
        return;
    }
    if (model.isUVAnimated()) {
        uniformBufferPool = &video.getUniformBufferManager().getPool<UVAnimatedUnitUniforms>();
    }
    addRenderQueue(prefix + (model.isUVAnimated() ? "UVAnimatedUnits" : "Units"), nullptr);
    auto occluder = std::make_unique<ferun::scene::AnimatedModelOccluder>(*this);
    // A member that lets light through casts its shadow through a palette of its own (the
    // material's name with "Occluder"), whose alpha says which bones' parts throw one. Without
    // that palette the whole member casts its shadow, after one warning.
    ferun::video::Material* occluderMaterial = nullptr;
    if (model.isTransparent()) {
        const std::string occluderName = model.getMaterial() + "Occluder";
        occluderMaterial = video.getMaterialManager().find(occluderName);
        if (occluderMaterial == nullptr) {
            static std::mutex warnedMutex;
            static std::set<std::string> warned;
            const std::lock_guard<std::mutex> lock(warnedMutex);
            if (warned.insert(occluderName).second) {
                FERUN_LOG_WARNING("\"" + occluderName + "\" does not exist. Units of \"" + model.getMaterial()
                                  + "\" cast their whole shadow.");
            }
        }
    }
    if (occluderMaterial != nullptr) {
        occluder->setMaterial(occluderMaterial);
        addRenderQueue(prefix + "TransparentAnimatedModelOccluders", std::move(occluder));
    } else {
        addRenderQueue(prefix + "AnimatedModelOccluders", std::move(occluder));
    }
}

Unit::~Unit()
{
    // The states may hold sources and effects that point back at the member: they go first.
    stateMachine.reset();
    weapons.clear();
    effects.reset();
}

void Unit::update(double frameTime)
{
    const Lock lock(this);
    try {
        step(frameTime);
    } catch (const std::exception& error) {
        // A visual that cannot be shown (no opponent, no target tile) is dropped; the member
        // still counts as finished, so that the world's wait for the order ends.
        FERUN_LOG_WARNING("Visual of " + unit.getName() + " dropped: " + error.what());
        stateMachine->clear();
        clearAnimations();
        finished = true;
    }
}

void Unit::step(double frameTime)
{
    setBonesFromAnimation(frameTime);
    attachWeapons();
    effects->onUnitTransformed();
    bool heard = false;
    if (isVisible() && unit.isBusy(true)) {
        // Nobody watches a world without a controlled player: nothing is heard.
        const world::Player* controlled = unit.getWorld().findControlledPlayer();
        // The portrait's member has no group and is never heard.
        if (controlled != nullptr && group != nullptr) {
            heard = group->isVisible();
            for (const world::Tile* tile : unit.getPath()) {
                heard = heard || (tile != nullptr && controlled->isVisible(*tile));
            }
        }
    }
    // Written only when it changes: the line stays valid in the caches of the threads reading it.
    if (audible != heard) {
        audible = heard;
    }
    stateMachine->update(frameTime);
    effects->update(frameTime);
}

void Unit::updateUniforms(ferun::video::UniformBuffer& uniformBuffer)
{
    if (!model.isUVAnimated()) {
        AnimatedModel::updateUniforms(uniformBuffer);
        return;
    }
    // About 8 KiB: built in place rather than on the recording worker's stack.
    thread_local UVAnimatedUnitUniforms uniforms;
    fillUniforms(uniforms);
    uniformBuffer.update(uniforms);
}

void Unit::fillUniforms(UVAnimatedUnitUniforms& uniforms) const
{
    uniforms = UVAnimatedUnitUniforms();
    computeMatrices(uniforms.model);
    getColors(uniforms.model.colors);
    uniforms.uvOffset = uvOffset;
}

ferun::video::Material* Unit::findMaterial(ferun::video::Video& video, const std::string& name,
                                           const std::string& models)
{
    ferun::video::MaterialManager& materials = video.getMaterialManager();
    if (ferun::video::Material* found = materials.find(name)) {
        return found;
    }
    if (!materials.getFallbackName().empty()) {
        return &materials.get(name, true);
    }
    static std::mutex warnedMutex;
    static std::set<std::string> warned;
    const std::lock_guard<std::mutex> lock(warnedMutex);
    if (warned.insert(name).second) {
        FERUN_LOG_WARNING("\"" + name + "\" does not exist. " + models + " of it are not drawn.");
    }
    return nullptr;
}

void Unit::playAnimation(ferun::video::Animation* animation, std::int32_t mode, double speed)
{
    if (animation == nullptr) {
        return;
    }
    // A clip drives the mesh's bones by position: one of another skeleton (a fallback clip on a
    // fallback mesh) cannot pose this mesh, and is left out after one warning.
    const ferun::video::Mesh* mesh = getMesh();
    const std::size_t bones = mesh != nullptr && mesh->getBones() != nullptr ? mesh->getBones()->getNames().size() : 0;
    if (animation->getBones().size() != bones) {
        static std::mutex warnedMutex;
        static std::set<std::string> warned;
        const std::lock_guard<std::mutex> lock(warnedMutex);
        if (warned.insert(animation->getName() + " " + (mesh != nullptr ? mesh->getName() : "")).second) {
            FERUN_LOG_WARNING("\"" + animation->getName() + "\" does not fit the bones of \""
                              + (mesh != nullptr ? mesh->getName() : "") + "\".");
        }
        return;
    }
    addAnimation(animation, static_cast<ferun::scene::AnimationMode>(mode), speed);
    for (const std::unique_ptr<scene::weapon::Weapon>& visual : weapons) {
        const std::string& suffix = visual->getModel().getAnimationSuffix();
        if (suffix.empty() || !visual->getWeapon().isUnlocked() || visual->getMesh() == nullptr) {
            continue;
        }
        // A weapon without the clip of its suffix keeps its pose.
        ferun::video::Animation* own = getVideo().getAnimationManager().find(animation->getName() + suffix);
        if (own != nullptr && own->getBones().size() == visual->getBones().size()) {
            visual->addAnimation(own, static_cast<ferun::scene::AnimationMode>(mode), speed);
        }
    }
}

void Unit::clearAnimations()
{
    AnimatedModel::clearAnimations();
    for (const std::unique_ptr<scene::weapon::Weapon>& visual : weapons) {
        if (!visual->getModel().getAnimationSuffix().empty()) {
            visual->clearAnimations();
        }
    }
}

void Unit::advanceUVOffset(double timeStep)
{
    if (model.isUVAnimated()) {
        uvOffset = std::fmod(uvOffset + static_cast<float>(timeStep), 1.0f);
    }
}

std::uint32_t Unit::findBone(const std::string& name) const
{
    const ferun::video::Mesh* mesh = getMesh();
    if (name.empty() || mesh == nullptr || mesh->getBones() == nullptr) {
        return static_cast<std::uint32_t>(-1);
    }
    const auto& names = mesh->getBones()->getNames();
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? static_cast<std::uint32_t>(-1) : static_cast<std::uint32_t>(found - names.begin());
}

std::uint32_t Unit::getCenterBoneID() const
{
    const std::uint32_t id = findBone(model.getBloodBone().empty() ? model.getExplosionsBone() : model.getBloodBone());
    FERUN_ASSERT(id != static_cast<std::uint32_t>(-1));
    return id;
}

ferun::core::Vector Unit::getBoundingCentre() const
{
    const ferun::core::Vector& s = model.getScale();
    const ferun::video::Mesh* mesh = getMesh();
    if (mesh == nullptr || mesh->getBoundingVolumes() == nullptr || mesh->getBoundingVolumes()->getBoundingSpheres().empty()) {
        return ferun::core::Vector(0.0f, 0.0f, 0.0f, 1.0f);
    }
    const ferun::core::Vector& centre = mesh->getBoundingVolumes()->getBoundingSpheres().front().getCenter();
    return {centre.x * s.x, centre.y * s.y, centre.z * s.z, 1.0f};
}

float Unit::getSizeFactor() const
{
    const ferun::video::Mesh* mesh = getMesh();
    float radius = 0.0f;
    if (mesh != nullptr && mesh->getBoundingVolumes() != nullptr && !mesh->getBoundingVolumes()->getBoundingSpheres().empty()) {
        radius = mesh->getBoundingVolumes()->getBoundingSpheres().front().getRadius();
    }
    return std::pow(radius / 55.0f * model.getScale().z, 1.5f);
}

void Unit::scaleEmitter(ferun::scene::SphereParticleEmitter& emitter) const
{
    const ferun::video::Mesh* mesh = getMesh();
    float radius = 0.0f;
    if (mesh != nullptr && mesh->getBoundingVolumes() != nullptr && !mesh->getBoundingVolumes()->getBoundingSpheres().empty()) {
        radius = mesh->getBoundingVolumes()->getBoundingSpheres().front().getRadius();
    }
    const float s = std::clamp(radius / 55.0f * model.getScale().z, 1.0f, 2.0f);
    ferun::core::Vector minimum = emitter.getEmissionVolumeMin();
    ferun::core::Vector maximum = emitter.getEmissionVolumeMax();
    minimum.z *= s;
    maximum.z *= s;
    emitter.setEmissionVolumeMin(minimum);
    emitter.setEmissionVolumeMax(maximum);
    ferun::core::Vector sizeMin = emitter.getParticleSizeMin();
    ferun::core::Vector sizeMax = emitter.getParticleSizeMax();
    for (ferun::core::Vector* size : {&sizeMin, &sizeMax}) {
        size->x *= s * s;
        size->y *= s * s;
        size->z *= s * s;
    }
    emitter.setParticleSizeMin(sizeMin);
    emitter.setParticleSizeMax(sizeMax);
    emitter.setParticleVelocityMin(emitter.getParticleVelocityMin() * s);
    emitter.setParticleVelocityMax(emitter.getParticleVelocityMax() * s);
}

void Unit::attachToCenterBone(ferun::scene::SphereParticleEmitter& emitter, bool worldSpace) const
{
    const ferun::core::Matrix bone = getBoneTransformation(getCenterBoneID());
    ferun::core::Vector position(bone[12], bone[13], bone[14], 1.0f);
    if (worldSpace) {
        position = getWorldTransformation() * position;
        position.w = 1.0f;
    }
    emitter.setPosition(position);
    emitter.updateTransformation();
    scaleEmitter(emitter);
}

ferun::core::Vector Unit::getPortraitFocus() const
{
    const ferun::core::Vector& position = getPosition();
    return {position.x, position.y, getBoundingCentre().z + position.z + model.getPortraitFocusHeightModifier(), 1.0f};
}

ferun::core::Vector Unit::getPortraitCameraPosition() const
{
    const ferun::video::Mesh* mesh = getMesh();
    float radius = 0.0f;
    if (mesh != nullptr && mesh->getBoundingVolumes() != nullptr && !mesh->getBoundingVolumes()->getBoundingSpheres().empty()) {
        radius = mesh->getBoundingVolumes()->getBoundingSpheres().front().getRadius();
    }
    // A zoom of 0 or less (a mod's) would put the camera at infinity: it frames as 1 does.
    const float zoom = model.getPortraitZoomModifier() > 0.0f ? model.getPortraitZoomModifier() : 1.0f;
    const float reach = model.getScale().x * radius / zoom / 60.0f;
    const ferun::core::Vector focus = getPortraitFocus();
    const ferun::core::Vector direction(0.0f, -0.89442719f, 0.44721360f, 0.0f);
    return {250.0f * direction.x * reach + focus.x, 250.0f * direction.y * reach + focus.y,
            250.0f * direction.z * reach + focus.z, 1.0f};
}

ferun::core::Vector Unit::rotateOffset(const ferun::core::Vector& direction) const
{
    const ferun::core::Vector across(-direction.y, direction.x, 0.0f, 0.0f);
    ferun::core::Vector offset = direction * formationOffset.x + across * formationOffset.y;
    offset.w = direction.w;
    return offset;
}

void Unit::mirrorOffset()
{
    formationOffset = ferun::core::Vector(-formationOffset.x, -formationOffset.y, -formationOffset.z, formationOffset.w);
}

ferun::core::Vector Unit::getForward() const
{
    const ferun::core::Matrix& rotation = getRotation();
    ferun::core::Vector forward(rotation[0], rotation[1], rotation[2], 0.0f);
    if (forward.getLengthSquared() <= 0.0f) {
        return {1.0f, 0.0f, 0.0f, 0.0f};
    }
    return normalized(forward);
}

ferun::core::Vector Unit::getWorldForward() const
{
    const ferun::core::Matrix& world = getWorldTransformation();
    ferun::core::Vector forward(world[0], world[1], world[2], 0.0f);
    if (forward.getLengthSquared() <= 0.0f) {
        return {1.0f, 0.0f, 0.0f, 0.0f};
    }
    return normalized(forward);
}

ferun::core::Vector Unit::getWorldPosition() const
{
    const ferun::core::Matrix& world = getWorldTransformation();
    return {world[12], world[13], world[14], 1.0f};
}

void Unit::placeAt(const ferun::core::Vector& target, const ferun::core::Vector& facing, std::int32_t mode)
{
    if (mode == 2) {
        mode = isHovering(unit) ? 0 : 1;
    }
    float radius = 0.0f;
    const ferun::video::Mesh* mesh = getMesh();
    if (mesh != nullptr && mesh->getBoundingVolumes() != nullptr && !mesh->getBoundingVolumes()->getBoundingSpheres().empty()) {
        radius = mesh->getBoundingVolumes()->getBoundingSpheres().front().getRadius();
    }
    radius *= model.getScale().x * 0.25f;

    ferun::core::Vector direction(facing.x, facing.y, facing.z, 0.0f);
    const float length = direction.getLength();
    // Straight up (or no direction at all) says nothing about the heading: keep the current one.
    if (length <= 0.0f || std::acos(std::clamp(direction.z / length, -1.0f, 1.0f)) * 180.0f / 3.14159265f < 0.001f) {
        direction = getForward();
    } else {
        direction = direction / length;
    }
    // The footprint needs a horizontal heading even when the facing climbs steeply.
    ferun::core::Vector heading(direction.x, direction.y, 0.0f, 0.0f);
    if (heading.getLengthSquared() <= 0.0f) {
        heading = ferun::core::Vector(1.0f, 0.0f, 0.0f, 0.0f);
    }

    ferun::core::Vector position = target;
    ferun::core::Vector upward = up;
    if (mode == 1) {
        position = scene.getSmoothedPosition(target, heading, radius);
        position.z += 4.0f;
        const ferun::core::Vector normal = scene.getSmoothedNormal(target, heading, radius);
        upward = normal * normalWeight + up * (1.0f - normalWeight);
        if (position.z < -16.0f) {
            position.z = std::max(2.0f * position.z + 16.0f, -40.0f);
            const float weight = (-16.0f - position.z) / 24.0f;
            upward = upward * (1.0f - weight) + up * weight;
        }
    } else {
        position.z = std::max(scene.getHeight(target.x, target.y), -16.0f);
    }
    upward.w = 0.0f;
    ferun::core::Vector side = upward.cross(direction);
    if (side.getLengthSquared() <= 0.0f) {
        side = upward.cross(heading);
    }
    side = normalized(side);
    const ferun::core::Vector forward = normalized(side.cross(upward));
    upward = normalized(upward);
    position = position + modelPosition;
    position.w = 1.0f;

    ferun::core::Matrix rotation;
    rotation[0] = forward.x;
    rotation[1] = forward.y;
    rotation[2] = forward.z;
    rotation[4] = side.x;
    rotation[5] = side.y;
    rotation[6] = side.z;
    rotation[8] = upward.x;
    rotation[9] = upward.y;
    rotation[10] = upward.z;
    setPosition(position);
    // A structure keeps its body where it stands; its turrets turn instead.
    if (unit.getActions().getMove() != nullptr) {
        setRotation(rotation);
        updateTransformation();
        return;
    }
    turretOrientation = rotation;
    updateTransformation();
    for (const std::unique_ptr<scene::weapon::Weapon>& visual : weapons) {
        placeWeapon(*visual);
    }
}

void Unit::attachWeapons()
{
    for (const std::unique_ptr<scene::weapon::Weapon>& visual : weapons) {
        placeWeapon(*visual);
    }
}

void Unit::placeWeapon(scene::weapon::Weapon& visual)
{
    if (!visual.isVisible()) {
        return;
    }
    if (visual.getAttachmentBoneID() == -1) {
        // Drawn as part of the member: a structure's weapon still turns where it stands.
        if (unit.getActions().getMove() == nullptr && visual.getMesh() != nullptr) {
            visual.setRotation(turretOrientation);
            visual.updateTransformation();
        }
        visual.updateMuzzles();
        return;
    }
    const ferun::core::Matrix bone = getBoneTransformation(static_cast<std::uint32_t>(visual.getAttachmentBoneID()));
    ferun::core::Matrix rotation = bone;
    rotation[12] = 0.0f;
    rotation[13] = 0.0f;
    rotation[14] = 0.0f;
    // The turret turns on its mount: the bone's own turn first, then the facing's.
    visual.setRotation(turretOrientation * rotation);
    visual.setPosition({bone[12], bone[13], bone[14], 1.0f});
    visual.updateTransformation();
}

void Unit::refreshWeapons()
{
    ferun::video::Video& video = getVideo();
    for (const std::unique_ptr<scene::weapon::Weapon>& visual : weapons) {
        const world::WeaponModel& weaponModel = visual->getModel();
        ferun::video::Mesh* unavailableMesh = weaponModel.getUnavailableMesh().empty()
            ? nullptr
            : &video.getMeshManager().get(weaponModel.getUnavailableMesh(), true);
        ferun::video::Material* unavailableMaterial = weaponModel.getUnavailableMaterial().empty()
            ? nullptr
            : findMaterial(video, weaponModel.getUnavailableMaterial(), "Weapons");
        const bool wasVisible = visual->isVisible();
        if (visual->getWeapon().isUnlocked()) {
            if (unavailableMesh != nullptr && visual->getMesh() == unavailableMesh) {
                visual->clearAnimations();
                visual->setMesh(visual->getAvailableMesh());
                visual->resetBones();
            }
            if (unavailableMaterial != nullptr && visual->getMaterial() == unavailableMaterial) {
                visual->setMaterial(visual->getAvailableMaterial());
            }
            visual->setVisible(true);
        } else {
            if (unavailableMesh != nullptr && visual->getMesh() != unavailableMesh) {
                visual->clearAnimations();
                visual->setMesh(unavailableMesh);
                visual->resetBones();
            }
            if (unavailableMaterial != nullptr) {
                visual->setMaterial(unavailableMaterial);
            }
            visual->setVisible(unavailableMesh != nullptr);
        }
        if (!wasVisible && visual->isVisible()) {
            placeWeapon(*visual);
        }
    }
}

namespace {

// The world unit's weapons of its current attack, among them the one the visual shows.
bool firesInAttack(const world::Unit& unit, const scene::weapon::Weapon& visual)
{
    const std::vector<world::Weapon*>& attack = unit.getAttackWeapons();
    return std::find(attack.begin(), attack.end(), &visual.getWeapon()) != attack.end();
}

} // namespace

void Unit::setWeaponsFiring(bool firing, bool includeMelee, bool charge)
{
    weaponsFiring = firing;
    for (const std::unique_ptr<scene::weapon::Weapon>& visual : weapons) {
        if (!firing) {
            visual->setFiring(false, charge);
        } else if (firesInAttack(unit, *visual) && (includeMelee || !visual->getWeapon().isMelee())) {
            visual->setFiring(true, charge);
        }
    }
}

void Unit::setMeleeWeaponsFiring(bool firing)
{
    meleeWeaponsFiring = firing;
    for (const std::unique_ptr<scene::weapon::Weapon>& visual : weapons) {
        if (!firing) {
            visual->setFiring(false, false);
        } else if (firesInAttack(unit, *visual) && visual->getWeapon().isMelee()) {
            visual->setFiring(true, false);
        }
    }
}

} // namespace brennix::scene::unit
