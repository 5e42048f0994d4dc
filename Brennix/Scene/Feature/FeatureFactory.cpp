#include "Brennix/Scene/Feature/FeatureFactory.h"

#include "Brennix/Scene/Feature/Animals.h"
#include "Brennix/Scene/Feature/Bedrock.h"
#include "Brennix/Scene/Feature/Buildings.h"
#include "Brennix/Scene/Feature/ClusterMines.h"
#include "Brennix/Scene/Feature/Effect.h"
#include "Brennix/Scene/Feature/HegemonRuin.h"
#include "Brennix/Scene/Feature/OssurnTomb.h"
#include "Brennix/Scene/Feature/Outpost.h"
#include "Brennix/Scene/Feature/River.h"
#include "Brennix/Scene/Feature/Rocks.h"
#include "Brennix/Scene/Feature/SimpleModel.h"
#include "Brennix/Scene/Feature/SmokeScreen.h"
#include "Brennix/Scene/Feature/StasimorDome.h"
#include "Brennix/Scene/Feature/Vegetation.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Model/AnimalsModel.h"
#include "Brennix/World/Model/BedrockModel.h"
#include "Brennix/World/Model/BuildingsModel.h"
#include "Brennix/World/Model/ClusterMinesModel.h"
#include "Brennix/World/Model/EffectModel.h"
#include "Brennix/World/Model/FeatureModel.h"
#include "Brennix/World/Model/HegemonRuinModel.h"
#include "Brennix/World/Model/OssurnTombModel.h"
#include "Brennix/World/Model/OutpostModel.h"
#include "Brennix/World/Model/RiverModel.h"
#include "Brennix/World/Model/RocksModel.h"
#include "Brennix/World/Model/SimpleModel.h"
#include "Brennix/World/Model/SmokeScreenModel.h"
#include "Brennix/World/Model/StasimorDomeModel.h"
#include "Brennix/World/Model/VegetationModel.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Ferun/Core/Exception.h"

namespace brennix::scene::feature {

FeatureFactory::~FeatureFactory() = default;

const world::Feature& FeatureFactory::getObject() const
{
    FERUN_ASSERT(object);
    return *object;
}

template <class Kind, class Model>
void FeatureFactory::make(const Model& model)
{
    const world::Feature& feature = getObject();
    result = std::make_unique<Kind>(scene, feature, model);
}

void FeatureFactory::create(const world::VegetationModel& model) { make<Vegetation>(model); }
void FeatureFactory::create(const world::StasimorDomeModel& model) { make<StasimorDome>(model); }
void FeatureFactory::create(const world::SmokeScreenModel& model) { make<SmokeScreen>(model); }
void FeatureFactory::create(const world::SimpleModel& model) { make<SimpleModel>(model); }
void FeatureFactory::create(const world::RocksModel& model) { make<Rocks>(model); }
void FeatureFactory::create(const world::RiverModel& model) { make<River>(model); }
void FeatureFactory::create(const world::OutpostModel& model) { make<Outpost>(model); }
void FeatureFactory::create(const world::OssurnTombModel& model) { make<OssurnTomb>(model); }
void FeatureFactory::create(const world::HegemonRuinModel& model) { make<HegemonRuin>(model); }
void FeatureFactory::create(const world::EffectModel& model) { make<Effect>(model); }
void FeatureFactory::create(const world::ClusterMinesModel& model) { make<ClusterMines>(model); }
void FeatureFactory::create(const world::BuildingsModel& model) { make<Buildings>(model); }
void FeatureFactory::create(const world::BedrockModel& model) { make<Bedrock>(model); }
void FeatureFactory::create(const world::AnimalsModel& model) { make<Animals>(model); }

std::unique_ptr<Feature> FeatureFactory::takeResult() { return std::move(result); }

std::unique_ptr<Feature> FeatureFactory::build(const world::Feature& feature)
{
    const world::FeatureModel* model = feature.findType() != nullptr ? feature.getType().getModel() : nullptr;
    if (model == nullptr) {
        return nullptr;
    }
    object = &feature;
    // The object stays set, as for the unit factory, until the next build sets another.
    result.reset();
    model->accept(*this);
    return takeResult();
}

} // namespace brennix::scene::feature
