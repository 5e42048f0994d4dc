#include "Brennix/Scene/Effect/DropPodLanding.h"
#include "Brennix/Scene/Effect/GroundExplosions.h"
#include "Brennix/Scene/Effect/GroundExplosionsEmitter.h"
#include "Brennix/Scene/Unit/Effect/Effects.h"
#include "Brennix/Scene/Unit/Effect/Heal.h"
#include "Brennix/Scene/Unit/Effect/SimpleParticleSystem.h"
#include "Brennix/Scene/Unit/Effect/Sparks.h"
#include "Brennix/Scene/Unit/Effect/Thrusters.h"
#include "Brennix/World/Model/GenericModel.h"
#include "Brennix/World/Model/UnitEffectModel.h"
#include "Brennix/World/Model/UnitModel.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Model/WeaponModel.h"
#include "Brennix/World/Model/WeaponModelFactory.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Scene/ParticleEmitter.h"
#include "Ferun/Scene/ParticleSystem.h"
#include "Ferun/Video/Material.h"
#include "Ferun/Video/MaterialManager.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"

#include "Brennix/Scene/Unit/UnitSceneFixture.h"

#include "Support/LogCapture.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <fstream>
#include <set>

using brennix::scene::unit::Unit;
using brennix::scene::unit::effect::Effect;
using brennix::scene::unit::effect::Effects;
using std::string;
using std::vector;
using WeaponLook = brennix::world::GenericModel<brennix::world::WeaponModel, brennix::world::WeaponModelFactory>;

namespace {

// The class of an effect without its namespace: "Blood".
string effectKind(const Effect& effect)
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(effect).name(), nullptr, nullptr, &status);
    string kind = status == 0 ? name : typeid(effect).name();
    std::free(name);
    return kind.substr(kind.rfind("::") + 2);
}

ferun::scene::ParticleSystem& system(Effect& effect)
{
    return dynamic_cast<ferun::scene::ParticleSystem&>(*effect.getComponent());
}

Effect* findKind(const Effects& effects, const string& kind)
{
    for (Effect* effect : effects.getEffects()) {
        if (effectKind(*effect) == kind) {
            return effect;
        }
    }
    return nullptr;
}

// The effects' blueprints as the game's are made, without materials (the test scene loads none):
// bursts that wait for their shots, dust, sparks, a heal and a glow.
class UnitEffects : public testing::Test, public brennix::test::UnitSceneFixture {
protected:
    void SetUp() override
    {
        const string sphere = R"(<sphereEmitter emissionVolumeMin="-180 0 0" emissionVolumeMax="180 4 0" interval="0.1" )"
                              R"(spawn="6" particleLifeTimeMin="0.3" particleLifeTimeMax="0.3")";
        write("Effects/Blood", "<simpleParticleSystem><emitters>" + sphere + R"( shots="0"/></emitters></simpleParticleSystem>)");
        write("Effects/Dust", "<simpleParticleSystem><emitters>" + sphere + "/></emitters></simpleParticleSystem>");
        write("Effects/Explosions", R"(<animatedParticleSystem><emitters><boxEmitter interval="0.1" spawn="4" shots="0"/>)"
                                    "</emitters></animatedParticleSystem>");
        write("Effects/SparksStripes", "<simpleParticleSystem/>");
        write("Effects/SparksStripesEmitter", sphere + R"( shots="1"/>)");
        write("Effects/Glow", "<simpleParticleSystem><emitters>" + sphere + "/></emitters></simpleParticleSystem>");
        write("Effects/Heal", "<simpleParticleSystem/>");
        write("Effects/CircularDust", "<simpleParticleSystem><emitters>" + sphere + R"( shots="1"/></emitters></simpleParticleSystem>)");
        write("Effects/HealBallsEmitter", sphere + R"( shots="3"/>)");
        write("Effects/HealBandsEmitter", sphere + R"( shots="2"/>)");
        ferun::core::BlueprintManager& blueprints = componentScene.getBlueprintManager();
        blueprints.addDirectory(blueprintFolder.getPath());
        blueprints.loadUnloaded(1);
    }

    void write(const string& name, const string& body) const
    {
        const std::filesystem::path file = blueprintFolder / (name + ".xml");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << R"(<?xml version="1.0" encoding="utf-8"?>)" << "\n" << body << "\n";
    }

