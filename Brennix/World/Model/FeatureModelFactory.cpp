#include "Brennix/World/Model/FeatureModelFactory.h"

#include "Brennix/World/Model/GenericModel.h"
#include "Brennix/World/Model/AnimalsModel.h"
#include "Brennix/World/Model/BedrockModel.h"
#include "Brennix/World/Model/BuildingsModel.h"
#include "Brennix/World/Model/ClusterMinesModel.h"
#include "Brennix/World/Model/EffectModel.h"
#include "Brennix/World/Model/HegemonRuinModel.h"
#include "Brennix/World/Model/OssurnTombModel.h"
#include "Brennix/World/Model/OutpostModel.h"
#include "Brennix/World/Model/RiverModel.h"
#include "Brennix/World/Model/RocksModel.h"
#include "Brennix/World/Model/SimpleModel.h"
#include "Brennix/World/Model/SmokeScreenModel.h"
#include "Brennix/World/Model/StasimorDomeModel.h"
#include "Brennix/World/Model/VegetationModel.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

#include <functional>
#include <string>
#include <utility>

namespace brennix::world {

namespace {

template <typename M>
std::unique_ptr<FeatureModel> make()
{
    return std::make_unique<GenericModel<M, FeatureModelFactory>>();
}

} // namespace

std::unique_ptr<FeatureModel> FeatureModelFactory::create(const ferun::core::Serializable::Node& node)
{
    static const std::pair<const char*, std::unique_ptr<FeatureModel> (*)()> kinds[] = {
        {"animals", [] { return make<AnimalsModel>(); }},
        {"bedrock", [] { return make<BedrockModel>(); }},
        {"buildings", [] { return make<BuildingsModel>(); }},
        {"clusterMines", [] { return make<ClusterMinesModel>(); }},
        {"effect", [] { return make<EffectModel>(); }},
        {"hegemonRuin", [] { return make<HegemonRuinModel>(); }},
        {"ossurnTomb", [] { return make<OssurnTombModel>(); }},
        {"outpost", [] { return make<OutpostModel>(); }},
        {"river", [] { return make<RiverModel>(); }},
        {"rocks", [] { return make<RocksModel>(); }},
        {"simpleModel", [] { return make<SimpleModel>(); }},
        {"smokeScreen", [] { return make<SmokeScreenModel>(); }},
        {"stasimorDome", [] { return make<StasimorDomeModel>(); }},
        {"vegetation", [] { return make<VegetationModel>(); }},
    };
    for (const auto& [key, make] : kinds) {
        if (node.first == key) {
            std::unique_ptr<FeatureModel> model = make();
            model->deserialize(node);
            return model;
        }
    }
    FERUN_THROW("Invalid feature model \"" + node.first + "\".");
}

} // namespace brennix::world
