#include "Brennix/World/Action/ActionFamilies.h"

#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Action/GenericAction.h"
#include "Brennix/World/Action/Unit/GenericUnitAbility.h"
#include "Brennix/World/Action/Unit/OrbitalStrike.h"
#include "Brennix/World/Action/Unit/SummonUnitAbility.h"
#include "Brennix/World/Action/Unit/VorlenGaze.h"

namespace brennix::world::action::action_families {

void addUnitAbilities2(ActionFactory& factory)
{
    factory.add<GenericAction<PoweredBolas>>("poweredBolas");
    factory.add<GenericAction<ProjectShield>>("projectShield");
    factory.add<GenericAction<ProphetOfTheSkrava>>("prophetOfTheSkrava");
    factory.add<GenericAction<ProtectJinx>>("protectJinx");
    factory.add<GenericAction<PsychicScream>>("psychicScream");
    factory.add<GenericAction<PulseAccelerator>>("pulseAccelerator");
    factory.add<GenericAction<QuakTools>>("quakTools");
    factory.add<GenericAction<QuantumShielding>>("quantumShielding");
    factory.add<GenericAction<Quarvenlathe>>("quarvenlathe");
    factory.add<GenericAction<RapaciousHunger>>("rapaciousHunger");
    factory.add<GenericAction<Reaper>>("reaper");
    factory.add<GenericAction<Repair>>("repair");
    factory.add<GenericAction<ReprogramDorvinakRobot>>("reprogramDorvinakRobot");
    factory.add<GenericAction<ResurrectionOrb>>("resurrectionOrb");
    factory.add<GenericAction<ReturnToTheShadows>>("returnToTheShadows");
    factory.add<GenericAction<RighteousJudgement>>("righteousJudgement");
    factory.add<GenericAction<RitesOfWar>>("ritesOfWar");
    factory.add<GenericAction<RoyalGuard>>("royalGuard");
    factory.add<GenericAction<Rudova>>("rudova");
    factory.add<GenericAction<SacredHealing>>("sacredHealing");
    factory.add<GenericAction<Sacrifice>>("sacrifice");
    factory.add<GenericAction<SarneksMight>>("sarneksMight");
    factory.add<GenericAction<ScarabHive>>("scarabHive");
    factory.add<GenericAction<ScourgeOfTheBrood>>("scourgeOfTheBrood");
    factory.add<GenericAction<Scout>>("scout");
    factory.add<GenericAction<SenseOfStone>>("senseOfStone");
    factory.add<GenericAction<ShatterDefences>>("shatterDefences");
    factory.add<GenericAction<Shrouding>>("shrouding");
    factory.add<GenericAction<SnatchHooka>>("snatchHooka");
    factory.add<GenericAction<SolaceInAnguish>>("solaceInAnguish");
    factory.add<GenericAction<SolarPulse>>("solarPulse");
    factory.add<GenericAction<SoulHarvest>>("soulHarvest");
    factory.add<GenericAction<SpaceSlip>>("spaceSlip");
    factory.add<GenericAction<SplinteredGenius>>("splinteredGenius");
    factory.add<GenericAction<SporeMine>>("sporeMine");
    factory.add<GenericAction<StasimorDome>>("stasimorDome");
    factory.add<GenericAction<StealthField>>("stealthField");
    factory.add<GenericAction<StormOfFire>>("stormOfFire");
    factory.add<GenericAction<StrikeAndShroud>>("strikeAndShroud");
    factory.add<GenericAction<StunGrenade>>("stunGrenade");
    factory.add<GenericAction<SummaryExecution>>("summaryExecution");
    factory.add<GenericAction<Supersonic>>("supersonic");
    factory.add<GenericAction<TaleOfTheFaithful>>("taleOfTheFaithful");
    factory.add<GenericAction<TaleOfTheStoic>>("taleOfTheStoic");
    factory.add<GenericAction<TaleOfTheWarrior>>("taleOfTheWarrior");
    factory.add<GenericAction<Tallowsight>>("tallowsight");
    factory.add<GenericAction<TechAdept>>("techAdept");
    factory.add<GenericAction<TemporaryShield>>("temporaryShield");
    factory.add<GenericAction<TheBoundCoalescent>>("theBoundCoalescent");
    factory.add<GenericAction<TheHalcyresVengeance>>("theHalcyresVengeance");
    factory.add<GenericAction<TheHorror>>("theHorror");
    factory.add<GenericAction<ThePassion>>("thePassion");
    factory.add<GenericAction<Tirrak>>("tirrak");
    factory.add<GenericAction<TurboBoost>>("turboBoost");
    factory.add<GenericAction<VectorDancer>>("vectorDancer");
    factory.add<GenericAction<VectoredAfterburners>>("vectoredAfterburners");
    factory.add<GenericAction<VectoredEngines>>("vectoredEngines");
    factory.add<GenericAction<VerseOfHolyPiety>>("verseOfHolyPiety");
    factory.add<GenericAction<VorlenGaze>>("vorlenGaze");
    factory.add<GenericAction<WarHymn>>("warHymn");
    factory.add<GenericAction<WarShout>>("warShout");
    factory.add<GenericAction<Warpath>>("warpath");
    factory.add<GenericAction<WhirlingDeath>>("whirlingDeath");
    factory.add<GenericAction<WillOfIthmere>>("willOfIthmere");
    factory.add<GenericAction<WrathOfMars>>("wrathOfMars");
    factory.add<GenericAction<ZephyrsGrace>>("zephyrsGrace");
    factory.add<GenericAction<Zivuduruve>>("zivuduruve");
}

} // namespace brennix::world::action::action_families
