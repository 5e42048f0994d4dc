#pragma once

// Header-only: only the scene unit tests include it.
#include "Brennix/Scene/Unit/State/State.h"
#include "Brennix/Scene/Unit/State/StateMachine.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitGroup.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Video/AnimationManager.h"
#include "Ferun/Video/MeshLoader.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/OrientedBoundingBox.h"

#include "Support/TempDirectory.h"
#include "Support/VideoHarness.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace brennix::test {

// The scene the tests show units in: a component scene without window, the generated unit
// meshes and clips, terrain that rises gently along x, and every sound it is asked to play
// written down, and every shake of the camera and component put on a tile.
class TestUnitScene : public scene::unit::UnitScene {
public:
    struct Sound {
        std::uint32_t tile;
        std::string name;
        float pitch;
    };
    // A component put on a tile; it may be gone by the time a test looks.
    struct Placement {
        std::uint32_t tile;
        ferun::scene::Component* component;
        int layer;
    };

    TestUnitScene(ferun::scene::Scene& componentScene, world::World& world)
        : componentScene(componentScene), world(world)
    {
        manager = std::make_unique<scene::unit::UnitGroupManager>(*this);
    }
    ~TestUnitScene() override { manager.reset(); }

    ferun::scene::Scene& getComponentScene() const override { return componentScene; }
    world::World& getWorld() const override { return world; }
    scene::unit::UnitGroupManager& getUnitGroupManager() const override { return *manager; }
    float getHeight(float x, float y) const override { return slope * x + 0.0f * y; }
    ferun::core::Vector getNormal(float x, float y) const override
    {
        static_cast<void>(x);
        static_cast<void>(y);
        ferun::core::Vector normal(-slope, 0.0f, 1.0f, 0.0f);
        normal.normalize();
        return normal;
    }
    void addComponent(const world::Tile& tile, ferun::scene::Component& component, int layer,
                      bool copySpeed) const override
    {
        if (copySpeed) {
            component.setTimeScale(world.getWorldParameters().animationSpeed);
        }
        // The tests keep no scene tiles: a component only needs a parent that outlives it. Shots
        // of weapons on several workers hang their models here at once, as on a tile's layer.
        const std::lock_guard<std::mutex> lock(soundsMutex);
        componentScene.add(component);
        placed.push_back({tile.getID(), &component, layer});
    }
    void playSound(const world::Tile& tile, const std::string& name, const ferun::core::Vector& position,
                   const ferun::core::Vector& direction, float pitch, bool onlyIfVisible) const override
    {
        static_cast<void>(position);
        static_cast<void>(direction);
        static_cast<void>(onlyIfVisible);
        const std::lock_guard<std::mutex> lock(soundsMutex);
        sounds.push_back({tile.getID(), name, pitch});
    }
    void shakeCamera(const ferun::core::Vector& position, double strength) const override
    {
        const std::lock_guard<std::mutex> lock(soundsMutex);
        shakes.emplace_back(position, strength);
    }
    bool isTileInView(const world::Tile& tile) const override
    {
        static_cast<void>(tile);
        return inView;
    }
    bool isBuildingPortrait() const override { return buildingPortrait; }

    float slope = 0.0f;
    bool inView = true;
    // Members made while it is set are built as the portrait's.
    bool buildingPortrait = false;
    mutable std::vector<Sound> sounds;
    mutable std::vector<std::pair<ferun::core::Vector, double>> shakes;
    mutable std::vector<Placement> placed;

private:
    ferun::scene::Scene& componentScene;
    world::World& world;
    std::unique_ptr<scene::unit::UnitGroupManager> manager;
    mutable std::mutex soundsMutex;
};

// The class of a state without its namespace: "RotateToFace".
inline std::string getKind(const ferun::core::State& state)
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(state).name(), nullptr, nullptr, &status);
    std::string kind = status == 0 ? name : typeid(state).name();
    std::free(name);
    return kind.substr(kind.rfind("::") + 2);
}

inline std::vector<std::string> getKinds(const scene::unit::state::StateMachine& machine)
{
    std::vector<std::string> kinds;
    for (const auto& state : machine.getQueue()) {
        kinds.push_back(getKind(*state));
    }
    return kinds;
}