    // The first member of a unit of each type, each on a tile of its own, heard by the scene.
    vector<Unit*> showMembers(const vector<string>& types)
    {
        vector<brennix::world::Unit*> units;
        for (const string& type : types) {
            units.push_back(&addUnit(type, 1 + static_cast<int>(units.size()) % 4, 1 + static_cast<int>(units.size()) / 4,
                                     *player));
        }
        showUnits();
        vector<Unit*> members;
        for (brennix::world::Unit* unit : units) {
            announce(*unit);
            members.push_back(getGroup(*unit).getMembers().front().get());
            members.back()->setAudible(true);
        }
        return members;
    }

    ferun::test::TempDirectory blueprintFolder;
};

// Every member gets the effects its model and traits call for, as children that move with it.
TEST_F(UnitEffects, MembersCarryTheEffectsTheirModelCallsFor)
{
    const struct {
        const char* type;
        vector<string> kinds;
    } cases[] = {
        {"Testers/Squad", {"Blood", "Dust", "Sparks"}},
        {"Testers/Tank", {"Dust", "Explosions", "Sparks"}},
        // A flyer raises no dust; the model's glow comes last, found by its name.
        {"Testers/Gunship", {"Explosions", "Sparks", "SimpleParticleSystem"}},
    };
    const vector<Unit*> members = showMembers({"Testers/Squad", "Testers/Tank", "Testers/Gunship"});
    for (std::size_t index = 0; index < members.size(); ++index) {
        const auto& entry = cases[index];
        SCOPED_TRACE(entry.type);
        Unit& member = *members[index];
        const Effects& effects = member.getEffects();
        vector<string> kinds;
        for (Effect* effect : effects.getEffects()) {
            kinds.push_back(effectKind(*effect));
            EXPECT_EQ(effect->getComponent()->getParent(), &member);
            // The member drives them under its lock: no queue of their own.
            EXPECT_TRUE(effect->getComponent()->getUpdateQueues().empty());
        }
        EXPECT_EQ(kinds, entry.kinds);
        EXPECT_EQ(effects.find("Glow") != nullptr, string(entry.type) == "Testers/Gunship");
    }
    // The glow sits on its bone (Muzzle0 at 14 -4 22), moved by the entry's offset.
    const Effect* glow = members.back()->getEffects().find("Glow");
    ASSERT_NE(glow, nullptr);
    const ferun::core::Vector& position = const_cast<Effect*>(glow)->getComponent()->getPosition();
    EXPECT_FLOAT_EQ(position.x, 14.0f);
    EXPECT_FLOAT_EQ(position.y, -4.0f);
    EXPECT_FLOAT_EQ(position.z, 26.0f);
}

// A thousand hits in one frame are cut to a handful: each accepted one halves the chance of the
// next, and the load decays by four a second. Unarmoured hits bleed and play the unarmoured
// sound; armoured ones spark and play the model's own sound; a model without heat sounds is silent.
TEST_F(UnitEffects, ImpactsAreThrottledAndShowTheArmour)
{
    const vector<Unit*> members = showMembers({"Testers/Squad", "Testers/Gunship"});
    Effects& effects = members[0]->getEffects();
    for (int hit = 0; hit < 1000; ++hit) {
        effects.onHeatImpact();
    }
    const double accepted = effects.getImpactLoad();
    EXPECT_GE(accepted, 1.0);
    EXPECT_LE(accepted, 20.0);
    EXPECT_EQ(unitScene->sounds.size(), static_cast<std::size_t>(accepted));
    for (const auto& sound : unitScene->sounds) {
        EXPECT_EQ(sound.name.substr(0, sound.name.size() - 1), "Impacts/HeatUnarmored");
        EXPECT_LE(sound.name.back() - '0', 3);
        EXPECT_GE(sound.pitch, 0.9f);
        EXPECT_LT(sound.pitch, 1.1f);
    }
    EXPECT_EQ(effects.getImpactClass(), 1);
    EXPECT_EQ(system(*findKind(effects, "Blood")).getEmitters().front()->getShots(), 1);
    effects.update(accepted / 4.0);
    EXPECT_EQ(effects.getImpactLoad(), 0.0);

    Effects& hull = members[1]->getEffects();
    unitScene->sounds.clear();
    hull.onHeatImpact();
    EXPECT_EQ(hull.getImpactClass(), 2);
    EXPECT_TRUE(unitScene->sounds.empty());
    // A hit on the hull's back sparks nothing: a few hits find a side that does.
    auto& stripes = dynamic_cast<brennix::scene::unit::effect::Sparks&>(*findKind(hull, "Sparks")->getComponent());
    for (int hit = 0; hit < 40 && (hit < 5 || stripes.getStripes().getEmitters().empty()); ++hit) {
        hull.update(10.0);
        hull.onKineticImpact();
    }
    EXPECT_FALSE(stripes.getStripes().getEmitters().empty());
    ASSERT_FALSE(unitScene->sounds.empty());
    std::set<string> names;
    for (const auto& sound : unitScene->sounds) {
        names.insert(sound.name);
    }
    for (const string& name : names) {
        EXPECT_TRUE(name == "Impacts/Gunship0" || name == "Impacts/Gunship1") << name;
    }
    // A finished spark's emitter is let go.
    for (int frame = 0; frame < 10; ++frame) {
        hull.update(0.2);
    }
    EXPECT_TRUE(stripes.getStripes().getEmitters().empty());
}

