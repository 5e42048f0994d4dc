#include "Brennix/World/Action/ActionFamilies.h"

#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Action/Unit/Activate.h"
#include "Brennix/World/Action/Unit/Attack.h"
#include "Brennix/World/Action/Unit/CycleWeapon.h"
#include "Brennix/World/Action/Unit/Die.h"
#include "Brennix/World/Action/Unit/Fly.h"
#include "Brennix/World/Action/GenericAction.h"
#include "Brennix/World/Action/Unit/Move.h"
#include "Brennix/World/Action/Unit/ToggleWeapon.h"
#include "Brennix/World/Action/Unit/UseWeapon.h"
#include "Brennix/World/Action/Unit/WarpIn.h"
#include "Brennix/World/Action/Unit/WarpOut.h"

namespace brennix::world::action::action_families {

void addUnitActions(ActionFactory& factory)
{
    factory.add<GenericAction<Activate>>("activate");
    factory.add<GenericAction<Die>>("die");
    factory.add<GenericAction<WarpIn>>("warpIn");
    factory.add<GenericAction<WarpOut>>("warpOut");
    factory.add<GenericAction<Attack>>("attack");
    factory.add<GenericAction<AttackBlorp>>("attackBlorp");
    factory.add<GenericAction<CycleWeapon>>("cycleWeapon");
    factory.add<GenericAction<CycleWeaponOnUse>>("cycleWeaponOnUse");
    factory.add<GenericAction<DestroyerBlades>>("destroyerBlades");
    factory.add<GenericAction<EldritchStorm>>("eldritchStorm");
    factory.add<GenericAction<ExaltedStrike>>("exaltedStrike");
    factory.add<GenericAction<FlameBreath>>("flameBreath");
    factory.add<GenericAction<Frazzle>>("frazzle");
    factory.add<GenericAction<FrizzBomb>>("frizzBomb");
    factory.add<GenericAction<HeavyBombClusters>>("heavyBombClusters");
    factory.add<GenericAction<JetCharge>>("jetCharge");
    factory.add<GenericAction<JumpPack>>("jumpPack");
    factory.add<GenericAction<Levitate>>("levitate");
    factory.add<GenericAction<LifeLeech>>("lifeLeech");
    factory.add<GenericAction<MoltenBeam>>("moltenBeam");
    factory.add<GenericAction<Move>>("move");
    factory.add<GenericAction<PowerStrike>>("powerStrike");
    factory.add<GenericAction<PreciseShot>>("preciseShot");
    factory.add<GenericAction<PsychicMaelstrom>>("psychicMaelstrom");
    factory.add<GenericAction<RollOverThem>>("rollOverThem");
    factory.add<GenericAction<SeismicAssault>>("seismicAssault");
    factory.add<GenericAction<SensoryOverload>>("sensoryOverload");
    factory.add<GenericAction<SerpentShield>>("serpentShield");
    factory.add<GenericAction<SkyOfFallingStars>>("skyOfFallingStars");
    factory.add<GenericAction<Stomp>>("stomp");
    factory.add<GenericAction<ThrowGrenade>>("throwGrenade");
    factory.add<GenericAction<ToggleWeapon>>("toggleWeapon");
    factory.add<GenericAction<TransdimensionalThunderbolt>>("transdimensionalThunderbolt");
    factory.add<GenericAction<UseWeapon>>("useWeapon");
    factory.add<GenericAction<VoidStrike>>("voidStrike");
    factory.add<GenericAction<Wireappendage>>("wireappendage");
}

} // namespace brennix::world::action::action_families