// A world on a 6 x 4 map of the test types, a squad of five ("Testers/Squad", walking infantry
// with a rifle and claws) and a one-member vehicle ("Testers/Tank"), both with models and with
// clips for idling, moving, attacking, striking and dying, an unarmed scout, a squad of three
// without a die action, an armoured flyer with a glow ("Testers/Gunship"), a squad whose effect
// names a missing bone, riflemen whose rifles fire, one whose rifle names a missing muzzle, a
// member with a weapon of every kind, two whose glow fills a named box (on a mesh that has it and
// one that lacks it), grenadiers and an armoured squad, a type whose mesh and material are missing
// and a type without model; a component scene without window that draws nothing; the scene units
// over the world.
class UnitSceneFixture {
public:
    static void writeTypes(const DataDirectory& data)
    {
        const std::string actions = R"(
		<move><model><action animation="Units/Move" sound="Units/Step"/></model></move>
		<attack><model><action animation="Units/Attack" beginFire="0.2" endFire="0.6" meleeAnimation="Units/Melee"
			meleeBeginSwing="0.3" meleeEndSwing="0.6" sound="Units/Shot"/></model></attack>
		<die><model><action animation="Units/Die"/></model></die>)";
        data.write("Units/Testers/Squad.xml", R"(<unit faction="Testers">
	<group size="5" rowSize="3" memberDeltaX="48" memberDeltaY="40"/>
	<model><unit mesh="Units/Alpha/Trooper" material="Units/Alpha/Trooper" bloodBone="Chest" walker="1"
		idleAnimationCount="2" idleAnimation="Units/Idle"/></model>
	<modifiers><modifier><effects><hitpointsMax add="10"/><movementMax add="3"/><moraleMax add="10"/>
		<actionPointsMax add="1"/></effects></modifier></modifiers>
	<weapons><weapon name="Rifle" slotName="Rifle"/><weapon name="Claws" slotName="Claws"/></weapons>
	<actions>)" + actions + R"(</actions>
</unit>)");
        data.write("Units/Testers/Tank.xml", R"(<unit faction="Testers">
	<model><unit mesh="Units/Alpha/Transport" material="Units/Alpha/Transport" explosionsBone="Body"
		rotationSpeed="1.5"/></model>
	<modifiers><modifier><effects><hitpointsMax add="10"/><movementMax add="3"/><moraleMax add="10"/>
		</effects></modifier></modifiers>
	<weapons><weapon name="Rifle" slotName="Rifle"/></weapons>
	<actions>)" + actions + R"(</actions>
	<traits><trait name="Vehicle"/></traits>
</unit>)");
        data.write("Units/Testers/Scout.xml", R"(<unit faction="Testers">
	<model><unit mesh="Units/Alpha/Trooper" material="Units/Alpha/Trooper" bloodBone="Chest" walker="1"/></model>
	<modifiers><modifier><effects><hitpointsMax add="4"/></effects></modifier></modifiers>
	<actions><move/><die/></actions>
</unit>)");
        // A squad of a mod's kind, with no death of its own.
        data.write("Units/Testers/Deathless.xml", R"(<unit faction="Testers">
	<group size="3" rowSize="3" memberDeltaX="48" memberDeltaY="40"/>
	<model><unit mesh="Units/Alpha/Trooper" material="Units/Alpha/Trooper" bloodBone="Chest" walker="1"/></model>
	<modifiers><modifier><effects><hitpointsMax add="9"/><movementMax add="3"/></effects></modifier></modifiers>
	<actions><move/></actions>
</unit>)");
        // A look whose mesh and material the data lacks.
        data.write("Units/Testers/Unpainted.xml", R"(<unit faction="Testers">
	<model><unit mesh="Units/Nowhere" material="Units/Nowhere" bloodBone="Chest" walker="1"/></model>
	<modifiers><modifier><effects><hitpointsMax add="4"/></effects></modifier></modifiers>
	<actions><move/><die/></actions>
</unit>)");
        // An armoured flyer with a glow of its model's own, a hull that explodes, no heat impact
        // sounds and kinetic ones of its own.
        data.write("Units/Testers/Gunship.xml", R"(<unit faction="Testers">
	<model><unit mesh="Units/Alpha/Transport" material="Units/Alpha/Transport" explosionsBone="Body"
		heatImpactSoundCount="0" kineticImpactSound="Impacts/Gunship" kineticImpactSoundCount="2">
		<effects><effect blueprint="Effects/Glow" bone="Muzzle0" name="Glow" position="0 0 4"/></effects>
	</unit></model>
	<modifiers><modifier><effects><hitpointsMax add="10"/><armor base="6"/></effects></modifier></modifiers>
	<actions>)" + actions + R"(</actions>
	<traits><trait name="Flyer"/></traits>
</unit>)");
        // A model whose effect names a bone its mesh lacks.
        data.write("Units/Testers/Misbuilt.xml", R"(<unit faction="Testers">
	<group size="3" rowSize="3" memberDeltaX="48" memberDeltaY="40"/>
	<model><unit mesh="Units/Alpha/Trooper" material="Units/Alpha/Trooper" bloodBone="Chest" walker="1">
		<effects><effect blueprint="Effects/Glow" bone="Antenna"/></effects>
	</unit></model>
	<modifiers><modifier><effects><hitpointsMax add="9"/><movementMax add="3"/></effects></modifier></modifiers>
	<actions>)" + actions + R"(</actions>
</unit>)");
        // Riflemen whose rifles fire from both muzzles in turn, and claws for melee.
        data.write("Units/Testers/Riflemen.xml", R"(<unit faction="Testers">
	<group size="3" rowSize="3" memberDeltaX="48" memberDeltaY="40"/>
	<model><unit mesh="Units/Alpha/Trooper" material="Units/Alpha/Trooper" bloodBone="Chest" walker="1"/></model>
	<modifiers><modifier><effects><hitpointsMax add="9"/><movementMax add="3"/></effects></modifier></modifiers>
	<weapons><weapon name="Rifle" slotName="Rifle"><model><projectileWeapon muzzleBone="Muzzle" muzzleCount="2"
		fireSound="Weapons/Rifle" fireSoundCount="3" fireInterval="0.3" explosionsBlueprint="Effects/Explosions/Default"/>
		</model></weapon><weapon name="Claws" slotName="Claws"/></weapons>
	<actions>)" + actions + R"(</actions>
</unit>)");
        // A rifle whose muzzle the trooper's mesh lacks.
        data.write("Units/Testers/Jammed.xml", R"(<unit faction="Testers">
	<model><unit mesh="Units/Alpha/Trooper" material="Units/Alpha/Trooper" bloodBone="Chest" walker="1"/></model>
	<modifiers><modifier><effects><hitpointsMax add="4"/></effects></modifier></modifiers>
	<weapons><weapon name="Rifle" slotName="Rifle"><model><projectileWeapon muzzleBone="Barrel"/></model></weapon></weapons>
	<actions>)" + actions + R"(</actions>
</unit>)");
        // One member carrying a weapon of each kind the factory knows, in its order.
        data.write("Units/Testers/Armoury.xml", R"(<unit faction="Testers">
	<model><unit mesh="Units/Alpha/Trooper" material="Units/Alpha/Trooper" bloodBone="Chest" walker="1"/></model>
	<modifiers><modifier><effects><hitpointsMax add="9"/></effects></modifier></modifiers>
	<weapons>
		<weapon name="Rifle" slotName="Plain"><model><weapon muzzleBone="Muzzle" muzzleCount="2"/></model></weapon>
		<weapon name="Rifle" slotName="Projectile"><model><projectileWeapon muzzleBone="Muzzle" muzzleCount="2"
			explosionsBlueprint="Effects/Explosions/Default"/></model></weapon>
		<weapon name="Rifle" slotName="Power"><model><powerWeapon effectBlueprint="Effects/Glow"
			effectEmitterBlueprint="Effects/GlowEmitter" effectBone="Muzzle1"/></model></weapon>
		<weapon name="Rifle" slotName="Missile"><model><missileWeapon muzzleBone="Muzzle0"/></model></weapon>
		<weapon name="Rifle" slotName="Grenade"><model><grenadeWeapon muzzleBone="Muzzle1"/></model></weapon>
		<weapon name="Rifle" slotName="Flamer"><model><flamerWeapon muzzleBone="Muzzle" muzzleCount="2"
			fireDelay="0.5"/></model></weapon>
		<weapon name="Rifle" slotName="Explosive"><model><explosiveWeapon muzzleBone="Muzzle0"
			explosionsBlueprint="Effects/Explosions/Default" explosionsEmitterBlueprint="Effects/Explosions/DefaultEmitter"/>
			</model></weapon>
		<weapon name="Rifle" slotName="Beam"><model><beamWeapon muzzleBone="Muzzle0"
			explosionsBlueprint="Effects/Explosions/Default"/></model></weapon>
	</weapons>
	<actions>)" + actions + R"(</actions>
</unit>)");
        // Glows that fill a named box and follow no bone: the box on a mesh that has it, and on
        // the trooper's, which has none.
        for (const auto& [name, mesh] : {std::pair{"Bladed", "Units/Testers/BladeMesh"}, {"Unbladed", "Units/Alpha/Trooper"}}) {
            data.write(std::string("Units/Testers/") + name + ".xml", std::string(R"(<unit faction="Testers">
	<model><unit mesh=")") + mesh + R"(" material="Units/Alpha/Trooper" bloodBone="Chest" walker="1"/></model>
	<modifiers><modifier><effects><hitpointsMax add="4"/></effects></modifier></modifiers>
	<weapons><weapon name="Rifle" slotName="Blade"><model><powerWeapon effectBlueprint="Effects/Glow"
		effectEmitterBlueprint="Effects/GlowEmitter" effectBoundingVolume="Blade"/></model></weapon></weapons>
	<actions>)" + actions + R"(</actions>
</unit>)");
        }
        // A trooper with a lantern of its model's own, turned a quarter about z and raised.
        data.write("Units/Testers/Lantern.xml", R"(<unit faction="Testers">
	<model><unit mesh="Units/Alpha/Trooper" material="Units/Alpha/Trooper" bloodBone="Chest" walker="1">
		<effects><effect blueprint="Effects/Lantern" bone="Chest" name="Lantern" rotation="0 0 90" position="0 0 4"
			portraitRenderQueue="PortraitLanterns"/></effects>
	</unit></model>
	<modifiers><modifier><effects><hitpointsMax add="9"/></effects></modifier></modifiers>
	<actions>)" + actions + R"(</actions>
</unit>)");
        // Grenadiers that throw a grenade every twentieth of a second, and an armoured squad for
        // them to hit: each hit that gets through sparks on a hull.
        data.write("Units/Testers/Grenadiers.xml", R"(<unit faction="Testers">
	<group size="5" rowSize="3" memberDeltaX="48" memberDeltaY="40"/>
	<model><unit mesh="Units/Alpha/Trooper" material="Units/Alpha/Trooper" bloodBone="Chest" walker="1"/></model>
	<modifiers><modifier><effects><hitpointsMax add="9"/></effects></modifier></modifiers>
	<weapons><weapon name="Rifle" slotName="Grenade"><model><grenadeWeapon muzzleBone="Muzzle1" fireInterval="0.05"
		explosionsBlueprint="Effects/Explosions/Default"/></model></weapon></weapons>
	<actions>)" + actions + R"(</actions>
</unit>)");
        data.write("Units/Testers/Plated.xml", R"(<unit faction="Testers">
	<group size="5" rowSize="3" memberDeltaX="48" memberDeltaY="40"/>
	<model><unit mesh="Units/Alpha/Trooper" material="Units/Alpha/Trooper" bloodBone="Chest" walker="1"/></model>
	<modifiers><modifier><effects><hitpointsMax add="50"/><armor base="6"/></effects></modifier></modifiers>
	<actions>)" + actions + R"(</actions>
</unit>)");
        // The weapon whose explosions end a bombardment from orbit, a unit's or a player's.
        data.write("Weapons/OrbitalBombardment.xml", R"(<weapon>
	<model><weapon explosionsBlueprint="Effects/Explosions/Default"/></model>
	<modifiers><modifier><effects><damage add="8"/><accuracy add="6"/><attacks add="1"/></effects></modifier></modifiers>
</weapon>)");
        data.write("Units/Testers/Shapeless.xml", R"(<unit faction="Testers">
	<modifiers><modifier><effects><hitpointsMax add="4"/></effects></modifier></modifiers>
	<actions><move/><die/></actions>
</unit>)");
    }

    UnitSceneFixture() : UnitSceneFixture(nullptr) {}

    // The test types and the definitions a test adds to them, written before the world loads.
    explicit UnitSceneFixture(const std::function<void(const DataDirectory&)>& writeMore)
        : world((writeTypes(data), writeMore ? writeMore(data) : void(), TestMap::makeWorld(data))),
          map(world->get(), 6, 4)
    {
        // The generated data is copied: loading converts the XML files and removes them.
        std::filesystem::copy(std::filesystem::path(UNIT_TEST_DATA) / "Video", videoData.getPath(),
                              std::filesystem::copy_options::recursive);
        writeBladedMesh(videoData / "Meshes");
        ferun::video::Video& video = harness.getVideo();
        setFallback(video.getMeshManager(), "Units/Missing");
        setFallback(video.getAnimationManager(), "Units/Still");
        video.getMeshManager().addDirectory(videoData / "Meshes");
        video.getAnimationManager().addDirectory(videoData / "Animations");
        video.getMeshManager().loadUnloaded(1);
        video.getAnimationManager().loadUnloaded(1);
        player = &map.addPlayer("Testers");
        enemy = &map.addPlayer("Testers");
        map.finish();
        world->get().setControlledPlayer(player);
    }

    ~UnitSceneFixture()
    {
        unitScene.reset();
    }

    // The box the bladed trooper's glow fills: over the right hand, a quarter turn about the
    // upright axis.
    static ferun::video::OrientedBoundingBox blade()
    {
        ferun::video::OrientedBoundingBox box;
        box.name = "Blade";
        box.position = ferun::core::Vector(8, -8, 18, 1);
        box.rotation = ferun::core::Vector(0, 0, std::sqrt(0.5f), std::sqrt(0.5f));
        box.length = 12;
        box.width = 2;
        box.height = 4;
        return box;
    }

    // The trooper's mesh with the blade's box, written as the engine's binary mesh.
    static void writeBladedMesh(const std::filesystem::path& meshes)
    {
        boost::property_tree::ptree document;
        boost::property_tree::read_xml((meshes / "Units/Alpha/Trooper.xml").string(), document);
        ferun::video::MeshLoader::Content content;
        ferun::video::MeshLoader::loadXML_1_0(document.get_child("mesh"), content);
        content.boundingVolumes->addOrientedBoundingBox(blade());
        ferun::core::Packet packet;
        ASSERT_EQ(ferun::video::MeshLoader::writeMSH(content.bones.get(), content.boundingVolumes.get(), content.layout,
                                                     content.vertices, nullptr, packet),
                  "");
        std::filesystem::create_directories(meshes / "Units/Testers");
        std::ofstream file(meshes / "Units/Testers/BladeMesh.msh", std::ios::binary);
        file.write(reinterpret_cast<const char*>(packet.getData().data()),
                   static_cast<std::streamsize>(packet.getData().size()));
        ASSERT_TRUE(file.good());
    }

    template <typename M>
    static void setFallback(M& manager, const std::string& name)
    {
        boost::property_tree::ptree tree;
        tree.put_value(name);
        manager.deserializeNode(ferun::core::Serializable::Node("fallback", tree));
    }

    world::World& getWorld() const { return world->get(); }

    // A unit of the type on the tile, idle, before the scene hears of it.
    world::Unit& addUnit(const std::string& type, int column, int row, world::Player& owner)
    {
        world::Unit& unit = map.addUnit(column, row, owner, type);
        unit.setTypeAndPlayer(getWorld().getUnitTypeManager().get(type), owner);
        unit.setActionPoints(1.0);
        unit.setMovement(unit.getMovementMax());
        unit.setOrder(world::Order(*unit.getActions().getIdle(), nullptr));
        return unit;
    }

    // The scene units start hearing the world.
    void showUnits()
    {
        unitScene = std::make_unique<TestUnitScene>(componentScene, getWorld());
    }

    void announce(world::Unit& unit)
    {
        getWorld().getUnitManager().getListeners().send(world::UnitAddedMessage(unit, getWorld()));
    }

    scene::unit::UnitGroup& getGroup(const world::Unit& unit) const
    {
        return unitScene->getUnitGroupManager().get(unit.getID());
    }

    // An action of the factory's element, owned by the unit as its type's would be.
    world::action::Action& give(world::Unit& unit, const std::string& xml)
    {
        const auto tree = parseXML(xml);
        prototypes.push_back(getWorld().getActionFactory().create(*tree.begin()));
        return adoptAction(unit, *prototypes.back());
    }

    // Runs every member's update the number of times, as the update queues would.
    void step(const scene::unit::UnitGroup& group, double frameTime, int times = 1) const
    {
        for (int time = 0; time < times; ++time) {
            for (const auto& member : group.getMembers()) {
                member->update(frameTime);
            }
        }
    }

    ferun::test::VideoHarness harness{ferun::test::VideoHarness::withoutWindow()};
    ferun::test::TempDirectory videoData;
    ferun::scene::Scene componentScene{harness.getVideo(), nullptr};
    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    world::Player* player = nullptr;
    world::Player* enemy = nullptr;
    std::vector<std::unique_ptr<world::action::Action>> prototypes;
    std::unique_ptr<TestUnitScene> unitScene;
};

} // namespace brennix::test