// Dust rises only while the member moves over land; a death bursts blood and explosions.
TEST_F(UnitEffects, DustFollowsMovementAndDeathBursts)
{
    const vector<Unit*> members = showMembers({"Testers/Squad", "Testers/Tank"});
    Effects& effects = members[0]->getEffects();
    ferun::scene::ParticleSystem& dust = system(*findKind(effects, "Dust"));
    EXPECT_FALSE(dust.isEnabled());
    effects.onMovementBegin();
    effects.update(0.1);
    EXPECT_TRUE(dust.isEnabled());
    EXPECT_FALSE(dust.getParticles().empty());
    // Deep water under the member: the height falls along x, far below -16 at the tile.
    unitScene->slope = -1.0f;
    effects.update(0.1);
    EXPECT_FALSE(dust.isEnabled());
    unitScene->slope = 0.0f;
    effects.update(0.1);
    EXPECT_TRUE(dust.isEnabled());
    effects.onMovementEnd();
    effects.update(0.1);
    EXPECT_FALSE(dust.isEnabled());

    effects.onDieBegin();
    EXPECT_EQ(system(*findKind(effects, "Blood")).getEmitters().front()->getShots(), 5);
    Effects& tank = members[1]->getEffects();
    tank.onDieBegin();
    EXPECT_EQ(system(*findKind(tank, "Explosions")).getEmitters().front()->getShots(), 5);
}

// A model whose effect names a bone the mesh lacks fails its members with the assertion: the
// scene logs it once for the type and shows the unit without visuals, and a timed order of the
// unit still ends.
TEST_F(UnitEffects, AMissingBoneDropsOnlyThatUnitsVisuals)
{
    ferun::test::LogCapture log;
    brennix::world::Unit& first = addUnit("Testers/Misbuilt", 1, 1, *player);
    brennix::world::Unit& second = addUnit("Testers/Misbuilt", 4, 2, *player);
    brennix::world::Unit& squad = addUnit("Testers/Squad", 2, 1, *player);
    showUnits();
    announce(first);
    announce(second);
    announce(squad);
    EXPECT_TRUE(getGroup(first).getMembers().empty());
    EXPECT_TRUE(getGroup(second).getMembers().empty());
    EXPECT_EQ(getGroup(squad).getMembers().size(), 5u);
    int lines = 0;
    for (const string& line : log.getLines()) {
        if (line.find("Units of \"Testers/Misbuilt\" are not shown") != string::npos) {
            ++lines;
            EXPECT_NE(line.find("Assertion \"boneID != -1\" failed."), string::npos) << line;
        }
    }
    EXPECT_EQ(lines, 1);
    first.setOrder(brennix::world::Order(*first.getActions().find("Endure"), nullptr));
    getGroup(first).update(0.05);
    EXPECT_FALSE(getGroup(first).isWaitingForAnimation());
}

