#pragma once

// Map and Unit include each other.
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Engine.h"
