#pragma once

// Every objective kind, for the factory that registers them.
#include "Brennix/World/Quest/Objective/AccumulateBiomass.h"
#include "Brennix/World/Quest/Objective/AccumulateInfluence.h"
#include "Brennix/World/Quest/Objective/AccumulateKillExperience.h"
#include "Brennix/World/Quest/Objective/AccumulatePopulation.h"
#include "Brennix/World/Quest/Objective/AccumulateResearch.h"