// A heal wraps the member in its two emitters and follows the centre bone; thrusters look for
// bones numbered from 0 and find none on a mesh without them.
TEST_F(UnitEffects, HealFollowsTheCentreBoneAndThrustersTheirBones)
{
    Unit& trooper = *showMembers({"Testers/Squad"}).front();
    auto heal = std::make_unique<brennix::scene::unit::effect::Heal>(trooper);
    EXPECT_EQ(heal->getParent(), &trooper);
    EXPECT_EQ(heal->getEmitters().size(), 2u);
    EXPECT_TRUE(heal->hasRelativeParticles());
    heal->update(0.05);
    // Chest stands 24 above the member's origin.
    EXPECT_FLOAT_EQ(heal->getPosition().z, 24.0f);
    EXPECT_FALSE(heal->getParticles().empty());
    brennix::scene::unit::effect::Thrusters thrusters(trooper);
    EXPECT_TRUE(thrusters.getBoneIDs().empty());
    EXPECT_TRUE(thrusters.getFire().getEmitters().empty());
    EXPECT_EQ(thrusters.getParent(), &trooper);
}

// The explosions of a weapon take their sound by the effect's size, each new explosion plays it
// once, and explosions sit on the terrain under their emitter.
TEST_F(UnitEffects, GroundExplosionsSoundBySizeAndSitOnTheGround)
{
    EXPECT_STREQ(brennix::scene::effect::GroundExplosions::getSizeName(0.0f), "Small");
    EXPECT_STREQ(brennix::scene::effect::GroundExplosions::getSizeName(0.5625f), "Medium");
    EXPECT_STREQ(brennix::scene::effect::GroundExplosions::getSizeName(1.125f), "Large");
    EXPECT_STREQ(brennix::scene::effect::GroundExplosions::getSizeName(2.25f), "Huge");
    showUnits();
    const brennix::world::Tile& tile = map.tile(2, 1);
    const struct {
        const char* model;
        const char* sound;
        std::int32_t count;
    } cases[] = {
        {R"(<weapon effectScale="0"/>)", "Explosions/DefaultSmall", 3},
        {R"(<weapon effectScale="3"/>)", "Explosions/DefaultHuge", 3},
        {R"(<weapon effectScale="1" explosionSound="Impacts/Boom" explosionSoundCount="2"/>)", "Impacts/Boom", 2},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.model);
        WeaponLook model;
        const auto tree = brennix::test::parseXML(entry.model);
        model.deserialize(*tree.begin());
        brennix::scene::effect::GroundExplosions explosions(*unitScene, tile, nullptr, &model);
        EXPECT_EQ(explosions.getExplosionSound(), entry.sound);
        EXPECT_EQ(explosions.getExplosionSoundCount(), entry.count);
    }
    WeaponLook small;
    const auto tree = brennix::test::parseXML(R"(<weapon effectScale="0.25"/>)");
    small.deserialize(*tree.begin());
    brennix::scene::effect::GroundExplosions explosions(*unitScene, tile, nullptr, &small);
    auto emitter = std::make_unique<brennix::scene::effect::GroundExplosionsEmitter>(*unitScene);
    emitter->setShots(1);
    emitter->setSpawn(3);
    emitter->setInterval(0.001f);
    emitter->setParticleVelocityMin(0.0f);
    emitter->setParticleVelocityMax(0.0f);
    emitter->setEmissionVolumeMin({-10.0f, 0.0f, 2.0f, 1.0f});
    emitter->setEmissionVolumeMax({10.0f, 1.0f, 2.0f, 1.0f});
    emitter->setPosition({300.0f, 40.0f, 0.0f, 1.0f});
    explosions.addEmitter(std::move(emitter));
    unitScene->slope = 0.5f;
    unitScene->sounds.clear();
    explosions.update(0.01);
    ASSERT_EQ(explosions.getParticles().size(), 3u);
    for (const ferun::scene::Particle& particle : explosions.getParticles()) {
        EXPECT_NEAR(particle.position.z, 0.5f * particle.position.x, 2.5f);
    }
    ASSERT_EQ(unitScene->sounds.size(), 3u);
    for (const auto& sound : unitScene->sounds) {
        EXPECT_EQ(sound.name.substr(0, sound.name.size() - 1), "Explosions/DefaultSmall");
        EXPECT_LE(sound.name.back() - '0', 2);
        EXPECT_EQ(sound.tile, tile.getID());
    }
    // The finished emitter is let go once its shot is out.
    explosions.update(0.01);
    EXPECT_TRUE(explosions.getEmitters().empty());
}

