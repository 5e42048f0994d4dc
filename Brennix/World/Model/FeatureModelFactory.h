#pragma once

#include "Brennix/World/Model/ModelFactory.h"
#include "Ferun/Core/Serializable.h"

#include <memory>

namespace brennix::world {

class FeatureModel;
class AnimalsModel;
class BedrockModel;
class BuildingsModel;
class ClusterMinesModel;
class EffectModel;
class HegemonRuinModel;
class OssurnTombModel;
class OutpostModel;
class RiverModel;
class RocksModel;
class SimpleModel;
class SmokeScreenModel;
class StasimorDomeModel;
class VegetationModel;

// The scene's builder of feature visuals, one operation per feature model kind; and the reader
// that makes a feature model from the element that names its kind.
class FeatureModelFactory : public ModelFactory {
public:
    virtual void create(const VegetationModel& model) = 0;
    virtual void create(const StasimorDomeModel& model) = 0;
    virtual void create(const SmokeScreenModel& model) = 0;
    virtual void create(const SimpleModel& model) = 0;
    virtual void create(const RocksModel& model) = 0;
    virtual void create(const RiverModel& model) = 0;
    virtual void create(const OutpostModel& model) = 0;
    virtual void create(const OssurnTombModel& model) = 0;
    virtual void create(const HegemonRuinModel& model) = 0;
    virtual void create(const EffectModel& model) = 0;
    virtual void create(const ClusterMinesModel& model) = 0;
    virtual void create(const BuildingsModel& model) = 0;
    virtual void create(const BedrockModel& model) = 0;
    virtual void create(const AnimalsModel& model) = 0;

    static std::unique_ptr<FeatureModel> create(const ferun::core::Serializable::Node& node);
};

} // namespace brennix::world
