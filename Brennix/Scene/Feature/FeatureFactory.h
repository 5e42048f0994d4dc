#pragma once

#include "Brennix/World/Model/FeatureModelFactory.h"

#include <memory>

namespace brennix::world {
class Feature;
}
namespace brennix::scene {
class Scene;
}

namespace brennix::scene::feature {

class Feature;

// Builds the scene feature of a world feature from the kind of its type's model: the model
// visits the factory, which leaves the feature in its result for the caller to take. The kind
// alone picks the class; the world feature, its type and its tile give everything else.
class FeatureFactory : public world::FeatureModelFactory {
public:
    explicit FeatureFactory(Scene& scene) : scene(scene) {}
    ~FeatureFactory() override;

    void create(const world::VegetationModel& model) override;
    void create(const world::StasimorDomeModel& model) override;
    void create(const world::SmokeScreenModel& model) override;
    void create(const world::SimpleModel& model) override;
    void create(const world::RocksModel& model) override;
    void create(const world::RiverModel& model) override;
    void create(const world::OutpostModel& model) override;
    void create(const world::OssurnTombModel& model) override;
    void create(const world::HegemonRuinModel& model) override;
    void create(const world::EffectModel& model) override;
    void create(const world::ClusterMinesModel& model) override;
    void create(const world::BuildingsModel& model) override;
    void create(const world::BedrockModel& model) override;
    void create(const world::AnimalsModel& model) override;

    // Sets the object, lets its type's model visit and hands over the result: none for a type
    // without a model.
    std::unique_ptr<Feature> build(const world::Feature& feature);

    // Asserts "object".
    const world::Feature& getObject() const;
    void setObject(const world::Feature* next) { object = next; }
    std::unique_ptr<Feature> takeResult();

private:
    template <class Kind, class Model>
    void make(const Model& model);

    std::unique_ptr<Feature> result;
    const world::Feature* object = nullptr;
    Scene& scene;
};

} // namespace brennix::scene::feature