// A drop pod falls for a second, lands with its dust and a shake, opens, waits and sinks 128
// into the ground; it may go once its dust has settled.
TEST_F(UnitEffects, ADropPodFallsLandsOpensAndSinks)
{
    showUnits();
    unitScene->slope = 0.25f;
    const brennix::world::Tile& tile = map.tile(2, 1);
    brennix::scene::effect::DropPodLanding landing(*unitScene, tile, *player);
    using Phase = brennix::scene::effect::DropPodLanding::Phase;
    const ferun::core::Vector& ground = landing.getLandingPoint();
    EXPECT_FLOAT_EQ(ground.z, 0.25f * tile.getPosition().x);
    const auto height = [&landing, &ground] { return landing.getPod()->getPosition().z - ground.z; };
    EXPECT_FLOAT_EQ(height(), 1024.0f);
    EXPECT_FALSE(landing.getDust().isEnabled());
    const struct {
        double step;
        Phase phase;
        float height;
    } timeline[] = {{0.5, Phase::Falling, 768.0f}, {0.5, Phase::Landed, 0.0f}, {0.5, Phase::Opened, 0.0f},
                    {1.0, Phase::Sinking, 0.0f},   {1.0, Phase::Sinking, -64.0f}};
    for (const auto& each : timeline) {
        landing.update(each.step);
        EXPECT_EQ(landing.getPhase(), each.phase);
        EXPECT_NEAR(height(), each.height, 1e-3f);
    }
    EXPECT_TRUE(landing.getDust().isEnabled());
    ASSERT_EQ(unitScene->shakes.size(), 1u);
    EXPECT_EQ(unitScene->shakes.front().first, ground);
    EXPECT_EQ(unitScene->shakes.front().second, 1.0);
    const std::size_t waiting = componentScene.getDeletionQueueSize();
    EXPECT_FALSE(landing.isDeletable());
    landing.update(1.0);
    EXPECT_EQ(landing.getPhase(), Phase::Done);
    EXPECT_EQ(landing.getPod(), nullptr);
    EXPECT_EQ(componentScene.getDeletionQueueSize(), waiting + 1);
    for (int frame = 0; frame < 20 && !landing.isDeletable(); ++frame) {
        landing.update(0.1);
    }
    EXPECT_TRUE(landing.isDeletable());
}

// Grenades land on the members of an armoured squad while the members update on the scene's
// workers beside the grenades' own updates: each hit holds the member's lock through the whole
// impact, so the sparks it adds never meet the member's update of them. Under ThreadSanitizer
// this shows the impacts' ordering; here the hits land and spark.
TEST_F(UnitEffects, ImpactsLandWhileTheMembersUpdate)
{
    brennix::world::Unit& grenadiers = addUnit("Testers/Grenadiers", 1, 1, *player);
    brennix::world::Unit& plated = addUnit("Testers/Plated", 2, 1, *enemy);
    showUnits();
    announce(grenadiers);
    announce(plated);
    grenadiers.setOrder(brennix::world::Order(*grenadiers.getActions().getIdle(), &plated.getTile()));
    grenadiers.addAttackWeapon(*grenadiers.getWeapons().front());
    for (const auto& member : getGroup(grenadiers).getMembers()) {
        member->setWeaponsFiring(true, false, false);
    }
    std::size_t sparks = 0;
    double load = 0.0;
    for (int frame = 0; frame < 150; ++frame) {
        componentScene.update(0.02);
        for (const auto& member : getGroup(plated).getMembers()) {
            auto& hull = dynamic_cast<brennix::scene::unit::effect::Sparks&>(
                *findKind(member->getEffects(), "Sparks")->getComponent());
            sparks += hull.getStripes().getEmitters().size();
            load = std::max(load, member->getEffects().getImpactLoad());
        }
    }
    for (const auto& member : getGroup(grenadiers).getMembers()) {
        member->setWeaponsFiring(false, false, false);
    }
    EXPECT_GT(load, 0.0);
    EXPECT_GT(sparks, 0u);
}

