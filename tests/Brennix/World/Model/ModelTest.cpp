#include "Brennix/World/Model/FeatureModelFactory.h"
#include "Brennix/World/Model/LumveyGateModel.h"
#include "Brennix/World/Model/OssurnTombModel.h"
#include "Brennix/World/Model/RiverModel.h"
#include "Brennix/World/Model/SimpleModel.h"
#include "Brennix/World/Model/StructureUnitModel.h"
#include "Brennix/World/Model/UnitModelFactory.h"
#include "Brennix/World/Model/VegetationModel.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Support/ExceptionChain.h"
#include "Support/LogCapture.h"
#include "Support/LogWarnings.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>


using namespace brennix::world;
using ferun::core::Vector;

namespace {

std::unique_ptr<UnitModel> unitModel(const std::string& xml)
{
    const auto tree = brennix::test::parseXML(xml);
    return UnitModelFactory::create(*tree.begin());
}

std::unique_ptr<FeatureModel> featureModel(const std::string& xml)
{
    const auto tree = brennix::test::parseXML(xml);
    return FeatureModelFactory::create(*tree.begin());
}

// Records which create operation a model reached, as the scene's factories do.
class RecordingUnitFactory : public UnitModelFactory {
public:
    void create(const LumveyGateModel&) override { created = "gate"; }
    void create(const UnitModel&) override { created = "unit"; }
    void create(const StructureUnitModel&) override { created = "structure"; }
    std::string created;
};

class RecordingFeatureFactory : public FeatureModelFactory {
public:
    void create(const VegetationModel&) override { created = "vegetation"; }
    void create(const StasimorDomeModel&) override { created = "stasimorDome"; }
    void create(const SmokeScreenModel&) override { created = "smokeScreen"; }
    void create(const SimpleModel&) override { created = "simpleModel"; }
    void create(const RocksModel&) override { created = "rocks"; }
    void create(const RiverModel&) override { created = "river"; }
    void create(const OutpostModel&) override { created = "outpost"; }
    void create(const OssurnTombModel&) override { created = "ossurnTomb"; }
    void create(const HegemonRuinModel&) override { created = "hegemonRuin"; }
    void create(const EffectModel&) override { created = "effect"; }
    void create(const ClusterMinesModel&) override { created = "clusterMines"; }
    void create(const BuildingsModel&) override { created = "buildings"; }
    void create(const BedrockModel&) override { created = "bedrock"; }
    void create(const AnimalsModel&) override { created = "animals"; }
    std::string created;
};

} // namespace

TEST(Model, UnitModelsAreMadeByKindAndVisitTheirFactory)
{
    RecordingUnitFactory factory;
    for (const auto& [element, kind] : std::vector<std::pair<std::string, std::string>>{
             {"unit", "unit"}, {"structureUnit", "structure"}, {"lumveyGate", "gate"}}) {
        const std::unique_ptr<UnitModel> model = unitModel("<" + element + " bloodBone=\"Chest\"/>");
        model->accept(factory);
        EXPECT_EQ(factory.created, kind);
        // The copy is the same kind with the same values.
        factory.created.clear();
        const std::unique_ptr<Model> copy = model->clone();
        copy->accept(factory);
        EXPECT_EQ(factory.created, kind);
    }
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([] { unitModel("<tank bloodBone=\"x\"/>"); }),
                                      "Invalid unit model \"tank\"."));
    // A model without either bone fails even when everything else is given.
    EXPECT_TRUE(ferun::test::endsWith(
        ferun::test::messageOf([] { unitModel("<unit mesh=\"Units/Tank\" walker=\"1\"/>"); }),
        "Assertion \"!model->getExplosionsBone().empty() || !model->getBloodBone().empty()\" failed."));
    EXPECT_EQ(unitModel("<unit explosionsBone=\"Hull\"/>")->getExplosionsBone(), "Hull");
}

