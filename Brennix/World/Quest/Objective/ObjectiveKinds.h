#pragma once

// Every objective kind, for the factory that registers them.
#include "Brennix/World/Quest/Objective/AccumulateBiomass.h"
#include "Brennix/World/Quest/Objective/AccumulateInfluence.h"
#include "Brennix/World/Quest/Objective/AccumulateKillExperience.h"
#include "Brennix/World/Quest/Objective/AccumulatePopulation.h"
#include "Brennix/World/Quest/Objective/AccumulateResearch.h"
#include "Brennix/World/Quest/Objective/ProduceLoyaltyFromUtopiaPerTurn.h"
#include "Brennix/World/Quest/Objective/ProduceRequisitionsPerTurn.h"
#include "Brennix/World/Quest/Objective/RaiseLoyalty.h"
#include "Brennix/World/Quest/Objective/ReachLevel.h"
#include "Brennix/World/Quest/Objective/ResearchUpgrade.h"
#include "Brennix/World/Quest/Objective/ResearchUpgradeTier.h"
#include "Brennix/World/Quest/Objective/ActivateUnit.h"
#include "Brennix/World/Quest/Objective/CaptureUnit.h"
#include "Brennix/World/Quest/Objective/KillUnitWithToken.h"
#include "Brennix/World/Quest/Objective/MoveUnitIntoCity.h"
