#pragma once

namespace brennix::world::action {

class Activate;
class Die;
class WarpIn;
class WarpOut;
class AuraOfDiscipline;
class GenericUnitAbility;
class MediPack;
class Shockwave;
class Attack;
class AttackBlorp;
class CycleWeapon;
class CycleWeaponOnUse;
class DestroyerBlades;
class EldritchStorm;
class ExaltedStrike;
class FlameBreath;
class Frazzle;
class FrizzBomb;
class HeavyBombClusters;
class JetCharge;
class JumpPack;
class Levitate;
class LifeLeech;
class MoltenBeam;
class Move;
class PowerStrike;
class PreciseShot;
class PsychicMaelstrom;
class RollOverThem;
class SeismicAssault;
class SensoryOverload;
class SerpentShield;
class SkyOfFallingStars;
class Stomp;
class ThrowGrenade;
class ToggleWeapon;
class TransdimensionalThunderbolt;
class UseWeapon;
class VoidStrike;
class Wireappendage;
class AddBuilding;
class AddFeature;
class AddUnit;
class Appear;
class Capture;
class Disappear;
class Disband;
class Endure;
class Heal;
class HoldFire;
class HoldPosition;
class Idle;
class LowerGround;
class MarkTile;
class Overwatch;
class RaiseGround;
class Regroup;
class Remove;
class RemoveFeature;
class Skip;
class Sleep;
class ConstructBuilding;
class ConstructFeature;
class ConstructFortification;
class ConstructPlayerAction;
class ProduceUnit;
class RapidRise;
class ReclaimUnit;
class RushProduction;
class SetRallyPoint;
class SpawnUnits;
class DeployUnit;
class DeployFortress;
class DeployOstrigMacroCannon;
class GenericPlayerAbility;
class OrbitalScan;
class ActivateLumveyGate;
class ZevurovInspection;
class PowerSurge;
class PurchasePopulation;
class LumveyRedoubt;
class LitanyOfTheDizivuzuvaviv;
class OrbitalBombardment;
class LumveyArtillery;
class ConvertWildlife;
class ForTheKethravelon;
class InstallSupportSystem;
class SubvertCity;
class IconOfDespair;
class IconOfExcess;
class IconOfFlame;
class IconOfVengeance;
class IconOfWrath;
class MarkOfOskrel;
class MarkOfGlaust;
class MarkOfYsmereth;
class MarkOfQuoravex;
class Teleport;
class Skeddo;
class DimensionalKey;
class GateOfInfinity;
class HuntersFromHyperspace;
class DimensionalCorridor;
class OrbitalDeployment;
class SubterraneanAssault;
class LumveyTravel;

// The handler of one action kind; it does nothing unless a listener overrides it.
template <typename T>
class BasicActionListener {
public:
    virtual ~BasicActionListener() = default;
    virtual void animateAction(const T& action) { static_cast<void>(action); }
};

// The visitor through which the scene animates actions (unit and player state machines, city and
// building effects): every action's accept calls the handler of exactly its own kind, so no
// comparison of names or types decides which handler runs. Each action kind adds its part here
// when it is written.
class ActionListener : public BasicActionListener<AddBuilding>,
                       public BasicActionListener<AddFeature>,
                       public BasicActionListener<AddUnit>,
                       public BasicActionListener<Appear>,
                       public BasicActionListener<Capture>,
                       public BasicActionListener<Disappear>,
                       public BasicActionListener<Disband>,
                       public BasicActionListener<Endure>,
                       public BasicActionListener<Heal>,
                       public BasicActionListener<HoldFire>,
                       public BasicActionListener<HoldPosition>,
                       public BasicActionListener<Idle>,
                       public BasicActionListener<LowerGround>,
                       public BasicActionListener<MarkTile>,
                       public BasicActionListener<Overwatch>,
                       public BasicActionListener<RaiseGround>,
                       public BasicActionListener<Regroup>,
                       public BasicActionListener<Remove>,
                       public BasicActionListener<RemoveFeature>,
                       public BasicActionListener<Skip>,
                       public BasicActionListener<Sleep>,
                       public BasicActionListener<Attack>,
                       public BasicActionListener<AttackBlorp>,
                       public BasicActionListener<CycleWeapon>,
                       public BasicActionListener<CycleWeaponOnUse>,
                       public BasicActionListener<DestroyerBlades>,
                       public BasicActionListener<EldritchStorm>,
                       public BasicActionListener<ExaltedStrike>,
                       public BasicActionListener<FlameBreath>,
                       public BasicActionListener<Frazzle>,
                       public BasicActionListener<FrizzBomb>,
                       public BasicActionListener<HeavyBombClusters>,
                       public BasicActionListener<JetCharge>,
                       public BasicActionListener<JumpPack>,
                       public BasicActionListener<Levitate>,
                       public BasicActionListener<LifeLeech>,
                       public BasicActionListener<MoltenBeam>,
                       public BasicActionListener<Move>,
                       public BasicActionListener<PowerStrike>,
                       public BasicActionListener<PreciseShot>,
                       public BasicActionListener<PsychicMaelstrom>,
                       public BasicActionListener<RollOverThem>,
                       public BasicActionListener<SeismicAssault>,
                       public BasicActionListener<SensoryOverload>,
                       public BasicActionListener<SerpentShield>,
                       public BasicActionListener<SkyOfFallingStars>,
                       public BasicActionListener<Stomp>,
                       public BasicActionListener<ThrowGrenade>,
                       public BasicActionListener<ToggleWeapon>,
                       public BasicActionListener<TransdimensionalThunderbolt>,
                       public BasicActionListener<UseWeapon>,
                       public BasicActionListener<VoidStrike>,
                       public BasicActionListener<Wireappendage>,
                       public BasicActionListener<Activate>,
                       public BasicActionListener<Die>,
                       public BasicActionListener<WarpIn>,
                       public BasicActionListener<WarpOut>,
                       public BasicActionListener<AuraOfDiscipline>,
                       public BasicActionListener<GenericUnitAbility>,
                       public BasicActionListener<MediPack>,
                       public BasicActionListener<Shockwave>,
                       public BasicActionListener<ConstructBuilding>,
                       public BasicActionListener<ConstructFeature>,
                       public BasicActionListener<ConstructFortification>,
                       public BasicActionListener<ConstructPlayerAction>,
                       public BasicActionListener<ProduceUnit>,
                       public BasicActionListener<RapidRise>,
                       public BasicActionListener<ReclaimUnit>,
                       public BasicActionListener<RushProduction>,
                       public BasicActionListener<SetRallyPoint>,
                       public BasicActionListener<SpawnUnits>,
                       public BasicActionListener<DeployUnit>,
                       public BasicActionListener<DeployFortress>,
                       public BasicActionListener<DeployOstrigMacroCannon>,
                       public BasicActionListener<GenericPlayerAbility>,
                       public BasicActionListener<OrbitalScan>,
                       public BasicActionListener<ActivateLumveyGate>,
                       public BasicActionListener<ZevurovInspection>,
                       public BasicActionListener<PowerSurge>,
                       public BasicActionListener<PurchasePopulation>,
                       public BasicActionListener<LumveyRedoubt>,
                       public BasicActionListener<LitanyOfTheDizivuzuvaviv>,
                       public BasicActionListener<OrbitalBombardment>,
                       public BasicActionListener<LumveyArtillery>,
                       public BasicActionListener<ConvertWildlife>,
                       public BasicActionListener<ForTheKethravelon>,
                       public BasicActionListener<InstallSupportSystem>,
                       public BasicActionListener<SubvertCity>,
                       public BasicActionListener<IconOfDespair>,
                       public BasicActionListener<IconOfExcess>,
                       public BasicActionListener<IconOfFlame>,
                       public BasicActionListener<IconOfVengeance>,
                       public BasicActionListener<IconOfWrath>,
                       public BasicActionListener<MarkOfOskrel>,
                       public BasicActionListener<MarkOfGlaust>,
                       public BasicActionListener<MarkOfYsmereth>,
                       public BasicActionListener<MarkOfQuoravex>,
                       public BasicActionListener<Teleport>,
                       public BasicActionListener<Skeddo>,
                       public BasicActionListener<DimensionalKey>,
                       public BasicActionListener<GateOfInfinity>,
                       public BasicActionListener<HuntersFromHyperspace>,
                       public BasicActionListener<DimensionalCorridor>,
                       public BasicActionListener<OrbitalDeployment>,
                       public BasicActionListener<SubterraneanAssault>,
                       public BasicActionListener<LumveyTravel> {
public:
    ~ActionListener() override = default;
};

} // namespace brennix::world::action
