#include "Brennix/Scene/Unit/Effect/Effect.h"
#include "Brennix/Scene/Unit/Effect/Effects.h"
#include "Brennix/Scene/Unit/LumveyGate.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitGroup.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionModel.h"
#include "Brennix/World/Action/Unit/Capture.h"
#include "Brennix/World/Action/Unit/FoundCity.h"
#include "Brennix/World/Action/Unit/Fly.h"
#include "Brennix/World/Action/Unit/GenericUnitAbility.h"
#include "Brennix/World/Action/Unit/SummonUnitAbility.h"
#include "Brennix/World/Action/Unit/UseWeapon.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Model/UnitModel.h"
#include "Brennix/World/Model/WeaponModel.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Type/Unit/WeaponType.h"
#include "Brennix/World/Type/Unit/WeaponTypeManager.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Scene/ModelOccluder.h"
#include "Ferun/Scene/SimpleParticleSystem.h"
#include "Ferun/Video/MaterialManager.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/RenderQueue.h"
#include "Ferun/Video/RenderQueueManager.h"
#include "Ferun/Video/Animation.h"
#include "Ferun/Video/AnimationManager.h"
#include "Ferun/Video/Bones.h"
#include "Ferun/Video/Mesh.h"

#include "Brennix/Scene/Unit/UnitSceneFixture.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The scene units over the game's own data: its unit types (every file under World/Units) and
// its meshes, clips and materials as the game's data load registers them.
class GameUnitModels {
public:
    GameUnitModels()
        : world(brennix::test::TestMap::makeWorld(data)), map(world->get(), 8, 6)
    {
        ferun::video::Video& video = harness.getVideo();
        video.getAnimationManager().addDirectory(dataDirectory() / "Video" / "Animations");
        video.getMeshManager().loadUnloaded(1);
        video.getMaterialManager().loadUnloaded(1);
        video.getAnimationManager().loadUnloaded(1);
        owner = &map.addPlayer("Alpha");
        gatekeeper = &map.addPlayer("Oravi");
        map.finish();
        getWorld().setControlledPlayer(owner);
    }

    // The scene units start hearing the world.
    void showUnits() { unitScene = std::make_unique<brennix::test::TestUnitScene>(componentScene, getWorld()); }

    ~GameUnitModels() { unitScene.reset(); }

    static std::filesystem::path dataDirectory() { return FERUN_DATA_DIRECTORY; }

    static ferun::test::VideoHarness::Options options()
    {
        ferun::test::VideoHarness::Options options = ferun::test::VideoHarness::withoutWindow();
        options.data = dataDirectory();
        return options;
    }

    // "Faction/Type" of every unit type file of the game's data.
    static std::vector<std::string> getTypeNames()
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDirectory() / "World" / "Units")) {
            if (entry.path().extension() == ".xml") {
                names.insert(entry.path().parent_path().filename().string() + "/" + entry.path().stem().string());
            }
        }
        return {names.begin(), names.end()};
    }

    brennix::world::World& getWorld() const { return world->get(); }

    ferun::test::VideoHarness harness{options()};
    ferun::scene::Scene componentScene{harness.getVideo(), nullptr};
    brennix::test::DataDirectory data;
    std::unique_ptr<brennix::test::TestWorld> world;
    brennix::test::TestMap map;
    brennix::world::Player* owner = nullptr;
    // Of a faction that travels through lumvey gates.
    brennix::world::Player* gatekeeper = nullptr;
    std::unique_ptr<brennix::test::TestUnitScene> unitScene;
};

// Whether the action is of one of the kinds.
template <typename... Kinds>
bool isAnyOf(const brennix::world::action::Action& action)
{
    return ((dynamic_cast<const Kinds*>(&action) != nullptr) || ...);
}