// A model's own system is turned by its entry's Euler angles, about x, then y, then z, scaled
// first and moved last. Built for the portrait it draws in the entry's portrait queue with a copy
// of its material that samples the portrait's depth where the shared one samples the display's;
// on the map it keeps the shared material.
TEST_F(UnitEffects, ModelSystemsTurnByEulerAnglesAndSampleThePortraitsDepthThere)
{
    const struct {
        const char* rotation;
        ferun::core::Vector x;
        ferun::core::Vector y;
    } turns[] = {{"0 0 90", {0, 1, 0, 0}, {-1, 0, 0, 0}},
                 {"90 0 0", {1, 0, 0, 0}, {0, 0, 1, 0}},
                 // x first (y goes up), then z (x goes to y; up stays up).
                 {"90 0 90", {0, 1, 0, 0}, {0, 0, 1, 0}}};
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.rotation);
        const auto tree = brennix::test::parseXML(std::string(R"(<effect rotation=")") + turn.rotation
                                                  + R"(" scale="2 2 2" position="1 2 3"/>)");
        brennix::world::UnitEffectModel entry;
        entry.deserialize(*tree.begin());
        const ferun::core::Matrix placed = brennix::scene::unit::effect::SimpleParticleSystem::getEntryTransformation(entry);
        for (int row = 0; row < 3; ++row) {
            EXPECT_NEAR(placed[row], 2.0f * (&turn.x.x)[row], 1e-5f) << row;
            EXPECT_NEAR(placed[4 + row], 2.0f * (&turn.y.x)[row], 1e-5f) << row;
        }
        EXPECT_EQ(ferun::core::Vector(placed[12], placed[13], placed[14], placed[15]), ferun::core::Vector(1, 2, 3, 1));
    }

    ferun::video::Video& video = harness.getVideo();
    ferun::video::TextureManager& textures = video.getTextureManager();
    ferun::video::Texture* displayDepth = textures.add(std::make_unique<ferun::video::Texture>(
        video, "DisplayDepth", ferun::core::Vector(4, 4, 0, 1), ferun::video::TextureFormat::D32Sfloat));
    ferun::video::Texture* portraitDepth = textures.add(std::make_unique<ferun::video::Texture>(
        video, "PortraitDepth", ferun::core::Vector(4, 4, 0, 1), ferun::video::TextureFormat::D32Sfloat));
    ferun::video::Texture* spark = textures.add(std::make_unique<ferun::video::Texture>(
        video, "Particles/Lantern", ferun::core::Vector(4, 4, 0, 1), ferun::video::TextureFormat::R8G8B8A8Unorm));
    ferun::video::Material* shared = video.getMaterialManager().add(
        std::make_unique<ferun::video::Material>(video, "Particles/Lantern", std::filesystem::path()));
    shared->setTextures({spark, displayDepth});
    write("Effects/Lantern", R"(<simpleParticleSystem material="Particles/Lantern"/>)");
    componentScene.getBlueprintManager().addDirectory(blueprintFolder.getPath());
    componentScene.getBlueprintManager().loadUnloaded(1);

    // The portrait's unit, which the scene's group manager never hears of.
    brennix::world::Unit& shown = addUnit("Testers/Lantern", 3, 2, *player);
    const auto lantern = [](const Unit& member) -> brennix::scene::unit::effect::SimpleParticleSystem& {
        return dynamic_cast<brennix::scene::unit::effect::SimpleParticleSystem&>(*member.getEffects().find("Lantern"));
    };
    Unit& onTheMap = *showMembers({"Testers/Lantern"}).front();
    EXPECT_EQ(lantern(onTheMap).getMaterial(), shared);
    ASSERT_EQ(lantern(onTheMap).getRenderQueues().size(), 1u);
    EXPECT_EQ(lantern(onTheMap).getRenderQueues().front().queue, "GlowingSimpleParticleSystems");
    unitScene->buildingPortrait = true;
    brennix::scene::unit::Unit portrayed(*unitScene, shown, shown.getType().getModel());
    unitScene->buildingPortrait = false;
    const ferun::video::Material* copy = lantern(portrayed).getMaterial();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, shared);
    EXPECT_EQ(copy->getTextures(), (vector<ferun::video::Texture*>{spark, portraitDepth}));
    EXPECT_EQ(shared->getTextures(), (vector<ferun::video::Texture*>{spark, displayDepth}));
    ASSERT_EQ(lantern(portrayed).getRenderQueues().size(), 1u);
    EXPECT_EQ(lantern(portrayed).getRenderQueues().front().queue, "PortraitLanterns");
}

} // namespace
