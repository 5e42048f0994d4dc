#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitGroup.h"
#include "Brennix/Scene/Weapon/ProjectileWeapon.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Ferun/Scene/SimpleParticleSystem.h"
#include "Ferun/Scene/SphereParticleEmitter.h"

#include "Support/BenchUnitScene.h"
#include "Support/Timing.h"

#include <benchmark/benchmark.h>

// 1,000 rifle shots in flight from a squad of the game's Alpha troopers at the squad on the next
// tile: the projectiles' frame (emission, the hook that looks for shots at the end of their
// flight, ageing, moving, sorting and the quads of the mesh) beside a bare particle system of the
// same 1,000 particles and emitters without the hook: "ratio" is the projectiles' time over the
// bare system's. The shots live long enough that none lands while the frames are measured. The
// scene has no render queues, so the effects' blueprints (which name theirs) are left out: both
// systems run on the emitters' settings the benchmark gives them.

namespace {

using ferun::bench::Clock;
using ferun::bench::dataDirectory;
using ferun::bench::secondsSince;

constexpr std::uint32_t shotsInFlight = 1000;

class Firefight {
public:
    Firefight() : application(ferun::bench::withLocale()), world(application)
    {
        ferun::bench::loadUnitData();
        world.addDataDirectory(dataDirectory / "World");
        world.computeDataChecksum(1);
        brennix::world::Player& player = *world.getPlayerManager().add(
            std::make_unique<brennix::world::Player>(world, &world.getFactionManager().get("Alpha", false)));
        brennix::world::Player& enemy = *world.getPlayerManager().add(
            std::make_unique<brennix::world::Player>(world, &world.getFactionManager().get("Alpha", false)));
        brennix::world::Tile& own = *world.getTileManager().add(std::make_unique<brennix::world::Tile>(world));
        brennix::world::Tile& next = *world.getTileManager().add(std::make_unique<brennix::world::Tile>(world));
        own.setPosition({1.0f, 1.0f, 0.0f, 1.0f});
        next.setPosition({2.0f, 1.0f, 0.0f, 1.0f});
        world.setLive(true);
        const auto& trooper = world.getUnitTypeManager().get("Alpha/Trooper", false);
        brennix::world::Unit& shooter =
            *world.getUnitManager().add(std::make_unique<brennix::world::Unit>(world, &trooper, &player));
        brennix::world::Unit& target =
            *world.getUnitManager().add(std::make_unique<brennix::world::Unit>(world, &trooper, &enemy));
        shooter.setTile(&own);
        target.setTile(&next);
        // The type's actions come with the type given to the unit.
        shooter.setTypeAndPlayer(trooper, player);
        target.setTypeAndPlayer(trooper, enemy);
        // The order's tile is what the rifles aim at; any action of the unit's will carry it.
        brennix::world::action::Action* action = shooter.getActions().getIdle();
        if (action == nullptr) {
            action = shooter.getActions().getAttack() != nullptr ? shooter.getActions().getAttack() : shooter.getActions().getMove();
        }
        shooter.setOrder(brennix::world::Order(*action, &next));
        unitScene = std::make_unique<ferun::bench::BenchUnitScene>(componentScene, world);
        for (brennix::world::Unit* unit : {&shooter, &target}) {
            world.getUnitManager().getListeners().send(brennix::world::UnitAddedMessage(*unit, world));
        }
        brennix::scene::unit::Unit& member = *unitScene->getUnitGroupManager().get(shooter.getID()).getMembers().front();
        auto& rifle = dynamic_cast<brennix::scene::weapon::ProjectileWeapon&>(*member.getWeapons().front());
        rifle.setFiring(true, false);
        effects = &dynamic_cast<brennix::scene::weapon::ProjectileWeapon::Effects&>(*rifle.getEffects());
        // Every muzzle's emitter bursts its share at once; the shots outlive the measure.
        const auto& emitters = effects->getProjectiles().getEmitters();
        for (const auto& emitter : emitters) {
            prepare(*emitter, shotsInFlight / static_cast<std::uint32_t>(emitters.size()));
            auto copy = std::make_unique<ferun::scene::SphereParticleEmitter>(&componentScene);
            copy->setEmissionVolumeMin({-1.0f, -1.0f, 0.0f, 1.0f});
            copy->setEmissionVolumeMax({1.0f, 1.0f, 0.0f, 1.0f});
            prepare(*copy, shotsInFlight / static_cast<std::uint32_t>(emitters.size()));
            bare.addEmitter(std::move(copy));
        }
        bare.setMaterial(effects->getProjectiles().getMaterial());
    }

    ~Firefight()
    {
        effects = nullptr;
        unitScene.reset();
    }

    static void prepare(ferun::scene::ParticleEmitter& emitter, std::uint32_t spawn)
    {
        emitter.setSpawn(spawn);
        emitter.setInterval(0.001f);
        emitter.setRandomSpawnTimes(false);
        emitter.setParticleLifeTimeMin(3600.0f);
        emitter.setParticleLifeTimeMax(3600.0f);
        emitter.setParticleVelocityMin(1024.0f);
        emitter.setParticleVelocityMax(1024.0f);
        emitter.setShots(1);
    }

    brennix::world::HeadlessApplication application;
    brennix::world::World world;
    ferun::scene::Scene componentScene{ferun::bench::getVideo().get(), nullptr};
    std::unique_ptr<ferun::bench::BenchUnitScene> unitScene;
    brennix::scene::weapon::ProjectileWeapon::Effects* effects = nullptr;
    ferun::scene::SimpleParticleSystem bare{&componentScene};
};

void ProjectilesInFlight1000(benchmark::State& state)
{
    Firefight fight;
    brennix::scene::weapon::ProjectileWeapon::Projectiles& projectiles = fight.effects->getProjectiles();
    // The bursts come out on the first frame.
    projectiles.update(0.016);
    fight.bare.update(0.016);
    double whole = 0.0;
    double plain = 0.0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        projectiles.update(0.016);
        whole += secondsSince(start);
        start = Clock::now();
        fight.bare.update(0.016);
        plain += secondsSince(start);
    }
    state.counters["shots"] = static_cast<double>(projectiles.getParticles().size());
    state.counters["bare"] = static_cast<double>(fight.bare.getParticles().size());
    state.counters["landed"] = static_cast<double>(projectiles.getStrikes());
    state.counters["ratio"] = plain > 0.0 ? whole / plain : 0.0;
}
BENCHMARK(ProjectilesInFlight1000)->Unit(benchmark::kMicrosecond);

} // namespace