// Whether the action's scene state places its effect at the bone its model names.
bool standsAtItsBone(const brennix::world::action::Action& action)
{
    namespace kind = brennix::world::action;
    return isAnyOf<kind::Shockwave, kind::PsychicScream, kind::Sacrifice, kind::CultistSacrifice, kind::LifeLeech,
                   kind::ExaltedStrike, kind::RollOverThem, kind::BringItDown, kind::FullThrottle,
                   kind::GunnersKillOnSight, kind::StrikeAndShroud, kind::WarShout, kind::WhirlingDeath>(action);
}

// Every unit type the game's data defines, of every faction, builds its scene unit from its own
// look: a model naming its own mesh (no fallback) and material, the bone its effects centre on,
// and clips (idle variants, the move clip with its beginning and end, the attack, melee and die
// clips) that exist and fit the mesh's skeleton; a die action; move and attack sounds whose files
// the cached sounds hold; nothing is logged about a default model, a missing material or a clip
// of another skeleton.
TEST(GameUnitModelsTest, EveryUnitTypeOfTheGameBuildsItsOwnLook)
{
    GameUnitModels game;
    brennix::world::World& world = game.getWorld();
    ferun::video::Video& video = game.harness.getVideo();
    const std::vector<std::string> names = GameUnitModels::getTypeNames();
    ASSERT_GT(names.size(), 30u);
    // The playable factions are among them.
    std::set<std::string> factions;
    for (const std::string& name : names) {
        factions.insert(name.substr(0, name.find('/')));
    }
    for (const char* playable : {"Alpha", "Beta", "Zubs"}) {
        EXPECT_TRUE(world.getFactionManager().get(playable, false).isPlayable()) << playable;
        EXPECT_EQ(factions.count(playable), 1u) << playable;
    }

    // Every type's unit stands on a tile of its own before the scene hears of them.
    std::vector<brennix::world::Unit*> units;
    for (const std::string& name : names) {
        const int index = static_cast<int>(units.size());
        brennix::world::Unit& unit = game.map.addUnit(index % 8, index / 8 % 6, *game.owner, name);
        unit.setTypeAndPlayer(world.getUnitTypeManager().get(name), *game.owner);
        unit.setOrder(brennix::world::Order(*unit.getActions().getIdle(), nullptr));
        units.push_back(&unit);
    }
    game.showUnits();

    std::set<std::string> meshes;
    int transparentTypes = 0;
    for (std::size_t index = 0; index < names.size(); ++index) {
        const std::string& name = names[index];
        SCOPED_TRACE(name);
        const brennix::world::UnitType& type = world.getUnitTypeManager().get(name);
        const brennix::world::UnitModel* model = type.findModel();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->getMesh(), "Units/" + name);
        EXPECT_EQ(model->getMaterial(), "Units/" + name);
        // Each type has a shape of its own.
        EXPECT_TRUE(meshes.insert(model->getMesh()).second);

        brennix::world::Unit& unit = *units[index];
        world.getUnitManager().getListeners().send(brennix::world::UnitAddedMessage(unit, world));
        const brennix::scene::unit::UnitGroup& group = game.unitScene->getUnitGroupManager().get(unit.getID());
        ASSERT_FALSE(group.getMembers().empty());
        for (const auto& member : group.getMembers()) {
            ASSERT_NE(member->getMesh(), nullptr);
            EXPECT_EQ(member->getMesh()->getName(), model->getMesh());
            EXPECT_NE(member->getMaterial(), nullptr);
            EXPECT_NO_THROW(member->getCenterBoneID());
            // The shadow: a type that lets light through in parts casts it through its occluder
            // palette, every other through the plain casters' queue without material.
            std::vector<std::string> occluderQueues;
            for (const auto& entry : member->getRenderQueues()) {
                if (entry.queue.find("Occluders") == std::string::npos) {
                    continue;
                }
                occluderQueues.push_back(entry.queue);
                const auto* occluder = dynamic_cast<const ferun::scene::ModelOccluder*>(entry.proxy.get());
                ASSERT_NE(occluder, nullptr) << entry.queue;
                EXPECT_EQ(occluder->getMaterial(),
                          model->isTransparent() ? video.getMaterialManager().find(model->getMaterial() + "Occluder")
                                                 : nullptr);
            }
            EXPECT_EQ(occluderQueues, std::vector<std::string>{model->isTransparent() ? "TransparentAnimatedModelOccluders"
                                                                                       : "AnimatedModelOccluders"});
        }
        if (model->isTransparent()) {
            ++transparentTypes;
            EXPECT_NE(video.getMaterialManager().find(model->getMaterial() + "Occluder"), nullptr);
        }
        const std::vector<std::string>& boneNames = group.getMembers().front()->getMesh()->getBones()->getNames();
        const std::size_t bones = boneNames.size();

        // A bone an action's model names is on the mesh; the actions whose visual stands at their
        // bone name one, or the unit's whole visual is dropped when they play.
        for (const brennix::world::action::Action* action : unit.getActions().getActions()) {
            const std::string& bone = action->getModel().bone;
            if (!bone.empty()) {
                EXPECT_NE(std::find(boneNames.begin(), boneNames.end(), bone), boneNames.end()) << bone;
            }
            if (standsAtItsBone(*action)) {
                EXPECT_FALSE(bone.empty()) << action->getName();
            }
        }

        // The clips the states play for this type.
        std::vector<std::string> clips;
        const std::uint32_t idles = model->getIdleAnimationCount();
        if (!model->getIdleAnimation().empty()) {
            clips.push_back(model->getIdleAnimation());
            for (std::uint32_t variant = 0; idles > 1 && variant < idles; ++variant) {
                clips.push_back(model->getIdleAnimation() + std::to_string(variant));
            }
        }
        for (const brennix::world::action::Action* action : unit.getActions().getActions()) {
            const brennix::world::action::ActionModel& actionModel = action->getModel();
            for (const std::string* clip : {&actionModel.animation, &actionModel.meleeAnimation,
                                            &actionModel.chargeAnimation}) {
                if (!clip->empty()) {
                    clips.push_back(*clip);
                }
            }
            if (action == unit.getActions().getMove() && !actionModel.animation.empty()) {
                clips.push_back(actionModel.animation + "Begin");
                clips.push_back(actionModel.animation + "End");
            }
        }
        if (type.getGroup().getSize() > 0 && unit.getActions().getMove() != nullptr) {
            EXPECT_FALSE(clips.empty());
        }
        // Every member falls with a clip of its own when it dies.
        const brennix::world::action::Action* die = unit.getActions().getDie();
        ASSERT_NE(die, nullptr);
        EXPECT_FALSE(die->getModel().animation.empty());

        // The sounds the states play for this type, as the cached sounds' files: a move's loop
        // and a melee swing always by variant, other action sounds by variant only when there
        // are several.
        std::vector<std::string> sounds;
        const auto variants = [&sounds](const std::string& sound, std::uint32_t count, bool always) {
            if (sound.empty() || count == 0) {
                return;
            }
            if (count == 1 && !always) {
                sounds.push_back(sound);
                return;
            }
            for (std::uint32_t variant = 0; variant < count; ++variant) {
                sounds.push_back(sound + std::to_string(variant));
            }
        };
        for (const brennix::world::action::Action* action : unit.getActions().getActions()) {
            const brennix::world::action::ActionModel& actionModel = action->getModel();
            variants(actionModel.sound, actionModel.soundCount, action == unit.getActions().getMove());
            variants(actionModel.meleeSound, actionModel.meleeSoundCount, true);
        }
        if (unit.getActions().getMove() != nullptr) {
            EXPECT_FALSE(unit.getActions().getMove()->getModel().sound.empty());
        }
        if (unit.getActions().getAttack() != nullptr) {
            EXPECT_FALSE(unit.getActions().getAttack()->getModel().sound.empty());
        }
        const std::filesystem::path cached = GameUnitModels::dataDirectory() / "Audio" / "Sounds" / "Cached";
        for (const std::string& sound : sounds) {
            EXPECT_TRUE(std::filesystem::exists(cached / (sound + ".wav")) || std::filesystem::exists(cached / (sound + ".ogg")))
                << sound;
        }
        for (const std::string& clip : clips) {
            const ferun::video::Animation* animation = video.getAnimationManager().find(clip);
            ASSERT_NE(animation, nullptr) << clip;
            EXPECT_EQ(animation->getBones().size(), bones) << clip;
        }
        // A frame of updates plays the idle clips.
        for (const auto& member : group.getMembers()) {
            member->update(0.05);
        }
    }
    EXPECT_GT(transparentTypes, 0);
    const ferun::test::LogCapture& log = game.harness.getLog();
    for (const char* fault : {"has no model", "are not drawn", "does not fit the bones", "dropped", "whole shadow"}) {
        EXPECT_FALSE(log.contains(fault)) << fault << "\n" << log.getText();
    }
}

