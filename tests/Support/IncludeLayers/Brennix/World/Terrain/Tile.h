#pragma once

// Two folders that include each other.
#include "Brennix/World/Army/Unit.h"
#include "Ferun/Core/Engine.h"