TEST(Model, UnitModelKeysAndVectors)
{
    const std::unique_ptr<UnitModel> model = unitModel(R"(<structureUnit bloodBone="Chest" groundMaterial="Ground/Mud"
        scale="2" position="1 2 3" heatImpactSoundCount="2" normalWeight="0.25" uvAnimated="true">
        <effects><effect name="Old"/></effects>
        <effects>
            <effect name="Smoke" bone="Exhaust" rotation="0 1 0 0" colour="grey"/>
            <effect name="Sparks"/>
        </effects>
    </structureUnit>)");
    EXPECT_EQ(model->getScale(), Vector(2.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(model->getPosition(), Vector(1.0f, 2.0f, 3.0f, 1.0f));
    EXPECT_EQ(model->getHeatImpactSoundCount(), 2u);
    EXPECT_EQ(model->getKineticImpactSoundCount(), 6u);
    EXPECT_EQ(model->getNormalWeight(), 0.25f);
    EXPECT_EQ(model->getPortraitZoomModifier(), 0.9f);
    EXPECT_TRUE(model->isUVAnimated());
    EXPECT_EQ(static_cast<const StructureUnitModel&>(*model).getGroundMaterial(), "Ground/Mud");
    // The second "effects" replaces the first.
    ASSERT_EQ(model->getEffects().size(), 2u);
    EXPECT_EQ(model->getEffects()[0]->getName(), "Smoke");
    EXPECT_EQ(model->getEffects()[0]->getRotation(), Vector(0.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(model->getEffects()[1]->getRenderQueue(), "GlowingSimpleParticleSystems");
    EXPECT_EQ(model->getEffects()[1]->getScale(), Vector(1.0f, 1.0f, 1.0f, 1.0f));
    // The copy owns copies of the effects.
    const std::unique_ptr<Model> copy = model->clone();
    const auto& copied = static_cast<const UnitModel&>(*copy).getEffects();
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_NE(copied[0].get(), model->getEffects()[0].get());
    EXPECT_EQ(copied[0]->getBone(), "Exhaust");

    struct Failure {
        std::string xml;
        std::string ending;
    };
    for (const Failure& failure : std::vector<Failure>{
             {"<unit bloodBone=\"x\" speed=\"2\"/>", "Invalid node \"speed\"."},
             {"<unit bloodBone=\"x\"><effects><effect/><light/></effects></unit>", "Invalid node \"effects\"."},
             {"<unit bloodBone=\"x\" scale=\"2,2\"/>", "Invalid Vector string \"2,2\""},
         }) {
        EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { unitModel(failure.xml); }), failure.ending))
            << failure.xml;
    }
    EXPECT_THROW(unitModel("<structureUnit bloodBone=\"x\" flow=\"often\"/>"), boost::property_tree::ptree_bad_data);
}

TEST(Model, AnUnknownEffectKeyIsOnlyWarnedAbout)
{
    ferun::test::LogCapture log;
    const std::unique_ptr<UnitModel> model =
        unitModel("<unit bloodBone=\"x\"><effects><effect name=\"Glow\" colour=\"red\"/></effects></unit>");
    EXPECT_EQ(model->getEffects().size(), 1u);
    EXPECT_EQ(ferun::test::getWarnings(log), (std::vector<std::string>{"Invalid node \"colour\"."}));
}

TEST(Model, FeatureModelsReadTheirKindsKeys)
{
    RecordingFeatureFactory factory;
    for (const char* kind : {"animals", "bedrock", "buildings", "clusterMines", "effect", "hegemonRuin", "ossurnTomb",
                             "outpost", "river", "rocks", "simpleModel", "smokeScreen", "stasimorDome", "vegetation"}) {
        featureModel(std::string("<") + kind + "/>")->accept(factory);
        EXPECT_EQ(factory.created, kind);
    }
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([] { featureModel("<forest/>"); }),
                                      "Invalid feature model \"forest\"."));

    // One key from each of the three readers of a vegetation model.
    const std::unique_ptr<FeatureModel> vegetation =
        featureModel("<vegetation effectBlueprint=\"Leaves\" effectEmitterBlueprint=\"LeavesEmitter\" groundMaterial=\"Moss\" "
                     "mesh=\"Trees/Pine\" groundFlow=\"1\"/>");
    EXPECT_EQ(static_cast<const VegetationModel&>(*vegetation).getEffectBlueprint(), "Leaves");
    EXPECT_EQ(static_cast<const VegetationModel&>(*vegetation).getEffectEmitterBlueprint(), "LeavesEmitter");
    // The effect and its emitter come as a pair: the scene hangs one on the other.
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([] { featureModel("<vegetation effectBlueprint=\"Leaves\"/>"); }),
                                      "The effect \"Leaves\" has no emitter blueprint."));
    EXPECT_TRUE(ferun::test::endsWith(
        ferun::test::messageOf([] { featureModel("<vegetation effectEmitterBlueprint=\"LeavesEmitter\"/>"); }),
        "The emitter \"LeavesEmitter\" has no effect blueprint."));
    EXPECT_EQ(vegetation->getGroundMaterial(), "Moss");
    EXPECT_EQ(vegetation->getMesh(), "Trees/Pine");
    EXPECT_TRUE(vegetation->isGroundFlow());
    EXPECT_EQ(static_cast<const SimpleModel&>(*featureModel("<simpleModel explorationEffectBlueprint=\"Dust\"/>"))
                  .getExplorationEffectBlueprint(),
              "Dust");
    // A key of another kind is no key of this one.
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([] { featureModel("<river effectBlueprint=\"x\"/>"); }),
                                      "Invalid node \"effectBlueprint\"."));
}