// Every weapon of the game's data names what its visual needs and the data has: the blueprints
// of its kind's systems and emitters and of the model it throws, its fire sounds by variant, and
// muzzles on the units' skeleton; the missile's mesh has the bone its flame leaves from.
TEST(GameUnitModelsTest, EveryWeaponOfTheGameNamesDataThatExists)
{
    GameUnitModels game;
    const std::filesystem::path data = GameUnitModels::dataDirectory();
    ferun::video::MeshManager& meshes = game.harness.getVideo().getMeshManager();
    const std::vector<std::string>& bones = meshes.get("Units/Alpha/Trooper", false).getBones()->getNames();
    std::size_t shown = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data / "World" / "Weapons")) {
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        const brennix::world::WeaponModel* model = game.getWorld().getWeaponTypeManager().get(name, false).getModel();
        if (model == nullptr) {
            continue;
        }
        ++shown;
        std::vector<std::string> blueprints;
        const auto named = [&blueprints](std::initializer_list<const std::string*> names) {
            for (const std::string* each : names) {
                if (!each->empty()) {
                    blueprints.push_back(*each);
                }
            }
        };
        named({&model->getExplosionsBlueprint(), &model->getExplosionsEmitterBlueprint()});
        if (const auto* kind = dynamic_cast<const brennix::world::ProjectileWeaponModel*>(model)) {
            named({&kind->getProjectilesBlueprint(), &kind->getProjectilesEmitterBlueprint(), &kind->getMuzzleFlashesBlueprint(),
                   &kind->getDirectionalMuzzleFlashesBlueprint(), &kind->getSmokeBlueprint()});
        } else if (const auto* beam = dynamic_cast<const brennix::world::BeamWeaponModel*>(model)) {
            named({&beam->getBeamsBlueprint(), &beam->getBeamsEmitterBlueprint(), &beam->getMuzzleFlashesBlueprint(),
                   &beam->getMuzzleFlashesEmitterBlueprint()});
        } else if (const auto* flamer = dynamic_cast<const brennix::world::FlamerWeaponModel*>(model)) {
            named({&flamer->getFlamesBlueprint(), &flamer->getFlamesEmitterBlueprint()});
        } else if (const auto* missile = dynamic_cast<const brennix::world::MissileWeaponModel*>(model)) {
            const std::string exhaustEmitter = missile->getExhaustBlueprint() + "Emitter";
            named({&missile->getExhaustBlueprint(), &exhaustEmitter, &missile->getSmokeBlueprint(),
                   &missile->getSmokeEmitterBlueprint(), &missile->getMissileBlueprint()});
        } else if (const auto* grenade = dynamic_cast<const brennix::world::GrenadeWeaponModel*>(model)) {
            named({&grenade->getGrenadeBlueprint()});
        } else if (const auto* power = dynamic_cast<const brennix::world::PowerWeaponModel*>(model)) {
            named({&power->getEffectBlueprint(), &power->getEffectEmitterBlueprint()});
        }
        if (dynamic_cast<const brennix::world::ExplosiveWeaponModel*>(model) != nullptr) {
            EXPECT_FALSE(model->getExplosionsBlueprint().empty());
            EXPECT_FALSE(model->getExplosionsEmitterBlueprint().empty());
        }
        for (const std::string& blueprint : blueprints) {
            EXPECT_TRUE(std::filesystem::exists(data / "Scene" / "Blueprints" / (blueprint + ".xml"))) << blueprint;
        }
        for (std::int32_t variant = 0; variant < model->getFireSoundCount(); ++variant) {
            const std::string sound = model->getFireSound() + std::to_string(variant);
            EXPECT_TRUE(std::filesystem::exists(data / "Audio" / "Sounds" / "Cached" / (sound + ".wav"))) << sound;
        }
        const std::int32_t muzzles = model->getMuzzleCount();
        for (std::int32_t muzzle = 0; !model->getMuzzleBone().empty() && muzzle < muzzles; ++muzzle) {
            const std::string bone = model->getMuzzleBone() + (muzzles > 1 ? std::to_string(muzzle) : "");
            EXPECT_NE(std::find(bones.begin(), bones.end(), bone), bones.end()) << bone;
        }
    }
    EXPECT_GE(shown, 7u);
    const std::vector<std::string>& missileBones = meshes.get("Weapons/Missile", false).getBones()->getNames();
    EXPECT_NE(std::find(missileBones.begin(), missileBones.end(), ".Exhaust"), missileBones.end());
}

// A lumvey gate of the game's data stands as a gate whose portal glows while a faction that
// travels through gates owns it, and goes dark when a faction that does not takes it.
TEST(GameUnitModelsTest, ALumveyGateLightsItsPortalForAFactionOfGates)
{
    GameUnitModels game;
    brennix::world::World& world = game.getWorld();
    // The portal's own blueprint alone, with the queue it draws in: the members' other effects
    // stay without theirs.
    game.componentScene.getRenderQueueManager().add(
        std::make_unique<ferun::video::RenderQueue>(game.harness.getVideo(), "GlowingSimpleParticleSystems"));
    const ferun::test::TempDirectory blueprintFolder;
    std::filesystem::create_directories(blueprintFolder / "Effects");
    std::filesystem::copy_file(GameUnitModels::dataDirectory() / "Scene" / "Blueprints" / "Effects" / "Portal.xml",
                               blueprintFolder / "Effects" / "Portal.xml");
    ferun::core::BlueprintManager& blueprints = game.componentScene.getBlueprintManager();
    blueprints.addDirectory(blueprintFolder.getPath());
    blueprints.loadUnloaded(1);
    brennix::world::Unit& unit = game.map.addUnit(2, 2, *game.gatekeeper, "Oravi/LumveyGate");
    game.showUnits();
    world.getUnitManager().getListeners().send(brennix::world::UnitAddedMessage(unit, world));
    const auto& members = game.unitScene->getUnitGroupManager().get(unit.getID()).getMembers();
    ASSERT_FALSE(members.empty());
    const auto* gate = dynamic_cast<const brennix::scene::unit::LumveyGate*>(members.front().get());
    ASSERT_NE(gate, nullptr);
    brennix::scene::unit::effect::Effect* effect = gate->getEffects().find("Portal");
    ASSERT_NE(effect, nullptr);
    const auto* portal = dynamic_cast<const ferun::scene::SimpleParticleSystem*>(effect->getComponent());
    ASSERT_NE(portal, nullptr);
    EXPECT_FALSE(portal->getEmitters().empty());
    EXPECT_TRUE(portal->isEnabled());

    for (brennix::world::Player* next : {game.owner, game.gatekeeper}) {
        SCOPED_TRACE(next == game.owner ? "Alpha" : "Oravi");
        brennix::world::Player* previous = &unit.getPlayer();
        unit.setPlayer(next);
        world.getUnitManager().getListeners().send(brennix::world::UnitPlayerUpdatedMessage(unit, world, previous));
        EXPECT_EQ(portal->isEnabled(), next == game.gatekeeper);
    }
}

// Whether the action is of the kind.
template <typename Kind>
bool isA(const brennix::world::action::Action& action)
{
    return dynamic_cast<const Kind*>(&action) != nullptr;
}

// The abilities the playable factions' own units have show their own effects: every effect
// blueprint their scene handlers look up is in the game's data and builds, so none of them falls
// back to showing nothing. A unit type that loses its ability fails here as well, which keeps the
// table honest.
TEST(GameUnitModelsTest, TheAbilitiesOfThePlayableFactionsHaveTheirEffectBlueprints)
{
    using brennix::world::action::Action;
    namespace action = brennix::world::action;
    struct Ability {
        const char* unitType;
        const char* ability;
        bool (*is)(const Action&);
        // The blueprints the handler finds; those marked whole carry their own emitters.
        std::vector<std::pair<std::string, bool>> blueprints;
    };
    const std::vector<Ability> abilities = {
        {"Alpha/Medic", "mediPack", &isA<action::MediPack>,
         {{"Effects/Heal", false}, {"Effects/HealBallsEmitter", false}, {"Effects/HealBandsEmitter", false}}},
        {"Alpha/Trooper", "shockwave", &isA<action::Shockwave>, {{"Effects/Shockwave", true}}},
        {"Alpha/Flyer", "jumpPack", &isA<action::JumpPack>, {{"Effects/SmallCircularDust", true}}},
        {"Alpha/Engineer", "constructHegemonStrongpoint", &isA<action::ConstructHegemonStrongpoint>,
         {{"Effects/CircularDust", true}}},
        {"Alpha/Settler", "foundCity", &isA<action::FoundCity>, {{"Effects/CircularDust", true}}},
        {"Beta/Seeder", "foundCity", &isA<action::FoundCity>, {{"Effects/CircularDust", true}}},
        {"Zubs/Squatter", "foundCity", &isA<action::FoundCity>, {{"Effects/CircularDust", true}}},
        // Every unit's own capture, shown when it takes an artefact.
        {"Alpha/Trooper", "capture", &isA<action::Capture>,
         {{"Effects/CaptureArtefactBolts", false},
          {"Effects/OrvastrelleScarabsEmitter", false},
          {"Effects/CaptureArtefactGlow", false},
          {"Effects/OrvastrelleGlowEmitter", false}}},
    };

    GameUnitModels game;
    for (const char* queue : {"SimpleParticleSystems", "GlowingSimpleParticleSystems"}) {
        game.componentScene.getRenderQueueManager().add(
            std::make_unique<ferun::video::RenderQueue>(game.harness.getVideo(), queue));
    }
    ferun::core::BlueprintManager& blueprints = game.componentScene.getBlueprintManager();
    blueprints.addDirectory(GameUnitModels::dataDirectory() / "Scene" / "Blueprints");
    blueprints.loadUnloaded(1);
    brennix::world::World& world = game.getWorld();
    for (const Ability& ability : abilities) {
        SCOPED_TRACE(std::string(ability.unitType) + " " + ability.ability);
        const brennix::world::UnitType& type = world.getUnitTypeManager().get(ability.unitType);
        EXPECT_TRUE(type.getFaction().isPlayable());
        const std::vector<Action*>& actions = type.getActions().getActions();
        EXPECT_TRUE(std::any_of(actions.begin(), actions.end(), [&](const Action* each) { return ability.is(*each); }));
        for (const auto& [name, whole] : ability.blueprints) {
            SCOPED_TRACE(name);
            ferun::core::Blueprint* blueprint = blueprints.find(name);
            ASSERT_NE(blueprint, nullptr);
            if (whole) {
                ferun::scene::SimpleParticleSystem system(&game.componentScene);
                system.applyBlueprint(*blueprint);
                EXPECT_FALSE(system.getEmitters().empty());
            }
        }
    }
}

} // namespace
